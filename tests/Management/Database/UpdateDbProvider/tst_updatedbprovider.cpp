/*
 * Runs the database updater against small databases built by hand and checks which scripts ran,
 * what they left and which version was recorded. A test creates the tables an older installation
 * would have, calls check with a database name and an application version, then reads the columns
 * and the Version table back. The name selects the set of scripts under :/dbupdate, so each name
 * stands for one scenario. Log messages a test expects must be announced before the call that
 * emits them. The database is opened anew for each test, while the application version and
 * registered steps belong to the whole process.
 */
#include "../DatabaseTestSupport.h"

#include "Database/UpdateDbProvider.h"
#include "Utils/Version.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTest;

namespace {

QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    for (const QVariant& name : column(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table))) {
        names << name.toString();
    }
    return names;
}

// Returns all rows, not just the highest, so comparing with a one-element list also proves that
// older rows are gone.
QVariantList recordedVersions(const QSqlDatabase& db)
{
    return column(db, QStringLiteral("SELECT Version FROM Version"));
}

// Logs the statement and SQLite's message on failure, since a failing QVERIFY around it would show
// only the expression.
bool exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    const bool ok = query.exec(sql);
    if (!ok) {
        qWarning() << sql << query.lastError().text();
    }
    return ok;
}

} // namespace

class UpdateDbProviderTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;
    // Refers into m_fresh, so m_fresh has to stay declared above it: members are initialised in
    // declaration order.
    QSqlDatabase& m_db = m_fresh.db;

    // Stands for one program start: the version is set process-wide and a new provider does the
    // check. The version stays set afterwards, so every test passes its own.
    bool check(const QString& dbName, const QString& applicationVersion)
    {
        QCoreApplication::setApplicationVersion(applicationVersion);
        return UpdateDbProvider(m_db).checkUpdate(dbName);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see each other's tables.
    void init()
    {
        m_fresh.open();
        QVERIFY(m_db.isOpen());
    }

    void cleanup() { m_fresh.close(); }

    // An empty database is taken as already current. Scripts for testdb up to 4.5.10 exist, but
    // there is no Items table for them to change, and only the version is written.
    void newDatabaseOnlyRecordsTheVersion()
    {
        QVERIFY(check("testdb", "4.5.10"));
        QCOMPARE(m_db.tables(), QStringList({ "Version" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.5.10" }));
    }

    void twoNumberApplicationVersionIsRecordedWithMicroZero()
    {
        QVERIFY(check("testdb", "4.6"));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.6.0" }));
    }

    // Items makes this an existing database, and with no recorded version it counts as older than
    // the first script.
    void databaseWithoutVersionRowsRunsEveryScriptUpToTheApplication()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        QVERIFY(exec(m_db, "INSERT INTO Items VALUES (1)"));
        // Swallows one matching message and fails the test if none arrives; further matches are
        // simply printed.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("exec update db.*"));
        QVERIFY(check("testdb", "4.5.10"));
        // 3.1.0 adds A, 4.5.0 adds and fills B, 4.5.2 renames A to C, 4.5.10 indexes C;
        // 4.6.0 is newer than the application; other databases' scripts never run.
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id", "C", "B" }));
        // The row was inserted before the update, so 'y' shows that 4.5.0 also filled existing
        // rows.
        QCOMPARE(column(m_db, "SELECT B FROM Items"), QVariantList({ "y" }));
        QCOMPARE(column(m_db, "SELECT count() FROM sqlite_master WHERE name = 'Items_C'"), QVariantList({ 1 }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.5.10" }));
    }

    // Of two recorded rows the higher, 4.5.0, is the starting point. Items already has A and B, as
    // the scripts up to there leave it, so only 4.5.2 remains to run and renames A to C. One row
    // then replaces both old ones.
    void onlyScriptsNewerThanTheRecordedVersionRun()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER, A TEXT, B TEXT)"));
        QVERIFY(exec(m_db, "CREATE TABLE Version (Version TEXT NOT NULL)"));
        QVERIFY(exec(m_db, "INSERT INTO Version VALUES ('4.0.0'), ('4.5.0')"));
        QVERIFY(check("testdb", "4.5.2"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id", "C", "B" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.5.2" }));
    }

    void unsetApplicationVersionIsThisBuildsVersion()
    {
        // An old database in a process that never set its version still gets its updates.
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        QVERIFY(exec(m_db, "CREATE TABLE Version (Version TEXT NOT NULL)"));
        QVERIFY(exec(m_db, "INSERT INTO Version VALUES ('3.0.0')"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("exec update db.*"));
        QVERIFY(check("testdb", QString()));
        // Checks for B alone, because the build's version decides how many later scripts run as
        // well.
        QVERIFY(columnsOf(m_db, "Items").contains("B"));
        const QVersionNumber build = QVersionNumber::fromString(Kestrune::applicationVersion());
        QVERIFY(!build.isNull());
        // Puts the three numbers together again because the record always has three: a build
        // called 4.6 would be expected as 4.6.0.
        QCOMPARE(recordedVersions(m_db).last().toString(),
            QStringLiteral("%1.%2.%3").arg(build.majorVersion()).arg(build.minorVersion()).arg(build.microVersion()));
    }

    // A version that cannot be parsed gives no upper limit for the scripts, so the check fails and
    // leaves both table and record as they were.
    void unreadableApplicationVersionFails()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        QVERIFY(exec(m_db, "CREATE TABLE Version (Version TEXT NOT NULL)"));
        QVERIFY(exec(m_db, "INSERT INTO Version VALUES ('3.0.0')"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Database update impossible.*"));
        QVERIFY(!check("testdb", "not a version"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "3.0.0" }));
    }

    void upToDateOrNewerDatabaseIsLeftAlone_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::newRow("same version") << "4.5.10";
        QTest::newRow("newer database") << "5.0.0";
    }

    // Having nothing to do counts as success. A database at 5.0.0 opened by application 4.5.10
    // keeps its 5.0.0; the record is never lowered.
    void upToDateOrNewerDatabaseIsLeftAlone()
    {
        QFETCH(QString, recorded);
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        QVERIFY(exec(m_db, "CREATE TABLE Version (Version TEXT NOT NULL)"));
        QVERIFY(exec(m_db, "INSERT INTO Version VALUES ('" + recorded + "')"));
        QVERIFY(check("testdb", "4.5.10"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ recorded }));
    }

    void failingScriptIsRolledBackAndTheVersionStays()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        // The pattern asks for the database, the version, the script and SQLite's own error, so
        // the log alone tells which update failed and why.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression("Updating database 'faildb' to version 4.0.0 with "
                               ".*update_faildb-4.0.0.sql failed; it stays at its "
                               "previous version.*no such table: NoSuchTable.*"));
        QVERIFY(!check("faildb", "4.1.0"));
        // 3.5.0 ran and was recorded; 4.0.0 failed on its second statement and left
        // nothing behind; 4.1.0 did not run.
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id", "Y" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "3.5.0" }));

        // The next start tries the failed update again, and fails the same way.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Updating database 'faildb' to version 4.0.0.*"));
        // Starts from the recorded 3.5.0, so that script is not repeated and 4.0.0 is the first to
        // run.
        QVERIFY(!check("faildb", "4.1.0"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id", "Y" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "3.5.0" }));
    }

    // Two critical messages are expected: the refusal of the statement, then the failure of the
    // update containing it. Items survives and no version is recorded.
    void schemaTableSurgeryIsRefused()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*edits the schema table directly; refused.*"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Updating database 'surgerydb'.*"));
        QVERIFY(!check("surgerydb", "4.0.0"));
        QVERIFY(m_db.tables().contains("Items"));
        QCOMPARE(recordedVersions(m_db), QVariantList());
    }

    void registeredStepDropsTheSchemaWithOrdinaryDdl()
    {
        // The step is code in place of a script and stays registered for the rest of the process,
        // so no other test uses the name wipedb. Version is spared because the check records its
        // result there.
        UpdateDbProvider::registerUpdateStep("wipedb", QVersionNumber(4, 1, 4),
            [](const QSqlDatabase& db) { return UpdateDbProvider::dropSchemaObjectsExcept(db, { "Version" }); });
        // The schema holds what makes dropping order matter: a parent row still referenced by a
        // child, plus an index, a view and a trigger that depend on the tables. AUTOINCREMENT adds
        // sqlite_sequence, an internal table SQLite does not allow to be dropped, hence the name
        // filter below.
        QVERIFY(exec(m_db, "CREATE TABLE Parent (Id INTEGER PRIMARY KEY AUTOINCREMENT)"));
        QVERIFY(exec(m_db, "CREATE TABLE Child (Id INTEGER, ParentId INTEGER REFERENCES Parent(Id))"));
        QVERIFY(exec(m_db, "INSERT INTO Parent VALUES (1)"));
        QVERIFY(exec(m_db, "INSERT INTO Child VALUES (1, 1)"));
        QVERIFY(exec(m_db, "CREATE INDEX Child_Parent ON Child(ParentId)"));
        QVERIFY(exec(m_db, "CREATE VIEW Both AS SELECT * FROM Parent JOIN Child ON Parent.Id = Child.ParentId"));
        QVERIFY(exec(m_db, "CREATE TRIGGER Touch AFTER INSERT ON Child BEGIN SELECT 1; END"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("exec update db.*"));
        QVERIFY(check("wipedb", "4.1.4"));
        QCOMPARE(
            column(m_db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"), QVariantList({ "Version" }));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.1.4" }));
        QCOMPARE(column(m_db, "PRAGMA integrity_check"), QVariantList({ "ok" }));
    }

    // The script's statement adding LastSeq is skipped with a warning instead of failing, and the
    // update still counts as done.
    void tableCreatedBeforeTheCheckSkipsColumnsItAlreadyHas()
    {
        // The accounts database creates its table before the check, in its current form.
        QVERIFY(exec(m_db, "CREATE TABLE Accounts (UserName TEXT, LastSeq INTEGER NOT NULL DEFAULT 0)"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("exec update db.*"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Column already present, statement skipped: .*LastSeq.*"));
        QVERIFY(check("accountsdb", "4.0.0"));
        QCOMPARE(recordedVersions(m_db), QVariantList({ "4.0.0" }));
    }

    void standaloneScriptRunsInOneTransaction()
    {
        QVERIFY(exec(m_db, "CREATE TABLE Items (Id INTEGER)"));
        UpdateDbProvider updates(m_db);
        // The script fails on its second statement, and the unchanged columns show that its first
        // was undone. The same provider then runs 4.1.0, so the failure leaves no transaction
        // open.
        QVERIFY(!updates.execUpdateScript(":/dbupdate/update_faildb-4.0.0.sql"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id" }));
        QVERIFY(updates.execUpdateScript(":/dbupdate/update_faildb-4.1.0.sql"));
        QCOMPARE(columnsOf(m_db, "Items"), QStringList({ "Id", "W" }));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("File '.*' is not exists!"));
        QVERIFY(!updates.execUpdateScript(":/dbupdate/update_none-1.0.0.sql"));
    }

    void scriptVersions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("version");
        QTest::newRow("own") << "update_mail-4.5.0.sql"
                             << "mail"
                             << "4.5.0";
        QTest::newRow("another database's") << "update_local_mail-4.5.0.sql"
                                            << "mail"
                                            << "";
        // The same file as in the row above: only the full name local_mail, underscore included,
        // owns it.
        QTest::newRow("underscores belong to the name") << "update_local_mail-4.5.0.sql"
                                                        << "local_mail"
                                                        << "4.5.0";
        QTest::newRow("greedy name") << "update_messenger_v2-4.1.10.sql"
                                     << "messenger"
                                     << "";
        QTest::newRow("with folder") << ":/dbupdate/update_mail-3.1.2.sql"
                                     << "mail"
                                     << "3.1.2";
        QTest::newRow("two numbers") << "update_mail-4.5.sql"
                                     << "mail"
                                     << "";
    }

    void scriptVersions()
    {
        QFETCH(QString, file);
        QFETCH(QString, database);
        QFETCH(QString, version);
        // Both sides are compared as version numbers, not as text.
        QCOMPARE(UpdateDbProvider(m_db).versionNumberFrom(file, database), QVersionNumber::fromString(version));
    }

    // One CREATE TABLE raises the count from 0 to 2, since AUTOINCREMENT makes SQLite create
    // sqlite_sequence too. Code that takes a count of 0 for a new database is not affected.
    void tableCountIncludesSqliteSequence()
    {
        UpdateDbProvider updates(m_db);
        QCOMPARE(updates.selectCountOfTables(), qint64(0));
        QVERIFY(exec(m_db, "CREATE TABLE Seq (Id INTEGER PRIMARY KEY AUTOINCREMENT)"));
        QCOMPARE(updates.selectCountOfTables(), qint64(2));
        // Given as a plain string, the message has to match exactly, inner quotes and spaces
        // included.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"dbName\" ' is empty!");
        QVERIFY(!updates.checkUpdate(QString()));
    }
};

QTEST_GUILESS_MAIN(UpdateDbProviderTest)
#include "tst_updatedbprovider.moc"
