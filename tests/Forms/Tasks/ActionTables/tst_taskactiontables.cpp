// The tables of pending task actions on a real SQLite file, reached as the task module
// reaches them: through the asynchronous providers on a pool of one thread that never
// expires. What a row holds, what reads back, and that pending actions outlive a restart.

#include "Forms/Tasks/Database/ActionDbProviderAsync.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace TasksUi;

// Writes the payloads of five kinds of pending action to a SQLite file through their asynchronous
// providers, then checks both the raw rows and the payloads read back. Each test gets a new
// database file and a pool of one thread; the providers queue their work on that pool, and the
// tests wait on the returned futures. The raw rows are read past the providers, over the test
// thread's own connection, so a matching error in writing and reading still shows. The two
// metatype declarations let optional values serve as columns of test data.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// Blocks the test thread until the queued job has ended, then takes its first result. The future
// must hold one: a cancelled future without results, as a provider without a pool returns, has to
// be checked directly instead.
template <typename T>
T resultOf(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

} // namespace

// The directory lasts as long as the test object, while connection and pool are made by init() and
// released by cleanup() around each test, and around each data row of a test.
class TestTaskActionTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened and queried by the test thread. This member is a handle on the connection named
    // "tasks", so it must be cleared before that connection can be removed.
    QSqlDatabase m_db;
    std::unique_ptr<QThreadPool> m_pool;
    // Each test its own file, so that no per-thread connection of an earlier test is met.
    int m_run = 0;

    /// The table's rows as "a|b|NULL" lines, read on a connection of this thread.
    QStringList rows(const QString& sql)
    {
        // Gives one string per row, in the order of the query, so a whole table can be compared
        // with a list of literals.
        QStringList out;
        QSqlQuery query(m_db);
        // A failed statement returns its error text as the only line, so the comparison in the
        // test fails and prints the SQL error instead of an empty list.
        if (!query.exec(sql)) {
            return { query.lastError().text() };
        }
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                // NULL is tested first because a null value would also turn into an empty string.
                // The accept test needs the difference: an empty comment prints as nothing between
                // two bars, a missing one as NULL.
                row << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    /// Waits for every queued job: the pool runs them in order on one thread.
    void drain() { m_pool->waitForDone(); }

private Q_SLOTS:
    void init()
    {
        // Checked first, since without the temporary directory no database file could be opened
        // below.
        QVERIFY(m_dir.isValid());
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tasks"));
        // The counter rises before use, so the first run opens alice_tasks_1.db, the second
        // alice_tasks_2.db.
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("alice_tasks_%1.db").arg(++m_run)));
        QVERIFY(m_db.open());
        m_pool = std::make_unique<QThreadPool>();
        // One thread makes the queue strictly ordered: a select queued after an upsert sees its
        // row, and table preparation queued earlier has run before both.
        m_pool->setMaxThreadCount(1);
        // A negative expiry keeps the idle thread alive. Qt ties a database connection to the
        // thread that created it, so a replaced worker thread could not go on using the connection
        // of the one before.
        m_pool->setExpiryTimeout(-1);
    }

    void cleanup()
    {
        // Goes first: destroying the pool waits for its queued jobs, so none of them still works
        // on the file when the connection closes.
        m_pool.reset();
        m_db.close();
        // Drops the last handle held here. Qt warns that the connection is still in use if it is
        // removed while a handle on it exists.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tasks"));
    }

    void tablesAreCreatedWithTheirColumns()
    {
        {
            // Constructing a provider is all it takes to get its table; no test calls a separate
            // create step.
            AcceptActionDbProviderAsync accept(m_db, m_pool.get());
            CancelActionDbProviderAsync cancel(m_db, m_pool.get());
            DeclineActionDbProviderAsync decline(m_db, m_pool.get());
            MoveActionDbProviderAsync move(m_db, m_pool.get());
            PublishActionDbProviderAsync publish(m_db, m_pool.get());
            // A read right after construction runs after the preparation: a new table is empty.
            QVERIFY(resultOf(publish.select()).isEmpty());
        }
        // Only the publish select was waited for, so this makes sure that nothing is still queued
        // before the schema is read on the other connection.
        drain();
        // Joins each table with its column list and folds it into one line, such as
        // "UserAction_Move:UUID TEXT PK NN,...". PK marks a primary key column, NN one declared
        // NOT NULL.
        const QStringList columns = rows(QStringLiteral(
            "SELECT m.name || ':' || group_concat(p.name || ' ' || p.type || CASE WHEN p.pk THEN ' PK' ELSE '' END "
            "|| CASE WHEN p.\"notnull\" THEN ' NN' ELSE '' END, ',') FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table' GROUP BY m.name ORDER BY m.name"));
        // Column order counts too: later tests compare the output of SELECT *, which follows it.
        QCOMPARE(columns,
            QStringList({ QStringLiteral("UserAction_Accept:UUID TEXT PK NN,Mailbox TEXT NN,Partstat INTEGER,SendReply "
                                         "INTEGER,ReplyComment TEXT,TaskXmlPresentation TEXT,ExistingObjectData "
                                         "TEXT,Files TEXT"),
                QStringLiteral(
                    "UserAction_Cancel:UUID TEXT PK NN,Mailbox TEXT NN,Uid INTEGER,SendRequests INTEGER,TaskUid "
                    "TEXT,Sequence INTEGER"),
                QStringLiteral("UserAction_Decline:UUID TEXT PK NN,IncomingRequestData BLOB,ExistingObjectData "
                               "TEXT,Comment TEXT,SendReply INTEGER"),
                QStringLiteral("UserAction_Move:UUID TEXT PK NN,SourceMailbox TEXT NN,TargetMailbox TEXT NN,Uid "
                               "INTEGER,TaskUid TEXT"),
                QStringLiteral("UserAction_Publish:UUID TEXT PK NN,Mailbox TEXT,Subject TEXT,Description "
                               "TEXT,Priority INTEGER,Deadline DATETIME,Organizer TEXT,Assignee TEXT,LocalFiles "
                               "TEXT,CloudFiles TEXT,CopyFiles TEXT,ItemUid TEXT,Sequence INTEGER,Completion "
                               "INTEGER,Participation TEXT") }));
    }

    void upsertReplacesTheRowOfTheSameAction()
    {
        // The UUID is the key: three writes of m-1 with changed fields must leave one row holding
        // the latest values.
        MoveActionDbProviderAsync moves(m_db, m_pool.get());
        MoveActionPayload move { QStringLiteral("m-1"), QStringLiteral("Tasks"), QStringLiteral("Work"), 7 };
        QVERIFY(resultOf(moves.upsert(move)));
        move.targetMailbox = QStringLiteral("Home");
        QVERIFY(resultOf(moves.upsert(move)));
        // TaskUid was not given in the payload, so IS NULL yields 1, the last field of the
        // expected line.
        QCOMPARE(rows(QStringLiteral("SELECT UUID, SourceMailbox, TargetMailbox, Uid, TaskUid IS NULL FROM "
                                     "UserAction_Move")),
            QStringList { QStringLiteral("m-1|Tasks|Home|7|1") });
        // The task's iCalendar UID, once known, is kept with the row and read back.
        move.taskUid = QStringLiteral("t-1");
        QVERIFY(resultOf(moves.upsert(move)));
        QCOMPARE(rows(QStringLiteral("SELECT * FROM UserAction_Move")),
            QStringList { QStringLiteral("m-1|Tasks|Home|7|t-1") });
        // value(0) gives a default payload for an empty list, so a failed read ends in a failed
        // comparison, not in an access out of range.
        QCOMPARE(resultOf(moves.select()).value(0).taskUid, QStringLiteral("t-1"));

        // A remove of an action that has no row succeeds and changes nothing.
        QVERIFY(resultOf(moves.remove(MoveActionPayload { QStringLiteral("m-2") })));
        QCOMPARE(rows(QStringLiteral("SELECT UUID FROM UserAction_Move")), QStringList { QStringLiteral("m-1") });
        // The row goes although the payload was changed after its first write, as the UUID is
        // still m-1.
        QVERIFY(resultOf(moves.remove(move)));
        QVERIFY(resultOf(moves.select()).isEmpty());
    }

    void acceptRowsKeepWhereTheTaskComesFrom()
    {
        // The task comes either from invitation text or from a reference to a stored task. Each
        // form has its own column, and the other one stays NULL.
        AcceptActionDbProviderAsync table(m_db, m_pool.get());
        AcceptActionPayload invited;
        invited.uuid = QStringLiteral("a-1");
        invited.mailbox = QStringLiteral("Tasks");
        invited.partstat = Kestrune::Calendars::Tentative;
        invited.sendReply = false;
        // Set but empty, which differs from not set: it must come back as an optional that has a
        // value.
        invited.replyComment = QLatin1String("");
        invited.object = QStringLiteral("<iCalendar/>");
        invited.files
            = QList<CopyFile> { { QStringLiteral("a.txt"), 12, QStringLiteral("INBOX"), 731, QStringLiteral("2") } };
        AcceptActionPayload stored;
        stored.uuid = QStringLiteral("a-2");
        stored.mailbox = QStringLiteral("Work");
        stored.partstat = Kestrune::Calendars::Completed;
        // With no task UID given, the JSON has no key for it, as the expected row shows.
        stored.object = AcceptActionPayload::ExistingObjectData { QStringLiteral("Work"), 17, 100, QString() };
        QVERIFY(resultOf(table.upsert(invited)));
        QVERIFY(resultOf(table.upsert(stored)));

        // Tentative is stored as 3 and Completed as 5. The second payload never sets sendReply,
        // and its 1 is the payload's default. Inside the JSON, uid and completion of the stored
        // task are strings, while the file's uid and size are numbers.
        QCOMPARE(rows(QStringLiteral("SELECT * FROM UserAction_Accept ORDER BY UUID")),
            QStringList({ QStringLiteral("a-1|Tasks|3|0||<iCalendar/>|NULL|[{\"fileName\":\"a.txt\",\"mailbox\":"
                                         "\"INBOX\",\"partId\":\"2\",\"size\":12,\"uid\":731}]"),
                QStringLiteral("a-2|Work|5|1|NULL|NULL|{\"completion\":\"100\",\"mailbox\":\"Work\",\"uid\":\"17\"}|"
                               "NULL") }));

        QList<AcceptActionPayload> back = resultOf(table.select());
        // The select promises no order here, so the payloads are sorted by UUID before they are
        // addressed by index.
        std::sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.uuid < b.uuid; });
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].partstat, Kestrune::Calendars::Tentative);
        QCOMPARE(back[0].sendReply, false);
        QVERIFY(back[0].replyComment.has_value());
        QVERIFY(back[0].replyComment->isEmpty());
        QCOMPARE(std::get<QString>(back[0].object), QStringLiteral("<iCalendar/>"));
        QVERIFY(back[0].files.has_value());
        QCOMPARE(back[0].files->first().uid, qint64(731));
        QCOMPARE(back[1].partstat, Kestrune::Calendars::Completed);
        QVERIFY(!back[1].replyComment.has_value());
        QVERIFY(!back[1].files.has_value());
        // get_if returns null when the payload came back as invitation text, so the check below
        // fails cleanly before the pointer is used.
        const auto* existing = std::get_if<AcceptActionPayload::ExistingObjectData>(&back[1].object);
        QVERIFY(existing);
        QCOMPARE(existing->mailbox, QStringLiteral("Work"));
        QCOMPARE(existing->uid, 17u);
        QCOMPARE(existing->completion, 100);
    }

    void declineRowsKeepTheRequestOrTheStoredTask()
    {
        // Here sendReply is optional as well: unset is stored as NULL and a chosen "no" as 0, and
        // both must survive the reading.
        DeclineActionDbProviderAsync table(m_db, m_pool.get());
        DeclineActionPayload request;
        request.uuid = QStringLiteral("d-1");
        request.object = DeclineActionPayload::IncomingRequestData { QStringLiteral("bob@example.test"),
            QStringLiteral("Bob"), QStringLiteral("Report"), QStringLiteral("uid-1"), true };
        DeclineActionPayload stored;
        stored.uuid = QStringLiteral("d-2");
        stored.object = DeclineActionPayload::ExistingObjectData { QStringLiteral("Tasks"), 9 };
        stored.comment = QStringLiteral("busy");
        stored.sendReply = false;
        QVERIFY(resultOf(table.upsert(request)));
        QVERIFY(resultOf(table.upsert(stored)));

        // Exactly one of the two object columns is filled in each row, and the payload read back
        // holds the matching alternative.
        QCOMPARE(rows(QStringLiteral("SELECT * FROM UserAction_Decline ORDER BY UUID")),
            QStringList({ QStringLiteral("d-1|{\"isCounterDecline\":true,\"itemUid\":\"uid-1\",\"realName\":\"Bob\","
                                         "\"subject\":\"Report\",\"userName\":\"bob@example.test\"}|NULL|NULL|NULL"),
                QStringLiteral("d-2|NULL|{\"mailbox\":\"Tasks\",\"uid\":\"9\"}|busy|0") }));

        QList<DeclineActionPayload> back = resultOf(table.select());
        std::sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.uuid < b.uuid; });
        // std::get throws if the row was read back as the other alternative, which also fails the
        // test.
        const auto incoming = std::get<DeclineActionPayload::IncomingRequestData>(back[0].object);
        QCOMPARE(incoming.userName, QStringLiteral("bob@example.test"));
        QCOMPARE(incoming.itemUid, QStringLiteral("uid-1"));
        QVERIFY(incoming.isCounterDecline);
        QVERIFY(!back[0].comment.has_value());
        QVERIFY(!back[0].sendReply.has_value());
        QCOMPARE(std::get<DeclineActionPayload::ExistingObjectData>(back[1].object).uid, 9u);
        QCOMPARE(back[1].comment, std::optional<QString>(QStringLiteral("busy")));
        QCOMPARE(back[1].sendReply, std::optional<bool>(false));
    }

    // What the user chose on a cancel, and the version it removes, go out the same after a
    // restart.
    void cancelKeepsWhetherNoticesAreSent_data()
    {
        QTest::addColumn<std::optional<bool>>("sendRequests");
        QTest::addColumn<QString>("taskUid");
        QTest::addColumn<std::optional<quint32>>("sequence");
        QTest::newRow("not chosen, no version") << std::optional<bool>() << QString() << std::optional<quint32>();
        QTest::newRow("send") << std::optional<bool>(true) << "t-1" << std::optional<quint32>(3);
        // Sequence 0 is a real version and must not read back as "no version"; likewise false must
        // not become "not chosen".
        QTest::newRow("do not send, first version") << std::optional<bool>(false) << "t-2" << std::optional<quint32>(0);
    }
    void cancelKeepsWhetherNoticesAreSent()
    {
        QFETCH(std::optional<bool>, sendRequests);
        QFETCH(QString, taskUid);
        QFETCH(std::optional<quint32>, sequence);
        CancelActionDbProviderAsync table(m_db, m_pool.get());
        QVERIFY(resultOf(table.upsert(CancelActionPayload {
            QStringLiteral("c-1"), QStringLiteral("Tasks"), 4000000000u, sendRequests, taskUid, sequence })));
        const QList<CancelActionPayload> back = resultOf(table.select());
        QCOMPARE(back.size(), 1);
        // 4000000000 lies above 2147483647, the largest signed 32-bit number, so a UID narrowed to
        // a signed int on its way would come back negative.
        QCOMPARE(back[0].uid, 4000000000u);
        QCOMPARE(back[0].sendRequests, sendRequests);
        QCOMPARE(back[0].taskUid, taskUid);
        QCOMPARE(back[0].sequence, sequence);
    }

    void publishRowsReadBackAsWritten()
    {
        // One payload has nearly every field set, the other almost none, so both the stored forms
        // and the NULLs are covered.
        PublishActionDbProviderAsync table(m_db, m_pool.get());
        PublishActionPayload edit;
        edit.uuid = QStringLiteral("p-1");
        edit.mailbox = QStringLiteral("Tasks");
        edit.subject = QStringLiteral("Report");
        edit.description = QStringLiteral("Quarterly");
        edit.priority = Tasks::Priority::High;
        // A deadline given in another zone is kept as the same instant.
        edit.deadline = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 3 * 3600);
        edit.organizer = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice"));
        edit.assignee = Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString());
        edit.localFiles = QList<LocalFile> { { QStringLiteral("/tmp/a.txt"), 5, QStringLiteral("upload-1") } };
        // An empty list is stored as [] but reads back as not set, as checked below.
        edit.cloudFiles = QList<CloudFile> {};
        edit.itemUid = QStringLiteral("uid-1");
        // The largest unsigned 32-bit number, which must neither turn negative nor be cut off.
        edit.sequence = 4294967295u;
        edit.completion = 100;
        PublishActionPayload fresh;
        fresh.uuid = QStringLiteral("p-2");
        // A name without an address is stored as NULL, so the assignee reads back as not set.
        fresh.assignee = Kestrune::Mail::Address(QString(), QStringLiteral("Nobody"));
        QVERIFY(resultOf(table.upsert(edit)));
        QVERIFY(resultOf(table.upsert(fresh)));

        QCOMPARE(rows(QStringLiteral("SELECT Assignee, Organizer, LocalFiles, CloudFiles, Deadline FROM "
                                     "UserAction_Publish ORDER BY UUID")),
            QStringList({ QStringLiteral("bob@example.test|Alice <alice@example.test>|[{\"path\":\"/tmp/"
                                         "a.txt\",\"size\":5}]|[]|2026-03-01T06:30:00.000Z"),
                QStringLiteral("NULL|NULL|NULL|NULL|NULL") }));

        QList<PublishActionPayload> back = resultOf(table.select());
        std::sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.uuid < b.uuid; });
        QCOMPARE(back.size(), 2);
        const PublishActionPayload& e = back[0];
        QCOMPARE(e.subject, QStringLiteral("Report"));
        QCOMPARE(e.priority, std::optional<Tasks::Priority>(Tasks::Priority::High));
        QVERIFY(e.deadline.has_value());
        // Compared as an instant, because the zone is not kept: 09:30 at three hours ahead of UTC
        // is stored as 06:30Z and comes back in UTC.
        QCOMPARE(e.deadline->toMSecsSinceEpoch(), edit.deadline->toMSecsSinceEpoch());
        QCOMPARE(e.deadline->timeSpec(), Qt::UTC);
        QCOMPARE(e.organizer.getPeer(), QStringLiteral("alice@example.test"));
        QCOMPARE(e.organizer.getRealName(), QStringLiteral("Alice"));
        QCOMPARE(e.assignee->getPeer(), QStringLiteral("bob@example.test"));
        QCOMPARE(e.localFiles->size(), 1);
        QCOMPARE(e.localFiles->first().path, QStringLiteral("/tmp/a.txt"));
        // The upload id given above is not part of the stored JSON, so only path and size return
        // after a restart.
        QVERIFY(!e.localFiles->first().uploadId.has_value());
        QVERIFY(!e.cloudFiles.has_value());
        QCOMPARE(e.sequence, std::optional<quint32>(4294967295u));
        QCOMPARE(e.completion, std::optional<quint8>(100));
        QVERIFY(e.isEdit());

        const PublishActionPayload& f = back[1];
        QVERIFY(!f.deadline.has_value());
        QVERIFY(!f.assignee.has_value());
        QVERIFY(!f.priority.has_value());
        QVERIFY(!f.itemUid.has_value());
        QVERIFY(!f.completion.has_value());
        // The organizer is a plain address, not an optional, so a NULL column comes back as a null
        // address.
        QVERIFY(f.organizer.isNull());
        QVERIFY(!f.isEdit());
    }

    // Pending actions are read again by the next start, on a new connection of a new pool.
    void pendingActionsOutliveARestart()
    {
        {
            // The future of the upsert is dropped on purpose: neither it nor the provider has to
            // live on for the write to happen.
            PublishActionDbProviderAsync table(m_db, m_pool.get());
            PublishActionPayload payload;
            payload.uuid = QStringLiteral("p-1");
            payload.mailbox = QStringLiteral("Tasks");
            table.upsert(payload);
            // Destroyed with its write still queued: the write still runs.
        }
        // The new pool is built first, then the old one is destroyed, which waits for the queued
        // write. The row is therefore in the file before the second provider reads it.
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(1);
        PublishActionDbProviderAsync again(m_db, m_pool.get());
        const QList<PublishActionPayload> back = resultOf(again.select());
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].mailbox, QStringLiteral("Tasks"));
    }

    void withoutPoolNothingRuns()
    {
        // With a null pool a call returns at once with a future that is finished, cancelled and
        // without a result, so callers must check for that before asking for one.
        CancelActionDbProviderAsync table(m_db, nullptr);
        QFuture<bool> write = table.upsert(CancelActionPayload { QStringLiteral("c-1"), QStringLiteral("Tasks") });
        QVERIFY(write.isFinished());
        QVERIFY(write.isCanceled());
        QCOMPARE(write.resultCount(), 0);
        QVERIFY(table.select().isCanceled());
        // Not even the table was created. A failed query would return its error text as a line and
        // not match the empty list.
        QCOMPARE(rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")), QStringList());
    }
};

// Needs no display: this main creates a QCoreApplication, which is enough for SQL and thread
// pools.
QTEST_GUILESS_MAIN(TestTaskActionTables)
#include "tst_taskactiontables.moc"
