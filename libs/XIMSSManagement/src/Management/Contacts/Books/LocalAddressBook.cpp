#include "Contacts/Books/LocalAddressBook.h"

#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Database/SqliteCipherDriver.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/FileListTransaction.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <cstdio>
#include <mutex>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QString ConnectionName = QStringLiteral("MRLN_LOCAL_CONTACTS");
const QString SchemaName = QStringLiteral("local_contacts");
const QString DatabaseFileName = QStringLiteral("local_contacts.db");
const QString AttachedSchema = QStringLiteral("local_db");
const QString DomainFolderTable = QStringLiteral("DomainFolder");
const QString DomainBookTable = QStringLiteral("DomainBook");

QString criticalDbText(const QSqlError& error)
{
    return DBErrorInfo(error).toQString();
}

QString quotedIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

/// The calling thread's writable clone of the local connection, removed again when it goes.
class LocalClone
{
public:
    explicit LocalClone(const QSqlDatabase& source)
        : m_name(AppUtils::Database::freshCloneName(source))
        , m_database(AppUtils::Database::openCloneDatabase(source, m_name, false))
    {
    }
    ~LocalClone()
    {
        m_database = QSqlDatabase();
        AppUtils::Database::removeDbConnections(m_name);
    }
    LocalClone(const LocalClone&) = delete;
    LocalClone& operator=(const LocalClone&) = delete;

    const QSqlDatabase& database() const { return m_database; }
    bool isOpen() const { return m_database.isValid() && m_database.isOpen(); }
    QString errorText() const { return criticalDbText(m_database.lastError()); }

private:
    QString m_name;
    QSqlDatabase m_database;
};

/// The columns of @p table in @p schema, in table order; empty when the table is missing.
QStringList tableColumns(const QSqlDatabase& db, const QString& schema, const QString& table, bool* ok)
{
    QSqlQuery query(db);
    QStringList columns;
    // A pragma takes no bound parameters; both names are our own constants.
    *ok = query.exec(QStringLiteral("PRAGMA %1.table_info(%2);").arg(schema, quotedIdentifier(table)));
    while (*ok && query.next()) {
        columns << query.value(QStringLiteral("name")).toString();
    }
    return columns;
}

/// Copies the rows of @p table of the account database into the attached local database,
/// naming the columns both have, so that a column added to either side on its own (or kept
/// in another order) does not shift the values. A table the account database does not have
/// yet holds nothing to copy.
bool copyTable(const QSqlDatabase& db, const QString& table, QSqlQuery& failed)
{
    bool ok = false;
    const QStringList source = tableColumns(db, QStringLiteral("main"), table, &ok);
    if (!ok) {
        return false;
    }
    const QStringList target = tableColumns(db, AttachedSchema, table, &ok);
    if (!ok) {
        return false;
    }
    QStringList shared;
    for (const QString& column : target) {
        if (source.contains(column, Qt::CaseInsensitive)) {
            shared << quotedIdentifier(column);
        }
    }
    if (source.isEmpty() || shared.isEmpty()) {
        return true;
    }
    const QString columns = shared.join(QLatin1Char(','));
    failed = QSqlQuery(db);
    return failed.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM main.%2;")
                           .arg(AttachedSchema, quotedIdentifier(table), columns));
}

} // namespace

LocalAddressBook* LocalAddressBook::instance()
{
    static std::atomic<LocalAddressBook*> created { nullptr };
    static std::mutex creation;
    LocalAddressBook* book = created.load(std::memory_order_acquire);
    if (book) {
        return book;
    }
    std::lock_guard<std::mutex> guard(creation);
    book = created.load(std::memory_order_relaxed);
    if (!book) {
        book = new LocalAddressBook();
        created.store(book, std::memory_order_release);
    }
    return book;
}

LocalAddressBook::LocalAddressBook()
{
    qRegisterMetaType<QSharedPointer<Mailbox>>("QSharedPointer<Kestrune::Mail::Mailbox>");
    qRegisterMetaType<NotificationError>("NotificationError");
    if (ensureDatabaseDirectory() && QSqlDatabase::contains(ConnectionName)) {
        m_database = QSqlDatabase::database(ConnectionName, false);
    }
}

QString LocalAddressBook::databasePath()
{
    return QDir::homePath() + QStringLiteral("/.MaerluneLocal/") + DatabaseFileName;
}

QString LocalAddressBook::downloadPath()
{
    return databasePath() + QStringLiteral(".download");
}

QString LocalAddressBook::localMailboxPrefix()
{
    return QStringLiteral("MRLN-LOCAL-MAILBOX");
}

bool LocalAddressBook::isLocalMailbox(const QString& name)
{
    return name.startsWith(localMailboxPrefix(), Qt::CaseSensitive);
}

