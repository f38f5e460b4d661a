/*
 * Checks how account records are written to and read from a SQLite table whose password and
 * session id live in a separate secret store. Before each test init() drops the table and lets the
 * provider's prepare() build it again in one shared temporary folder, and cleanup() releases the
 * connection. The tests drive the provider, then look behind it with plain SQL, with a scan of the
 * raw file bytes and with direct lookups in the secret store. The suite is meant to run in two
 * environments, one with a secret store and one without, and init() skips the tests that belong to
 * the other. Tests about upgrades, permissions and encryption open further databases in folders of
 * their own.
 */
#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/DesktopSecrets.h"
#include "Agent/ITolvaneAuditor.h"
#include "Database/UpdateDbProvider.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Hands createDbConnection() a passphrase picked by the test. The other tests pass a null auditor
// instead, which gives them an unencrypted connection.
class FixedAuditor : public ITolvaneAuditor
{
public:
    explicit FixedAuditor(const QString& passphrase)
        : m_passphrase(passphrase)
    {
    }
    QString databasePassphrase() const override { return m_passphrase; }

private:
    QString m_passphrase;
};

/// Whether the test runs with a secret store of its own (the keyring run) or without any.
bool hasSecretStore()
{
    // Only the presence of the variable counts, so setting it to a blank value still selects the
    // keyring run.
    return qEnvironmentVariableIsSet("MAERLUNE_PRIVATE_SECRET_SERVICE");
}

