/*
 * Checks in a fixed order whether a file could be stored: path, size, folder, then free space.
 * validate() stops at the first failure and records its code, which the text getters use to look
 * up a message.
 */
#include "Utils/FileSizeValidator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <iterator>

namespace {

// The position is the error code, so NoSpace (4) finds the fifth text; the order must stay in step
// with the Error enum.
const char* const kErrorTexts[] = {
    QT_TRANSLATE_NOOP("FileSizeValidator", "No Error"),
    QT_TRANSLATE_NOOP("FileSizeValidator", "Path is empty"),
    QT_TRANSLATE_NOOP("FileSizeValidator", "Available size is less than 0"),
    QT_TRANSLATE_NOOP("FileSizeValidator", "Path is not valid"),
    QT_TRANSLATE_NOOP("FileSizeValidator", "No space available"),
};

const char* errorSource(int error)
{
    return error >= 0 && error < int(std::size(kErrorTexts)) ? kErrorTexts[error] : nullptr;
}

} // namespace

FileSizeValidator::FileSizeValidator(const QString& path, qint64 size)
    : m_path(path)
    , m_size(size)
{
}

bool FileSizeValidator::validate()
{
    if (m_path.isEmpty()) {
        m_error = EmptyPath;
        return false;
    }
    if (m_size < 0) {
        m_error = NegativeSize;
        return false;
    }
    const QDir folder = QFileInfo(m_path).absoluteDir();
    if (!folder.exists()) {
        m_error = InvalidPath;
        return false;
    }
    const QString folderPath = folder.absolutePath();
    if (folderPath.startsWith(QLatin1String("//"))) {
        return true;
    }
    // bytesAvailable() is -1 for a volume Qt cannot query; as the size is at least 0 here, that
    // counts as no space too.
    if (m_size >= QStorageInfo(folderPath).bytesAvailable()) {
        m_error = NoSpace;
        return false;
    }
    return true;
}

int FileSizeValidator::error() const
{
    return m_error;
}

QString FileSizeValidator::errorText() const
{
    const char* text = errorSource(m_error);
    return text ? QString::fromLatin1(text) : QString();
}

QString FileSizeValidator::localeErrorText() const
{
    const char* text = errorSource(m_error);
    return text ? QCoreApplication::translate("FileSizeValidator", text) : QString();
}
