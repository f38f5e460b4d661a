/*
 * Checks how a command keeps its journal, its object's state and its signals in step, whether it
 * runs offline, succeeds or is refused. ObjectCommand supplies the parts the base class asks for
 * and lets each test decide if the server is ready, what it answers and on which thread. init()
 * gives every test a database with one object, number 7, and an empty journal. A test usually
 * passes its command to run(), which waits for the command to delete itself, and only then reads
 * the journal and the object's state; the command must not be touched after that.
 */
#include "../../../Support/FailingJournal.h"

#include "Agent/AbstractCommand.h"
#include "Database/DbForeignKey.h"
#include "Database/OfflineChangeReplay.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using Kestrune::Environment::ObjectState;

namespace {

/// "home" on the thread the test runs on, "worker" elsewhere.
QString threadName(QThread* home)
{
    // Called inside callbacks and directly connected slots, it tells on which thread they really
    // run; the caller has to pass in the thread that counts as home.
    return QThread::currentThread() == home ? QStringLiteral("home") : QStringLiteral("worker");
}

/// A command on one row of the table "Objects"; the server's answer is given by the test,
/// on the command's thread or, as the agent's worker does, on a thread of its own.
class ObjectCommand : public AbstractCommand
{
public:
    ObjectCommand(const QSqlDatabase& db, qint64 objectId, const QString& name, const QString& params, bool online,
        int serverCode = 0)
        : AbstractCommand(nullptr, db)
        , m_objectId(objectId)
        , m_name(name)
        , m_params(params)
        , m_online(online)
        , m_serverCode(serverCode)
    {
        // The provider is created for the table "Objects", whose journal is
        // Objects_OfflineChanges, the table that journal() in the test class reads.
        setOfflineProvider(new OfflineChangesDbProvider(QStringLiteral("Objects"), db, DbForeignKey()));
    }
    ~ObjectCommand() override
    {
        // The command can be deleted on its own thread as soon as the answer is handled, while the
        // worker is still returning from answer(). Waiting here keeps the object alive until then,
        // and Qt aborts the program when a QThread is destroyed while running.
        if (m_worker) {
            m_worker->wait();
        }
    }
    /// The answer comes on a thread of its own; where it is stored is told to @p heard.
    void answerElsewhere(QStringList* heard) { m_heard = heard; }

protected:
    void serverCommand() override
    {
        // The list doubles as the switch: without one the answer is given inside this call, before
        // serverCommand() returns.
        if (!m_heard) {
            answer();
            return;
        }
        m_worker.reset(QThread::create([this]() { answer(); }));
        m_worker->start();
    }
    void answer()
    {
        // The reply lives on this stack and is passed by address, so emitResult() can use it only
        // until it returns, even when the outcome is told later on another thread.
        Transaction reply(Transaction::High, nullptr, {}, new OutMessageBase(m_name));
        reply.setResponseCode(m_serverCode);
        if (m_serverCode != 0) {
            reply.setResponseText(QStringLiteral("refused"));
        }
        // This is the thread the command object belongs to, not the one running this line; on the
        // worker the two differ.
        QThread* const home = thread();
        // The callback stands for a command storing what the server sent. It writes to the test's
        // list without a lock, which holds only because it is run on the command's thread.
        emitResult(&reply, [this, home]() {
            if (m_heard) {
                *m_heard << QStringLiteral("answer stored ") + threadName(home);
            }
        });
    }
    // A fixed value: true leads exec() to the server's answer, false leaves the change in the
    // journal.
    bool isServerReady() const override { return m_online; }
    qint64 iid() const override { return m_objectId; }
    QString command() const override { return m_name; }
    QString params() const override { return m_params; }
    bool updateRecord(const ObjectState& state) override
    {
        // An object being created has no row yet, so there is no state to write. Reporting success
        // keeps that from looking like a database failure.
        if (m_objectId <= 0) {
            return true;
        }
        QSqlQuery query(database());
        query.prepare(QStringLiteral("UPDATE Objects SET ObjectState = ? WHERE ID = ?;"));
        query.addBindValue(int(state));
        query.addBindValue(m_objectId);
        // A key that matches no row counts as failure even though the statement itself ran. SQLite
        // counts matched rows, so writing the state a row already has still gives 1.
        return query.exec() && query.numRowsAffected() == 1;
    }

private:
    qint64 m_objectId;
    QString m_name;
    QString m_params;
    bool m_online;
    int m_serverCode;
    // Not owned. The test's list has to outlive the command, which run() ensures by waiting for
    // the deletion.
    QStringList* m_heard = nullptr;
    std::unique_ptr<QThread> m_worker;
};

} // namespace

