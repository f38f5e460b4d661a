// Whole tasks read and moved on a real SQLite file through the asynchronous provider, on a
// pool of one thread that never expires, as the task views reach them: rows joined with
// their attendees and files, missing tasks reported as such, the three tables kept in step.

#include "Database/DatabaseUtils.h"
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using Kestrune::Calendars::Attendee;
using Tasks::Task;
using namespace TasksUi;

namespace {

// Gives origUid the same value as uid and a fixed UTC creation time, so a stored row is the same
// on every run. Attendees and files stay empty until a test adds them.
Task makeTask(const QString& mailbox, quint32 uid, const QString& taskUid, const QString& subject)
{
    Task task;
    task.mailbox = mailbox;
    task.uid = uid;
    task.origUid = uid;
    task.taskUid = taskUid;
    task.subject = subject;
    task.createdAt = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    task.organizer.userName = QStringLiteral("alice@example.test");
    return task;
}

// The display name is left empty because the tests compare addresses only.
Attendee attendee(const QString& address)
{
    return Attendee(Kestrune::Mail::Address(address, QString()), Kestrune::Calendars::Accepted);
}

// Blocks until the job is done. waitForFinished() rethrows what the job threw, so a failed read
// surfaces in the calling test. Use it only on futures that deliver a value: a cancelled one has
// no result to fetch, which is why the test without a pool looks at the future's flags instead.
template <typename T>
T resultOf(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

// Keeps the order of the participants, so a comparison with this list checks their order as well
// as their addresses.
QStringList peers(const Task& task)
{
    QStringList out;
    for (const Attendee& a : task.participants) {
        out << a.getAddress().getPeer();
    }
    return out;
}

QStringList fileNames(const Task& task)
{
    QStringList out;
    for (const Tasks::File& f : task.files) {
        out << f.name;
    }
    return out;
}

} // namespace

class TestTaskDbProviderAsync : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Belongs to the test's own thread. The fixture writes and the SQL checks run on it directly,
    // while the provider receives it as the description of the database to work on.
    QSqlDatabase m_db;
    // One thread means the jobs run one after another in the order they were queued, which the
    // tests rely on when they queue a read behind other work.
    std::unique_ptr<QThreadPool> m_pool;
    // Each test its own file, so that no per-thread connection of an earlier test is met.
    int m_run = 0;

