/*
 * Checks how database connections are configured, cloned, named and removed, and how a file of SQL
 * statements is run. Before a test function, init() opens a new database file under an
 * account-like connection name and creates the table T; cleanup() unregisters whatever connections
 * are left. The tests reach that connection through m_db and derive clones from it by name, by
 * thread or with a generated suffix. Handles have to be dropped before their connection is removed
 * by name, and an expected warning has to be announced before the call that logs it.
 */
#include "../DatabaseTestSupport.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

using namespace DatabaseTest;
using namespace AppUtils::Database;

namespace {

/// Runs @p job on a thread of its own and waits for it.
void runOnThread(const std::function<void()>& job)
{
    // The wait must come before the delete: destroying a QThread that is still running aborts the
    // program.
    QThread* thread = QThread::create(job);
    thread->start();
    thread->wait();
    delete thread;
}

QVariant pragma(const QSqlDatabase& db, const QString& name)
{
    return column(db, QStringLiteral("PRAGMA %1").arg(name)).value(0);
}

} // namespace

class DatabaseUtilsTest : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;
    // An alias of the fixture's own handle, so assigning QSqlDatabase() to m_db releases the
    // handle that FreshDatabase holds. It is declared after m_fresh because it binds to a member
    // of it.
    QSqlDatabase& m_db = m_fresh.db;

