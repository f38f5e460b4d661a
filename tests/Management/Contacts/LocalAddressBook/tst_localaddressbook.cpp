// The local address book: its database under the home folder, the copy of an account's domain
// directory that the companion tool makes of it, and the download of the server's copy
// ("~postmaster/private/local_contacts.db") that every connection of an account checks for,
// against the loopback server.

#include "../../../Support/LockProbe.h"
#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Database/SqliteCipherDriver.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/DomainPeer.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>

#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>

using Kestrune::Environment::XIMSSAgent;
using XimssTest::Endpoint;

namespace {

const QString ServerFile = QStringLiteral("private/local_contacts.db");

/// The critical messages of the client, so that a test can wait for a failure it expects.
QMutex messagesMutex;
QStringList criticalMessages;
QtMessageHandler previousHandler = nullptr;

void recordMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtCriticalMsg) {
        QMutexLocker locker(&messagesMutex);
        criticalMessages << text;
    }
    if (previousHandler) {
        previousHandler(type, context, text);
    }
}

bool loggedCritical(const QString& part)
{
    QMutexLocker locker(&messagesMutex);
    return !criticalMessages.filter(part).isEmpty();
}

QStringList localRows(const QString& sql)
{
    return AgentTest::tableRows(LocalAddressBook::databasePath(), sql);
}

bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

const QString CreateDomainFolder = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS DomainFolder (BaseDN TEXT NOT NULL, Name TEXT PRIMARY KEY NOT NULL, Cookie TEXT NOT "
    "NULL, UpdateDt DATETIME)");

/// Stores "folder|peer|display name" entries in the domain directory table of @p db.
bool putEntries(const QSqlDatabase& db, const QStringList& entries, Kestrune::Environment::ObjectState state)
{
    DomainPeerDbProvider table(db);
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        auto peer = QSharedPointer<DomainPeer>::create(parts.value(1), parts.value(2));
        peer->setFolderName(parts.value(0));
        peer->setObjectState(state);
        if (!table.insert(peer)) {
            return false;
        }
    }
    return true;
}

/// Stores "name|base DN|cookie" folders in the domain folder table of @p db.
bool putFolders(const QSqlDatabase& db, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QStringList parts = folder.split(QLatin1Char('|'));
        if (!exec(db, QStringLiteral("INSERT INTO DomainFolder (BaseDN, Name, Cookie) VALUES (?, ?, ?)"),
                { parts.value(1), parts.value(0), parts.value(2) })) {
            return false;
        }
    }
    return true;
}

/// A whole local address book file, as the server keeps it, holding @p entries.
QByteArray localBookFile(const QString& path, const QStringList& entries)
{
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        if (!db.open() || !DomainPeerDbProvider(db).prepare() || !exec(db, CreateDomainFolder)
            || !putFolders(db, { QStringLiteral("MRLN-LOCAL-MAILBOX/People||") })
            || !putEntries(db, entries, Kestrune::Environment::osIgnoreSync)) {
            return QByteArray();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

/// An account's contacts database of the test's own, as the client prepares it.
class AccountContacts
{
public:
    explicit AccountContacts(const QString& path)
    {
        db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), QStringLiteral("account"));
        db.setDatabaseName(path);
        ok = db.open() && ContactsDatabase::prepareAccountDatabase(db);
    }
    ~AccountContacts()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("account"));
    }
    QSqlDatabase db;
    bool ok = false;
};

