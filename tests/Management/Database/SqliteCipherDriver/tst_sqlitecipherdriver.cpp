#include "../DatabaseTestSupport.h"
#include "Database/WalCheckpointer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace DatabaseTest;

namespace {

const QString Driver = QString::fromLatin1(SqliteCipherDriver::DriverName);

QByteArray fileHead(const QString& path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

/// The variable that makes the test program the writer that a crash row kills.
constexpr const char* WriterVariable = "MAERLUNE_TEST_LOGGED_WRITER";
constexpr int WriterRowBytes = 4000;

void tell(const QByteArray& line)
{
    // One write a line: lines of the checkpointer's thread and of the commits do not mix.
    const QByteArray whole = line + '\n';
    if (::write(STDOUT_FILENO, whole.constData(), size_t(whole.size())) != whole.size()) {
        _exit(3);
    }
}

/// The writer of the crash rows: on @p path in WAL mode it commits one row of a page or more at
/// a time, with the keys 1, 2, 3, ..., and tells "row <key>" once each commit has returned and
/// "checkpoint" after each checkpoint of its log, until it is killed (or has written 10,000).
int runLoggedWriter(const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, QStringLiteral("writer"));
    db.setDatabaseName(path);
    if (!db.open()) {
        return 2;
    }
    WalCheckpointer::setObserver([](const QByteArray&, int, int copiedPages) {
        if (copiedPages > 0) {
            tell("checkpoint");
        }
    });
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))
        || !query.exec(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Data BLOB)"))
        || !query.prepare(QStringLiteral("INSERT INTO T (Id, Data) VALUES (?, ?)"))) {
        return 2;
    }
    // Far more than the rows cover: a writer whose log is never copied back stops on its own.
    for (qint64 key = 1; key <= 10000; ++key) {
        query.addBindValue(key);
        query.addBindValue(QByteArray(WriterRowBytes, char('a' + key % 26)));
        if (!db.transaction() || !query.exec() || !db.commit()) {
            return 2;
        }
        tell("row " + QByteArray::number(key));
    }
    return 4;
}

} // namespace

class SqliteCipherDriverTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QSqlDatabase connection(const QString& name, const QString& file, const QString& password = QString(),
        const QString& options = QString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
        db.setDatabaseName(m_dir.filePath(file));
        db.setPassword(password);
        db.setConnectOptions(options);
        return db;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SqliteCipherDriver::registerFunction("Twice", 1, [](const QVariantList& args) -> QVariant {
            if (args[0].isNull()) {
                return QVariant();
            }
            if (args[0].userType() == QMetaType::QByteArray) {
                return QByteArray(args[0].toByteArray() + args[0].toByteArray());
            }
            if (args[0].userType() == QMetaType::QString) {
                return QString(args[0].toString() + args[0].toString());
            }
            return args[0].toLongLong() * 2;
        });
        SqliteCipherDriver::registerFunction(
            "Fails", 0, [](const QVariantList&) -> QVariant { throw std::runtime_error("refused by the function"); });
        SqliteCipherDriver::registerTextFunction("Bracketed", [](const char* text, int size, QByteArray& result) {
            if (size == 4 && QByteArray(text, size) == "fail") {
                throw std::runtime_error("refused by the text function");
            }
            result = '[' + QByteArray(text, size) + ']';
        });
        SqliteCipherDriver::registerTextPredicate(
            "EndsWith", [](const char* text, int size, const char* argument, int argumentSize) {
                if (argumentSize == 4 && QByteArray(argument, argumentSize) == "fail") {
                    throw std::runtime_error("refused by the text predicate");
                }
                return QByteArray(text, size).endsWith(QByteArray(argument, argumentSize));
            });
    }

    void cleanup()
    {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase::removeDatabase(name);
        }
    }

    void registeredAndOpensPlainFiles()
    {
        QVERIFY(QSqlDatabase::isDriverAvailable(Driver));
        {
            QSqlDatabase db = connection("plain", "plain.db");
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QVERIFY(db.driver()->hasFeature(QSqlDriver::Transactions));
            QVERIFY(db.driver()->hasFeature(QSqlDriver::CancelQuery));
            QSqlQuery query(db);
            QVERIFY(query.exec("CREATE TABLE T (A TEXT)"));
            QVERIFY(db.transaction());
            QVERIFY(query.exec("INSERT INTO T VALUES ('kept')"));
            QVERIFY(db.commit());
            QVERIFY(db.transaction());
            QVERIFY(query.exec("INSERT INTO T VALUES ('undone')"));
            QVERIFY(db.rollback());
            QCOMPARE(column(db, "SELECT A FROM T"), QVariantList({ "kept" }));
            QCOMPARE(db.tables(), QStringList({ "T" }));
            QCOMPARE(db.record("T").fieldName(0), QStringLiteral("A"));
            QVERIFY(SqliteCipherDriver::sqliteHandle(db.driver()) != nullptr);
            db.close();
            QVERIFY(!db.isOpen());
            QVERIFY(SqliteCipherDriver::sqliteHandle(db.driver()) == nullptr);
        }
        QCOMPARE(fileHead(m_dir.filePath("plain.db"), 15), QByteArray("SQLite format 3"));
    }

    void passphraseIsRefusedWithoutWritingAPlainFile()
    {
        QSqlDatabase fresh = connection("secret", "secret.db", "passphrase",
            "QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=1; QSQLITE_ENABLE_REGEXP");
        QVERIFY(!fresh.open());
        QVERIFY(fresh.isOpenError());
        QCOMPARE(fresh.lastError().type(), QSqlError::ConnectionError);
        QVERIFY(fresh.lastError().text().contains("passphrase"));
        QVERIFY(!QFile::exists(m_dir.filePath("secret.db")));

        // An existing file is not touched either.
        {
            QSqlDatabase plain = connection("existing", "existing.db");
            QVERIFY(plain.open());
            QVERIFY(QSqlQuery(plain).exec("CREATE TABLE T (A)"));
            plain.close();
        }
        const QByteArray before = fileHead(m_dir.filePath("existing.db"), 1 << 20);
        QSqlDatabase keyed = connection("existingKeyed", "existing.db", "passphrase");
        QVERIFY(!keyed.open());
        QCOMPARE(fileHead(m_dir.filePath("existing.db"), 1 << 20), before);
    }

    void connectOptionsOfQtsDriverApply()
    {
        QSqlDatabase writer = connection("writer", "options.db", QString(), "QSQLITE_ENABLE_REGEXP");
        QVERIFY(writer.open());
        QCOMPARE(column(writer, "SELECT 'mailbox' REGEXP '^mail'"), QVariantList({ 1 }));
        QVERIFY(QSqlQuery(writer).exec("CREATE TABLE T (A)"));

        QSqlDatabase reader = connection("reader", "options.db", QString(), "QSQLITE_OPEN_READONLY");
        QVERIFY(reader.open());
        QVERIFY(!QSqlQuery(reader).exec("INSERT INTO T VALUES (1)"));
        QVERIFY(!QSqlQuery(reader).exec("SELECT 'a' REGEXP 'a'")); // not enabled on this one
    }

    void registeredFunctionsRunOnEveryConnection()
    {
        QSqlDatabase db = openDatabase(m_dir.filePath("functions.db"), "functions");
        QVERIFY(db.isOpen());
        QCOMPARE(column(db, "SELECT Twice(21)"), QVariantList({ 42 }));
        QCOMPARE(column(db, "SELECT Twice('ab')"), QVariantList({ "abab" }));
        QCOMPARE(column(db, "SELECT hex(Twice(x'0102'))"), QVariantList({ "01020102" }));
        QCOMPARE(column(db, "SELECT Twice(NULL) IS NULL"), QVariantList({ 1 }));

        QSqlQuery failing(db);
        QVERIFY(!failing.exec("SELECT Fails()"));
        QVERIFY(failing.lastError().databaseText().contains("refused by the function"));

        QSqlDatabase clone = AppUtils::Database::openCloneDatabase(db, true);
        QCOMPARE(column(clone, "SELECT Twice(4)"), QVariantList({ 8 }));

        // A text function sees the stored UTF-8 bytes (numbers as their text), NULL stays NULL
        // without a call, an empty text is still text, and a failure is the statement's error.
        QCOMPARE(column(db, "SELECT Bracketed('aß')"), QVariantList({ QStringLiteral("[aß]") }));
        QCOMPARE(column(db, "SELECT Bracketed(12)"), QVariantList({ "[12]" }));
        QCOMPARE(column(db, "SELECT Bracketed('')"), QVariantList({ "[]" }));
        QCOMPARE(column(db, "SELECT Bracketed(NULL) IS NULL"), QVariantList({ 1 }));
        QVERIFY(!failing.exec("SELECT Bracketed('fail')"));
        QVERIFY(failing.lastError().databaseText().contains("refused by the text function"));
        QCOMPARE(column(clone, "SELECT Bracketed('x')"), QVariantList({ "[x]" }));

        // A text predicate sees both arguments' UTF-8 bytes and answers 1 or 0; NULL in either
        // gives NULL, and a failure is the statement's error.
        QCOMPARE(column(db,
                     "SELECT EndsWith('straße', 'ße') UNION ALL SELECT EndsWith('ab', 'b ') UNION ALL "
                     "SELECT EndsWith(12, 2)"),
            QVariantList({ 1, 0, 1 }));
        QCOMPARE(column(db, "SELECT EndsWith(NULL, 'a') IS NULL AND EndsWith('a', NULL) IS NULL"), QVariantList({ 1 }));
        QVERIFY(!failing.exec("SELECT EndsWith('x', 'fail')"));
        QVERIFY(failing.lastError().databaseText().contains("refused by the text predicate"));
        QCOMPARE(column(clone, "SELECT EndsWith('x', 'x')"), QVariantList({ 1 }));
    }

    void cancelInterruptsTheRunningStatementFromAnotherThread()
    {
        const QSqlDatabase source = openDatabase(m_dir.filePath("cancel.db"), "cancel");
        QVERIFY(source.isOpen());
        std::atomic<QSqlDriver*> driver { nullptr };
        std::atomic<bool> finished { false };
        QString error;
        QThread* worker = QThread::create([&] {
            QSqlDatabase clone = AppUtils::Database::openCloneDatabase(source, true);
            driver = clone.driver();
            QSqlQuery endless(clone);
            // Counts forever unless interrupted.
            endless.exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
            error = endless.lastError().databaseText();
            driver = nullptr;
            finished = true;
            endless.finish();
            clone.close();
        });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(driver.load() != nullptr || finished.load(), 5000);
        // Interrupting before the statement starts has no effect, so keep asking until it ends.
        QTRY_VERIFY_WITH_TIMEOUT((driver.load() && driver.load()->cancelQuery(), finished.load()), 10000);
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(error, QStringLiteral("interrupted"));

        SqliteCipherDriver closed;
        QVERIFY(!closed.cancelQuery());
    }

    // The commit that lets the log pass its bound does not copy it back into the database
    // (two syncs of the disk, on the thread that commits): the checkpointer's thread does, and
    // every commit is there afterwards, in the log or in the file.
    void aLongLogIsCopiedBackByTheCheckpointerNotByTheCommit()
    {
        struct Checkpoint
        {
            std::thread::id thread;
            QByteArray file;
            int logPages;
            int copiedPages;
        };
        std::mutex mutex;
        // A plain vector: a copy made under the lock shares nothing with the one the thread
        // goes on appending to.
        std::vector<Checkpoint> checkpoints;
        WalCheckpointer::setObserver([&](const QByteArray& file, int logPages, int copiedPages) {
            std::lock_guard<std::mutex> lock(mutex);
            checkpoints.push_back({ std::this_thread::get_id(), file, logPages, copiedPages });
        });
        // The observer uses this function's locals: it goes before they do, a failed check too.
        const auto noObserver = qScopeGuard([]() { WalCheckpointer::setObserver({}); });
        const auto seen = [&]() {
            std::lock_guard<std::mutex> lock(mutex);
            return checkpoints;
        };
        constexpr int Rows = 1500;
        {
            QSqlDatabase db = connection("logged", "logged.db");
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            QVERIFY(query.exec("PRAGMA journal_mode = WAL") && query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
            QVERIFY(query.exec("PRAGMA synchronous = NORMAL"));
            QVERIFY(query.exec("CREATE TABLE T (Id INTEGER PRIMARY KEY, Data BLOB)"));
            // A commit a row of a page or more: the log passes 1,000 pages a third of the way.
            QVERIFY(query.prepare("INSERT INTO T (Data) VALUES (?)"));
            for (int row = 0; row < Rows; ++row) {
                QVERIFY(db.transaction());
                query.addBindValue(QByteArray(4000, char('a' + row % 26)));
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
                QVERIFY(db.commit());
            }
            // A passive checkpoint that meets a commit under way may give way before it reads the
            // log (SQLite then gives -1 for both): a later request, the last commit's at least,
            // copies the log back.
            const auto copiedBack = [&]() {
                const std::vector<Checkpoint> all = seen();
                return std::any_of(all.cbegin(), all.cend(), [](const Checkpoint& c) { return c.copiedPages > 0; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(copiedBack(), 10000);
            // A request made while a checkpoint was under way can find the log copied back and
            // begun again by the commits after it (shorter than the bound, or empty): only after
            // a checkpoint that copied a long log back.
            bool copiedBefore = false;
            for (const Checkpoint& checkpoint : seen()) {
                QVERIFY(checkpoint.thread != std::this_thread::get_id());
                QVERIFY2(checkpoint.file.endsWith("/logged.db"), checkpoint.file.constData());
                if (checkpoint.logPages == -1 && checkpoint.copiedPages == -1) {
                    continue;
                }
                if (checkpoint.logPages < WalCheckpointer::PagesBeforeCheckpoint) {
                    QVERIFY2(copiedBefore, qPrintable(QString::number(checkpoint.logPages)));
                    continue;
                }
                QVERIFY(checkpoint.copiedPages > 0);
                copiedBefore = true;
            }
            QCOMPARE(column(db, "SELECT COUNT(*) FROM T").value(0).toInt(), Rows);
            query.finish();
            db.close();
        }
        WalCheckpointer::setObserver({});
        QSqlDatabase again = connection("again", "logged.db");
        QVERIFY2(again.open(), qPrintable(again.lastError().text()));
        QCOMPARE(column(again, "SELECT COUNT(*) FROM T").value(0).toInt(), Rows);
        QCOMPARE(column(again, "SELECT SUM(LENGTH(Data)) FROM T").value(0).toLongLong(), qlonglong(Rows) * 4000);
    }

    // An observer taken away while the thread is in a call of it has ended that call when
    // setObserver() returns: a test's observer uses the test's locals, which then go.
    void takingTheObserverAwayWaitsForItsCallUnderWay()
    {
        std::atomic<int> step { 0 }; // 1: in the call, 2: let go, 3: the call has ended
        std::atomic<bool> called { false };
        WalCheckpointer::setObserver([&](const QByteArray&, int, int) {
            if (called.exchange(true)) {
                return;
            }
            step = 1;
            const QDeadlineTimer bound(MaerluneTest::scaledTimeout(20000));
            while (step.load() != 2 && !bound.hasExpired()) {
                std::this_thread::yield();
            }
            step = 3;
        });
        const auto noObserver = qScopeGuard([]() { WalCheckpointer::setObserver({}); });
        QSqlDatabase db = connection("observed", "observed.db");
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(query.exec("PRAGMA journal_mode = WAL") && query.next());
        QVERIFY(query.exec("CREATE TABLE T (Id INTEGER PRIMARY KEY, Data BLOB)"));
        QVERIFY(query.prepare("INSERT INTO T (Data) VALUES (?)"));
        for (int row = 0; row < 1500 && !called; ++row) {
            query.addBindValue(QByteArray(4000, 'o'));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(step.load(), 1, 10000);

        std::atomic<int> stepWhenReturned { -1 };
        std::thread taker([&]() {
            WalCheckpointer::setObserver({});
            stepWhenReturned = step.load();
        });
        // Nothing returns while the call goes on.
        QTest::qWait(200);
        const int early = stepWhenReturned.load();
        step = 2;
        taker.join();
        QCOMPARE(early, -1);
        QCOMPARE(stepWhenReturned.load(), 3);
        query.finish();
        db.close();
    }

    // A process killed while its log is being copied back, or just after, or well into the
    // next log, keeps every commit that had returned, each whole, and nothing half-written:
    // the checkpoints on their own thread change nothing of what a commit makes durable.
    void aKillAroundTheLogsCheckpointsLosesNoCommit_data()
    {
        QTest::addColumn<int>("commitsAfter");
        QTest::newRow("as a checkpoint ends") << 0;
        QTest::newRow("a few commits on") << 7;
        QTest::newRow("well into the next log") << 300;
    }
    void aKillAroundTheLogsCheckpointsLosesNoCommit()
    {
        QFETCH(int, commitsAfter);
        const QString file = QStringLiteral("killed-%1.db").arg(commitsAfter);
        const QString path = m_dir.filePath(file);
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(WriterVariable), path);
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(writer.waitForStarted(10000));

        qint64 lastRow = 0;
        int checkpoints = 0;
        int commitsSince = 0;
        QByteArray unread;
        const auto readLines = [&]() {
            unread += writer.readAllStandardOutput();
            int end = -1;
            while ((end = unread.indexOf('\n')) >= 0) {
                const QByteArray line = unread.left(end);
                unread.remove(0, end + 1);
                if (line == "checkpoint") {
                    ++checkpoints;
                } else if (line.startsWith("row ")) {
                    lastRow = line.mid(4).toLongLong();
                    commitsSince += checkpoints >= 2 ? 1 : 0;
                }
            }
        };
        // Killed once the log has been copied back twice, so that the file and the log both
        // hold commits.
        const QDeadlineTimer deadline(MaerluneTest::scaledTimeout(60000));
        while (!(checkpoints >= 2 && commitsSince >= commitsAfter) && !deadline.hasExpired()
            && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(1000);
            readLines();
        }
        QVERIFY2(checkpoints >= 2, qPrintable(QStringLiteral("%1 checkpoints, %2 rows").arg(checkpoints).arg(lastRow)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        readLines(); // what was told before the kill arrived
        QVERIFY(lastRow > 0);

        QSqlDatabase db = connection(QStringLiteral("after-kill-%1").arg(commitsAfter), file);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QCOMPARE(column(db, "PRAGMA integrity_check").value(0).toString(), QStringLiteral("ok"));
        const qint64 rows = column(db, "SELECT COUNT(*) FROM T").value(0).toLongLong();
        // Every commit that returned, and no key missing below the last.
        QVERIFY2(rows >= lastRow, qPrintable(QStringLiteral("%1 rows, row %2 told").arg(rows).arg(lastRow)));
        QCOMPARE(column(db, "SELECT MAX(Id) FROM T").value(0).toLongLong(), rows);
        QCOMPARE(column(db, "SELECT COUNT(*) FROM T WHERE LENGTH(Data) = 4000").value(0).toLongLong(), rows);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray writerPath = qgetenv(WriterVariable);
    if (!writerPath.isEmpty()) {
        return runLoggedWriter(QString::fromLocal8Bit(writerPath));
    }
    SqliteCipherDriverTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sqlitecipherdriver.moc"
