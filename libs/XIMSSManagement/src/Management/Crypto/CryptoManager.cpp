/*
 * Runs the S/MIME side of one account on two tracks. On the local track the constructor opens the
 * database, initialize() prepares the tables and fills the in-memory list, and the add and load
 * calls write a certificate to the database before they announce it by signal. File and PKCS#12
 * imports end in the addCertificate() or addOwnCertificate() overload that takes parsed objects.
 * On the server track a request is started through the agent, and its reply comes back to
 * onTransactionFinished(), which picks the signal by the transaction's type.
 */
#include "Crypto/CryptoManager.h"

#include "Agent/ModuleDatabase.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CertificateDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Database/UpdateDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OwnThread.h"
#include "Transactions/SmimeRequests.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>

using Kestrune::Environment::XIMSSAgent;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("crypto"));
}

QString dbText(const QSqlError& error)
{
    return DBErrorInfo(error).toQString();
}

/// Reads PKCS#12 content: the certificate and its key (further CA certificates are left).
bool readPkcs12(QIODevice* device, const QString& password, QSslCertificate* certificate, QSslKey* key)
{
    // The device must already be open for reading. A successful import is not enough by itself:
    // both the certificate and the key must come out non-null, since the callers store them as a
    // pair.
    return QSslCertificate::importPkcs12(device, key, certificate, nullptr, password.toUtf8()) && !certificate->isNull()
        && !key->isNull();
}

} // namespace

CryptoManager::CryptoManager(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    if (agent) {
        connect(this, &CryptoManager::error, agent, &XIMSSAgent::error);
    }
    m_database = OpenModuleDatabase(agent, QStringLiteral("crypto"));
    if (!m_database.isValid()) {
        // No database folder yet (or no user name): the module works without a local store.
        return;
    }
    // Valid but not open means that a database was set up and the open failed, unlike the invalid
    // handle above, which is an accepted state.
    if (!m_database.isOpen()) {
        KLOG_CRITICAL(log(), "Couldn't open database. {}", dbText(m_database.lastError()));
        // exit() only asks the event loop to end and then returns, so the return below is still
        // needed to keep the script from running on a closed database.
        QCoreApplication::exit(1);
        return;
    }
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_database);
}

CryptoManager::~CryptoManager()
{
    // Copies handed out by getDbEngine() share this connection, so closing it here closes it for
    // them as well.
    if (m_database.isOpen()) {
        m_database.close();
    }
}

bool CryptoManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    // Incoming messages are not looked at here; replies to the module's own requests arrive
    // through the callbacks given to the transactions.
    Q_UNUSED(message)
    return false;
}

QString CryptoManager::accountName() const
{
    // Empty without an agent or without connection info. The own-certificate table provider is
    // built with this name at each use, so it is read afresh each time.
    return m_agent && m_agent->getConnectionInfo() ? m_agent->getConnectionInfo()->getUserName() : QString();
}

void CryptoManager::reportFailure(const QString& header, const QString& text)
{
    // For failures that have no database error behind them; those that have one go through
    // createDefaultNotifycationDbError() instead.
    KLOG_CRITICAL(log(), "{}: {}", header, text);
    Q_EMIT error(NotificationError(header, text));
}