private Q_SLOTS:
    void init()
    {
        // The name has the form account, underscore, module, which the removal tests match
        // against. The regexp option gives the connection a non-empty option string.
        m_fresh.open("acc@x.com_mail", "QSQLITE_ENABLE_REGEXP");
        QVERIFY(m_db.isOpen());
        QSqlQuery(m_db).exec("CREATE TABLE IF NOT EXISTS T (A INTEGER)");
    }

    void cleanup() { m_fresh.close(); }

    // WAL mode is stored in the database file, but busy_timeout and foreign_keys belong to one
    // connection. That is why the clone is asked for those two again: they are there only if the
    // script ran on it too.
    void settingsScriptMakesConnectionsSafe()
    {
        QCOMPARE(pragma(m_db, "journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(pragma(m_db, "busy_timeout").toInt(), 5000);
        QCOMPARE(pragma(m_db, "foreign_keys").toInt(), 1);
        // In SQLite's numbering, synchronous 1 is NORMAL and temp_store 2 is MEMORY. A negative
        // cache_size counts KiB, so -32000 means 32000 KiB and not a number of pages.
        QCOMPARE(pragma(m_db, "synchronous").toInt(), 1);
        QCOMPARE(pragma(m_db, "cache_size").toInt(), -32000);
        QCOMPARE(pragma(m_db, "temp_store").toInt(), 2);

        QSqlDatabase clone = openCloneDatabase(m_db, true);
        QCOMPARE(pragma(clone, "busy_timeout").toInt(), 5000);
        QCOMPARE(pragma(clone, "foreign_keys").toInt(), 1);
    }

    void secondWriterWaitsForTheFirst()
    {
        // BEGIN IMMEDIATE takes the write lock at once, so the other thread's insert cannot go
        // through before the COMMIT below.
        QSqlQuery hold(m_db);
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));
        QVERIFY(hold.exec("INSERT INTO T VALUES (1)"));
        std::atomic<bool> started { false };
        std::atomic<bool> finished { false };
        bool written = false;
        QThread* writer = QThread::create([&] {
            QSqlDatabase clone = CloneForCurrentThread(m_db);
            // Set before the insert, so the main thread commits while the insert is waiting or
            // just about to start. Either order has to end with two rows, provided the commit
            // comes within the busy timeout.
            started = true;
            written = QSqlQuery(clone).exec("INSERT INTO T VALUES (2)");
            // The handle is given up inside the thread that made the clone, before that thread
            // reports its end.
            clone = QSqlDatabase();
            finished = true;
        });
        writer->start();
        QTRY_VERIFY_WITH_TIMEOUT(started.load(), 5000);
        QVERIFY(hold.exec("COMMIT"));
        QVERIFY(writer->wait(10000));
        delete writer;
        QVERIFY(finished.load());
        QVERIFY(written);
        QCOMPARE(column(m_db, "SELECT count() FROM T"), QVariantList({ 2 }));
    }

    void perThreadClones()
    {
        const QString here = ConnectionNameForCurrentThread(m_db);
        QCOMPARE(here,
            QStringLiteral("%1 @ Thread 0x%2")
                .arg(m_db.databaseName(), QString::number(reinterpret_cast<quintptr>(QThread::currentThread()), 16)));
        // Both calls give the same connection name, so first and second are two handles of one
        // connection, and closing it through one closes it for the other.
        QSqlDatabase first = CloneForCurrentThread(m_db);
        QSqlDatabase second = CloneForCurrentThread(m_db);
        QVERIFY(first.isOpen());
        QCOMPARE(first.connectionName(), here);
        QCOMPARE(second.connectionName(), here);
        QVERIFY(QSqlQuery(first).exec("INSERT INTO T VALUES (5)"));

        QString there;
        runOnThread([&] {
            there = ConnectionNameForCurrentThread(m_db);
            QSqlDatabase clone = CloneForCurrentThread(m_db);
            // A failing QCOMPARE returns from this lambda only; the test function itself goes on
            // after runOnThread().
            QCOMPARE(column(clone, "SELECT count() FROM T"), QVariantList({ 1 }));
            clone.close();
        });
        QVERIFY(there != here);
        // The part before the thread marker is the database path, equal in both threads; only the
        // thread's address tells the names apart.
        QCOMPARE(there.section(" @ Thread 0x", 0, 0), here.section(" @ Thread 0x", 0, 0));

        // A clone closed by a scope guard comes back with its settings.
        {
            QSqlDatabaseCloser closer(first);
        }
        QVERIFY(!first.isOpen());
        // The closed connection is found under its old name and opened again. SQLite forgets
        // foreign_keys when a connection closes, so reading 1 shows that the settings were applied
        // once more.
        QSqlDatabase reopened = CloneForCurrentThread(m_db);
        QVERIFY(reopened.isOpen());
        QCOMPARE(pragma(reopened, "foreign_keys").toInt(), 1);
    }

    void namedAndReadOnlyClones_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("cloneOptions");
        QTest::newRow("no options") << ""
                                    << "; QSQLITE_OPEN_READONLY";
        QTest::newRow("regexp") << "QSQLITE_ENABLE_REGEXP"
                                << "QSQLITE_ENABLE_REGEXP; QSQLITE_OPEN_READONLY";
        // A trailing separator is recognised: the read-only option follows after a blank, without
        // a second semicolon, which is why two blanks are expected.
        QTest::newRow("ends with a separator") << "QSQLITE_ENABLE_REGEXP; "
                                               << "QSQLITE_ENABLE_REGEXP;  QSQLITE_OPEN_READONLY";
        QTest::newRow("already read-only") << "QSQLITE_OPEN_READONLY"
                                           << "QSQLITE_OPEN_READONLY";
    }

    void namedAndReadOnlyClones()
    {
        QFETCH(QString, options);
        QFETCH(QString, cloneOptions);
        // The source is never opened here. It only carries the options from which the clone's are
        // built.
        QSqlDatabase source = QSqlDatabase::cloneDatabase(m_db, "source");
        source.setConnectOptions(options);
        QSqlDatabase clone = openCloneDatabase(source, "source-ro", true);
        QVERIFY(clone.isOpen());
        QCOMPARE(clone.connectOptions(), cloneOptions);
        QVERIFY(!QSqlQuery(clone).exec("INSERT INTO T VALUES (1)"));
        QCOMPARE(column(clone, "SELECT count() FROM T"), QVariantList({ 0 }));
    }

    void freshClonesGetDistinctNames()
    {
        const QSqlDatabase a = openCloneDatabase(m_db, true);
        const QSqlDatabase b = openCloneDatabase(m_db, false);
        const QRegularExpression form("^acc@x\\.com_mail-[0-9a-f]{6}$");
        QVERIFY2(form.match(a.connectionName()).hasMatch(), qPrintable(a.connectionName()));
        QVERIFY(form.match(b.connectionName()).hasMatch());
        QVERIFY(a.connectionName() != b.connectionName());
        QVERIFY(QSqlQuery(b).exec("INSERT INTO T VALUES (1)"));
    }

    void cloneThatCannotOpenIsInvalid()
    {
        QSqlDatabase source = QSqlDatabase::cloneDatabase(m_db, "broken");
        // SQLite creates a missing file but not missing folders, so this path cannot be opened.
        source.setDatabaseName(m_fresh.filePath("no/such/folder/x.db"));
        QTest::ignoreMessage(QtCriticalMsg, "Failed to open QSqlDatabase with name 'broken-1'!");
        QVERIFY(!openCloneDatabase(source, "broken-1", false).isValid());
        // The caller gets an invalid handle, yet the name stays registered until someone removes
        // it; here cleanup() does.
        QVERIFY(QSqlDatabase::contains("broken-1"));
    }

    void removingConnectionsByName()
    {
        for (const char* name : { "acc@x.com_mail-1a2b3c", "acc@x.com_mailbox", "acc@x.com_contacts" }) {
            QVERIFY(openCloneDatabase(m_db, name, false).isOpen());
        }
        // Releases the fixture's handle first, because Qt warns about a connection that is removed
        // while still in use.
        m_db = QSqlDatabase();
        removeDbConnections(QStringLiteral("acc@x.com_mail"));
        QCOMPARE(QSqlDatabase::connectionNames().contains("acc@x.com_mail"), false);
        QCOMPARE(QSqlDatabase::connectionNames().contains("acc@x.com_mail-1a2b3c"), false);
        // "_mailbox" begins with "_mail" but is another module, so matching by prefix alone would
        // remove too much.
        QVERIFY(QSqlDatabase::connectionNames().contains("acc@x.com_mailbox"));
        QVERIFY(QSqlDatabase::connectionNames().contains("acc@x.com_contacts"));
    }

    void accountConnectionNames_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("matches");
        QTest::newRow("module") << "john.doe@x.com"
                                << "john.doe@x.com_mail" << true;
        QTest::newRow("named clone") << "john.doe@x.com"
                                     << "john.doe@x.com_mail-1a2b3c" << true;
        QTest::newRow("dot is literal") << "john.doe@x.com"
                                        << "johnXdoe@x.com_mail" << false;
        QTest::newRow("blank after underscore") << "john.doe@x.com"
                                                << "john.doe@x.com_mail box" << false;
        QTest::newRow("per-thread clone is a path") << "john.doe@x.com"
                                                    << "/h/.Maerlune/john.doe@x.com_mail.db @ Thread 0x1" << false;
        QTest::newRow("another account ending alike") << "ann@x.com"
                                                      << "joann@x.com_mail" << false;
        // The underscore has to follow the user name directly; here ".evil" stands between them.
        QTest::newRow("another account beginning alike") << "ann@x.com"
                                                         << "ann@x.com.evil_mail" << false;
        QTest::newRow("regex characters are literal") << "a+b@x.com"
                                                      << "a+b@x.com_mail" << true;
        QTest::newRow("plus is not repetition") << "a+b@x.com"
                                                << "aab@x.com_mail" << false;
        QTest::newRow("no module") << "ann@x.com"
                                   << "ann@x.com_" << false;
        // Without a rule for it, an empty user name would match any connection that starts with an
        // underscore.
        QTest::newRow("empty user") << ""
                                    << "_mail" << false;
    }

    void accountConnectionNames()
    {
        QFETCH(QString, userName);
        QFETCH(QString, connection);
        QFETCH(bool, matches);
        QCOMPARE(isPeerConnectionName(connection, userName), matches);
    }

    void removingOneAccountLeavesTheOthers()
    {
        QVERIFY(openCloneDatabase(m_db, "joann@x.com_mail", false).isOpen());
        QVERIFY(openCloneDatabase(m_db, "ann@x.com_mail", false).isOpen());
        QSqlDatabase other = openCloneDatabase(m_db, "ann@x.com_contacts-abcdef", true);
        other = QSqlDatabase();
        removePeerDbConnections("ann@x.com");
        QStringList names = QSqlDatabase::connectionNames();
        // Qt promises no order for connectionNames(), so the list is sorted before it is compared.
        names.sort();
        QCOMPARE(names, QStringList({ "acc@x.com_mail", "joann@x.com_mail" }));
    }

    void statementFiles()
    {
        QSqlDatabase db = openDatabase(m_fresh.filePath("script.db"), "script");
        // Only the statement on a missing table fails; comment lines and a lone ";" run nothing.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Execute query from file failed!  \".*no such table: NoSuchTable.*\""));
        // The failing statement does not end the run: the rows expected below come from the
        // statements around it. Id and Name are joined, so "1one" is the row with Id 1 and Name
        // "one".
        executeQueriesFromFile(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/statements.sql"), db);
        // DROP lines are skipped, "Drop" is not; the rest after COMMIT runs at the end of the file.
        QCOMPARE(column(db, "SELECT Id || Name FROM Items ORDER BY Id"),
            QVariantList({ "1one", "2two", "3three", "4four" }));

        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"filePath\" ' is null or empty!");
        executeQueriesFromFile(QString(), db);
        QTest::ignoreMessage(QtWarningMsg, "Open file ' \"/no/such/file.sql\" ' failed!");
        executeQueriesFromFile("/no/such/file.sql", db);
    }

    void settingsScriptIsTheResource()
    {
        QFile file(settingsScriptPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Ties the resource's text to the "wal" that the first test reads back from an open
        // connection.
        QVERIFY(text.contains("PRAGMA journal_mode = WAL;\n"));
        QVERIFY(!text.contains("journal_mode = MEMORY"));
        QVERIFY(text.endsWith(";\n"));
    }
};

QTEST_GUILESS_MAIN(DatabaseUtilsTest)
#include "tst_databaseutils.moc"