QString LocalAddressBook::localAddressBookServerFile()
{
    return QStringLiteral("~postmaster/private/%1").arg(DatabaseFileName);
}

QString LocalAddressBook::lastCopyKey()
{
    return QStringLiteral("DtLoadLocalAddressBook");
}

QString LocalAddressBook::localAddressBookUrl(XIMSSAgent* agent)
{
    const auto info = agent ? agent->getConnectionInfo() : nullptr;
    if (!info) {
        return QString();
    }
    return QStringLiteral("%1://%2:%3/Session/%4/WebFile/%5")
        .arg(info->currentProtocol(), info->getServer(), QString::number(info->getRemotePort()), info->getSessionId(),
            localAddressBookServerFile());
}

bool LocalAddressBook::ensureDatabaseDirectory()
{
    const QString folder = databasePath().left(databasePath().lastIndexOf(QLatin1Char('/')));
    // The user's own address book: the folder and its files are the user's alone, also those
    // that an earlier release made readable by everyone.
    if (!AppUtils::FileSystem::makeOwnerOnlyFolder(folder)) {
        qCritical().noquote() << "Failed to create path to ELS database!";
        return false;
    }
    return true;
}

void LocalAddressBook::init()
{
    QMutexLocker locker(&m_mutex);
    if (!ensureDatabaseDirectory()) {
        return;
    }
    if (!QFileInfo::exists(databasePath())) {
        ApplicationSettings::instance()->setValue(lastCopyKey(), QDateTime());
    }
    SqliteCipherDriver::registerDriver();
    // A second init() (after a download) opens the same connection again, so that the lists
    // holding it see the new file instead of a removed connection.
    if (QSqlDatabase::contains(ConnectionName)) {
        m_database = QSqlDatabase::database(ConnectionName, false);
        m_database.close();
    } else {
        m_database = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), ConnectionName);
    }
    m_database.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    m_database.setDatabaseName(databasePath());
    if (!m_database.open()) {
        qCritical().noquote() << "Open database failed!" << criticalDbText(m_database.lastError());
        return;
    }
    // Also a copy just downloaded; its journals take its mode.
    AppUtils::FileSystem::makeOwnerOnlyFile(databasePath());
    // The owner writes the connection settings (the WAL journal) that the lists' clones expect.
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_database);
    if (!ContactsDatabase::update(m_database, SchemaName)) {
        return;
    }
    const bool prepared = DomainFolderDbProvider(m_database).prepare() && DomainPeerDbProvider(m_database).prepare()
        && AddressPeerDbProvider(m_database).prepare() && AddressGroupPeerDbProvider(m_database).prepare()
        && RosterPeerDbProvider(m_database).prepare() && DirectoryPeerDbProvider(m_database).prepare()
        && DistinctFullBookDbProvider(m_database).prepare() && FullBookDbProvider(m_database).prepare()
        && ContactSearchTable::prepare(m_database);
    if (!prepared) {
        qCritical().noquote() << "Prepare failed!" << criticalDbText(m_database.lastError());
    }
}

QSqlDatabase LocalAddressBook::dbEngine() const
{
    QMutexLocker locker(&m_mutex);
    return m_database;
}

void LocalAddressBook::checkAndDowloadLocalDb(XIMSSAgent* agent)
{
    QMutexLocker locker(&m_mutex);
    if (!ensureDatabaseDirectory() || !agent || agent->state() != XIMSSAgent::Authorized) {
        return;
    }
    QPointer<XIMSSAgent> guarded(agent);
    agent->startTransaction(new Kestrune::Storage::tran_FileList(
        localAddressBookServerFile(), QString(),
        [this, guarded](QSharedPointer<InMsg_FileInfo> info) {
            if (guarded) {
                processSignatreFileInfo(info, guarded);
            }
        },
        this,
        [this](Transaction* transaction) {
            if (transaction->isSuccess()) {
                return;
            }
            const TransactionErrorInfo info(transaction);
            const NotificationError failure(
                tr("Failed to update local address_book"), transaction->responseText(), info);
            // A listing that a reconnection stopped or cut is asked again with the next session.
            info.logThroughQt();
            // Told on the book's own thread: the completion runs on the agent's worker.
            onOwnThread(this, [this, failure]() { Q_EMIT error(failure); });
        }));
}