void CryptoManager::initialize()
{
    QMutexLocker locker(&m_lock);
    // Without an open database this ends quietly and the list of other people's certificates stays
    // empty.
    if (!m_database.isOpen()) {
        return;
    }
    UpdateDbProvider update(m_database);
    // A failed update is reported but does not end the start-up: the tables are still prepared
    // below. A failure in one of the later steps does end it.
    if (!update.checkUpdate(QStringLiteral("crypto"))) {
        KLOG_WARNING(log(), "Update failed! {}", dbText(update.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(update.lastError())));
    }
    CertificateDbProvider table(m_database);
    if (!table.prepare()) {
        KLOG_CRITICAL(log(), "Prepare failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    // The own certificate's table too: the sign-in and the mail reader ask for it long
    // before anybody opens the certificate settings, whose model used to create it.
    PrivateCertificateDbProvider own(accountName(), m_database);
    if (!own.prepare()) {
        KLOG_CRITICAL(log(), "Prepare failed! {}", dbText(own.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(own.lastError())));
        return;
    }
    const auto rows = table.select();
    // An empty result may simply mean an empty table, so failure is told by isError() and not by
    // the number of rows.
    if (table.isError()) {
        KLOG_CRITICAL(log(), "Select failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    // Rows are appended to what the list already holds, so a second run on the same manager would
    // list them twice.
    for (const auto& row : rows) {
        m_otherCertificates.append(row);
    }
}

QSqlDatabase CryptoManager::getDbEngine() const
{
    // The lock covers the copying of the handle only, not the queries that the caller runs on it
    // afterwards.
    QMutexLocker locker(&m_lock);
    return m_database;
}

QVector<QSharedPointer<Certificate>> CryptoManager::getOtherCertificates() const
{
    // The vector is a copy but the certificate objects are shared, so a later setCert() in
    // addCertificate() shows through lists that were handed out earlier.
    QMutexLocker locker(&m_lock);
    return m_otherCertificates;
}

void CryptoManager::unlockSmime(const QString& password)
{
    QMutexLocker locker(&m_lock);
    // Without an agent nothing is sent, and no signal follows either. With one, the result comes
    // later as smimeUnlocked(), or as error() followed by smimeUnlockFailed().
    if (m_agent) {
        m_agent->startTransaction(new Kestrune::Mail::tran_SMIMEUnlock(
            password, this, [this](Transaction* transaction) { onTransactionFinished(transaction); },
            Transaction::Normal));
    }
}

void CryptoManager::lockSmime()
{
    QMutexLocker locker(&m_lock);
    // Works like unlockSmime(), but a failed lock is told through error() alone; it has no failure
    // signal of its own.
    if (m_agent) {
        m_agent->startTransaction(new Kestrune::Mail::tran_SMIMELock(
            this, [this](Transaction* transaction) { onTransactionFinished(transaction); }));
    }
}

void CryptoManager::createCertificate(const QString& password)
{
    QMutexLocker locker(&m_lock);
    if (m_agent) {
        // The transaction carries the password along, because successCreate() hands it back to the
        // listeners once the server has agreed.
        m_agent->startTransaction(new Kestrune::Mail::tran_SMIMESet(
            password, this, [this](Transaction* transaction) { onTransactionFinished(transaction); }));
    }
}

void CryptoManager::onTransactionFinished(Transaction* transaction)
{
    if (!transaction) {
        LibAssertion::warnInputArgument("transaction", "' equal nullptr!");
        return;
    }
    // The answer arrives on the agent's worker: what it says is read here and told on the
    // manager's own thread, through the hand-over (the error's details are values).
    const bool success = transaction->isSuccess();
    // Copied into a value now, because the lambdas below run later and capture no pointer to the
    // transaction.
    const TransactionErrorInfo failure(transaction);
    if (!success) {
        KLOG_CRITICAL(log(), "{}", failure.toQString());
    }
    // The request's type decides which signals are sent, so it too is settled here, before the
    // hand-over. A transaction of another type sends no signal; its failure is only logged above.
    if (dynamic_cast<Kestrune::Mail::tran_SMIMEUnlock*>(transaction)) {
        onOwnThread(this, [this, success, failure]() {
            if (success) {
                Q_EMIT smimeUnlocked();
                return;
            }
            // The error with its details goes out before the plain failure signal, so directly
            // connected listeners get the explanation first.
            Q_EMIT error(NotificationError(tr("Failed to decrypt certificate"), failure));
            Q_EMIT smimeUnlockFailed();
        });
    } else if (dynamic_cast<Kestrune::Mail::tran_SMIMELock*>(transaction)) {
        onOwnThread(this, [this, success, failure]() {
            if (success) {
                Q_EMIT smimeLocked();
                return;
            }
            Q_EMIT error(NotificationError(tr("Failed to encrypt certificate"), failure));
        });
    } else if (auto* create = dynamic_cast<Kestrune::Mail::tran_SMIMESet*>(transaction)) {
        // Fetched while the transaction is at hand; the lambda holds its own copy.
        const QString password = create->password();
        onOwnThread(this, [this, success, failure, password]() {
            if (success) {
                // Success is logged to the account's network logger and not to the crypto one: for
                // the user name "anna" that is "network-anna".
                KLOG_INFO(Kestrune::LoggerRegistry::instance()->namedOrDefault(
                              QStringLiteral("network-%1").arg(accountName())),
                    "Generation certificate was successful!");
                Q_EMIT successCreate(password);
                return;
            }
            Q_EMIT error(NotificationError(tr("Failed to create certificate"), failure));
            Q_EMIT failCreate();
        });
    }
}

bool CryptoManager::hasOwnCertificate() const
{
    QMutexLocker locker(&m_lock);
    PrivateCertificateDbProvider table(accountName(), m_database);
    const qint64 count = table.selectCount();
    // False stands for "none" and for "could not be counted" alike. The second case is only
    // logged, with no error() signal, so a caller cannot tell them apart.
    if (table.isError() || count < 0) {
        KLOG_CRITICAL(log(), "Select count failed! {}", dbText(table.lastError()));
        return false;
    }
    return count > 0;
}

QSharedPointer<PrivateCertificate> CryptoManager::ownCertificate() const
{
    QMutexLocker locker(&m_lock);
    PrivateCertificateDbProvider table(accountName(), m_database);
    auto row = table.selectFirst();
    // A failed select gives null and a log entry but no error() signal.
    if (table.isError()) {
        KLOG_CRITICAL(log(), "Select first failed! {}", dbText(table.lastError()));
        return nullptr;
    }
    return row;
}

void CryptoManager::addOwnCertificate(const QSslCertificate& certificate, const QSslKey& key, const QString& password)
{
    QMutexLocker locker(&m_lock);
    if (password.isEmpty()) {
        // The key would be stored without encryption.
        reportFailure(tr("Failed to add certificate"), tr("The private key needs a password"));
        return;
    }
    // The record is completed with certificate, key and password before the table is touched, so
    // the insert and the update below write the same content.
    auto record = QSharedPointer<PrivateCertificate>::create();
    record->setCert(certificate);
    record->setKey(key);
    record->setPrivateKeyPassword(password);

    PrivateCertificateDbProvider table(accountName(), m_database);
    const qint64 count = table.selectCount();
    if (table.isError() || count < 0) {
        KLOG_CRITICAL(log(), "Select count failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    // The count decides between insert and update, which keeps this call from adding a second row.
    // The signal follows the choice: added for the first certificate, updated for a replacement.
    if (count == 0) {
        if (!table.insert(record)) {
            KLOG_CRITICAL(log(), "Insert failed! {}", dbText(table.lastError()));
            Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
            return;
        }
        Q_EMIT ownCertificateAdded(record);
        return;
    }
    // The stored row's id only: its key cannot be read without its password.
    const QSqlRecord first = table.execSelect(
        QStringLiteral("SELECT \"IID\" FROM %1 ORDER BY \"IID\" LIMIT 1;").arg(table.composer().escapedTableName()));
    if (table.isError() || first.isEmpty()) {
        KLOG_CRITICAL(log(), "Select first failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    // Taking over the stored id makes update() overwrite that row. If the table held the ids 3 and
    // 7, the query would give 3, and row 7 would stay as it is.
    record->setIid(first.value(0).toInt());
    if (!table.update(record)) {
        KLOG_CRITICAL(log(), "Update failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    Q_EMIT ownCertificateUpdated(record);
}

void CryptoManager::addOwnCertificate(const QByteArray& pkcs12, const QString& password)
{
    QMutexLocker locker(&m_lock);
    // Read from memory: the key and its pass phrase never pass through a file.
    QByteArray content = pkcs12;
    // The buffer works on the local array through a pointer, so the array has to outlive it.
    QBuffer buffer(&content);
    QSslCertificate certificate;
    QSslKey key;
    const bool read = buffer.open(QIODevice::ReadOnly) && readPkcs12(&buffer, password, &certificate, &key);
    buffer.close();
    content.fill('\0');
    if (!read) {
        reportFailure(tr("Failed to add certificate"), tr("Can`t parse certificate"));
        return;
    }
    // The called overload takes the lock again on the same thread, which works only because the
    // mutex is recursive.
    addOwnCertificate(certificate, key, password);
}

void CryptoManager::loadOwnCertificate(const QString& fileName, const QString& password)
{
    QMutexLocker locker(&m_lock);
    // Empty arguments are a caller's mistake and give only a warning; an unreadable or unparsable
    // file is reported to the user through error().
    if (fileName.isEmpty()) {
        LibAssertion::warnInputArgument("fileName", "' is null or empty!");
        return;
    }
    if (password.isEmpty()) {
        LibAssertion::warnInputArgument("password", "' is null or empty!");
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFailure(tr("Failed to load certificate"), tr("Can`t open file %1").arg(fileName));
        return;
    }
    QSslCertificate certificate;
    QSslKey key;
    if (!readPkcs12(&file, password, &certificate, &key)) {
        reportFailure(tr("Failed to load certificate"), tr("Can`t parse certificate"));
        return;
    }
    // From here on the import is the same as for content in memory, including the choice between
    // insert and update.
    addOwnCertificate(certificate, key, password);
}

void CryptoManager::addCertificate(const QSslCertificate& certificate)
{
    QMutexLocker locker(&m_lock);
    CertificateDbProvider table(m_database);
    // The list is searched by certificate content. A certificate that is already known has its row
    // rewritten and is announced as updated, so importing the same file twice leaves one entry.
    for (const auto& entry : qAsConst(m_otherCertificates)) {
        if (entry->cert() == certificate) {
            entry->setCert(certificate);
            if (!table.update(entry)) {
                KLOG_CRITICAL(log(), "Update failed! {}", dbText(table.lastError()));
                Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
                return;
            }
            Q_EMIT otherCertificateUpdated(entry);
            return;
        }
    }
    auto record = QSharedPointer<Certificate>::create();
    record->setCert(certificate);
    // The two pointers form a half-open range over the single local record, so exactly one row is
    // inserted.
    if (!table.insertOrReplace(QStringLiteral("INSERT"), &record, &record + 1)) {
        KLOG_CRITICAL(log(), "Insert failed! {}", dbText(table.lastError()));
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(table.lastError())));
        return;
    }
    // Appended only after the insert succeeded; otherwise the list would show a certificate that
    // is gone after the next start.
    m_otherCertificates.append(record);
    Q_EMIT otherCertificateAdded(record);
}

void CryptoManager::loadCertificate(const QString& fileName)
{
    QMutexLocker locker(&m_lock);
    if (fileName.isEmpty()) {
        LibAssertion::warnInputArgument("fileName", "' is empty!");
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // Of a file with several PEM blocks only the first certificate is taken. Content without one
    // gives a null certificate, which is reported with the file name as its text.
    const QSslCertificate certificate(file.readAll(), QSsl::Pem);
    if (certificate.isNull()) {
        reportFailure(tr("Failed to load certificate"), fileName);
        return;
    }
    addCertificate(certificate);
}

NotificationError CryptoManager::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    // The heading is fixed, the text comes from the database error, and the whole info travels
    // along for the details.
    return NotificationError(tr("Failed db operation in cpyto"), info.error().text(), info);
}
