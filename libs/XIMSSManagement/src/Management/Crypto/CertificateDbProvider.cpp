/*
 * Maps the two certificate tables and keeps the rows of the own certificates in step with the
 * secret store. A read collects the key text first and decodes it when the password column
 * arrives; passwords found in that column are moved to the store once the read has succeeded.
 * Writes touch both places, so insert and update each undo their first step when the second one
 * fails.
 */
#include "Crypto/CertificateDbProvider.h"

#include "Crypto/SecretStore.h"

namespace {

const QString OtherTable = QStringLiteral("OtherCertificates");
const QString OwnTable = QStringLiteral("OwnCertificates");

} // namespace

CertificateDbProvider::CertificateDbProvider(const QSqlDatabase& database)
    : DbProvider<Certificate>(OtherTable, database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::NotNull | C::PrimaryKey | C::AutoIncrement), &Certificate::setIid,
        &Certificate::iid);
    mapFieldM(C(QStringLiteral("Certificate"), C::NotNull), &Certificate::setCertificate, &Certificate::certificate);
}

PrivateCertificateDbProvider::PrivateCertificateDbProvider(const QString& account, const QSqlDatabase& database)
    : DbProvider<PrivateCertificate>(OwnTable, database)
    , m_account(account)
{
    using C = DbProviderData;
    // This column has to come before "Password": readPassword() looks up the secret store by the
    // IID already set on the object.
    mapFieldM(C(QStringLiteral("IID"), C::NotNull | C::PrimaryKey | C::AutoIncrement), &PrivateCertificate::setIid,
        &PrivateCertificate::iid);
    mapFieldM(C(QStringLiteral("Certificate"), C::NotNull), &PrivateCertificate::setCertificate,
        &PrivateCertificate::certificate);
    // The columns are read in this order: the key text waits for the password column.
    mapField(
        QStringLiteral("PrivateKey"), [this](const QVariant& value) { m_keyText = value.toString(); },
        [this]() { return QVariant(_object->privateKey()); }, true);
    mapField(
        QStringLiteral("Password"), [this](const QVariant& value) { readPassword(value); },
        []() { return QVariant(QStringLiteral("")); }, true);
}

// Finishes the key of the row being read. The password is set on the object before
// setPrivateKey(), which decrypts with it; in the other order an encrypted key would come out
// null.
void PrivateCertificateDbProvider::readPassword(const QVariant& columnValue) const
{
    const QString columnPassword = columnValue.toString();
    if (!columnPassword.isEmpty()) {
        _object->setPrivateKeyPassword(columnPassword);
        // The shared pointer keeps the IID and the password at hand until the select is over.
        m_columnPasswords.append(_object);
    } else {
        _object->setPrivateKeyPassword(SecretStore::keyPassword(m_account, _object->iid()));
    }
    _object->setPrivateKey(m_keyText);
    // Emptied so that no key text carries over to the next row.
    m_keyText.clear();
}

// Runs after the select has returned. The store takes the password before the column is emptied,
// so an interruption between the two steps leaves it in both places, not in neither.
void PrivateCertificateDbProvider::moveColumnPasswordsToSecretStore() const
{
    // Takes the list and leaves the member empty, so no row is handled twice.
    const QVector<Pointer> rows = std::exchange(m_columnPasswords, {});
    for (const Pointer& row : rows) {
        if (!SecretStore::storeKeyPassword(m_account, row->iid(), row->privateKeyPassword())) {
            // The column keeps it until the store can take it.
            continue;
        }
        execManipulationQuery(
            QStringLiteral("UPDATE %1 SET \"Password\" = '' WHERE \"IID\" = ?;").arg(composer().escapedTableName()),
            { row->iid() });
    }
}

PrivateCertificateDbProvider::Vector PrivateCertificateDbProvider::select() const
{
    // Drops rows left over from an earlier read that failed before they could be moved.
    m_columnPasswords.clear();
    Vector rows = DbProvider<PrivateCertificate>::select();
    if (!isError()) {
        moveColumnPasswordsToSecretStore();
    }
    return rows;
}

PrivateCertificateDbProvider::Pointer PrivateCertificateDbProvider::selectFirst() const
{
    m_columnPasswords.clear();
    Pointer row = DbProvider<PrivateCertificate>::selectFirst();
    if (!isError()) {
        moveColumnPasswordsToSecretStore();
    }
    return row;
}

// Returns true when the record must not be written, with the error text already set. A null entity
// is refused too, so insert() and update() can use the pointer freely afterwards.
bool PrivateCertificateDbProvider::refuseWithoutPassword(const Pointer& entity) const
{
    if (entity && !entity->privateKeyPassword().isEmpty()) {
        return false;
    }
    setLastErrorText(QStringLiteral("The private key of an own certificate needs a password."));
    return true;
}

// The row goes in first because the store files the password under the row's IID. If the store
// then refuses, the row is taken out again: a row inserted as 7 is deleted and the caller's object
// goes back to -1, as before it was saved.
bool PrivateCertificateDbProvider::insert(const Pointer& entity)
{
    if (refuseWithoutPassword(entity)) {
        return false;
    }
    if (!DbProvider<PrivateCertificate>::insert(entity)) {
        return false;
    }
    if (!SecretStore::storeKeyPassword(m_account, entity->iid(), entity->privateKeyPassword())) {
        // Without its password the stored key could never be read again.
        const QString reason = SecretStore::lastError();
        DbProvider<PrivateCertificate>::remove(entity);
        entity->setIid(-1);
        // Set after the removal, so that the caller sees why the insert failed and not the outcome
        // of the clean-up.
        setLastErrorText(QStringLiteral("The secret store did not take the key password: %1").arg(reason));
        return false;
    }
    return true;
}

// Here the IID is known beforehand, so the store is written first and a refusal leaves the row
// untouched.
bool PrivateCertificateDbProvider::update(const Pointer& entity)
{
    if (refuseWithoutPassword(entity)) {
        return false;
    }
    bool hadPassword = false;
    // Read before it is overwritten; it is needed again if the row cannot be updated.
    const QString previous = SecretStore::keyPassword(m_account, entity->iid(), &hadPassword);
    if (!SecretStore::storeKeyPassword(m_account, entity->iid(), entity->privateKeyPassword())) {
        setLastErrorText(
            QStringLiteral("The secret store did not take the key password: %1").arg(SecretStore::lastError()));
        return false;
    }
    if (!DbProvider<PrivateCertificate>::update(entity)) {
        // The row keeps its old key: the store keeps the password that opens it.
        const QSqlError failure = lastError();
        // Without an earlier entry there is nothing to put back.
        if (hadPassword) {
            SecretStore::storeKeyPassword(m_account, entity->iid(), previous);
        }
        _lastError = failure;
        return false;
    }
    return true;
}