void LocalAddressBook::processSignatreFileInfo(QSharedPointer<InMsg_FileInfo> info, XIMSSAgent* agent)
{
    QMutexLocker locker(&m_mutex);
    if (!info || info->type() != QLatin1String("file") || !agent) {
        return;
    }
    const QDateTime lastCopy = ApplicationSettings::instance()->value(lastCopyKey()).toDateTime();
    auto* preferences = agent->getPlugin<PrefSettingsManager>();
    const QTimeZone zone = preferences ? preferences->serverTimeZone() : QTimeZone();
    const QDateTime server = AppUtils::Date::ConvertFromXIMSSDate(info->timeModified(), zone).toUTC();
    if (!server.isValid()) {
        return;
    }
    const bool current = QFileInfo::exists(databasePath()) && lastCopy.isValid() && lastCopy >= server;
    if (current) {
        return;
    }
    // The download runs on this object's thread, whatever thread reported the file.
    QPointer<XIMSSAgent> guarded(agent);
    onOwnThread(this, [this, guarded, server]() {
        if (guarded) {
            downloadLocalDB(guarded, server);
        }
    });
}

void LocalAddressBook::downloadLocalDB(XIMSSAgent* agent, const QDateTime& serverTime)
{
    QMutexLocker locker(&m_mutex);
    if (m_download) {
        // The newer request wins; the older download ends with stopped() and goes.
        m_download->disconnect(this);
        connect(m_download, &HttpFileDownloader::stopped, m_download, &QObject::deleteLater);
        m_download->stop();
        m_download = nullptr;
    }
    auto* downloader = new HttpFileDownloader();
    downloader->setResumable(false); // a failed download starts over the next time
    m_download = downloader;
    connect(downloader, &HttpFileDownloader::complete, this,
        [this, downloader, serverTime]() { finishDownload(downloader, serverTime); });
    connect(downloader, &HttpFileDownloader::exceptionReceived, this,
        [this, downloader](const QString& text) { failDownload(downloader, text); });
    downloader->setDownloadUrl(QUrl(localAddressBookUrl(agent)));
    if (!downloader->setTargetFilePath(downloadPath(), 0)) {
        return; // refused with exceptionReceived(), which cleans up
    }
    if (!downloader->start()) {
        failDownload(downloader, QStringLiteral("the download did not start"));
    }
}

void LocalAddressBook::failDownload(HttpFileDownloader* downloader, const QString& text)
{
    QMutexLocker locker(&m_mutex);
    qCritical().noquote() << "Download of the local address book failed:" << text;
    QFile::remove(downloadPath());
    downloader->disconnect(this);
    downloader->deleteLater();
    if (m_download == downloader) {
        m_download = nullptr;
    }
    // The time of the last copy stays as it was, so the next check tries again.
}

void LocalAddressBook::finishDownload(HttpFileDownloader* downloader, const QDateTime& serverTime)
{
    QMutexLocker locker(&m_mutex);
    downloader->disconnect(this);
    downloader->deleteLater();
    if (m_download == downloader) {
        m_download = nullptr;
    }
    // A file that is no sound SQLite database does not replace the copy in place.
    bool sound = false;
    const QString checkName = QStringLiteral("MRLN_LOCAL_CONTACTS_CHECK-%1").arg(QUuid::createUuid().toString());
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), checkName);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        check.setDatabaseName(downloadPath());
        if (check.open()) {
            QSqlQuery query(check);
            sound = query.exec(QStringLiteral("PRAGMA quick_check;")) && query.next()
                && query.value(0).toString() == QLatin1String("ok");
        }
        check.close();
    }
    QSqlDatabase::removeDatabase(checkName);
    if (!sound) {
        qCritical().noquote() << "The downloaded local address book is not a sound database; the previous copy stays.";
        QFile::remove(downloadPath());
        return;
    }
    m_database.close();
    // The journal files of the previous copy must not be applied to the new one; connections
    // that still read the previous copy keep their open files.
    QFile::remove(databasePath() + QStringLiteral("-wal"));
    QFile::remove(databasePath() + QStringLiteral("-shm"));
    QFile::remove(databasePath() + QStringLiteral("-journal"));
    if (std::rename(QFile::encodeName(downloadPath()).constData(), QFile::encodeName(databasePath()).constData())
        != 0) {
        qCritical().noquote() << "The downloaded local address book cannot replace the previous copy.";
        QFile::remove(downloadPath());
        init();
        return;
    }
    ApplicationSettings::instance()->setValue(lastCopyKey(), serverTime);
    init();
    locker.unlock();
    Q_EMIT localDbIsReady();
}

