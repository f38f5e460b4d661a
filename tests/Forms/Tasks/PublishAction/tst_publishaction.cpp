// The publish action against the loopback server, with its pending row in a real tasks
// database: the task shows at once, is published as a VTODO in its list's calendar, and the
// action ends only when the server's copy comes back; a publish that fails for good takes its
// change back, one that failed offline keeps it and runs once after a restart.

#include "../Support/TaskActionTestHost.h"
#include "../Support/TaskActionTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/OfflineActions/PublishAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString List = QStringLiteral("Tasks");

QString thrownClass(const QFuture<void>& future)
{
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const Exceptions::CalendarOpen::MailboxDoesNotExist&) {
        return QStringLiteral("CalendarOpen::MailboxDoesNotExist");
    } catch (const Exceptions::XimssOperationException& e) {
        return QStringLiteral("%1 %2").arg(e.error().name()).arg(e.error().responseCode());
    } catch (...) {
        return QStringLiteral("other");
    }
    return QStringLiteral("none");
}

/// How this action's task list names the changes it shows.
TaskActionTest::HostOptions hostOptions()
{
    TaskActionTest::HostOptions options;
    options.applied = QStringLiteral("show");
    options.reverted = QStringLiteral("back");
    options.showing = [](const Tasks::Task& task, bool replaces) {
        return QStringLiteral("%1 %2 %3").arg(replaces ? "edit" : "new", task.mailbox, task.subject);
    };
    options.arrivalMailbox = List;
    return options;
}

/// The task side of one client run: the agent, the publish table on the tasks database, a
/// task list that records the changes shown, the ignore list of bulk loads and the callbacks
/// that wait for tasks arriving from the server.
class Host : public TaskActionTest::Host<PublishActionDbProviderAsync>
{
public:
    Host(const QSqlDatabase& db, XIMSSAgent* agent, bool readsStoredTasks = false)
        : TaskActionTest::Host<PublishActionDbProviderAsync>(db, agent, [readsStoredTasks]() {
            TaskActionTest::HostOptions options = hostOptions();
            options.readsStoredTasks = readsStoredTasks;
            return options;
        }())
    {
    }
};

} // namespace

class TestPublishAction : public QObject, protected TaskActionFixture
{
    Q_OBJECT

    /// The stored VTODO texts of the list on the server.
    QStringList serverTasks()
    {
        QStringList out;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(List)->messages) {
                out << QString::fromUtf8(message.raw);
            }
        });
        return out;
    }
    int publishRequestCount() const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == QLatin1String("calendarPublish") ? 1 : 0;
            }
        }
        return count;
    }
    static PublishActionPayload payload(const QString& mailbox, const QString& subject)
    {
        PublishActionPayload p;
        p.mailbox = mailbox;
        p.subject = subject;
        p.description = QStringLiteral("Bring <b>slides</b> & notes");
        p.priority = Tasks::Priority::High;
        p.deadline = QDateTime(QDate(2027, 3, 1), QTime(9, 30), Qt::UTC);
        p.organizer = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice"));
        p.assignee = Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString());
        p.completion = 50;
        return p;
    }
    static PublishActionPayload edit(const QString& mailbox, const QString& subject)
    {
        PublishActionPayload p = payload(mailbox, subject);
        p.itemUid = QStringLiteral("edited-1");
        p.sequence = 3;
        return p;
    }
    /// Runs the action until its request ran: it then waits for the server's copy, or failed.
    static void runUntilPublished(Host& /*host*/, PublishAction& action)
    {
        action.exec();
        QTRY_VERIFY_WITH_TIMEOUT(action.future().isFinished() || action.awaitsServerCopy(), 10000);
    }