    // Returns the first column of each row as text. A failing statement returns its error text as
    // the single entry, so a comparison prints the reason and an isEmpty() check cannot pass on a
    // broken query.
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            return { query.lastError().text() };
        }
        while (query.next()) {
            out << query.value(0).toString();
        }
        return out;
    }

    /// Writes a task with its attendees and files on this thread's own connection, as the
    /// task reader stores it.
    void store(const Task& task)
    {
        Tasks::TaskDbProvider tasks(m_db);
        Tasks::ParticipantDbProvider participants(m_db);
        Tasks::TaskFileDbProvider files(m_db);
        QVERIFY(tasks.prepare());
        QVERIFY(participants.prepare());
        QVERIFY(files.prepare());
        QVERIFY(tasks.replace(QSharedPointer<Task>::create(task)));
        Tasks::ParticipantDbProvider::Vector attendees;
        for (const Attendee& a : task.participants) {
            attendees << QSharedPointer<Attendee>::create(a);
        }
        // Attendees and files are filed under the list name and UID of their task. Both calls must
        // pass the same pair as the task row, or the joined reads would not find them.
        QVERIFY(participants.insert(task.mailbox, int(task.uid), attendees));
        Tasks::TaskFileDbProvider::Vector stored;
        for (const Tasks::File& f : task.files) {
            stored << QSharedPointer<Tasks::File>::create(f);
        }
        QVERIFY(files.insert(task.mailbox, int(task.uid), stored));
    }

    /// Two tasks in "Tasks" (the first with two attendees and a file, the second bare) and,
    /// in "Work", a copy of the first task's object with an attendee of its own.
    void storeFixture()
    {
        // UID 1 and "obj-1" both occur in "Tasks" and in "Work", so neither identifies a row by
        // itself. A read that forgets the list would mix bob and carol with dave. In total there
        // are three task rows, three attendees and one file.
        Task first = makeTask(QStringLiteral("Tasks"), 1, QStringLiteral("obj-1"), QStringLiteral("Report"));
        first.participants << attendee(QStringLiteral("bob@example.test"))
                           << attendee(QStringLiteral("carol@example.test"));
        first.files << Tasks::File { QStringLiteral("plan.pdf"), QStringLiteral("2"), 1200 };
        store(first);
        store(makeTask(QStringLiteral("Tasks"), 2, QStringLiteral("obj-2"), QStringLiteral("Review")));
        Task copy = makeTask(QStringLiteral("Work"), 1, QStringLiteral("obj-1"), QStringLiteral("Report (work)"));
        copy.participants << attendee(QStringLiteral("dave@example.test"));
        store(copy);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The connection name is reused by each test function, which works because cleanup()
        // removes it again.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tasks"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("alice_tasks_%1.db").arg(++m_run)));
        QVERIFY(m_db.open());
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(1);
        // A negative timeout keeps the thread alive between jobs, so a connection bound to that
        // thread also lasts from one job to the next.
        m_pool->setExpiryTimeout(-1);
    }

    // The order matters. Destroying the pool waits for its jobs, so none is running when the
    // database goes. The member must then let go of its handle before removeDatabase(), because Qt
    // warns about a connection that is still in use.
    void cleanup()
    {
        m_pool.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tasks"));
    }

    void aNewFileGetsTheTablesAndReadsEmpty()
    {
        TaskDbProviderAsync provider(m_db, m_pool.get());
        // Queued right behind the constructor's job, so the tables exist when it runs.
        QVERIFY(resultOf(provider.select()).isEmpty());
        // Read on the test's connection after the select has finished, so it sees what the job
        // committed to the file. Sorting by name makes the check independent of the order in which
        // the tables were created.
        QCOMPARE(column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
            QStringList({ QStringLiteral("AppliedReplies"), QStringLiteral("File"), QStringLiteral("Participant"),
                QStringLiteral("Task") }));
    }

    void readsJoinEachTaskWithItsOwnAttendeesAndFiles()
    {
        storeFixture();
        TaskDbProviderAsync provider(m_db, m_pool.get());

        const Task one = resultOf(provider.selectByMailboxAndUid(QStringLiteral("Tasks"), 1));
        QCOMPARE(one.subject, QStringLiteral("Report"));
        QCOMPARE(peers(one), QStringList({ QStringLiteral("bob@example.test"), QStringLiteral("carol@example.test") }));
        QCOMPARE(fileNames(one), QStringList { QStringLiteral("plan.pdf") });
        QCOMPARE(one.files.first().partId, QStringLiteral("2"));
        QCOMPARE(one.files.first().size, qint64(1200));

        const QList<Task> list = resultOf(provider.selectByMailbox(QStringLiteral("Tasks")));
        QCOMPARE(list.size(), 2);
        // Adds up both rows because their order is not fixed: two attendees for UID 1 and none for
        // UID 2. If dave, who belongs to UID 1 of "Work", leaked in, the sum would be 3.
        QCOMPARE(peers(list.at(0)).size() + peers(list.at(1)).size(), 2);
        for (const Task& task : list) {
            if (task.uid == 2) {
                QVERIFY(task.participants.isEmpty());
                QVERIFY(task.files.isEmpty());
            } else {
                QCOMPARE(fileNames(task), QStringList { QStringLiteral("plan.pdf") });
            }
        }
        // An unknown list is an empty result, not an error. Only the reads of a single task throw
        // when nothing matches.
        QVERIFY(resultOf(provider.selectByMailbox(QStringLiteral("Empty"))).isEmpty());
        QCOMPARE(resultOf(provider.select()).size(), 3);

        const Task work
            = resultOf(provider.selectFirstByObjectUidAndMailbox(QStringLiteral("obj-1"), QStringLiteral("Work")));
        QCOMPARE(work.subject, QStringLiteral("Report (work)"));
        QCOMPARE(peers(work), QStringList { QStringLiteral("dave@example.test") });
        QVERIFY(work.files.isEmpty());

        // Stored in two lists: whichever row comes back carries that row's own attendees.
        const Task any = resultOf(provider.selectFirstByObjectUid(QStringLiteral("obj-1")));
        // With no list given, either copy is a valid answer, so the expected count follows the row
        // returned: one attendee for "Work", two for "Tasks".
        QCOMPARE(peers(any).size(), any.mailbox == QLatin1String("Work") ? 1 : 2);
    }

    void aMissingTaskFailsWithObjectNotFound_data()
    {
        // The number selects the call made in the test function. Rows 1 and 3 ask "Work" for a UID
        // and an object UID that exist only in "Tasks", so they fail if the list is left out of
        // the condition.
        QTest::addColumn<int>("read");
        QTest::newRow("list and unknown UID") << 0;
        QTest::newRow("UID of another list") << 1;
        QTest::newRow("unknown object UID") << 2;
        QTest::newRow("object UID in a list without it") << 3;
    }

    void aMissingTaskFailsWithObjectNotFound()
    {
        QFETCH(int, read);
        storeFixture();
        TaskDbProviderAsync provider(m_db, m_pool.get());
        QFuture<Task> future;
        switch (read) {
        case 0:
            future = provider.selectByMailboxAndUid(QStringLiteral("Tasks"), 9);
            break;
        case 1:
            future = provider.selectByMailboxAndUid(QStringLiteral("Work"), 2);
            break;
        case 2:
            future = provider.selectFirstByObjectUid(QStringLiteral("obj-9"));
            break;
        default:
            future = provider.selectFirstByObjectUidAndMailbox(QStringLiteral("obj-2"), QStringLiteral("Work"));
            break;
        }
        // The exception is stored in the future by the job and thrown here, on the waiting thread.
        QVERIFY_EXCEPTION_THROWN(future.waitForFinished(), ObjectNotFound);
        QVERIFY(future.isFinished());
        // No result may stand beside the exception; otherwise a default-constructed task could be
        // taken for a found one.
        QCOMPARE(future.resultCount(), 0);
    }

    void updateMailboxMovesAllThreeTablesWithTheCallersNamesGone()
    {
        storeFixture();
        TaskDbProviderAsync provider(m_db, m_pool.get());
        QFuture<bool> moved;
        {
            // The names live on the heap and die at the end of the block, possibly before the job
            // has run. The job must therefore hold its own copies, not references to the caller's
            // strings.
            auto from = std::make_unique<QString>(QStringLiteral("Tasks"));
            auto to = std::make_unique<QString>(QStringLiteral("Archive"));
            moved = provider.updateMailbox(*from, *to);
        }
        QVERIFY(resultOf(moved));
        // "Tasks" must be gone from the table and "Work" must be untouched; DISTINCT reduces the
        // two moved rows to one name.
        QCOMPARE(column(QStringLiteral("SELECT DISTINCT Mailbox FROM Task ORDER BY Mailbox")),
            QStringList({ QStringLiteral("Archive"), QStringLiteral("Work") }));
        QCOMPARE(
            column(QStringLiteral("SELECT DISTINCT Mailbox FROM File")), QStringList { QStringLiteral("Archive") });
        QCOMPARE(column(QStringLiteral("SELECT DISTINCT Mailbox FROM Participant ORDER BY Mailbox")),
            QStringList({ QStringLiteral("Archive"), QStringLiteral("Work") }));
        // Reading by the new name with the old UID shows that the three tables still agree on the
        // key after the move.
        const Task one = resultOf(provider.selectByMailboxAndUid(QStringLiteral("Archive"), 1));
        QCOMPARE(peers(one).size(), 2);
        QCOMPARE(fileNames(one), QStringList { QStringLiteral("plan.pdf") });
    }

    void removeByMailboxRunsEveryTableAndReportsAFailure()
    {
        storeFixture();
        TaskDbProviderAsync provider(m_db, m_pool.get());
        // "Work" has no file row, so this also shows that deleting nothing counts as success.
        QVERIFY(resultOf(provider.removeByMailbox(QStringLiteral("Work"))));
        QCOMPARE(column(QStringLiteral("SELECT DISTINCT Mailbox FROM Participant")),
            QStringList { QStringLiteral("Tasks") });

        // The participant table is gone: its deletion fails, the other two still run.
        m_pool->waitForDone();
        QSqlQuery drop(m_db);
        QVERIFY2(drop.exec(QStringLiteral("DROP TABLE Participant")), qPrintable(drop.lastError().text()));
        // One failed table makes the whole result false, although the rows of the other two are
        // deleted.
        QVERIFY(!resultOf(provider.removeByMailbox(QStringLiteral("Tasks"))));
        QVERIFY(column(QStringLiteral("SELECT Mailbox FROM Task")).isEmpty());
        QVERIFY(column(QStringLiteral("SELECT Mailbox FROM File")).isEmpty());
    }

    void jobsQueuedBeforeTheProviderGoesStillFinish()
    {
        storeFixture();
        // Declared outside the block so that it outlives the provider. The queued job must carry
        // all it needs and not reach back into the destroyed object.
        QFuture<QList<Task>> pending;
        {
            TaskDbProviderAsync provider(m_db, m_pool.get());
            pending = provider.selectByMailbox(QStringLiteral("Tasks"));
        }
        QCOMPARE(resultOf(pending).size(), 2);
    }

    // The jobs work on a connection of the pool's thread, never on the caller's: closing the
    // caller's connection leaves them reading, and the pool's thread holds a clone of its own.
    void jobsUseAConnectionOfThePoolsThread()
    {
        storeFixture();
        TaskDbProviderAsync provider(m_db, m_pool.get());
        QCOMPARE(resultOf(provider.selectByMailbox(QStringLiteral("Tasks"))).size(), 2);
        m_db.close();
        QCOMPARE(resultOf(provider.selectByMailbox(QStringLiteral("Tasks"))).size(), 2);
        // The second read must not have reopened the caller's connection behind its back.
        QVERIFY(!m_db.isOpen());
        QString poolConnection;
        QThreadPool* pool = m_pool.get();
        // Runs on the pool's thread, because the name depends on the calling thread. The lambda
        // writes to a local variable by reference, so the pool must be done before the name is
        // read.
        pool->start(
            [this, &poolConnection] { poolConnection = AppUtils::Database::ConnectionNameForCurrentThread(m_db); });
        pool->waitForDone();
        QVERIFY(poolConnection != m_db.connectionName());
        QVERIFY2(QSqlDatabase::connectionNames().contains(poolConnection), qPrintable(poolConnection));
        QVERIFY(m_db.open());
    }

    // Without a pool nothing can run, so the futures come back already finished and cancelled. A
    // caller that waits on one returns at once instead of hanging.
    void withoutAPoolEveryCallIsCancelled()
    {
        TaskDbProviderAsync provider(m_db, nullptr);
        const QFuture<QList<Task>> list = provider.select();
        QVERIFY(list.isFinished());
        QVERIFY(list.isCanceled());
        const QFuture<bool> removed = provider.removeByMailbox(QStringLiteral("Tasks"));
        QVERIFY(removed.isFinished());
        QVERIFY(removed.isCanceled());
    }
};

// A core application is enough here, since SQL and thread pools need no GUI.
QTEST_GUILESS_MAIN(TestTaskDbProviderAsync)
#include "tst_taskdbproviderasync.moc"
