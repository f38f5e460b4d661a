#pragma once

#include "Database/DbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

/// The accounts table "Accounts": one row per account, bound to the account's connection
/// record. A short-lived object on the accounts database connection; it must be used on the
/// thread that opened that connection (see AccountsDbWriter for the other threads).
///
/// The transport and the login write only what they changed (the response sequence, the
/// session columns); the password column is written only by insert(), update() and
/// updatePasswordBy(). "Password" holds the password the client needs to log in again after
/// a restart; the accounts file is therefore created readable by its owner only.
class AgentConnectionDbProvider : public DbProvider<XIMSSConnectionInfo>
{
public:
    explicit AgentConnectionDbProvider(const QSqlDatabase& db);

    // prepare(), insert(), update(), select() and the other generic operations of the
    // table come from DbProvider: insert() gives the record its row's key, update()
    // writes every column of the record's row, matched by its key.

    /// The row of that server and login, or null.
    QSharedPointer<XIMSSConnectionInfo> selectBy(const QString& server, const QString& login);
    /// Every row, in key order.
    QVector<QSharedPointer<XIMSSConnectionInfo>> selectAll();

    using DbProvider<XIMSSConnectionInfo>::remove;
    /// Deletes the row @p id.
    bool remove(int id);
    /// Sets the password of every row of that server and login (none matching is a success).
    bool updatePasswordBy(const QString& server, const QString& login, const QString& password);
    /// Rewrites the server of every row of @p oldServer; with a port other than -1 also the port.
    bool updateDomain(const QString& oldServer, const QString& newServer, int port = -1);

    /// Writes only the "LastSeq" column of the row @p id.
    bool updateLastSeq(int id, int sequence);
    /// Writes only the session columns ("SessionId", "UserName", "RealName") and "LastSeq".
    bool updateSession(const XIMSSConnectionInfo& info);
};
