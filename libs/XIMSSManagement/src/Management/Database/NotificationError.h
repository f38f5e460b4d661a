#pragma once

#include "ErrorInfo.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QDebug>
#include <QMetaType>
#include <QSqlError>
#include <QString>

#include <variant>

/// What a failed operation hands to the user interface: a header (the title; an
/// empty header marks the whole error as empty), a text, and the details, either
/// the server or network error of a request or a database error.
class NotificationError
{
public:
    using Details = std::variant<TransactionErrorInfo, DBErrorInfo>;

    /// The empty error (no header); needed to pass errors through queued signals.
    NotificationError() = default;
    /// The details are the empty TransactionErrorInfo.
    NotificationError(const QString& header, const QString& text);
    NotificationError(const QString& header, const QString& text, const Details& details);
    NotificationError(const QString& header, const Details& details);

    /// A notice the user has to read: a change of his that was not carried out because another
    /// device changed or removed the record. Its card stays, with its whole text, until he
    /// closes it.
    static NotificationError lasting(const QString& header, const QString& text);

    QString header() const { return _header; }
    QString text() const { return _text; }
    Details error() const { return _details; }
    void setText(const QString& text) { _text = text; }

    bool isEmpty() const { return _header.isEmpty(); }
    bool isLasting() const { return _lasting; }
    /// Header directly followed by text.
    QString identifier() const { return _header + _text; }
    /// The server details, or the empty record when the details are a database error.
    TransactionErrorInfo transactionError() const;
    /// The database details, or a QSqlError without error for server details.
    QSqlError dbError() const;

    static QString detailsToString(const Details& details);
    QString detailsToString() const { return detailsToString(_details); }

private:
    QString _header;
    QString _text;
    Details _details;
    bool _lasting = false;
};

QDebug operator<<(QDebug debug, const NotificationError& error);

Q_DECLARE_METATYPE(NotificationError)
