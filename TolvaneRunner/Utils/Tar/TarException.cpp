/*
 * Formats the message and place of a tar error, and keeps the UTF-8 form that what() hands out.
 */
#include "TolvaneRunner/Utils/Tar/TarException.h"

namespace Tar {

FileFuncLine::FileFuncLine(const QString& file, const QString& func, int line)
    : m_file(file)
    , m_func(func)
    , m_line(line)
{
}

QString FileFuncLine::toQString() const
{
    return QStringLiteral("%1 %2:%3").arg(m_file, m_func).arg(m_line);
}

// m_what is built by calling text(), which reads m_text and m_where, so it must stay declared
// after both.
TarException::TarException(const QString& text, const FileFuncLine& where)
    : m_text(text)
    , m_where(where)
    , m_what(this->text().toUtf8())
{
}

TarException::~TarException() = default;

QString TarException::text() const
{
    return QStringLiteral("[%1] Text: %2; Where: %3.").arg(QStringLiteral("TarException"), m_text, m_where.toQString());
}

const char* TarException::what() const noexcept
{
    return m_what.constData();
}

} // namespace Tar