class TestLocalAddressBook : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    QDateTime m_serverTime;

    void putServerFile(const QByteArray& data, const QDateTime& modified)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account& postmaster = state.accounts[QStringLiteral("postmaster")];
            postmaster.login = QStringLiteral("postmaster");
            postmaster.userName = QStringLiteral("postmaster@example.test");
            postmaster.files.insert(ServerFile, XimssTest::StoredFile { data, modified });
        });
    }
    QByteArray serverBook(const QStringList& entries)
    {
        return localBookFile(m_dir->filePath(QStringLiteral("server-copy.db")), entries);
    }
    /// The downloads of the local address book that the server answered.
    QStringList downloads() const
    {
        QStringList paths;
        for (const auto& request : m_server.server.requests(Endpoint::SessionResource)) {
            if (request.request.path.contains(QLatin1String("/WebFile/"))) {
                paths << request.request.path.mid(request.request.path.indexOf(QLatin1String("/WebFile/")));
            }
        }
        return paths;
    }
    /// The client's requests for the information of the server's copy.
    QStringList localChecks() const
    {
        return m_server.requestForms(QStringLiteral("fileList")).filter(QStringLiteral("local_contacts.db"));
    }
    QDateTime lastCopy() const
    {
        return ApplicationSettings::instance()->value(LocalAddressBook::lastCopyKey()).toDateTime();
    }
    /// Alice's agent with its contacts plug-in, not signed in.
    std::unique_ptr<XIMSSAgent> makeAgent()
    {
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        auto agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        agent->initializeAccountData(info);
        if (auto* contacts = agent->getPlugin<ContactsManager>()) {
            contacts->initialize();
        }
        return agent;
    }
    /// Alice's agent with its contacts plug-in, signed in.
    std::unique_ptr<XIMSSAgent> signIn()
    {
        auto agent = makeAgent();
        agent->prepareState();
        if (!MaerluneTest::waitFor([&]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)) {
            return nullptr;
        }
        return agent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(recordMessages);
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("local-book-accounts"));
        QVERIFY(m_accounts->ok);
        m_serverTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        LocalAddressBook::instance()->dbEngine().close();
        for (const char* suffix : { "", "-wal", "-shm" }) {
            QFile::remove(LocalAddressBook::databasePath() + suffix);
        }
        {
            QMutexLocker locker(&messagesMutex);
            criticalMessages.clear();
        }
        m_server.server.withState([](XimssTest::ServerState& state) { state.accounts.remove("postmaster"); });
    }
    void cleanup() { m_dir.reset(); }

    void initOpensTheLocalDatabaseWithItsTables()
    {
        ApplicationSettings::instance()->setValue(LocalAddressBook::lastCopyKey(), m_serverTime);
        LocalAddressBook::instance()->init();

        QVERIFY(LocalAddressBook::instance()->dbEngine().isOpen());
        QCOMPARE(LocalAddressBook::databasePath(), QDir::homePath() + "/.MaerluneLocal/local_contacts.db");
        QCOMPARE(localRows("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
                           "'sqlite%' AND name <> 'Version' ORDER BY name"),
            (QStringList { "AddressBook", "AddressBookGroup", "ContactSearch", "DirectoryBook", "DomainBook",
                "DomainFolder", "RosterBook", "v_DistinctFullBook", "v_FullBook" }));
        // A missing file forgets the time of the last copy: the next check downloads.
        QVERIFY(!lastCopy().isValid());
        // An existing file keeps it.
        ApplicationSettings::instance()->setValue(LocalAddressBook::lastCopyKey(), m_serverTime);
        LocalAddressBook::instance()->init();
        QCOMPARE(lastCopy(), m_serverTime);
    }

    // Given the folder and copy made by an earlier release (readable by everyone), the start
    // leaves them the user's alone.
    void theLocalCopyIsTheUsersAlone()
    {
        const QString folder = QDir::homePath() + "/.MaerluneLocal";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        {
            QFile file(LocalAddressBook::databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(::chmod(QFile::encodeName(LocalAddressBook::databasePath()).constData(), 0644) == 0);

        LocalAddressBook::instance()->init();

        QVERIFY(LocalAddressBook::instance()->dbEngine().isOpen());
        const auto modeOf = [](const QString& path) {
            struct stat status = {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
        };
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(modeOf(LocalAddressBook::databasePath()), 0600u);
        // Its journal, made by SQLite after the start, takes the copy's mode.
        for (const char* suffix : { "-wal", "-shm" }) {
            if (QFile::exists(LocalAddressBook::databasePath() + suffix))
                QCOMPARE(modeOf(LocalAddressBook::databasePath() + suffix), 0600u);
        }
    }

    void localFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("local");
        QTest::newRow("local folder") << "MRLN-LOCAL-MAILBOX/People" << true;
        QTest::newRow("the local root") << "MRLN-LOCAL-MAILBOX" << true;
        QTest::newRow("prefix in lower case") << "mrln-local-mailbox/People" << false;
        QTest::newRow("domain folder") << "People" << false;
        QTest::newRow("empty") << "" << false;
    }
    void localFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, local);
        QCOMPARE(LocalAddressBook::isLocalMailbox(name), local);
    }

    void conversionReplacesTheLocalCopy_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expectedFolders");
        QTest::addColumn<QStringList>("expectedEntries");
        QTest::newRow("empty domain book") << QStringList() << QStringList() << QStringList() << QStringList();
        QTest::newRow("entries in two folders")
            << QStringList { "People|ou=people,dc=example|cookie-1", "Rooms|ou=rooms,dc=example|" }
            << QStringList { "People|carol@example.test|Carol Jensen", "People|dan@example.test|Dan O'Neil",
                   "Rooms|board@example.test|Board room" }
            << QStringList { "MRLN-LOCAL-MAILBOX/People||cookie-1", "MRLN-LOCAL-MAILBOX/Rooms||" }
            << QStringList { "MRLN-LOCAL-MAILBOX/People|carol@example.test|Carol Jensen|7",
                   "MRLN-LOCAL-MAILBOX/People|dan@example.test|Dan O'Neil|7",
                   "MRLN-LOCAL-MAILBOX/Rooms|board@example.test|Board room|7" };
        // Text that looks like SQL stays text.
        QTest::newRow("names that look like SQL")
            << QStringList { "x'; DROP TABLE DomainBook; --|dc=example|" }
            << QStringList { "x'; DROP TABLE DomainBook; --|eve@example.test|Eve \"; DELETE FROM DomainBook" }
            << QStringList { "MRLN-LOCAL-MAILBOX/x'; DROP TABLE DomainBook; --||" }
            << QStringList { "MRLN-LOCAL-MAILBOX/x'; DROP TABLE DomainBook; --|eve@example.test|Eve \"; DELETE "
                             "FROM DomainBook|7" };
    }
    void conversionReplacesTheLocalCopy()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expectedFolders);
        QFETCH(QStringList, expectedEntries);
        // Given a local copy made earlier,
        LocalAddressBook::instance()->init();
        const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
        QVERIFY(putFolders(local, { "MRLN-LOCAL-MAILBOX/Old||" }));
        QVERIFY(putEntries(
            local, { "MRLN-LOCAL-MAILBOX/Old|old@example.test|Old Entry" }, Kestrune::Environment::osIgnoreSync));
        QVERIFY(exec(local, "INSERT INTO AddressBook (Peer, DisplayName, Folder, ObjectState) VALUES (?, ?, ?, 7)",
            { "kept@example.test", "Kept", "Local" }));
        // and an account whose domain directory holds these folders and entries (synchronised),
        AccountContacts account(m_dir->filePath("alice@example.test_contacts.db"));
        QVERIFY(account.ok);
        QVERIFY(exec(account.db, CreateDomainFolder));
        QVERIFY(putFolders(account.db, folders));
        QVERIFY(putEntries(account.db, entries, Kestrune::Environment::osSynced));

        QVERIFY(LocalAddressBook::convertDomainBookToLocal(account.db));

        QCOMPARE(localRows("SELECT Name, BaseDN, Cookie FROM DomainFolder ORDER BY Name"), expectedFolders);
        QCOMPARE(localRows("SELECT Folder, Peer, DisplayName, ObjectState FROM DomainBook ORDER BY Folder, Peer"),
            expectedEntries);
        // The searches' table follows the copy: an entry for each local row, the old ones gone.
        QCOMPARE(localRows("SELECT count(*) FROM ContactSearch"),
            localRows("SELECT (SELECT count(*) FROM DomainBook) + (SELECT count(*) FROM AddressBook)"));
        QCOMPARE(localRows("SELECT count(*) FROM ContactSearch WHERE Words LIKE '%old@example.test%'"),
            QStringList { expectedEntries.join(QLatin1Char(' ')).contains("old@example.test") ? "1" : "0" });
        // The other local tables and the account's own rows stay as they were.
        QCOMPARE(localRows("SELECT Peer FROM AddressBook"), QStringList { "kept@example.test" });
        QCOMPARE(
            AgentTest::tableRows(account.db.databaseName(), "SELECT count(*) FROM DomainBook WHERE ObjectState = 5"),
            QStringList { QString::number(entries.size()) });
        // The account's connection is left without the local database attached.
        QCOMPARE(AgentTest::tableRows(
                     account.db.databaseName(), "SELECT count(*) FROM DomainFolder WHERE Name LIKE 'MRLN%'"),
            QStringList { "0" });
        QSqlQuery attached(account.db);
        QVERIFY(attached.exec("PRAGMA database_list"));
        int schemas = 0;
        while (attached.next()) {
            ++schemas;
        }
        QCOMPARE(schemas, 1);
    }

    void conversionCopiesColumnsByName()
    {
        // An account database whose domain table was made with its columns in another order
        // (and one column fewer) than the local one, and that has no folder table at all.
        LocalAddressBook::instance()->init();
        AccountContacts account(m_dir->filePath("alice@example.test_contacts.db"));
        QVERIFY(account.ok);
        QVERIFY(exec(account.db, "DROP TABLE DomainBook"));
        QVERIFY(exec(account.db,
            "CREATE TABLE DomainBook (Folder TEXT NOT NULL, DisplayName TEXT, ObjectState INTEGER NOT NULL DEFAULT 0, "
            "Peer TEXT, IID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, Organization TEXT)"));
        QVERIFY(exec(account.db,
            "INSERT INTO DomainBook (Folder, DisplayName, ObjectState, Peer, Organization) VALUES (?, ?, 5, ?, ?)",
            { "People", "Carol Jensen", "carol@example.test", "Example Ltd" }));

        QVERIFY(LocalAddressBook::convertDomainBookToLocal(account.db));

        QCOMPARE(localRows("SELECT Folder, Peer, DisplayName, Organization, ObjectState, Note IS NULL FROM DomainBook"),
            QStringList { "MRLN-LOCAL-MAILBOX/People|carol@example.test|Carol Jensen|Example Ltd|7|1" });
        QCOMPARE(localRows("SELECT count(*) FROM DomainFolder"), QStringList { "0" });
        // The entry reads back as a record of the local book.
        const int iid = localRows("SELECT IID FROM DomainBook").value(0).toInt();
        const auto peer = LocalAddressBook::instance()->selectPeer(iid);
        QVERIFY(peer);
        QCOMPARE(peer->getPeer(), QStringLiteral("carol@example.test"));
        QVERIFY(!LocalAddressBook::instance()->selectPeer(iid + 100));
    }

    void failedConversionLeavesTheLocalCopyAsItWas()
    {
        LocalAddressBook::instance()->init();
        const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
        QVERIFY(putEntries(
            local, { "MRLN-LOCAL-MAILBOX/Old|old@example.test|Old Entry" }, Kestrune::Environment::osIgnoreSync));
        // The local folder table is gone: the conversion fails after it emptied the entries.
        QVERIFY(exec(local, "DROP TABLE DomainFolder"));
        AccountContacts account(m_dir->filePath("alice@example.test_contacts.db"));
        QVERIFY(account.ok);
        QVERIFY(putEntries(account.db, { "People|carol@example.test|Carol Jensen" }, Kestrune::Environment::osSynced));

        QVERIFY(!LocalAddressBook::convertDomainBookToLocal(account.db));

        QCOMPARE(localRows("SELECT Peer FROM DomainBook"), QStringList { "old@example.test" });
        QVERIFY(loggedCritical("DomainFolder"));
        // A closed database is refused without touching anything.
        account.db.close();
        QVERIFY(!LocalAddressBook::convertDomainBookToLocal(account.db));
    }

    void localFoldersAreListedAndAdded()
    {
        LocalAddressBook::instance()->init();
        QVERIFY(putFolders(
            LocalAddressBook::instance()->dbEngine(), { "MRLN-LOCAL-MAILBOX/People||", "MRLN-LOCAL-MAILBOX/Rooms||" }));
        QStringList names;
        for (const auto& folder : LocalAddressBook::instance()->selectMailboxes()) {
            QCOMPARE(folder->getObjectState(), Kestrune::Environment::osIgnoreSync);
            names << folder->fullName();
        }
        QCOMPARE(names, (QStringList { "MRLN-LOCAL-MAILBOX/People", "MRLN-LOCAL-MAILBOX/Rooms" }));

        QSignalSpy added(LocalAddressBook::instance(), &LocalAddressBook::mailboxAdded);
        QStringList blocked;
        {
            // A new folder is told once the book has let its lock go: a receiver may wait for
            // a thread that lists the folders.
            ThreadTest::LockProbe probe([]() { LocalAddressBook::instance()->selectMailboxes(); });
            probe.watch(LocalAddressBook::instance(), &LocalAddressBook::mailboxAdded, QStringLiteral("mailboxAdded"));
            LocalAddressBook::instance()->createLocalMailbox(QStringLiteral("MRLN-LOCAL-MAILBOX/Extra"));
            LocalAddressBook::instance()->createLocalMailbox(QStringLiteral("MRLN-LOCAL-MAILBOX/Extra"));
            blocked = probe.blocked();
        }
        QCOMPARE(added.count(), 1);
        QCOMPARE(blocked, QStringList());
        QCOMPARE(
            localRows("SELECT Name, ObjectState FROM AddressBookFolder"), QStringList { "MRLN-LOCAL-MAILBOX/Extra|7" });
    }

    // The local folders come back as domain folders with what their rows hold; a copy whose
    // folder table predates some of its columns still lists its folders, those fields empty.
    void localFoldersCarryTheirRows()
    {
        LocalAddressBook::instance()->init();
        const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
        QVERIFY(exec(local, "INSERT INTO DomainFolder (BaseDN, Name, Cookie, UpdateDt) VALUES (?, ?, ?, ?)",
            { "", "MRLN-LOCAL-MAILBOX/People", "page-2", m_serverTime }));
        auto folders = LocalAddressBook::instance()->selectMailboxes();
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders.first()->fullName(), QStringLiteral("MRLN-LOCAL-MAILBOX/People"));
        QCOMPARE(folders.first()->cookie(), QStringLiteral("page-2"));
        QCOMPARE(folders.first()->updateDt().toUTC(), m_serverTime);
        QCOMPARE(folders.first()->getObjectState(), Kestrune::Environment::osIgnoreSync);

        QVERIFY(exec(local, "DROP TABLE DomainFolder"));
        QVERIFY(exec(local, "CREATE TABLE DomainFolder (Name TEXT PRIMARY KEY NOT NULL, Cookie TEXT)"));
        QVERIFY(exec(local, "INSERT INTO DomainFolder (Name) VALUES ('MRLN-LOCAL-MAILBOX/Rooms')"));
        folders = LocalAddressBook::instance()->selectMailboxes();
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders.first()->fullName(), QStringLiteral("MRLN-LOCAL-MAILBOX/Rooms"));
        QVERIFY(folders.first()->baseDn().isEmpty());
        QVERIFY(!folders.first()->updateDt().isValid());

        // Without the table there are no folders, and the failure is logged.
        QVERIFY(exec(local, "DROP TABLE DomainFolder"));
        QVERIFY(LocalAddressBook::instance()->selectMailboxes().isEmpty());
        QVERIFY(loggedCritical("DomainFolder"));
    }

    // Finding a contact by address looks in the account's books first and then in the local
    // address book, on the caller's thread or on a clone of its own.
    void contactLookupReachesTheLocalBook()
    {
        LocalAddressBook::instance()->init();
        QVERIFY(putEntries(LocalAddressBook::instance()->dbEngine(),
            { "MRLN-LOCAL-MAILBOX/People|zed@local.test|Zed Local" }, Kestrune::Environment::osIgnoreSync));
        auto agent = makeAgent();
        auto* contacts = agent->getPlugin<ContactsManager>();
        QVERIFY(contacts);

        const auto found = contacts->findPeer(QStringLiteral("zed@local.test"), ContactPeerItem::Domain);
        QVERIFY(found);
        QCOMPARE(found->getDisplayName(), QStringLiteral("Zed Local"));
        QCOMPARE(contacts->findPeer(QStringLiteral("zed@local.test"))->getDisplayName(), QStringLiteral("Zed Local"));
        QVERIFY(!contacts->findPeer(QStringLiteral("zed@local.test"), ContactPeerItem::AddressBook));
        QVERIFY(!contacts->findPeer(QStringLiteral("nobody@local.test"), ContactPeerItem::Domain));
        QSharedPointer<Peer> fromThread;
        std::unique_ptr<QThread> lookup(
            QThread::create([&]() { fromThread = contacts->findPeer(QStringLiteral("zed@local.test")); }));
        lookup->start();
        QVERIFY(lookup->wait(10000));
        QVERIFY(fromThread);
        QCOMPARE(fromThread->getDisplayName(), QStringLiteral("Zed Local"));
    }

    void eachConnectionDownloadsANewerServerCopy()
    {
        LocalAddressBook::instance()->init();
        putServerFile(serverBook({ "MRLN-LOCAL-MAILBOX/People|carol@example.test|Carol Jensen" }), m_serverTime);
        QSignalSpy ready(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady);

        // The first connection finds no copy taken yet and downloads the server's file.
        auto agent = signIn();
        QVERIFY(agent);
        QVERIFY(ready.wait(10000));
        QCOMPARE(localChecks(), QStringList { "fileName=~postmaster/private/local_contacts.db" });
        const QString session = agent->getConnectionInfo()->getSessionId();
        QCOMPARE(downloads(), QStringList { "/WebFile/~postmaster/private/local_contacts.db" });
        QCOMPARE(LocalAddressBook::localAddressBookUrl(agent.get()),
            QStringLiteral("http://127.0.0.1:%1/Session/%2/WebFile/~postmaster/private/local_contacts.db")
                .arg(m_server.server.port())
                .arg(session));
        QVERIFY(LocalAddressBook::instance()->dbEngine().isOpen());
        QCOMPARE(localRows("SELECT Folder, Peer FROM DomainBook"),
            QStringList { "MRLN-LOCAL-MAILBOX/People|carol@example.test" });
        QCOMPARE(lastCopy(), m_serverTime);
        QVERIFY(!QFile::exists(LocalAddressBook::databasePath() + ".download"));

        // A check while the server's file is unchanged downloads nothing; one newer by a
        // second is downloaded. (The checks answer in order, so the second download is the
        // newer file's.)
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QTRY_COMPARE_WITH_TIMEOUT(localChecks().size(), 2, 10000);
        putServerFile(serverBook({ "MRLN-LOCAL-MAILBOX/People|dan@example.test|Dan Smith" }), m_serverTime.addSecs(1));
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QVERIFY(ready.wait(10000));
        QCOMPARE(downloads().size(), 2);
        QCOMPARE(localRows("SELECT Peer FROM DomainBook"), QStringList { "dan@example.test" });
        QCOMPARE(lastCopy(), m_serverTime.addSecs(1));

        // A local file deleted meanwhile is downloaded again, whatever the time says.
        LocalAddressBook::instance()->dbEngine().close();
        QVERIFY(QFile::remove(LocalAddressBook::databasePath()));
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QVERIFY(ready.wait(10000));
        QCOMPARE(downloads().size(), 3);
        QCOMPARE(localRows("SELECT Peer FROM DomainBook"), QStringList { "dan@example.test" });
    }

    // Only a report of type "file" counts: a directory of that name downloads nothing. (The
    // checks answer in order, so the one download seen is the file's.)
    void directoryOfTheNameIsIgnored()
    {
        LocalAddressBook::instance()->init();
        XimssTest::XmlElement directory(QStringLiteral("fileInfo"));
        directory.setAttribute(QStringLiteral("fileName"), LocalAddressBook::localAddressBookServerFile());
        directory.setAttribute(QStringLiteral("type"), QStringLiteral("directory"));
        directory.setAttribute(QStringLiteral("timeModified"), QStringLiteral("20260301T100000Z"));
        m_server.server.scriptReply(QStringLiteral("fileList"), XimssTest::ScriptedReply::success({ directory }));
        putServerFile(serverBook({ "MRLN-LOCAL-MAILBOX/People|carol@example.test|Carol Jensen" }), m_serverTime);
        QSignalSpy ready(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady);
        auto agent = signIn();
        QVERIFY(agent);
        QTRY_COMPARE_WITH_TIMEOUT(localChecks().size(), 1, 10000);
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QVERIFY(ready.wait(10000));
        QCOMPARE(downloads().size(), 1);
        QCOMPARE(ready.count(), 1);
    }

    void failedDownloadKeepsThePreviousCopy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("badFile");
        QTest::addColumn<QString>("logged");
        QTest::newRow("connection cut mid-file")
            << "cut" << QByteArray() << "Download of the local address book failed";
        QTest::newRow("file gone from the server")
            << "404" << QByteArray() << "Download of the local address book failed";
        QTest::newRow("file is no database") << "" << QByteArray(4096, 'x') << "not a sound database";
    }
    void failedDownloadKeepsThePreviousCopy()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, badFile);
        QFETCH(QString, logged);
        // Given a complete copy of the server's first file,
        LocalAddressBook::instance()->init();
        putServerFile(serverBook({ "MRLN-LOCAL-MAILBOX/People|carol@example.test|Carol Jensen" }), m_serverTime);
        QSignalSpy ready(LocalAddressBook::instance(), &LocalAddressBook::localDbIsReady);
        auto agent = signIn();
        QVERIFY(agent);
        QVERIFY(ready.wait(10000));

        // when the download of a newer file fails,
        const QByteArray newer = serverBook({ "MRLN-LOCAL-MAILBOX/People|dan@example.test|Dan Smith" });
        putServerFile(badFile.isEmpty() ? newer : badFile, m_serverTime.addSecs(60));
        if (fault == QLatin1String("cut")) {
            m_server.server.injectFault(XimssTest::Fault::closeMidReply().on(Endpoint::SessionResource));
        } else if (fault == QLatin1String("404")) {
            m_server.server.injectFault(XimssTest::Fault::status(404, "Not Found").on(Endpoint::SessionResource));
        }
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QTRY_VERIFY_WITH_TIMEOUT(loggedCritical(logged), 10000);
        // The address of the download carries the session id; no log line shows it.
        QVERIFY(!loggedCritical(agent->getConnectionInfo()->getSessionId()));

        // the previous copy stays open and whole, its time stays, and nothing is left over;
        QCOMPARE(ready.count(), 1);
        QVERIFY(LocalAddressBook::instance()->dbEngine().isOpen());
        QCOMPARE(localRows("SELECT Peer FROM DomainBook"), QStringList { "carol@example.test" });
        QCOMPARE(lastCopy(), m_serverTime);
        QVERIFY(!QFile::exists(LocalAddressBook::databasePath() + ".download"));
        QVERIFY(!QFile::exists(LocalAddressBook::databasePath() + ".download.part"));

        // and the next check tries again.
        putServerFile(newer, m_serverTime.addSecs(60));
        LocalAddressBook::instance()->checkAndDowloadLocalDb(agent.get());
        QVERIFY(ready.wait(10000));
        QCOMPARE(localRows("SELECT Peer FROM DomainBook"), QStringList { "dan@example.test" });
        QCOMPARE(lastCopy(), m_serverTime.addSecs(60));
    }

    void missingServerFileIsReported()
    {
        LocalAddressBook::instance()->init();
        QSignalSpy failed(LocalAddressBook::instance(), &LocalAddressBook::error);
        auto agent = signIn();
        QVERIFY(agent);
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().first().value<NotificationError>().header(),
            QStringLiteral("Failed to update local address_book"));
        // The server's answer is logged at critical level, as for every failed check.
        QVERIFY(loggedCritical(QStringLiteral("Transaction 'fileList' error occurred with code '404'")));
        QVERIFY(downloads().isEmpty());
    }
};

QTEST_MAIN(TestLocalAddressBook)
#include "tst_localaddressbook.moc"
