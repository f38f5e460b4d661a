// The task manager against the loopback server: task lists are followed by mailbox
// synchronisation into the account's "tasks" database, round by round and live.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Tasks/Database/TaskDbProvider.h"
#include "Tasks/TaskManager.h"
#include "Tasks/TaskReader.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QString List = QStringLiteral("Tasks");

QString vtodo(const QString& uid, const QString& summary, const QString& extra = QString(),
    const QString& created = QStringLiteral("<created>20240131T235900Z</created>"))
{
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid>%3<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                          "<summary>%2</summary>%4</vtodo></vCalendar></iCalendar>")
        .arg(uid, summary, created, extra);
}

} // namespace

/// A task reader whose storing of a synchronisation ID the test calls itself.
class SyncIdWriter : public Tasks::TaskReader
{
public:
    using Tasks::TaskReader::TaskReader;
    bool store(const MailboxPtr& mailbox) { return saveSyncIdToDisk(mailbox); }
};

/// One run of the client: alice's agent with its task manager on the kept tasks database.
class Run
{
public:
    /// With @p initialize false the manager is left uninitialised, as the agent leaves it while
    /// the task page's bridge is made for it.
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts, bool initialize = true)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<Tasks::TaskManager>();
        if (manager && initialize) {
            manager->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    Mailbox::State state(const QString& name) const
    {
        const auto folder = manager->getMailbox(name);
        return folder ? folder->getState() : Mailbox::Closed;
    }

    std::unique_ptr<XIMSSAgent> agent;
    Tasks::TaskManager* manager = nullptr;
};