bool LocalAddressBook::convertDomainBookToLocal(QSqlDatabase db)
{
    if (!db.isOpen()) {
        qCritical().noquote() << "The contacts database to convert is not open!";
        return false;
    }
    if (!db.transaction()) {
        qCritical().noquote() << db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    const auto fail = [&db](const QSqlQuery& failed) {
        qCritical().noquote() << failed.lastError().text();
        db.rollback();
        QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE %1;").arg(AttachedSchema));
        return false;
    };
    // The empty key keeps the local file unencrypted; the path is bound, never pasted.
    query.prepare(QStringLiteral("ATTACH DATABASE ? AS %1 KEY '';").arg(AttachedSchema));
    query.addBindValue(databasePath());
    if (!query.exec()) {
        qCritical().noquote() << query.lastError().text();
        db.rollback();
        return false;
    }
    for (const QString& table : { DomainBookTable, DomainFolderTable }) {
        if (!query.exec(QStringLiteral("DELETE FROM %1.%2;").arg(AttachedSchema, table))) {
            return fail(query);
        }
    }
    for (const QString& table : { DomainFolderTable, DomainBookTable }) {
        QSqlQuery failed(db);
        if (!copyTable(db, table, failed)) {
            return fail(failed.lastError().isValid() ? failed : query);
        }
    }
    const QString prefix = localMailboxPrefix() + QLatin1Char('/');
    const QList<QPair<QString, QVariantList>> updates {
        { QStringLiteral("UPDATE %1.DomainFolder SET Name = ? || Name, BaseDN = '';"), { prefix } },
        { QStringLiteral("UPDATE %1.DomainBook SET Folder = ? || Folder;"), { prefix } },
        { QStringLiteral("UPDATE %1.DomainBook SET ObjectState = ?;"), { int(Kestrune::Environment::osIgnoreSync) } },
    };
    for (const auto& update : updates) {
        query.prepare(update.first.arg(AttachedSchema));
        for (const QVariant& value : update.second) {
            query.addBindValue(value);
        }
        if (!query.exec()) {
            return fail(query);
        }
    }
    if (!db.commit()) {
        qCritical().noquote() << db.lastError().text();
        db.rollback();
        QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE %1;").arg(AttachedSchema));
        return false;
    }
    query.finish();
    QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE %1;").arg(AttachedSchema));
    return true;
}

QVector<QSharedPointer<DomainFolder>> LocalAddressBook::selectMailboxes()
{
    QMutexLocker locker(&m_mutex);
    if (!m_database.isOpen()) {
        return {}; // no local database (yet): no local folders
    }
    LocalClone clone(m_database);
    if (!clone.isOpen()) {
        qCritical().noquote() << clone.errorText();
        return {};
    }
    // Every column the file has, read by name: a copy made before the folder table had all
    // its columns (or whose schema update failed) still lists its folders, the missing
    // columns reading as empty.
    DomainFolderDbProvider table(clone.database());
    auto folders = table.execMultiSelect(QStringLiteral("SELECT * FROM \"%1\";").arg(DomainFolderTable), {});
    if (table.isError()) {
        qCritical().noquote() << criticalDbText(table.lastError());
        return {};
    }
    for (const auto& folder : qAsConst(folders)) {
        folder->setObjectState(Kestrune::Environment::osIgnoreSync);
    }
    return folders;
}

QSharedPointer<Peer> LocalAddressBook::selectPeer(int iid)
{
    QMutexLocker locker(&m_mutex);
    LocalClone clone(m_database);
    if (!clone.isOpen()) {
        qCritical().noquote() << clone.errorText();
        return nullptr;
    }
    DomainPeerDbProvider entries(clone.database());
    const auto entry = entries.select(QList<QVariant> { iid });
    if (entries.lastError().isValid() && entries.lastError().type() != QSqlError::NoError) {
        qCritical().noquote() << criticalDbText(entries.lastError());
        return nullptr;
    }
    return entry;
}

void LocalAddressBook::createLocalMailbox(QSharedPointer<Mailbox> folder)
{
    LIB_ASSERT(folder, "folder");
    if (!folder) {
        return;
    }
    QMutexLocker locker(&m_mutex);
    LocalClone clone(m_database);
    if (!clone.isOpen()) {
        qCritical().noquote() << clone.errorText();
        return;
    }
    AddressBookFolderDbProvider table(clone.database());
    folder->setObjectState(Kestrune::Environment::osIgnoreSync);
    // The local database's own tables do not include the folder list; it is made on first use.
    if (!table.prepare()) {
        qCritical().noquote() << criticalDbText(table.lastError());
        return;
    }
    const auto existing = table.select(qMakePair(QStringLiteral("Name"), QVariant(folder->fullName())));
    if (!existing.isEmpty()) {
        return;
    }
    if (!table.insert(folder)) {
        qCritical().noquote() << criticalDbText(table.lastError());
        return;
    }
    locker.unlock();
    Q_EMIT mailboxAdded(folder);
}

void LocalAddressBook::createLocalMailbox(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "name");
    if (name.isEmpty()) {
        return;
    }
    createLocalMailbox(QSharedPointer<Mailbox>::create(name));
}
