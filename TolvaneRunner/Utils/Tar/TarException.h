#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace Tar {

/// The place of an error: file, the function's full signature and line.
class FileFuncLine
{
public:
    FileFuncLine(const QString& file, const QString& func, int line);

    QString file() const { return m_file; }
    QString func() const { return m_func; }
    int line() const { return m_line; }
    /// "<file> <func>:<line>".
    QString toQString() const;
    operator QString() const { return toQString(); }

private:
    QString m_file;
    QString m_func;
    int m_line = 0;
};

/// What the tar writer raises for a bad argument or stream state.
class TarException : public std::exception
{
public:
    TarException(const QString& text, const FileFuncLine& where);
    ~TarException() override;

    /// "[TarException] Text: <text>; Where: <place>."
    QString text() const;
    /// text() as UTF-8, valid while the exception lives.
    const char* what() const noexcept override;
    FileFuncLine where() const { return m_where; }

private:
    QString m_text;
    FileFuncLine m_where;
    QByteArray m_what;
};

} // namespace Tar

/// Raises a Tar::TarException "<message> (condition: <condition text>)" here when @p condition holds.
#define TAR_THROW_IF(condition, message)                                                                               \
    do {                                                                                                               \
        if (condition) {                                                                                               \
            throw ::Tar::TarException(                                                                                 \
                QStringLiteral("%1 (condition: %2)").arg(QStringLiteral(message), QStringLiteral(#condition)),         \
                ::Tar::FileFuncLine(QStringLiteral(__FILE__), QString::fromUtf8(Q_FUNC_INFO), __LINE__));              \
        }                                                                                                              \
    } while (false)
