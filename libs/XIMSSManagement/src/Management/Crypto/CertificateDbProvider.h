#pragma once

#include "Crypto/Certificate.h"
#include "Database/DbProvider.h"

#include <QSqlDatabase>
#include <QString>

/// "OtherCertificates": the certificates of other people.
class CertificateDbProvider : public DbProvider<Certificate>
{
public:
    explicit CertificateDbProvider(const QSqlDatabase& database);
};

/// "OwnCertificates": the account's own certificate with its private key (at most one row).
///
/// The key is stored as PEM encrypted with its password; the password itself never enters
/// the table: the "Password" column is written empty and the password goes to the secret
/// store under @p account and the row's IID when the row is inserted or updated. Reading a
/// row takes the password from the secret store before the key text is decoded. A row
/// that still holds a password in its column (written by an earlier version) has it moved
/// into the secret store and the column emptied. A record with an empty password is
/// refused: its key would be stored unencrypted.
class PrivateCertificateDbProvider : public DbProvider<PrivateCertificate>
{
public:
    PrivateCertificateDbProvider(const QString& account, const QSqlDatabase& database);

    Vector select() const;
    Pointer selectFirst() const;
    bool insert(const Pointer& entity);
    bool update(const Pointer& entity);

private:
    bool refuseWithoutPassword(const Pointer& entity) const;
    void readPassword(const QVariant& columnValue) const;
    void moveColumnPasswordsToSecretStore() const;

    QString m_account;
    /// The key text of the row being read, decoded once the row's password is known.
    mutable QString m_keyText;
    /// Rows read with a password in their column.
    mutable QVector<Pointer> m_columnPasswords;
};