class TestTaskManager : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }

    /// What the tasks database holds, read through a connection of the test's own.
    QStringList rows(const QString& sql) const
    {
        return AgentTest::tableRows(m_dir->filePath(QStringLiteral("alice@example.test_tasks.db")), sql);
    }
    QStringList subjects() const { return rows(QStringLiteral("SELECT Subject FROM Task ORDER BY Subject")); }
    QStringList syncIds() const
    {
        QStringList ids;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("mailboxSync")) {
                    ids << element.attribute(QStringLiteral("syncID"));
                }
            }
        }
        return ids;
    }
    int requestCount(const QString& tag) const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == tag ? 1 : 0;
            }
        }
        return count;
    }
    int put(const QString& xml, int origUid = 0)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), List, xml, origUid);
        });
        return uid;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Tasks::TaskManager::registerPlugin();
        QVERIFY(m_server.start());
        // AgentManager::init() below opens its own connection named "accounts".
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("task-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->mail.mailboxes.remove(List);
            XimssTest::Mailbox list;
            list.name = List;
            list.mailboxClass = QStringLiteral("IPF.Task");
            alice->mail.mailboxes.insert(List, list);
            state.syncPoints.clear();
        });
    }
    void cleanup() { m_dir.reset(); }

    void firstSyncStoresEveryTaskWithItsParts()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One"),
            QStringLiteral("<priority>1</priority><percent-complete>50</percent-complete>"
                           "<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\" ROLE=\"REQ-PARTICIPANT\" RSVP=\"false\">"
                           "MAILTO:bob@example.test</attendee>")));
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        // A task without a creation time is stored with its stamp instead of being lost.
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Three"), QString(),
            QStringLiteral("<dtstamp>20240301T120000Z</dtstamp>")));

        auto client = run();
        QVERIFY(client->manager);
        QSignalSpy packages(client->manager, &Tasks::TaskManager::addedPackage);
        QSignalSpy removals(client->manager, &Tasks::TaskManager::removedByOrigUidPackage);
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.first().first().toString(), List);

        QCOMPARE(subjects(), (QStringList { "One", "Three", "Two" }));
        QCOMPARE(rows(QStringLiteral("SELECT TaskUid, Priority, Completed, UID = ORIGUID FROM Task ORDER BY TaskUid")),
            (QStringList { "t1|1|50|1", "t2|||1", "t3|||1" }));
        QVERIFY(rows(QStringLiteral("SELECT CreatedAt FROM Task WHERE TaskUid = 't3'"))
                    .value(0)
                    .startsWith("2024-03-01T12:00:00"));
        QCOMPARE(rows(QStringLiteral("SELECT p.UserName, p.Partstat FROM Participant p JOIN Task t ON t.UID = p.UID")),
            QStringList { "bob@example.test|1" });

        // One package of removals (none) before one package of the three tasks, each
        // stamped with its list.
        QCOMPARE(removals.count(), 1);
        QVERIFY(removals.first().at(1).value<QList<int>>().isEmpty());
        QCOMPARE(packages.count(), 1);
        const auto tasks = packages.first().at(1).value<QList<Tasks::Task>>();
        QCOMPARE(tasks.size(), 3);
        for (const Tasks::Task& task : tasks) {
            QCOMPARE(task.mailbox, List);
            QVERIFY(task.origUid != 0);
        }
        // The synchronisation ID the server gave is kept for the next start.
        const QStringList stored = rows(QStringLiteral("SELECT SyncId FROM TaskSyncState WHERE Mailbox = 'Tasks'"));
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first() != QLatin1String("0") && !stored.first().isEmpty());
        QCOMPARE(syncIds(), QStringList { "0" });
    }

    void nextStartAsksOnlyForTheChanges()
    {
        const int one = put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        const int two = put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Three")));
        {
            auto first = run();
            QSignalSpy finished(first->manager, &Tasks::TaskManager::syncFinished);
            QVERIFY(first->signIn());
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        }
        const QString stored = rows(QStringLiteral("SELECT SyncId FROM TaskSyncState")).value(0);

        // While the client is away: one task is edited (a new version under a new UID), one
        // removed and one added.
        const int edited = put(vtodo(QStringLiteral("t1"), QStringLiteral("One, edited")), one);
        m_server.server.withState(
            [&](XimssTest::ServerState& state) { XimssTest::removeTask(state, QStringLiteral("alice"), List, two); });
        put(vtodo(QStringLiteral("t4"), QStringLiteral("Four")));
        m_server.reset();

        auto second = run();
        QSignalSpy packages(second->manager, &Tasks::TaskManager::addedPackage);
        QSignalSpy removals(second->manager, &Tasks::TaskManager::removedByOrigUidPackage);
        QSignalSpy finished(second->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(second->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(syncIds(), QStringList { stored });
        QCOMPARE(requestCount(QStringLiteral("folderRead")), 2);
        QCOMPARE(subjects(), (QStringList { "Four", "One, edited", "Three" }));
        QCOMPARE(rows(QStringLiteral("SELECT UID, ORIGUID FROM Task WHERE TaskUid = 't1'")),
            QStringList { QStringLiteral("%1|%2").arg(edited).arg(one) });
        QCOMPARE(removals.count(), 1);
        auto removed = removals.first().at(1).value<QList<int>>();
        std::sort(removed.begin(), removed.end());
        QCOMPARE(removed, (QList<int> { one, two }));
        QCOMPARE(packages.count(), 1);
        QCOMPARE(packages.first().at(1).value<QList<Tasks::Task>>().size(), 2);
    }

    // A tasks database of a client before 4.6.8 is emptied when it opens: its stale rows and
    // sync mark go, and the list is read again from the start.
    void anOldDatabaseIsEmptiedAndRefilledFromTheServer()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(m_dir->filePath(QStringLiteral("alice@example.test_tasks.db")));
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const char* sql :
                { "CREATE TABLE Version (Version TEXT NOT NULL)", "INSERT INTO Version VALUES ('4.6.0')",
                    "CREATE TABLE Task (Mailbox TEXT NOT NULL, UID INTEGER NOT NULL, ORIGUID INTEGER NOT NULL, "
                    "TaskUid TEXT NOT NULL, Subject TEXT, LastModified DATETIME, UNIQUE(Mailbox, UID))",
                    "INSERT INTO Task VALUES ('Tasks', 900, 900, 'stale', 'Stale', NULL)",
                    "CREATE TABLE TaskSyncState (Mailbox TEXT PRIMARY KEY NOT NULL, SyncId TEXT NOT NULL)",
                    "INSERT INTO TaskSyncState VALUES ('Tasks', 'stale-sync')" }) {
                QVERIFY2(query.exec(QLatin1String(sql)), qPrintable(query.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));

        auto client = run();
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QVERIFY(!syncIds().contains(QStringLiteral("stale-sync")));
        QCOMPARE(subjects(), QStringList { QStringLiteral("One") });
        QVERIFY(rows(QStringLiteral("SELECT Version FROM Version")) != QStringList { QStringLiteral("4.6.0") });
    }

    // The task page's bridge asks for the database of a new account before the agent
    // initialises its plug-ins, and its pool thread makes its tables on a clone at once: the
    // manager's schema update must not take those for the tables of an old file.
    void tablesMadeOnANewFileBeforeInitialisationStay()
    {
        Run client(m_server, *m_accounts, false);
        QVERIFY(client.manager);
        const QSqlDatabase database = client.manager->database();
        QVERIFY(database.isOpen());
        QStringList made;
        QThread* other = QThread::create([database, &made]() {
            const QString name = QStringLiteral("bridge-thread");
            {
                QSqlDatabase clone = QSqlDatabase::cloneDatabase(database, name);
                if (clone.open()) {
                    made << (Tasks::TaskDbProvider(clone).prepare() ? QStringLiteral("Task") : QStringLiteral("-"));
                    QSqlQuery query(clone);
                    for (const char* sql : { "CREATE TABLE IF NOT EXISTS UserAction_Kept (UUID TEXT PRIMARY KEY)",
                             "INSERT INTO UserAction_Kept VALUES ('a-1')" }) {
                        made << (query.exec(QLatin1String(sql)) ? QStringLiteral("ok") : query.lastError().text());
                    }
                }
                clone.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        other->start();
        QVERIFY(other->wait(MaerluneTest::scaledTimeout(10000)));
        delete other;
        QCOMPARE(made, (QStringList { "Task", "ok", "ok" }));

        client.manager->initialize();
        QCOMPARE(rows(QStringLiteral("SELECT UUID FROM UserAction_Kept")), QStringList { QStringLiteral("a-1") });
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Task'")),
            QStringList { QStringLiteral("1") });
        // The file was taken for a new one: its version is recorded once, no update ran on it.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM Version")), QStringList { QStringLiteral("1") });
    }

    void forgottenSyncIdStartsOverFromTheBeginning()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        {
            auto first = run();
            QSignalSpy finished(first->manager, &Tasks::TaskManager::syncFinished);
            QVERIFY(first->signIn());
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        }
        const QString stored = rows(QStringLiteral("SELECT SyncId FROM TaskSyncState")).value(0);
        m_server.server.withState([](XimssTest::ServerState& state) { state.syncPoints.clear(); });
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        m_server.reset();

        auto second = run();
        QSignalSpy finished(second->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(second->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(syncIds(), (QStringList { stored, "0" }));
        QCOMPARE(subjects(), (QStringList { "One", "Two" }));
    }

    // A server that forgot the stored ID (a restart) lists what it holds from the beginning and
    // reports no removals: the tasks it no longer holds and the older versions of those it
    // edited went from the rows all the same, in one round or at the end of several, and stay
    // gone at the next start.
    void aStartOverLeavesNoStaleCopy_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("rounds");
        QTest::newRow("one round") << 0 << 1;
        QTest::newRow("three rounds") << 1200 << 3;
    }
    void aStartOverLeavesNoStaleCopy()
    {
        QFETCH(int, others);
        QFETCH(int, rounds);
        if (others > 0) {
            m_server.server.withState([&](XimssTest::ServerState& state) {
                XimssTest::generateTasks(state.findAccount(QStringLiteral("alice"))->mail.mailboxes[List], others, 7,
                    QStringLiteral("example.test"));
            });
        }
        const int one = put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        const int two = put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        const int three = put(vtodo(QStringLiteral("t3"), QStringLiteral("Three")));
        {
            auto first = run();
            QSignalSpy finished(first->manager, &Tasks::TaskManager::syncFinished);
            QVERIFY(first->signIn());
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        }
        const QString tasks = QStringLiteral("SELECT count(*) FROM Task WHERE TaskUid IN ('t1', 't2', 't3')");
        QCOMPARE(rows(tasks), QStringList { "3" });

        // While the client is away, t1 gets a new version (a new UID), t2 goes, and the server
        // restarts without the IDs it gave.
        const int edited = put(vtodo(QStringLiteral("t1"), QStringLiteral("One, edited")), one);
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::removeTask(state, QStringLiteral("alice"), List, two);
            state.syncPoints.clear();
        });
        m_server.reset();

        for (int start = 0; start < 2; ++start) {
            auto next = run();
            QSignalSpy removals(next->manager, &Tasks::TaskManager::removedByOrigUidPackage);
            QSignalSpy finished(next->manager, &Tasks::TaskManager::syncFinished);
            QVERIFY(next->signIn());
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            QCOMPARE(rows(QStringLiteral("SELECT Subject, UID, ORIGUID FROM Task WHERE TaskUid IN ('t1', 't2', "
                                         "'t3') ORDER BY TaskUid")),
                (QStringList { QStringLiteral("One, edited|%1|%2").arg(edited).arg(one),
                    QStringLiteral("Three|%1|%1").arg(three) }));
            QCOMPARE(rows(QStringLiteral("SELECT count(*), count(DISTINCT ORIGUID) FROM Task")),
                QStringList { QStringLiteral("%1|%1").arg(others + 2) });
            if (start == 0) {
                QCOMPARE(syncIds().size(), rounds + 1);
                QCOMPARE(syncIds().at(1), QStringLiteral("0"));
                // The views are told of both, as of a round's removals.
                QList<int> removed;
                for (const auto& package : removals) {
                    removed += package.at(1).value<QList<int>>();
                }
                std::sort(removed.begin(), removed.end());
                QCOMPARE(removed, (QList<int> { one, two }));
            }
            m_server.reset();
        }
    }

    void manyTasksArriveInSeveralRounds()
    {
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::generateTasks(state.findAccount(QStringLiteral("alice"))->mail.mailboxes[List], 1200, 7,
                QStringLiteral("example.test"));
        });
        auto client = run();
        QSignalSpy packages(client->manager, &Tasks::TaskManager::addedPackage);
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // The server reports at most 500 changes a round.
        QCOMPARE(syncIds().size(), 3);
        QCOMPARE(packages.count(), 3);
        QCOMPARE(
            rows(QStringLiteral("SELECT count(*), count(DISTINCT TaskUid) FROM Task")), QStringList { "1200|1200" });
    }

    // The fixture's generator fills a task list with 10,000 tasks unless told a count, each its own
    // object, the same ones for the same seed.
    void theFixturesGeneratorMakesTenThousandTasks()
    {
        const QByteArray fixture = R"({ "server": { "domain": "example.test" }, "accounts": [
            { "login": "alice", "password": "alice-password", "mailboxes": [
              { "name": "Tasks", "class": "IPF.Task", "generate": { "seed": 2 } },
              { "name": "Work", "class": "IPF.Task", "generate": { "count": 30, "seed": 4 } } ] } ] })";
        const auto generated = [&fixture](const QString& list) {
            XimssTest::XimssTestServer server;
            QStringList uids;
            QString error;
            if (!server.loadFixtureJson(fixture, &error)) {
                qWarning() << error;
                return uids;
            }
            static const QRegularExpression uid(QStringLiteral("<uid>([^<]*)</uid>"));
            server.withState([&](XimssTest::ServerState& state) {
                for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.mailboxes[list].messages) {
                    uids << uid.match(QString::fromUtf8(message.raw)).captured(1);
                }
            });
            return uids;
        };
        const QStringList tasks = generated(QStringLiteral("Tasks"));
        QCOMPARE(tasks.size(), 10000);
        QCOMPARE(QSet<QString>(tasks.begin(), tasks.end()).size(), 10000);
        QCOMPARE(generated(QStringLiteral("Work")).size(), 30);
        QCOMPARE(generated(QStringLiteral("Work")), generated(QStringLiteral("Work")));
    }

    void failedFetchKeepsTheSyncIdWhereItWas()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        // The server keeps refusing until told otherwise: the folder list arriving after the
        // failed round opens the list again, and that round must fail too.
        m_server.server.scriptReply(QStringLiteral("folderRead"),
            XimssTest::ScriptedReply::error(5, QStringLiteral("mailbox is locked")).always());
        auto client = run();
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(client->state(List), Mailbox::Error, 10000);
        // Nothing of the round is stored: not the task that was read, not the new ID.
        QVERIFY(subjects().isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT SyncID FROM Folder")), QStringList { "0" });
        QVERIFY(rows(QStringLiteral("SELECT SyncId FROM TaskSyncState")).isEmpty());

        // Opened again, the list asks for the same changes and gets them all.
        m_server.server.clearScriptsAndFaults();
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        client->manager->openThisAndNestedFolder(List);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        const QStringList asked = syncIds();
        QVERIFY2(asked.size() >= 2, qPrintable(asked.join(u',')));
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString> { "0" });
        QCOMPARE(subjects(), (QStringList { "One", "Two" }));
    }

    // A task listed by a round and gone by the time it is read (this client's own queued
    // change replaced it meanwhile, or another device removed it) is no failure of the round:
    // the next round says what became of it. (The round failed, the list stayed in error, and
    // the changes that failed on the way waited for good for a synchronisation that never came.)
    void aTaskGoneBeforeItsReadLeavesTheRoundWhole()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        const int gone = put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Three")));
        m_server.server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("mailboxSync")));
        auto client = run();
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        // The listing is on its way when the task goes.
        bool removed = false;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            removed = XimssTest::removeTask(state, QStringLiteral("alice"), List, gone);
        });
        QVERIFY(removed);
        m_server.server.releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(client->state(List), Mailbox::Loaded);
        QCOMPARE(subjects(), (QStringList { "One", "Three" }));
        QVERIFY(rows(QStringLiteral("SELECT SyncID FROM Folder")) != QStringList { "0" });
        // and the next round, from the stored ID, leaves the list as the server holds it
        client.reset();
        auto again = run();
        QSignalSpy finishedAgain(again->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(again->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finishedAgain.count(), 1, 10000);
        QCOMPARE(subjects(), (QStringList { "One", "Three" }));
    }

    // The rows of a round and its synchronisation ID are one write: when the ID cannot be
    // stored (a full disk, a kill before it), none of the round's rows stay, so the next round,
    // which the server answers with the same changes, stores each task once.
    void aRoundWhoseSyncIdCannotBeStoredKeepsNoneOfItsRows()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        auto client = run();
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("full-disk"));
            file.setDatabaseName(m_dir->filePath(QStringLiteral("alice@example.test_tasks.db")));
            QVERIFY(file.open());
            QVERIFY(QSqlQuery(file).exec(QStringLiteral("CREATE TRIGGER FullDisk BEFORE INSERT ON \"TaskSyncState\" "
                                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")));
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("full-disk"));
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(client->state(List), Mailbox::Error, 10000);
        QVERIFY(subjects().isEmpty());
        QVERIFY(rows(QStringLiteral("SELECT SyncId FROM TaskSyncState")).isEmpty());

        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("full-disk"));
            file.setDatabaseName(m_dir->filePath(QStringLiteral("alice@example.test_tasks.db")));
            QVERIFY(file.open());
            QVERIFY(QSqlQuery(file).exec(QStringLiteral("DROP TRIGGER FullDisk;")));
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("full-disk"));
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        client->manager->openThisAndNestedFolder(List);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(subjects(), (QStringList { "One", "Two" }));
    }

    // The folder manager writes the list's row from its own connection while a reader stores
    // the list's synchronisation ID (after a server restart the reader stores "0" beside the
    // manager's writes of the sign-in): the reader's write waits for the other one and goes on,
    // instead of failing with "database is locked" and leaving the list in error.
    void aSyncIdStoredBesideAnotherWriterWaitsForIt()
    {
        auto client = run();
        QVERIFY(client->manager);
        auto list = QSharedPointer<Mailbox>::create();
        list->setFullName(List);
        list->setSyncId(QStringLiteral("42"));
        SyncIdWriter reader(client->agent.get(), list, QStringLiteral("client"), QStringLiteral("IPF.Task"),
            QStringLiteral("Folder"), client->manager->database(), nullptr);

        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-writer"));
        other.setDatabaseName(m_dir->filePath(QStringLiteral("alice@example.test_tasks.db")));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE;")));

        std::optional<bool> stored;
        std::unique_ptr<QThread> worker(QThread::create([&]() { stored = reader.store(list); }));
        worker->start();
        // Nothing more happens while the other connection writes: the reader waits its turn.
        QVERIFY(!worker->wait(MaerluneTest::scaledTimeout(400)));
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("COMMIT;")));
        QVERIFY(worker->wait(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(stored, std::optional<bool>(true));
        QCOMPARE(rows(QStringLiteral("SELECT Mailbox, SyncId FROM TaskSyncState")), QStringList { "Tasks|42" });
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-writer"));
    }

    void liveChangesAreStoredOneByOne()
    {
        const int one = put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        const int two = put(vtodo(QStringLiteral("t2"), QStringLiteral("Two")));
        auto client = run();
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);

        QSignalSpy added(client->manager, &Tasks::TaskManager::added);
        QSignalSpy updated(client->manager, &Tasks::TaskManager::update);
        QSignalSpy removed(client->manager, &Tasks::TaskManager::removedByUid);
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Three")));
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QCOMPARE(added.first().at(1).value<Tasks::Task>().subject, QStringLiteral("Three"));
        QCOMPARE(subjects(), (QStringList { "One", "Three", "Two" }));

        // A new version replaces the old one: one update, no removal and no addition.
        const int edited
            = put(vtodo(QStringLiteral("t1"), QStringLiteral("One, edited"),
                      QStringLiteral("<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\">MAILTO:bob@example.test</attendee>")),
                one);
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
        QCOMPARE(updated.first().at(1).value<Tasks::Task>().uid, quint32(edited));
        QCOMPARE(rows(QStringLiteral("SELECT UID, ORIGUID, Subject FROM Task WHERE TaskUid = 't1'")),
            QStringList { QStringLiteral("%1|%2|One, edited").arg(edited).arg(one) });
        QCOMPARE(rows(QStringLiteral("SELECT UID FROM Participant")), QStringList { QString::number(edited) });
        QCOMPARE(added.count(), 1);
        QCOMPARE(removed.count(), 0);

        m_server.server.withState(
            [&](XimssTest::ServerState& state) { XimssTest::removeTask(state, QStringLiteral("alice"), List, two); });
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(removed.first().at(1).toInt(), two);
        QCOMPARE(subjects(), (QStringList { "One, edited", "Three" }));
        QCOMPARE(client->state(List), Mailbox::Loaded);
    }
};

QTEST_GUILESS_MAIN(TestTaskManager)
#include "tst_taskmanager.moc"
