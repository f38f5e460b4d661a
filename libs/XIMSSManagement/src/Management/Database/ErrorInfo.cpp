#include "ErrorInfo.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QCoreApplication>

namespace {

QString errorTypeName(QSqlError::ErrorType type)
{
    switch (type) {
    case QSqlError::NoError:
        return QStringLiteral("QSqlError::NoError");
    case QSqlError::ConnectionError:
        return QStringLiteral("QSqlError::ConnectionError");
    case QSqlError::StatementError:
        return QStringLiteral("QSqlError::StatementError");
    case QSqlError::TransactionError:
        return QStringLiteral("QSqlError::TransactionError");
    case QSqlError::UnknownError:
        return QStringLiteral("QSqlError::UnknownError");
    }
    return QString();
}

/// Fills a translated segment; an empty value is written as the translated word "empty".
QString fill(const QString& segment, const QString& value, const QString& emptyWord)
{
    return segment.arg(value.isEmpty() ? emptyWord : value);
}

} // namespace

DBErrorInfo::DBErrorInfo(const QSqlError& error)
    : _error(error)
{
}

void DBErrorInfo::setError(const QSqlError& error)
{
    if (!error.isValid()) {
        LibAssertion::warnInputArgument(QStringLiteral("value"), "' is not valid!");
        return;
    }
    _error = error;
}

QString DBErrorInfo::toQString() const
{
    const QString empty = QCoreApplication::translate("DBErrorInfo", "empty");
    return fill(QCoreApplication::translate("DBErrorInfo", "Error type: '%1'; "), errorTypeName(_error.type()), empty)
        + fill(QCoreApplication::translate("DBErrorInfo", "Database text: '%1'; "), _error.databaseText(), empty)
        + fill(QCoreApplication::translate("DBErrorInfo", "Driver text: '%1'; "), _error.driverText(), empty)
        + fill(QCoreApplication::translate("DBErrorInfo", "Native error code: '%1'; "), _error.nativeErrorCode(), empty)
        + fill(QCoreApplication::translate("DBErrorInfo", "Text: '%1'"), _error.text(), empty);
}

GenericErrorInfo::GenericErrorInfo(const QString& text)
    : _text(text)
{
}

void GenericErrorInfo::setText(const QString& text)
{
    if (text.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("value"), "' is empty!");
        return;
    }
    _text = text;
}

QString GenericErrorInfo::toQString() const
{
    return fill(QCoreApplication::translate("GenericErrorInfo", "Error text: '%1'"), _text,
        QCoreApplication::translate("GenericErrorInfo", "empty"));
}

QDebug operator<<(QDebug debug, const DBErrorInfo& error)
{
    debug << error.toQString();
    return debug;
}
