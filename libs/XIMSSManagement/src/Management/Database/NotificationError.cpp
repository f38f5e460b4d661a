/*
 * Builds the error value shown to the user and unpacks its details. The constructors funnel into
 * the one taking header, text and details. The details hold either a server error or a database
 * error, and each accessor returns an empty object when the other kind is held, so callers can ask
 * for both without checking first.
 */
#include "NotificationError.h"

NotificationError::NotificationError(const QString& header, const QString& text)
    : NotificationError(header, text, TransactionErrorInfo())
{
}

NotificationError::NotificationError(const QString& header, const QString& text, const Details& details)
    : _header(header)
    , _text(text)
    , _details(details)
{
}

// The text stays empty here; setText() can supply it later.
NotificationError::NotificationError(const QString& header, const Details& details)
    : NotificationError(header, QString(), details)
{
}

NotificationError NotificationError::lasting(const QString& header, const QString& text)
{
    NotificationError notice(header, text);
    // No constructor or setter raises this flag, so lasting() is the way to get such a notice.
    notice._lasting = true;
    return notice;
}

TransactionErrorInfo NotificationError::transactionError() const
{
    if (const auto* server = std::get_if<TransactionErrorInfo>(&_details)) {
        return *server;
    }
    return TransactionErrorInfo();
}

QSqlError NotificationError::dbError() const
{
    if (const auto* database = std::get_if<DBErrorInfo>(&_details)) {
        return database->error();
    }
    return QSqlError();
}

QString NotificationError::detailsToString(const Details& details)
{
    if (const auto* server = std::get_if<TransactionErrorInfo>(&details)) {
        return server->toQString();
    }
    if (const auto* database = std::get_if<DBErrorInfo>(&details)) {
        return database->toQString();
    }
    return QString();
}

QDebug operator<<(QDebug debug, const NotificationError& error)
{
    debug << error.header() << error.text() << error.detailsToString();
    return debug;
}