/// Every byte of the database's files (the file itself and a journal or log beside it).
QByteArray fileBytes(const QSqlDatabase& db)
{
    QByteArray bytes;
    // A file that is not there simply fails to open and adds nothing. The result can therefore be
    // blank, and a "does not contain" check on it proves something only if bytes were read at all.
    for (const char* suffix : { "", "-journal", "-wal" }) {
        QFile file(db.databaseName() + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}

/// The secret the store holds for that account and kind ("password", "session").
DesktopSecrets::Reading storedSecret(const QString& clientId, const char* kind)
{
    // Entries are found by the account's client id, not by its row ID, so a lookup still works
    // after the row has been deleted as long as the record is at hand.
    return DesktopSecrets::lookup("org.maerlune.AccountSecret",
        { { QByteArrayLiteral("client"), clientId }, { QByteArrayLiteral("kind"), QLatin1String(kind) } });
}

/// Writes what a client of before the secret store wrote: the secrets in their columns.
bool writeSecretsInClear(const QSqlDatabase& db, int id, const QString& password, const QString& session)
{
    QSqlQuery query(db);
    // Plain SQL goes around the provider, which would send both values to the secret store and
    // leave the columns blank.
    query.prepare(QStringLiteral("UPDATE \"Accounts\" SET \"Password\" = ?, \"SessionId\" = ? WHERE \"ID\" = ?;"));
    query.addBindValue(password);
    query.addBindValue(session);
    query.addBindValue(id);
    // An UPDATE that matches no row still succeeds in SQL, so the row count is what catches a
    // wrong ID.
    return query.exec() && query.numRowsAffected() == 1;
}

// Returns the CREATE statement as SQLite keeps it, or a blank string if the table does not exist,
// which makes the caller's contains() checks fail.
QString columnDefinitions(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Accounts';"));
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and around each data row of the
// data-driven ones, so tests share the folder and the connection name but no rows.
class TestAccountsTable : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the database file is the same one for all tests that
    // use m_db; only the table inside it is renewed.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    QSharedPointer<XIMSSConnectionInfo> account(const QString& server, const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(server, login, QStringLiteral("secret"), 11024);
        info->setUserName(login + QStringLiteral("@") + server);
        return info;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The registry carries the accounts schema scripts among its resources.
        QVERIFY(AgentManager::instance());
    }
    void init()
    {
        // The run without a keyring (see CMakeLists.txt) names its own tests; the others
        // need the store and leave the run without one.
        const bool keyringLess = QByteArray(QTest::currentTestFunction()).startsWith("withoutKeyring");
        // The two conditions mirror each other: a given test is skipped in exactly one of the
        // environments and runs in the other.
        if (keyringLess && hasSecretStore()) {
            QSKIP("runs without a secret store");
        }
        if (!keyringLess && !hasSecretStore()) {
            QSKIP("needs the secret store");
        }
        m_db = AgentManager::createDbConnection(nullptr, m_dir.path(), QStringLiteral("table-accounts"));
        QVERIFY(m_db.open());
        // The file outlives the previous test, so its table has to go first. IF EXISTS covers the
        // first test, when there is none yet.
        QSqlQuery(m_db).exec(QStringLiteral("DROP TABLE IF EXISTS \"Accounts\";"));
        // Creates the table anew; without this step the tests would have nothing to insert into.
        QVERIFY(AgentConnectionDbProvider(m_db).prepare());
    }
    void cleanup()
    {
        m_db.close();
        // removeDatabase() expects that no QSqlDatabase copy still refers to the connection, so
        // the member is reset first. Otherwise Qt warns that the connection is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("table-accounts"));
    }

    void freshTableDeclaresEveryColumn()
    {
        const QString sql = columnDefinitions(m_db);
        QVERIFY(sql.contains(QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL DEFAULT 0")));
        for (const char* column :
            { "Server", "Port", "Login", "Password", "SessionId", "AgentName", "UserName", "RealName", "SSL", "LastSeq",
                "IsMobile", "EnabledModules", "DisabledModules", "Options", "ChatsAvailability", "ClientId" }) {
            // The quotes and the trailing space make this match a whole column name followed by
            // its type, so "Login" cannot be satisfied by a longer name. On failure the message
            // names the column.
            QVERIFY2(sql.contains(QStringLiteral("\"%1\" ").arg(QLatin1String(column))), column);
        }
        // The ID and the sixteen columns listed above make 17, so none of them may be null. A
        // further NOT NULL column has to be added to the list and to this number.
        QCOMPARE(sql.count(QStringLiteral("NOT NULL")), 17);
        // The single DEFAULT is the one of the ID checked above. An INSERT that leaves out one of
        // the other columns therefore fails instead of storing a silent default.
        QCOMPARE(sql.count(QStringLiteral("DEFAULT")), 1);
    }

    void recordRoundTripKeepsModulesOptionsAndClientId()
    {
        AgentConnectionDbProvider table(m_db);
        auto info = account(QStringLiteral("example.test"), QStringLiteral("alice"));
        info->setAvailableModules(AgentModules::Module::Mail | AgentModules::Module::Contacts);
        info->setDisabledModules(AgentModules::Module::Contacts);
        info->setOptions(AgentOptions::Option::SMIME | AgentOptions::Option::PBX);
        QVERIFY(table.insert(info));
        // insert() writes the new row's ID back into the record it was given; later tests rely on
        // that to address the row.
        QVERIFY(info->getId() > 0);

        // Puts a value into the column behind the provider's back, so that the end of the test can
        // tell whether update() writes this column.
        QSqlQuery(m_db).exec(QStringLiteral("UPDATE \"Accounts\" SET \"ChatsAvailability\" = 7;"));
        const auto loaded = table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"));
        QVERIFY(loaded);
        // modules() is what is available minus what is disabled: Mail and Contacts without
        // Contacts leaves Mail.
        QCOMPARE(loaded->modules(), AgentModules::Modules(AgentModules::Module::Mail));
        QCOMPARE(loaded->options(), info->options());
        QCOMPARE(loaded->clientId(), info->clientId());
        QVERIFY(table.update(loaded));
        QSqlQuery chats(m_db);
        QVERIFY(chats.exec(QStringLiteral("SELECT \"ChatsAvailability\" FROM \"Accounts\";")) && chats.next());
        // update() overwrote the 7 with 0, although the record was loaded while the row held 7.
        // The value is not carried through a load and an update.
        QCOMPARE(chats.value(0).toInt(), 0);
    }

    // The accounts table is one of the generic tables: their operations work on it too.
    void genericTableOperations()
    {
        // Checked at compile time: if the provider stops deriving from the generic one, the test
        // no longer builds.
        static_assert(std::is_base_of_v<DbProvider<XIMSSConnectionInfo>, AgentConnectionDbProvider>);
        AgentConnectionDbProvider table(m_db);
        const auto alice = account(QStringLiteral("example.test"), QStringLiteral("alice"));
        const auto bob = account(QStringLiteral("example.test"), QStringLiteral("bob"));
        // Inserting a vector also fills in the ID of each record, which the comparison and the
        // removal by ID below depend on.
        QVERIFY(table.insert(DbProvider<XIMSSConnectionInfo>::Vector { alice, bob }));
        QCOMPARE(table.selectCount(), qint64(2));
        const auto rows = table.select(qMakePair(QStringLiteral("Login"), QVariant(QStringLiteral("bob"))));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->getId(), bob->getId());
        QCOMPARE(rows.first()->getUserName(), QStringLiteral("bob@example.test"));
        // The filtered select() fills in the password from the secret store as well, not only
        // selectBy().
        QCOMPARE(rows.first()->getPassword(), QStringLiteral("secret"));
        // Both ways to remove are covered: by record here, by row ID for the other account.
        QVERIFY(table.remove(alice));
        QCOMPARE(table.selectAll().size(), 1);
        QVERIFY(table.remove(bob->getId()));
        QCOMPARE(table.selectCount(), qint64(0));
    }

    void emptyStoredClientIdKeepsTheRecordsOwn()
    {
        AgentConnectionDbProvider table(m_db);
        QVERIFY(table.insert(account(QStringLiteral("example.test"), QStringLiteral("alice"))));
        QSqlQuery(m_db).exec(QStringLiteral("UPDATE \"Accounts\" SET \"ClientId\" = '';"));
        const auto loaded = table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"));
        QVERIFY(loaded);
        // The loaded record has an identifier of 36 characters although the column was blanked.
        // Only the length is compared, since the value is not known beforehand.
        QCOMPARE(loaded->clientId().size(), 36);
    }

    // The password and the session id are kept in the secret store: the file never holds them.
    void secretsLiveInTheStoreNotInTheFile()
    {
        AgentConnectionDbProvider table(m_db);
        auto info = account(QStringLiteral("example.test"), QStringLiteral("alice"));
        info->setPassword(QStringLiteral("alice-Pass-41"));
        QVERIFY(table.insert(info));
        info->setSessionId(QStringLiteral("SESSION-93f1c7"));
        // Stores the session alone; the password written by insert() has to survive it, as the
        // lookups below show.
        QVERIFY(table.updateSession(*info));
        QVERIFY(table.secretStoreError().isEmpty());

        const QByteArray bytes = fileBytes(m_db);
        // Guards the two checks after it, which would pass on unreadable files too.
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains("alice-Pass-41"));
        QVERIFY(!bytes.contains("SESSION-93f1c7"));
        // Asks the store directly, so that a provider which merely remembered the values could not
        // pass.
        QCOMPARE(storedSecret(info->clientId(), "password").secret, QStringLiteral("alice-Pass-41"));
        QCOMPARE(storedSecret(info->clientId(), "session").secret, QStringLiteral("SESSION-93f1c7"));

        // Every read fills them in; a password change goes to the store too.
        const auto loaded = table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"));
        QVERIFY(loaded);
        QCOMPARE(loaded->getPassword(), QStringLiteral("alice-Pass-41"));
        QCOMPARE(loaded->getSessionId(), QStringLiteral("SESSION-93f1c7"));
        QVERIFY(table.updatePasswordBy(QStringLiteral("example.test"), QStringLiteral("alice"), QStringLiteral("n3w")));
        QCOMPARE(table.selectAll().first()->getPassword(), QStringLiteral("n3w"));
        loaded->setSessionId(QString());
        QVERIFY(table.update(loaded));
        // Clearing the session id and updating removes the entry from the store: the outcome is
        // Missing, not a found entry with blank text.
        QCOMPARE(storedSecret(info->clientId(), "session").outcome, DesktopSecrets::Outcome::Missing);

        // The account's removal takes its secrets along.
        QVERIFY(table.remove(info->getId()));
        // The row is gone, but the record in memory still knows its client id, so the store can be
        // asked for what may have been left behind.
        QCOMPARE(storedSecret(info->clientId(), "password").outcome, DesktopSecrets::Outcome::Missing);
    }

    void clearSecretsOfAnOlderClientMoveToTheStore()
    {
        // Given rows that an older client wrote, the secrets in clear, one without its ClientId.
        auto alice = account(QStringLiteral("example.test"), QStringLiteral("alice"));
        auto bob = account(QStringLiteral("example.test"), QStringLiteral("bob"));
        // This insert already puts the default password into the store. The clear values written
        // next differ from it, so the test also shows that the values in the columns win over
        // older store entries.
        QVERIFY(AgentConnectionDbProvider(m_db).insert(DbProvider<XIMSSConnectionInfo>::Vector { alice, bob }));
        QVERIFY(
            writeSecretsInClear(m_db, alice->getId(), QStringLiteral("alice-Clear-7"), QStringLiteral("SID-a11ce")));
        QVERIFY(writeSecretsInClear(m_db, bob->getId(), QStringLiteral("bob-Clear-8"), QString("")));
        QVERIFY(
            QSqlQuery(m_db).exec(QStringLiteral("UPDATE \"Accounts\" SET \"ClientId\" = '' WHERE \"Login\" = 'bob';")));
        // Confirms that the clear text really is in the file first; otherwise its absence after
        // prepare() would prove nothing.
        QVERIFY(fileBytes(m_db).contains("alice-Clear-7"));

        // When the table is opened.
        AgentConnectionDbProvider table(m_db);
        // prepare() does more than create the table: on existing rows it moves clear secrets to
        // the store and blanks their columns.
        QVERIFY(table.prepare());

        // Then the columns are empty, the file no longer holds the secrets and the store does.
        QVERIFY(table.secretStoreError().isEmpty());
        QSqlQuery query(m_db);
        // Joining the two columns checks both at once. They are NOT NULL, so the joined text is
        // blank only if each of them is.
        QVERIFY(query.exec(QStringLiteral("SELECT \"Password\" || \"SessionId\" FROM \"Accounts\";")));
        while (query.next()) {
            QCOMPARE(query.value(0).toString(), QString(""));
        }
        // Blank columns are not enough: SQLite can leave old content in unused parts of its pages
        // or in a journal, so the raw bytes are searched as well.
        const QByteArray bytes = fileBytes(m_db);
        QVERIFY(!bytes.contains("alice-Clear-7"));
        QVERIFY(!bytes.contains("SID-a11ce"));
        QVERIFY(!bytes.contains("bob-Clear-8"));
        const auto loadedAlice = table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"));
        QCOMPARE(loadedAlice->getPassword(), QStringLiteral("alice-Clear-7"));
        QCOMPARE(loadedAlice->getSessionId(), QStringLiteral("SID-a11ce"));
        QCOMPARE(storedSecret(alice->clientId(), "session").secret, QStringLiteral("SID-a11ce"));
        // The row that had no identifier got one with its secret, and keeps it.
        const auto loadedBob = table.selectBy(QStringLiteral("example.test"), QStringLiteral("bob"));
        QCOMPARE(loadedBob->getPassword(), QStringLiteral("bob-Clear-8"));
        // Two reads have to give the same identifier. The store entry is filed under it, so one
        // made up afresh on each load would lose the password.
        QCOMPARE(
            table.selectBy(QStringLiteral("example.test"), QStringLiteral("bob"))->clientId(), loadedBob->clientId());
        QVERIFY(loadedBob->getSessionId().isEmpty());
    }

    // Without a running store nothing is kept in clear either: the user signs in again.
    void withoutKeyringNothingIsStoredInClear()
    {
        AgentConnectionDbProvider table(m_db);
        auto info = account(QStringLiteral("example.test"), QStringLiteral("alice"));
        info->setPassword(QStringLiteral("alice-Pass-52"));
        info->setSessionId(QStringLiteral("SESSION-52"));
        // The insert succeeds even though the secrets could not be kept; the failure is reported
        // only through secretStoreError().
        QVERIFY(table.insert(info));
        QVERIFY(!table.secretStoreError().isEmpty());
        QVERIFY(!fileBytes(m_db).contains("alice-Pass-52"));
        QVERIFY(!fileBytes(m_db).contains("SESSION-52"));
        const auto loaded = table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"));
        QVERIFY(loaded);
        QVERIFY(loaded->getPassword().isEmpty());
        QVERIFY(loaded->getSessionId().isEmpty());
    }

    void withoutKeyringTheRegistryEmptiesOldSecretsAndSaysWhy()
    {
        // Given a registry folder whose accounts file holds a password in clear.
        QTemporaryDir dir;
        {
            // The connection name also gives the file its name, so "accounts" makes init() on the
            // same folder open this very file.
            QSqlDatabase old = AgentManager::createDbConnection(nullptr, dir.path(), QStringLiteral("accounts"));
            QVERIFY(old.open());
            // The version scripts run before prepare(), the same order the upgrade test uses.
            QVERIFY(UpdateDbProvider(old).checkUpdate(QStringLiteral("accounts")));
            QVERIFY(AgentConnectionDbProvider(old).prepare());
            auto info = account(QStringLiteral("example.test"), QStringLiteral("alice"));
            QVERIFY(AgentConnectionDbProvider(old).insert(info));
            // Has to come after the insert, which leaves the column without the password.
            QVERIFY(writeSecretsInClear(old, info->getId(), QStringLiteral("alice-Clear-63"), QString("")));
            old.close();
        }
        // The inner block has ended, so no handle refers to the connection any more and its name
        // is free for the registry to use.
        QSqlDatabase::removeDatabase(QStringLiteral("accounts"));

        // When the registry opens it without a keyring.
        qRegisterMetaType<NotificationError>();
        // The spy has to exist before init(), because the error is raised during that call and is
        // counted right after it without waiting.
        QSignalSpy errors(AgentManager::instance(), &AgentManager::error);
        QVERIFY(AgentManager::instance()->init(dir.path(), false));

        // Then the password is gone from the file and the user is told what follows.
        QVERIFY(!fileBytes(AgentManager::instance()->dbEngine()).contains("alice-Clear-63"));
        QCOMPARE(errors.size(), 1);
        const auto error = errors.first().first().value<NotificationError>();
        QCOMPARE(error.header(), QStringLiteral("Passwords are not saved"));
        QVERIFY2(error.text().startsWith(QStringLiteral("No keyring is running")), qPrintable(error.text()));
        QVERIFY(error.text().contains(QStringLiteral("asked for your password at the next sign-in")));
    }

    void updateDomainWithAndWithoutPort_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("expectedPort");
        // A port of -1 means that none was given, and the rows end up with 11024, the port
        // account() also gave them. With 443 the new port replaces it.
        QTest::newRow("without port") << -1 << 11024;
        QTest::newRow("with port") << 443 << 443;
    }
    void updateDomainWithAndWithoutPort()
    {
        QFETCH(int, port);
        QFETCH(int, expectedPort);
        AgentConnectionDbProvider table(m_db);
        QVERIFY(table.insert(account(QStringLiteral("old.test"), QStringLiteral("alice"))));
        QVERIFY(table.insert(account(QStringLiteral("old.test"), QStringLiteral("bob"))));
        // An account on another server, which must keep both its server and its port when the
        // domain is changed.
        QVERIFY(table.insert(account(QStringLiteral("other.test"), QStringLiteral("carol"))));
        QVERIFY(table.updateDomain(QStringLiteral("old.test"), QStringLiteral("new.test"), port));

        for (const char* login : { "alice", "bob" }) {
            const auto moved = table.selectBy(QStringLiteral("new.test"), QLatin1String(login));
            QVERIFY2(moved, login);
            QCOMPARE(moved->getRemotePort(), expectedPort);
        }
        const auto untouched = table.selectBy(QStringLiteral("other.test"), QStringLiteral("carol"));
        QVERIFY(untouched);
        QCOMPARE(untouched->getRemotePort(), 11024);
    }

    void updatePasswordByMatchingNothingSucceeds()
    {
        AgentConnectionDbProvider table(m_db);
        QVERIFY(table.insert(account(QStringLiteral("example.test"), QStringLiteral("alice"))));
        // Matching no account counts as success, so a true result does not tell the caller that a
        // password was changed.
        QVERIFY(table.updatePasswordBy(QStringLiteral("example.test"), QStringLiteral("nobody"), QStringLiteral("x")));
        QVERIFY(table.updatePasswordBy(QStringLiteral("example.test"), QStringLiteral("alice"), QStringLiteral("new")));
        QCOMPARE(table.selectBy(QStringLiteral("example.test"), QStringLiteral("alice"))->getPassword(),
            QStringLiteral("new"));
    }

    void oldFileIsUpgradedByTheScripts()
    {
        // Given a file of version 3.4.0 holding two rows of one user and the old columns only.
        QTemporaryDir dir;
        {
            QSqlDatabase old = AgentManager::createDbConnection(nullptr, dir.path(), QStringLiteral("oldaccounts"));
            QVERIFY(old.open());
            QSqlQuery query(old);
            // This old layout has no ClientId, no module columns and no options; the upgrade has
            // to supply them before the provider can load the rows.
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TABLE Accounts (ID INTEGER PRIMARY KEY AUTOINCREMENT, Server TEXT, Port INTEGER, Login TEXT, "
                "Password TEXT, SessionId TEXT, AgentName TEXT, UserName TEXT, RealName TEXT, SSL INTEGER, "
                "LastSeq INTEGER, IsMobile INTEGER);")));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE Version (version TEXT);")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO Version VALUES ('3.4.0');")));
            // Both rows are equal except for their ID, which makes them the duplicates that the
            // upgrade has to reduce to one.
            for (int i = 0; i < 2; ++i) {
                QVERIFY(query.exec(QStringLiteral("INSERT INTO Accounts (Server, Port, Login, Password, SessionId, "
                                                  "AgentName, UserName, RealName, SSL, LastSeq, IsMobile) VALUES "
                                                  "('example.test', 443, 'alice', 'p', '', '', 'alice@example.test', "
                                                  "'', 1, 0, 0);")));
            }
            // When the registry opens it.
            QVERIFY(UpdateDbProvider(old).checkUpdate(QStringLiteral("accounts")));
            QVERIFY(AgentConnectionDbProvider(old).prepare());
            // Then duplicates are gone, the chat module is switched off and the rows load.
            const auto rows = AgentConnectionDbProvider(old).selectAll();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first()->disabledModules(), AgentModules::Modules(AgentModules::Module::Chats));
            QCOMPARE(rows.first()->clientId().size(), 36);
            // A column that the table created above lacks, so finding it shows that the upgrade
            // changed the layout and not just the rows.
            QVERIFY(old.record(QStringLiteral("Accounts")).contains(QStringLiteral("x2Auth")));
            rows.first()->setPassword(QStringLiteral("changed"));
            // Writing has to work on the upgraded layout too, not only on a freshly created table.
            QVERIFY(AgentConnectionDbProvider(old).update(rows.first()));
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("oldaccounts"));
    }

    void databaseFilesAndFolderAreOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        // The "data" folder does not exist yet, so its permissions below are those given to a
        // newly made folder.
        QSqlDatabase db = AgentManager::createDbConnection(nullptr, folder, QStringLiteral("alice@example.test_mail"));
        QCOMPARE(QFileInfo(db.databaseName()).fileName(), QStringLiteral("alice@example.test_mail.db"));
        QVERIFY(db.open());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Masks out everything but the group's and others' rights. A file of mode 0600 leaves
        // nothing, while 0644 would leave ReadGroup and ReadOther and fail.
        QCOMPARE(QFileInfo(db.databaseName()).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(db.databaseName()).permissions().testFlag(QFileDevice::WriteOwner));
        QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
        // Without an auditor this is the whole option string: REGEXP support is on and no cipher
        // is requested.
        QCOMPARE(db.connectOptions(), QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("alice@example.test_mail"));
    }

    void auditorPassphraseDecidesEncryption_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("empty passphrase") << QString() << false;
        QTest::newRow("passphrase") << QStringLiteral("phrase") << true;
    }
    void auditorPassphraseDecidesEncryption()
    {
        QFETCH(QString, passphrase);
        QFETCH(bool, encrypted);
        QTemporaryDir dir;
        FixedAuditor auditor(passphrase);
        QSqlDatabase db = AgentManager::createDbConnection(&auditor, dir.path(), QStringLiteral("audited"));
        // The passphrase travels as the connection's password, so a blank one leaves the
        // connection without a password and without the cipher option checked next.
        QCOMPARE(db.password().isEmpty(), !encrypted);
        QCOMPARE(db.connectOptions().contains(QStringLiteral("QSQLITE_USE_CIPHER")), encrypted);
        // The plain driver refuses an encrypted connection rather than writing plaintext.
        QCOMPARE(db.open(), !encrypted);
        db.close();
        // The handle is dropped before the name is removed, which also lets the second data row
        // register "audited" again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("audited"));
    }
};

// Runs on a QCoreApplication, so the suite needs no display.
QTEST_GUILESS_MAIN(TestAccountsTable)
#include "tst_accountstable.moc"
