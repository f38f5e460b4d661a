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
/// The password the client needs to sign in again after a restart and the session id it
/// resumes are secrets: they live in the desktop's secret store (DesktopSecrets), one entry
/// of each per account, found by the row's "ClientId". Their columns ("Password",
/// "SessionId") stay in the table for older files and are always written empty. Every write
/// of a record stores its secrets, every read fills them in; without a running store the
/// secrets are not kept at all (the user is asked for the password at the next sign-in), and
/// secretStoreError() says why. prepare() moves the secrets of rows that an older client
/// wrote in clear into the store, emptying their columns in the same step.
///
/// The transport and the login write only what they changed (the response sequence, the
/// session); the password is written only by insert(), update() and updatePasswordBy().
class AgentConnectionDbProvider : public DbProvider<XIMSSConnectionInfo>
{
public:
    using Info = XIMSSConnectionInfo;
    using Pointer = QSharedPointer<XIMSSConnectionInfo>;

    explicit AgentConnectionDbProvider(const QSqlDatabase& db);

    /// Creates or checks the table, then moves secrets left in clear into the store.
    bool prepare() override;

    // The other generic operations of the table come from DbProvider; the reads and writes
    // of whole records below take the secrets along.

    /// Gives the record its row's key.
    bool insert(const Pointer& entity);
    bool insert(const Vector& entities);
    /// Writes every column of the record's row, matched by its key.
    bool update(const Pointer& entity);
    // Writes that would leave the secrets behind.
    bool replace(const Pointer& entity) = delete;
    bool replace(const Vector& entities) = delete;
    bool insertOrUpdate(const Pointer& entity) = delete;
    bool insertOrUpdate(const Vector& entities) = delete;

    Vector select() const;
    Vector select(const QPair<QString, QVariant>& columnValue) const;
    Pointer select(const QList<QVariant>& keyValues) const;
    /// The row of that server and login, or null.
    Pointer selectBy(const QString& server, const QString& login) const;
    /// Every row, in key order.
    Vector selectAll() const;

    /// Deletes the record's row and its secrets.
    bool remove(const Pointer& entity);
    /// Deletes the row @p id and its secrets.
    bool remove(int id);
    /// Sets the password of every row of that server and login (none matching is a success).
    bool updatePasswordBy(const QString& server, const QString& login, const QString& password);
    /// Rewrites the server of every row of @p oldServer; with a port other than -1 also the port.
    bool updateDomain(const QString& oldServer, const QString& newServer, int port = -1);

    /// Writes only the "LastSeq" column of the row @p id.
    bool updateLastSeq(int id, int sequence);
    /// Writes only the session (its id to the store, "UserName", "RealName") and "LastSeq".
    bool updateSession(const XIMSSConnectionInfo& info);

    /// Why the last secret this provider stored or read could not be (the store's own
    /// words); empty when every one could.
    QString secretStoreError() const { return m_secretStoreError; }

    /// The text the user is shown when the secret store cannot be reached.
    static QString noSecretStoreMessage(const QString& reason);

private:
    bool storeSecrets(const Info& info) const;
    const Pointer& withSecrets(const Pointer& info) const;
    const Vector& withSecrets(const Vector& infos) const;
    void forgetSecrets(const QString& clientId) const;
    bool moveClearSecretsToStore();

    mutable QString m_secretStoreError;
};