private Q_SLOTS:
    void initTestCase() { startServer(QStringLiteral("publish-accounts")); }

    void init() { startRun({ List }); }

    void cleanup() { endRun(); }

    // The new task shows at once with a local UID; the row stays until the server's copy
    // arrives, not when the request is answered; other arriving tasks do not end it.
    void newTaskEndsWhenTheServerCopyArrives()
    {
        Host host(m_tasksDb, m_agent.get());
        auto action = PublishAction::Create(host, payload(List, QStringLiteral("Review")));
        QCOMPARE(action->uuid().size(), 36);
        QCOMPARE(host.views, QStringList { QStringLiteral("show new Tasks Review") });
        QVERIFY(qint32(action->task().uid) < 0);
        QCOMPARE(action->task().uid, action->task().origUid);
        const QString taskUid = action->task().taskUid;
        QVERIFY(taskUid.startsWith(action->uuid() + QLatin1Char('@')));
        QVERIFY(taskUid.size() > action->uuid().size() + 1);
        QVERIFY(action->task().isOrganizer == (m_agent->peer() == QLatin1String("alice@example.test")));
        QCOMPARE(action->task().participants.size(), 1);
        QCOMPARE(action->task().participants[0].getPartstat(), Kestrune::Calendars::InProcess);
        action->saveToDatabase();

        runUntilPublished(host, *action);
        QVERIFY(!action->future().isFinished());
        QCOMPARE(host.callbacks.size(), size_t(1));
        QCOMPARE(host.stored().size(), 1);
        const QStringList onServer = serverTasks();
        QCOMPARE(onServer.size(), 1);
        QVERIFY(onServer[0].contains(QStringLiteral("<uid>%1</uid>").arg(taskUid)));
        QVERIFY(onServer[0].contains(QStringLiteral("Review")));
        QVERIFY(host.ignored.isEmpty());
        // The assignee gets the request by mail; the organiser gets none.
        QCOMPARE(schedulingMails(QStringLiteral("bob")), QStringList { QStringLiteral("REQUEST Review") });
        QVERIFY(schedulingMails(QStringLiteral("alice")).isEmpty());

        host.arrive(QStringLiteral("someone-else"));
        QCOMPARE(host.callbacks.size(), size_t(1));
        host.arrive(taskUid);
        QVERIFY(host.callbacks.empty());
        // The finish comes after the arriving task was handled.
        QVERIFY(!action->future().isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QCOMPARE(host.views.last(), QStringLiteral("back new Tasks Review"));
        QVERIFY(host.stored().isEmpty());
    }

    // An edit is hidden from bulk loads while it runs; an edit the server refuses for good is
    // taken back and shown by bulk loads again, and its row stays for the user to see.
    void fatallyFailedEditIsReverted()
    {
        Host host(m_tasksDb, m_agent.get());
        auto action = PublishAction::Create(host, edit(QStringLiteral("Nowhere"), QStringLiteral("Gone")));
        QCOMPARE(action->task().taskUid, QStringLiteral("edited-1"));
        QCOMPARE(action->task().sequence, std::optional<quint32>(3));
        action->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Operation: 'calendarOpen'")));
        runUntilPublished(host, *action);
        QVERIFY(action->future().isFinished());
        QCOMPARE(thrownClass(action->future()), QStringLiteral("CalendarOpen::MailboxDoesNotExist"));
        QVERIFY(action->isFatal());
        QCOMPARE(host.views, (QStringList { "show edit Nowhere Gone", "back edit Nowhere Gone" }));
        QVERIFY(host.ignored.isEmpty());
        // The failed run's watch for the server's copy is inert: it goes at the next arrival.
        host.arrive(QStringLiteral("edited-1"));
        QVERIFY(host.callbacks.empty());
        QCOMPARE(host.views, (QStringList { "show edit Nowhere Gone", "back edit Nowhere Gone" }));
        QCOMPARE(host.stored().size(), 1);
    }

    // An edit goes out only over the version it was made from. A later version in the list is
    // this client's own edit, done by a run that ended before its answer (not sent again), or
    // another device's (kept, the edit is not sent, and the user is told both); a task the list
    // no longer holds was removed elsewhere, and the edit does not bring it back.
    void anEditGoesOutOnlyOverItsOwnVersion_data()
    {
        QTest::addColumn<QString>("stored"); // the list's copy: "" none, else "<sequence> <subject>"
        QTest::addColumn<int>("published");
        QTest::addColumn<QString>("told");
        QTest::newRow("the version it was made from") << "3 Before" << 1 << "";
        QTest::newRow("this edit, done already") << "4 After" << 0 << "";
        QTest::newRow("another device's edit") << "4 Theirs" << 0
                                               << "Changed on another device: Theirs: this change was not sent "
                                                  "(After); the version of another device is kept (Theirs).";
        QTest::newRow("removed on another device")
            << "" << 0
            << "Removed on another device: After: this change was not sent; the task was removed on another device.";
    }
    void anEditGoesOutOnlyOverItsOwnVersion()
    {
        QFETCH(QString, stored);
        QFETCH(int, published);
        QFETCH(QString, told);
        Host host(m_tasksDb, m_agent.get(), true);
        auto action = PublishAction::Create(host, edit(List, QStringLiteral("After")));
        if (!stored.isEmpty()) {
            Tasks::Task copy = action->task();
            copy.uid = 41;
            copy.origUid = 40;
            copy.sequence = stored.section(QLatin1Char(' '), 0, 0).toUInt();
            copy.subject = stored.section(QLatin1Char(' '), 1);
            host.store(copy);
        }
        action->saveToDatabase();
        runUntilPublished(host, *action);
        if (published > 0) {
            QVERIFY(action->awaitsServerCopy());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
            QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
            // The views show the list's copy again, the row is gone, bulk loads show the task.
            QCOMPARE(host.views, (QStringList { "show edit Tasks After", "back edit Tasks After" }));
            QVERIFY(host.stored().isEmpty());
            QVERIFY(host.ignored.isEmpty());
        }
        QCOMPARE(publishRequestCount(), published);
        QCOMPARE(host.told, told.isEmpty() ? QStringList() : QStringList { told });
    }

    // A second edit made while the first is queued starts from the version the first one
    // publishes: it goes out after it, and is not taken for another device's change.
    void anEditOfAQueuedEditIsSentAfterIt()
    {
        Host host(m_tasksDb, m_agent.get(), true);
        auto first = PublishAction::Create(host, edit(List, QStringLiteral("First")));
        Tasks::Task copy = first->task();
        copy.uid = 41;
        copy.origUid = 40;
        host.store(copy);
        // The second is made from the task as the views show it after the first.
        Tasks::Task shown = first->task();
        shown.sequence = *shown.sequence + 1;
        PublishActionPayload again = PublishActionPayload::ConstructForEdit(shown);
        again.mailbox = List;
        again.subject = QStringLiteral("Second");
        auto second = PublishAction::Create(host, again);
        QCOMPARE(second->task().sequence, std::optional<quint32>(4));

        runUntilPublished(host, *first);
        QVERIFY(first->awaitsServerCopy());
        // The server's copy of the first arrives and takes the row's place.
        copy.sequence = 4;
        copy.subject = QStringLiteral("First");
        host.store(copy);
        host.arrive(QStringLiteral("edited-1"));
        QTRY_VERIFY_WITH_TIMEOUT(first->future().isFinished(), 10000);
        runUntilPublished(host, *second);
        QVERIFY(second->awaitsServerCopy());
        QCOMPARE(publishRequestCount(), 2);
        QVERIFY(host.told.isEmpty());
    }

    // Local files still on this computer are uploaded one after the other before the publish;
    // one that already has an upload id is not sent again. The published task carries them all
    // as parts, and the task shows their names at once.
    void localFilesAreUploadedInOrderAndPublishedWithTheTask()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const QString& name, const QByteArray& data) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(data);
            return file.fileName();
        };
        Host host(m_tasksDb, m_agent.get());
        PublishActionPayload p = payload(List, QStringLiteral("With files"));
        const QString first = write(QStringLiteral("first.txt"), QByteArrayLiteral("first file"));
        const QString second = write(QStringLiteral("second.txt"), QByteArrayLiteral("second file"));
        p.localFiles
            = QList<LocalFile> { LocalFile { first, 10, std::nullopt }, LocalFile { second, 11, std::nullopt } };
        p.copyFiles = QList<CopyFile>();
        p.cloudFiles = QList<CloudFile>();
        auto action = PublishAction::Create(host, p);
        QCOMPARE(action->task().files.size(), 2);
        // Shown and sent by name, never by the local path.
        QCOMPARE(action->task().files[0].name, QStringLiteral("first.txt"));
        action->saveToDatabase();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("File upload finished \\(1/2\\)")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("File upload finished \\(2/2\\)")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Uploads finished!")));
        runUntilPublished(host, *action);
        QVERIFY2(!action->future().isFinished(), qPrintable(thrownClass(action->future())));
        QCOMPARE(publishRequestCount(), 1);
        QCOMPARE(serverTasks().size(), 1);
        const QString stored = serverTasks().first();
        QVERIFY(stored.contains(QLatin1String("Content-Disposition: attachment; filename=\"first.txt\"")));
        QVERIFY(stored.contains(QLatin1String("Content-Disposition: attachment; filename=\"second.txt\"")));
        QVERIFY(stored.indexOf(QLatin1String("first.txt")) < stored.indexOf(QLatin1String("second.txt")));
        QVERIFY(stored.contains(QString::fromLatin1(QByteArrayLiteral("second file").toBase64())));
        QVERIFY(!stored.contains(dir.path()));
        host.arrive(action->task().taskUid);
        QTRY_VERIFY(action->future().isFinished());
        QVERIFY(host.stored().isEmpty());
    }

    // A local file that is gone can never be attached: the publish fails for good without a
    // request.
    void aMissingLocalFileFailsForGoodWithoutARequest()
    {
        Host host(m_tasksDb, m_agent.get());
        PublishActionPayload p = payload(List, QStringLiteral("Lost file"));
        p.localFiles = QList<LocalFile> { LocalFile { QStringLiteral("/nonexistent/gone.txt"), 3, std::nullopt } };
        auto action = PublishAction::Create(host, p);
        action->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Operation: 'upload'")));
        action->exec();
        QVERIFY(action->future().isFinished());
        QVERIFY(action->isFatal());
        QCOMPARE(publishRequestCount(), 0);
        QCOMPARE(host.stored().size(), 1);
    }

    void payloadFilesBecomeRequestParts()
    {
        PublishActionPayload p = payload(List, QStringLiteral("Parts"));
        QVERIFY(!PublishAction::PayloadFilesToMimeCollection(p));
        p.cloudFiles = QList<CloudFile> { CloudFile { QStringLiteral("docs/plans/a.pdf"), 5 },
            CloudFile { QStringLiteral("whole.txt"), 6 } };
        p.copyFiles = QList<CopyFile> { CopyFile {
            QStringLiteral("c.txt"), 7, QStringLiteral("INBOX"), 42, QStringLiteral("2") } };
        const auto parts = PublishAction::PayloadFilesToMimeCollection(p);
        QVERIFY(parts);
        QCOMPARE(parts->size(), 3);
        QVERIFY(parts->at(0).isCopyMime());
        QCOMPARE(parts->at(0).uploadID(), QStringLiteral("42"));
        QCOMPARE(parts->at(0).partID(), QStringLiteral("2"));
        QCOMPARE(parts->at(1).fileName(), QStringLiteral("plans/a.pdf"));
        QCOMPARE(parts->at(1).serverFilePath(), QStringLiteral("docs/plans/a.pdf"));
        QCOMPARE(parts->at(2).fileName(), QStringLiteral("whole.txt"));
        p.copyFiles = QList<CopyFile>();
        p.cloudFiles.reset();
        QCOMPARE(PublishAction::PayloadFilesToMimeCollection(p)->size(), 0);
    }

    // Offline the edit fails in a way that lets it run again: the change stays shown and hidden
    // from bulk loads. Stored, it outlives the client and goes out once after the restart; a
    // replay of a publish the server already applied leaves one task there, not two.
    // bob accepted alice's task. Her edit keeps his answer while it leaves the assignee and
    // the deadline as they were (also through the stored row, as a restart reads it back);
    // a new assignee or deadline asks again, and progress follows the completion.
    void anEditKeepsTheAssigneesAnswerUnlessWhoOrWhenChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("partstat");
        QTest::newRow("title only") << "title" << int(Kestrune::Calendars::Accepted);
        QTest::newRow("assignee address in other case") << "case" << int(Kestrune::Calendars::Accepted);
        QTest::newRow("another deadline") << "deadline" << int(Kestrune::Calendars::NeedsAction);
        QTest::newRow("deadline taken away") << "no deadline" << int(Kestrune::Calendars::NeedsAction);
        QTest::newRow("another assignee") << "assignee" << int(Kestrune::Calendars::NeedsAction);
        QTest::newRow("completed") << "completed" << int(Kestrune::Calendars::Completed);
    }
    void anEditKeepsTheAssigneesAnswerUnlessWhoOrWhenChanges()
    {
        QFETCH(QString, change);
        QFETCH(int, partstat);
        Tasks::Task accepted;
        accepted.mailbox = List;
        accepted.uid = accepted.origUid = 7;
        accepted.taskUid = QStringLiteral("edited-1");
        accepted.sequence = 2;
        accepted.subject = QStringLiteral("Slides");
        accepted.endAt = QDateTime(QDate(2027, 3, 1), QTime(9, 30), Qt::UTC);
        accepted.organizer.userName = QStringLiteral("alice@example.test");
        accepted.isOrganizer = true;
        accepted.completed = 0;
        accepted.participants.append(Kestrune::Calendars::Attendee(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::Accepted));
        PublishActionPayload edited = PublishActionPayload::ConstructForEdit(accepted);
        edited.mailbox = List;
        edited.subject = QStringLiteral("Slides for Monday");
        if (change == QLatin1String("case")) {
            edited.assignee = Kestrune::Mail::Address(QStringLiteral("Bob@Example.test"), QString());
        } else if (change == QLatin1String("deadline")) {
            edited.deadline = accepted.endAt.addDays(1);
        } else if (change == QLatin1String("no deadline")) {
            edited.deadline = QDateTime();
        } else if (change == QLatin1String("assignee")) {
            edited.assignee = Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString());
        } else if (change == QLatin1String("completed")) {
            edited.completion = 100;
        }

        Host host(m_tasksDb, m_agent.get());
        auto action = PublishAction::Create(host, edited);
        QCOMPARE(action->task().participants.size(), 1);
        QCOMPARE(int(action->task().participants[0].getPartstat()), partstat);
        action->saveToDatabase();
        const QList<PublishActionPayload> stored = host.stored();
        QCOMPARE(stored.size(), 1);
        auto again = PublishAction::Create(host, stored[0]);
        QCOMPARE(int(again->task().participants[0].getPartstat()), partstat);

        if (change == QLatin1String("title")) {
            runUntilPublished(host, *again);
            const QStringList onServer = serverTasks();
            QCOMPARE(onServer.size(), 1);
            QVERIFY(onServer[0].contains(QStringLiteral("Slides for Monday")));
            QVERIFY2(onServer[0].contains(QStringLiteral("PARTSTAT=\"ACCEPTED\"")), qPrintable(onServer[0]));
        }
    }

    void storedPublishRunsOnceAfterARestart()
    {
        QString uuid;
        {
            Host offline(m_tasksDb, nullptr);
            auto action = PublishAction::Create(offline, edit(List, QStringLiteral("Offline edit")));
            uuid = action->uuid();
            action->saveToDatabase();
            QTest::ignoreMessage(QtInfoMsg,
                QRegularExpression(QStringLiteral("Calendar operation interrupted; it runs again once connected.")));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Operation: 'calendarPublish'")));
            runUntilPublished(offline, *action);
            QVERIFY(action->future().isFinished());
            QVERIFY(!action->isFatal());
            QCOMPARE(offline.views, QStringList { QStringLiteral("show edit Tasks Offline edit") });
            QCOMPARE(offline.ignored, QStringList { QStringLiteral("edited-1") });
            QCOMPARE(offline.stored().size(), 1);
        }
        QVERIFY(serverTasks().isEmpty());

        Host restarted(m_tasksDb, m_agent.get());
        const QList<PublishActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].uuid, uuid);
        QCOMPARE(pending[0].deadline, payload(List, QString()).deadline);
        auto again = PublishAction::Create(restarted, pending[0]);
        QCOMPARE(again->task().subject, QStringLiteral("Offline edit"));
        runUntilPublished(restarted, *again);
        QCOMPARE(serverTasks().size(), 1);

        // The client died before the server's copy arrived: the same publish runs again.
        auto replay = PublishAction::Create(restarted, pending[0]);
        runUntilPublished(restarted, *replay);
        const QStringList onServer = serverTasks();
        QCOMPARE(onServer.size(), 1);
        QVERIFY(onServer[0].contains(QStringLiteral("<uid>edited-1</uid>")));
        QCOMPARE(publishRequestCount(), 2);

        restarted.arrive(QStringLiteral("edited-1"));
        QTRY_VERIFY_WITH_TIMEOUT(replay->future().isFinished(), 10000);
        QCOMPARE(thrownClass(replay->future()), QStringLiteral("none"));
        QVERIFY(restarted.ignored.isEmpty());
        QVERIFY(restarted.stored().isEmpty());
    }
};

QTEST_MAIN(TestPublishAction)
#include "tst_publishaction.moc"
