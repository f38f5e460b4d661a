/*
 * Tests a save path in a fixed order, where the first test that fails sets the error code and ends
 * the validation. The code is then an index into a table of source texts, from which both the
 * plain and the translated message are made.
 */
#include "Utils/PathValidator.h"

#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <iterator>

namespace {

// Indexed by PathValidator::Error, so the order must follow the enumeration. The macro only marks
// the texts for extraction; localeErrorText() translates them when it is called.
const char* const kErrorTexts[] = {
    QT_TRANSLATE_NOOP("PathValidator", "No Error"),
    QT_TRANSLATE_NOOP("PathValidator", "Path is empty"),
    QT_TRANSLATE_NOOP("PathValidator", "File name is reserved"),
    QT_TRANSLATE_NOOP("PathValidator", "File path contains illegal symbols"),
};

const char* errorSource(int error)
{
    return error >= 0 && error < int(std::size(kErrorTexts)) ? kErrorTexts[error] : nullptr;
}

} // namespace

PathValidator::PathValidator(const QString& path)
    : m_path(path)
{
}

bool PathValidator::validate()
{
    if (m_path.isEmpty()) {
        m_error = EmptyPath;
        return false;
    }
    if (AppUtils::FileSystem::isReservedFileName(m_path)) {
        m_error = ReservedName;
        return false;
    }
    // Only the file name is judged: the folders above it are the user's choice,
    // the name may come from outside.
    if (sanitizedPath() != m_path) {
        m_error = IllegalSymbols;
        return false;
    }
    return true;
}

int PathValidator::error() const
{
    return m_error;
}

QString PathValidator::errorText() const
{
    const char* text = errorSource(m_error);
    return text ? QString::fromLatin1(text) : QString();
}

QString PathValidator::localeErrorText() const
{
    const char* text = errorSource(m_error);
    return text ? QCoreApplication::translate("PathValidator", text) : QString();
}

QString PathValidator::sanitizedPath() const
{
    // "/tmp/a.txt" has its last slash at 4, so "/tmp/" is kept and "a.txt" sanitised. Without a
    // slash the index is -1, the kept part is empty and the whole path is the name.
    const int slash = m_path.lastIndexOf(QLatin1Char('/'));
    return m_path.left(slash + 1) + AppUtils::FileSystem::sanitizeAsFilename(m_path.mid(slash + 1));
}