class TestAbstractCommand : public QObject
{
    Q_OBJECT

private:
    // The directory, and the database file in it, stay for the whole run, which is why init()
    // drops both tables before creating them.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    QStringList journal() const
    {
        QStringList rows;
        QSqlQuery query(m_db);
        // Row order is the order of writing, so a comparison also shows which change was queued
        // first.
        query.exec(QStringLiteral("SELECT IID, Command, Param FROM Objects_OfflineChanges ORDER BY ID;"));
        while (query.next()) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
        }
        return rows;
    }
    int objectState(qint64 id) const
    {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT ObjectState FROM Objects WHERE ID = %1;").arg(id));
        // -1 stands for an object that has no row.
        return query.next() ? query.value(0).toInt() : -1;
    }
    /// Runs the command and waits until it has deleted itself.
    void run(ObjectCommand* command)
    {
        // The spy has to exist before exec(), since the pointer may not be used once the command
        // has ended.
        QSignalSpy destroyed(command, &QObject::destroyed);
        command->exec();
        // wait() notices only signals that arrive while it runs, so the deletion must come through
        // the event loop and not inside exec(). When this check fails it leaves run() alone; the
        // calling test continues and is reported as failed.
        QVERIFY(destroyed.wait(2000));
    }

private Q_SLOTS:
    void init()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("module"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("module.db")));
        QVERIFY(m_db.open());
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("DROP TABLE IF EXISTS Objects;"));
        query.exec(QStringLiteral("DROP TABLE IF EXISTS Objects_OfflineChanges;"));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Objects (ID INTEGER PRIMARY KEY, ObjectState INTEGER);")));
        // The tests compare the state written here with osSynced, so object 7 starts out with no
        // change pending.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Objects VALUES (7, 5);")));
        QVERIFY(OfflineChangesDbProvider(QStringLiteral("Objects"), m_db, DbForeignKey()).prepare());
    }
    void cleanup()
    {
        m_db.close();
        // The member is a copy of the connection; Qt warns that the connection is still in use if
        // removeDatabase() is called while such a copy exists.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("module"));
    }

    void onlineSuccessLeavesNoRowAndSyncsTheObject()
    {
        auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), true);
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QSignalSpy errors(command, &AbstractCommand::error);
        run(command);
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(journal(), QStringList());
        QCOMPARE(objectState(7), int(ObjectState::osSynced));
    }

    void offlineKeepsTheRowAndTheChangedState()
    {
        auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), false);
        QSignalSpy failed(command, &AbstractCommand::failed);
        QSignalSpy finished(command, &AbstractCommand::finished);
        QSignalSpy errors(command, &AbstractCommand::error);
        run(command);
        // Being offline ends the command as failed and finished but raises no error: the change is
        // only waiting, and its row and the osChanged state say so.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(journal(), QStringList { QStringLiteral("7 rename a") });
        QCOMPARE(objectState(7), int(ObjectState::osChanged));
    }

    // Local keys are SQLite's 64-bit keys: a journalled change keeps one past 32 bits whole
    // and finds it again.
    void aKeyPast32BitsIsJournalledWhole()
    {
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Objects VALUES (5000000001, 5);")));
        run(new ObjectCommand(m_db, Q_INT64_C(5000000001), QStringLiteral("rename"), QStringLiteral("first"), false));
        // Cut to 32 bits the key would be 705032705, for which Objects has no row, so the state
        // could not be written. The second run must also find the first one's journal row by the
        // whole key in order to replace it.
        run(new ObjectCommand(m_db, Q_INT64_C(5000000001), QStringLiteral("rename"), QStringLiteral("second"), false));
        QCOMPARE(journal(), QStringList { QStringLiteral("5000000001 rename second") });
        QCOMPARE(objectState(Q_INT64_C(5000000001)), int(ObjectState::osChanged));
    }

    // The object's state, the removal of the row a change replaces and the new row commit
    // together: when the new row cannot be written, the object keeps its state and the
    // earlier row stays (before, the object was left "changed" with no change queued).
    void aJournalRowThatCannotBeWrittenUndoesTheWholeJournalling()
    {
        run(new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("first"), false));
        QSqlQuery query(m_db);
        // The first run left the object osChanged. Putting the state back makes it visible if the
        // second run's state change were to outlast its failed journal row.
        QVERIFY(query.exec(QStringLiteral("UPDATE Objects SET ObjectState = 5 WHERE ID = 7;")));
        const JournalTest::FailingJournal full(m_db, QStringLiteral("Objects_OfflineChanges"));
        QVERIFY(full.isArmed());
        auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("second"), false);
        QSignalSpy errors(command, &AbstractCommand::error);
        run(command);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed DB operation"));
        // The second rename would have replaced this row; finding it here shows that its removal
        // was undone with the rest.
        QCOMPARE(journal(), QStringList { QStringLiteral("7 rename first") });
        QCOMPARE(objectState(7), int(ObjectState::osSynced));
        QVERIFY(!m_db.rollback()); // no transaction left open
    }

    void theSameCommandTwiceOfflineKeepsTheNewest()
    {
        run(new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("first"), false));
        // Object and command name are the same, so the later parameter takes the earlier one's
        // place instead of adding a second row.
        run(new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("second"), false));
        QCOMPARE(journal(), QStringList { QStringLiteral("7 rename second") });
    }

    void twoOfflineCreationsBothSurvive()
    {
        // Objects without a row yet share the local id 0; each creation is its own change.
        run(new ObjectCommand(m_db, 0, QStringLiteral("create"), QStringLiteral("Folder A"), false));
        run(new ObjectCommand(m_db, 0, QStringLiteral("create"), QStringLiteral("Folder B"), false));
        // The exact repeat of Folder B adds nothing, while Folder A and Folder B stay apart. For
        // id 0 the parameter therefore helps to decide whether two changes are the same.
        run(new ObjectCommand(m_db, 0, QStringLiteral("create"), QStringLiteral("Folder B"), false));
        QCOMPARE(journal(), (QStringList { QStringLiteral("0 create Folder A"), QStringLiteral("0 create Folder B") }));
    }

    void refusalKeepsTheServerErrorInTheRow()
    {
        auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), true, 5);
        QStringList order;
        // Both signals write into one list, because their order matters: a receiver of failed must
        // already have been told the reason.
        connect(command, &AbstractCommand::error, this, [&order](const NotificationError& error) {
            order << QStringLiteral("error ") + error.header() + QLatin1Char(' ') + error.text();
        });
        connect(command, &AbstractCommand::failed, this, [&order]() { order << QStringLiteral("failed"); });
        run(command);
        QCOMPARE(
            order, (QStringList { QStringLiteral("error Failed server operation rename"), QStringLiteral("failed") }));
        QCOMPARE(objectState(7), int(ObjectState::osError));
        // The refused change keeps its journal row, and the server's code 5 is read back from
        // there by the object's key.
        const auto errors
            = OfflineChangesDbProvider(QStringLiteral("Objects"), m_db, DbForeignKey()).selectTransactionErrorInfo(7);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().responseCode(), 5);
        QCOMPARE(errors.first().name(), QStringLiteral("rename"));
    }

    // The answer arrives on another thread (the agent's worker): what it gave, the journal,
    // the object's state and the signals are all dealt with on the command's own thread, and
    // a receiver there hears the outcome after the bookkeeping's input is in place.
    void anAnswerFromAnotherThreadIsToldOnTheCommandsThread_data()
    {
        QTest::addColumn<int>("serverCode");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("state");
        QTest::newRow("success") << 0
                                 << QStringList { QStringLiteral("answer stored home"),
                                        QStringLiteral("succeeded home") }
                                 << int(ObjectState::osSynced);
        // No "answer stored" is expected here, because the callback given to emitResult() runs
        // only when the server accepted the command. On success it comes before the signal, so a
        // receiver finds the data already stored.
        QTest::newRow("refusal") << 5 << QStringList { QStringLiteral("error home"), QStringLiteral("failed home") }
                                 << int(ObjectState::osError);
    }
    void anAnswerFromAnotherThreadIsToldOnTheCommandsThread()
    {
        QFETCH(int, serverCode);
        QFETCH(QStringList, heard);
        QFETCH(int, state);
        auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), true, serverCode);
        QStringList told;
        // Has to be set before run(), as serverCommand() looks at it to choose the thread.
        command->answerElsewhere(&told);
        QThread* const home = QThread::currentThread();
        const auto record = [&told, home](const QString& what) { told << what + QLatin1Char(' ') + threadName(home); };
        // A direct connection runs the slot on the thread that emits. With the automatic kind, a
        // signal sent from the worker would be queued to this object's thread and recorded as
        // "home", hiding what the test is after.
        connect(
            command, &AbstractCommand::succeeded, this, [record]() { record(QStringLiteral("succeeded")); },
            Qt::DirectConnection);
        connect(
            command, &AbstractCommand::error, this, [record]() { record(QStringLiteral("error")); },
            Qt::DirectConnection);
        connect(
            command, &AbstractCommand::failed, this, [record]() { record(QStringLiteral("failed")); },
            Qt::DirectConnection);
        run(command);
        QCOMPARE(told, heard);
        QCOMPARE(objectState(7), state);
    }

    // A replay's caller connects to the commands it made before they run (the engine's
    // beforeRun): it hears a success or a refusal before the command ends, whatever the answer
    // and whether it comes on the command's thread or the agent's worker. Its end came first:
    // a caller that starts the rows waiting behind a command at its end started them before it
    // had noted what the command's success changed.
    void aReplaysCallerHearsTheOutcomeBeforeTheCommandEnds_data()
    {
        // The four rows pair both outcomes with both threads, and the expected order depends on
        // the outcome alone.
        QTest::addColumn<int>("serverCode");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QStringList>("heard");
        const QStringList success { QStringLiteral("succeeded"), QStringLiteral("finished") };
        const QStringList refusal { QStringLiteral("failed"), QStringLiteral("finished") };
        QTest::newRow("success here") << 0 << false << success;
        QTest::newRow("success on the worker") << 0 << true << success;
        QTest::newRow("refusal here") << 5 << false << refusal;
        QTest::newRow("refusal on the worker") << 5 << true << refusal;
    }
    void aReplaysCallerHearsTheOutcomeBeforeTheCommandEnds()
    {
        QFETCH(int, serverCode);
        QFETCH(bool, elsewhere);
        QFETCH(QStringList, heard);
        // Leaves the row "7 rename a" in the journal, which is the one change the replay below has
        // to pick up.
        run(new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), false));
        OfflineChangesDbProvider rows(QStringLiteral("Objects"), m_db, DbForeignKey());
        OfflineChangeReplay<OfflineChange, ObjectCommand> replay;
        QStringList workerSteps;
        // Registered under the command's name, this makes the command for each journal row so
        // named. It is online, unlike the one that wrote the row.
        replay.add(QStringLiteral("rename"), [&](const auto&, const auto&) {
            auto* command = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), true, serverCode);
            if (elsewhere) {
                // The list is not compared here; passing it is what moves the answer to the
                // worker.
                command->answerElsewhere(&workerSteps);
            }
            return command;
        });
        decltype(replay)::Rules rules;
        // Gives back a copy of the row as the object it belongs to, so no row is dropped for want
        // of an object.
        rules.find = [](const OfflineChange& row) { return std::optional(QSharedPointer<OfflineChange>::create(row)); };
        QStringList told;
        QPointer<ObjectCommand> made;
        replay.replay(rows.select(), rows, rules, [&](const QVector<ObjectCommand*>& commands) {
            QCOMPARE(commands.size(), 1);
            // The guarded pointer turns null when the command deletes itself, which is how the
            // test knows the replay is over.
            made = commands.first();
            connect(made, &AbstractCommand::succeeded, this, [&told]() { told << QStringLiteral("succeeded"); });
            connect(made, &AbstractCommand::failed, this, [&told]() { told << QStringLiteral("failed"); });
            connect(made, &AbstractCommand::finished, this, [&told]() { told << QStringLiteral("finished"); });
        });
        // This also holds at once if the callback never set the pointer; the comparison that
        // follows catches that case, since the list would then be empty.
        QTRY_VERIFY(made.isNull());
        QCOMPARE(told, heard);
    }

    void twoCommandsSyncOnlyAfterTheLast()
    {
        run(new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), false));
        // The move succeeds and leaves no row, but the rename from the line above is still queued,
        // so the object may not be marked synced yet.
        run(new ObjectCommand(m_db, 7, QStringLiteral("move"), QStringLiteral("b"), true));
        QCOMPARE(journal(), QStringList { QStringLiteral("7 rename a") });
        QCOMPARE(objectState(7), int(ObjectState::osChanged));

        // The synchroniser replays the remaining row.
        const auto rows = OfflineChangesDbProvider(QStringLiteral("Objects"), m_db, DbForeignKey())
                              .selectByCommand(QStringLiteral("rename"));
        QCOMPARE(rows.size(), 1);
        auto* replay = new ObjectCommand(m_db, 7, QStringLiteral("rename"), QStringLiteral("a"), true);
        // Ties the command to the row already in the journal, so its success settles that row;
        // with the last row gone the object becomes osSynced.
        replay->setOfflineChange(rows.first());
        run(replay);
        QCOMPARE(journal(), QStringList());
        QCOMPARE(objectState(7), int(ObjectState::osSynced));
    }
};

// Provides an application object without a GUI; the waits above depend on its event dispatching to
// deliver queued answers and deferred deletions.
QTEST_GUILESS_MAIN(TestAbstractCommand)
#include "tst_abstractcommand.moc"
