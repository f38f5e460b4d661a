// The task blocks of the mail reader against the loopback server: the task mails the server
// delivers get the block of their method, the answers go out as actions of the account's task
// bridge, and replies and cancellations act only for the people entitled to send them.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/ThemeTestSupport.h"
#include "../../../Support/WindowWaits.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"

#include <LibUi/ButtonPrimary.h>
#include <QtWidgets/QPlainTextEdit>

#include "Forms/Tasks/Embeds/TaskBanners.h"
#include "Forms/Tasks/Embeds/TaskNotifyBannerFactory.h"
#include "NotifyBlockFactory.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TaskManager.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/AbstractButton.h>

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskMail.h>
#include <XimssTestServer/TaskStore.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtTest/QtTest>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

// The single task list of these tests. The server's lists are reset under this name, tasks are
// stored in it, and sign-in writes it as the TasksBox preference and waits until the bridge's main
// mailbox equals it.
const QString List = QStringLiteral("Tasks");

// Builds one task element as text. Only the summary is escaped; uid, organizer and extra go in as
// they are, so extra may carry whole elements such as attendees, a sequence or a due date. With
// mine set, the element is also marked as organised by the account that holds it. The dtstamp is
// fixed, so tests that compare the age of answers replace that text afterwards.
QString vtodo(const QString& uid, const QString& summary, const QString& organizer, const QString& extra = QString(),
    bool mine = false)
{
    // The five strings go in through one arg call, which fills all places in a single pass: a
    // percent sign with a digit inside a summary or an extra is not taken for a place marker. The
    // fifth place stands first in the text but still takes the last argument.
    return QStringLiteral("<vtodo%5><uid>%1</uid><dtstamp>20240111T090000Z</dtstamp><summary>%2</summary>"
                          "<organizer CN=\"Organizer\">MAILTO:%3</organizer>%4</vtodo>")
        .arg(uid, summary.toHtmlEscaped(), organizer, extra, mine ? QStringLiteral(" organizer=\"yes\"") : QString());
}

// Wraps a task in its calendar envelope. The method decides what the reader makes of it: REQUEST,
// REPLY, CANCEL and COUNTER each lead to a block of their own, while PUBLISH, which putStored uses
// for tasks already in the list, leads to none.
QString calendar(const QString& method, const QString& todo)
{
    return QStringLiteral("<iCalendar><vCalendar method=\"%1\" version=\"2.0\">%2</vCalendar></iCalendar>")
        .arg(method, todo);
}

// Alice as an assignee who has not answered yet, for tasks and invitations that someone else
// organises.
const QString AliceAttends = QStringLiteral("<attendee CN=\"Alice\" PARTSTAT=\"NEEDS-ACTION\" ROLE=\"REQ-PARTICIPANT\" "
                                            "RSVP=\"TRUE\">MAILTO:alice@example.test</attendee>");
// Bob as a participant who has already accepted, for stored tasks on which his replies or
// counter-proposals have to come from a listed participant.
const QString BobAttends = QStringLiteral("<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\" ROLE=\"REQ-PARTICIPANT\" "
                                          "RSVP=\"FALSE\">MAILTO:bob@example.test</attendee>");

// Object names of the block's own buttons, in the order findChildren yields them; the tests
// compare them as ordered lists. Hidden and disabled buttons are listed too, so a refused action
// has to be checked through isEnabled and not through this list.
QStringList buttonNames(QWidget* block)
{
    QStringList names;
    for (auto* button : block->findChildren<LibUi::AbstractButton*>()) {
        // The answers' reply menus hold buttons of their own.
        bool inMenu = false;
        // Climbs from the button's parent to the block, leaving the block itself out, so a menu at
        // any depth between the two excludes the button.
        for (QObject* up = button->parent(); up && up != block; up = up->parent())
            inMenu = inMenu || qobject_cast<EventReplyWidget*>(up);
        if (!inMenu)
            names << button->objectName();
    }
    return names;
}

} // namespace

// Runs the tests against one loopback server with a new client for each. The usual path: putStored
// places a task on the server, signIn builds the agent and its bridge and waits for the first
// sync, open or block makes a banner, click presses one of its buttons, and the outcome is read
// from the server's recorded requests or from the bridge's task model. The server, the accounts
// database, the factory and the thread pools last for the whole run; agents, bridges, banners and
// the directory last for one test at most.
class TestTaskBanners : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    // Opened once in initTestCase and handed to every agent, so it has to outlive them all; a
    // sign-out does not touch it.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    // The directory given to AgentManager for one test. Dropping it removes it from disk, so
    // cleanup does that only after the agents are gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Runs the jobs of alice's bridge. Each teardown waits for it after the bridge is gone and
    // before the agent is, so that no job outlives the account it works on.
    QThreadPool m_pool;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Built on a plugin that belongs to m_agent and held by a plain pointer there, so the bridge
    // is always reset before the agent.
    std::unique_ptr<TaskManagerBridge> m_bridge;
    // Bob's client, for the tests in which he answers.
    QThreadPool m_bobPool;
    std::unique_ptr<XIMSSAgent> m_bobAgent;
    std::unique_ptr<TaskManagerBridge> m_bobBridge;
    // Registered once for the run. Its callback reads the bridge and agent members at the time of
    // the call, so the same factory serves the new client of each test.
    QSharedPointer<TaskNotifyBannerFactory> m_factory;
    // Guarded pointers to the banners made so far. One that has deleted itself reads as null here,
    // and deleting null does nothing, so the teardown loops need no check.
    QList<QPointer<BaseEmailNotifyBlock>> m_blocks;

    // Stores a task in alice's list and returns the uid the server gave it, which is a number and
    // not the text uid inside the task. Call it before signIn, so that the first sync brings the
    // task in and the row count given to signIn matches.
    int putStored(const QString& todo)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), List, calendar(QStringLiteral("PUBLISH"), todo));
        });
        return uid;
    }
    /// Delivers the task mail to the INBOX and makes the block the reader would show for it.
    /// A block deletes itself when it finishes; cleanup() deletes the others.
    QPointer<BaseEmailNotifyBlock> open(const QString& from, const QString& method, const QString& todo)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::putTaskMail(state, QStringLiteral("alice"), QStringLiteral("INBOX"), from, method, todo);
        });
        // The calendar text is passed straight to Create below, so the banner's content does not
        // depend on the uid, which stays 1 however many mails a test has delivered.
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(from, QString());
        email.mailbox = QStringLiteral("INBOX");
        email.uid = 1;
        QPointer<BaseEmailNotifyBlock> block
            = NotifyBlockFactory::Create(m_agent.get(), email, calendar(method, todo).toUtf8());
        // Recorded even when no block was made, as for a PUBLISH mail; the null entry is harmless
        // in the teardown.
        m_blocks.append(block);
        return block;
    }
    // Collects one attribute from every recorded request element named tag, in recorded order,
    // since the last clearRequests. An entry is added for each matching element whatever the
    // attribute holds, so the size of the list counts the requests; several tests use it only for
    // that or to show that none was sent.
    QStringList requests(const QString& tag, const QString& attribute) const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    out << element.attribute(attribute);
                }
            }
        }
        return out;
    }
    // Emits the signal instead of sending a mouse event, so it works on banners that were never
    // shown and also gets past a disabled button. The refusal tests depend on this: they press the
    // button regardless and then expect no request. When the button is missing, the check returns
    // from this helper only, not from the test.
    static void click(QWidget* block, const QString& name)
    {
        auto* button = block->findChild<LibUi::AbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        Q_EMIT button->clicked();
    }

    /// Signs bob in with a bridge of his own (his list "Tasks" the main one).
    void signInBob()
    {
        // Clears any second factor of bob's account, so that the sign-in below has no further step
        // to answer, and gives him an empty list.
        m_server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("bob"))->secondFactor.clear();
            XimssTest::resetTaskList(state, QStringLiteral("bob"), List);
        });
        auto info = m_server.record(QStringLiteral("bob"));
        info->setUserName(QStringLiteral("bob@example.test"));
        m_bobAgent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_bobAgent->initializeAccountData(info);
        auto* manager = m_bobAgent->getPlugin<Tasks::TaskManager>();
        QVERIFY(manager);
        manager->initialize();
        m_bobBridge = std::make_unique<TaskManagerBridge>(manager, &m_bobPool);
        // The spy is in place before prepareState starts the sign-in, so a sync that ends quickly
        // is still counted.
        QSignalSpy finished(manager, &Tasks::TaskManager::syncFinished);
        m_bobAgent->prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(m_bobAgent->state(), XIMSSAgent::Authorized, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        // Set only after the first sync has finished. The bridge takes the new main mailbox over
        // in its own time, hence the retried comparison that follows.
        m_bobAgent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List, false);
        QTRY_COMPARE(m_bobBridge->settings()->mainMailbox(), List);
    }
    /// The newest mail of @p method in the INBOX of @p login, as its calendar part reads.
    QString lastTaskMail(const QString& login, const QString& method)
    {
        // Stays empty when the INBOX holds no mail of the method, and the checks on the returned
        // text then fail.
        QString part;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            // Looks through the messages in stored order and lets each match replace the one
            // before, so the last one wins. With bob's acceptance and his later "done" both in
            // alice's INBOX, the result is the "done". The account and its INBOX must exist, as
            // neither lookup is checked.
            for (const auto& message : state.findAccount(login)->mail.find(QStringLiteral("INBOX"))->messages) {
                // The line end is part of the pattern, so the method has to close its header line,
                // and a method name that merely starts with the same letters does not match.
                if (message.raw.contains("method=" + method.toUtf8() + "\r\n")) {
                    part = QString::fromUtf8(message.raw.mid(message.raw.indexOf("<iCalendar")));
                }
            }
        });
        return part;
    }
    /// The block the reader of @p agent's account shows for the calendar part @p part.
    QPointer<BaseEmailNotifyBlock> block(XIMSSAgent* agent, const QString& from, const QString& part)
    {
        // Unlike open, this delivers nothing: the part comes from a mail the server has already
        // put in a mailbox as the result of the other person's action.
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(from, QString());
        email.mailbox = QStringLiteral("INBOX");
        email.uid = 1;
        QPointer<BaseEmailNotifyBlock> made = NotifyBlockFactory::Create(agent, email, part.toUtf8());
        m_blocks.append(made);
        return made;
    }
    /// The DTSTAMP of a calendar part; invalid when it has none.
    static QDateTime stampOf(const QString& part)
    {
        // The group ends before the Z, which the date format below does not contain. Without a
        // match the captured text is empty and the parsed time is invalid.
        static const QRegularExpression stamp(QStringLiteral("<dtstamp>([0-9T]+)Z</dtstamp>"));
        QDateTime at = QDateTime::fromString(stamp.match(part).captured(1), QStringLiteral("yyyyMMddTHHmmss"));
        // Relabels the parsed clock time as UTC without shifting it: 20240112T100000Z is parsed as
        // 10:00 and stays 10:00, now in UTC. A conversion would move it by the machine's offset.
        at.setTimeSpec(Qt::UTC);
        return at;
    }
    // The answer of one participant, found by address without regard to case. An address that is
    // not on the task gives NeedsAction, just like someone who has not answered, so waiting loops
    // can call it on an empty task and go on until Accepted or Completed appears.
    static Kestrune::Calendars::Partstat answerOf(const Tasks::Task& task, const QString& address)
    {
        for (const auto& participant : task.participants) {
            if (participant.getAddress().getPeer().compare(address, Qt::CaseInsensitive) == 0) {
                return participant.getPartstat();
            }
        }
        return Kestrune::Calendars::NeedsAction;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered before any agent is built, because both sign-ins fetch the task manager from
        // their agent as a plugin and fail without it.
        Tasks::TaskManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("banner-accounts"));
        QVERIFY(m_accounts->ok);
        // One thread that never expires: the bridge's jobs run one after another, and on the same
        // thread for the whole run.
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        m_factory = QSharedPointer<TaskNotifyBannerFactory>::create();
        m_bobPool.setMaxThreadCount(1);
        m_bobPool.setExpiryTimeout(-1);
        // Finds the bridge by the account's peer. Both the bridge and its agent are tested first,
        // as the teardown resets them one after the other. A peer that belongs to neither client
        // gets null.
        m_factory->setBridgeGetterCallback([this](const QString& peer) -> TaskManagerBridge* {
            if (m_bridge && m_agent && peer == m_agent->peer()) {
                return m_bridge.get();
            }
            return m_bobBridge && m_bobAgent && peer == m_bobAgent->peer() ? m_bobBridge.get() : nullptr;
        });
        NotifyBlockFactory::Register(m_factory);
    }
    void init()
    {
        // The server is reset before anything else, so that a test's own putStored calls, which
        // come after init, are not wiped.
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState(
            [](XimssTest::ServerState& state) { XimssTest::resetTaskList(state, QStringLiteral("alice"), List); });
    }
    void cleanup()
    {
        // Banners go first, while the bridges they act through still exist. For each client the
        // order is then bridge, waiting for its pool, agent: the bridge can add no more jobs, the
        // queued ones finish, and only then does the account they use go away.
        for (const auto& block : qAsConst(m_blocks)) {
            delete block.data();
        }
        m_blocks.clear();
        m_bobBridge.reset();
        m_bobPool.waitForDone();
        m_bobAgent.reset();
        m_bridge.reset();
        m_pool.waitForDone();
        m_agent.reset();
        m_dir.reset();
    }

    /// Signs alice in with her bridge, once her stored tasks are in its model.
    void signIn(int stored)
    {
        // Called without a login, unlike bob's sign-in, this gives alice's record. The function
        // takes an argument, so Qt Test does not run it as a test although it stands among the
        // slots.
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        auto* manager = m_agent->getPlugin<Tasks::TaskManager>();
        QVERIFY(manager);
        manager->initialize();
        m_bridge = std::make_unique<TaskManagerBridge>(manager, &m_pool);
        // Connected before the sign-in starts, for the same reason as in signInBob.
        QSignalSpy finished(manager, &Tasks::TaskManager::syncFinished);
        m_agent->prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), XIMSSAgent::Authorized, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        // The rows may reach the model after the sync signal, so the count is retried. It has to
        // be exact: signIn(1) after one putStored, signIn(0) for an empty list.
        QTRY_COMPARE_WITH_TIMEOUT(m_bridge->taskModel()->rowCount(), stored, 10000);
        m_agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List, false);
        QTRY_COMPARE(m_bridge->settings()->mainMailbox(), List);
        // Drops the traffic of the sign-in, so that later checks on requests see only what the
        // test itself caused.
        m_server.server.clearRequests();
    }

    /// Ends alice's client as a quit does: her bridge, its database jobs, her account.
    void signOut()
    {
        // Leaves the directory, the accounts database and the server's tasks alone, which is the
        // difference from cleanup: the next signIn of the same test finds what the earlier session
        // stored. With nobody signed in, every step here does nothing.
        for (const auto& block : qAsConst(m_blocks)) {
            delete block.data();
        }
        m_blocks.clear();
        m_bridge.reset();
        m_pool.waitForDone();
        m_agent.reset();
    }

    // A task alice assigned to bob, walked through both clients: bob accepts it from the
    // invitation (his copy then holds his answer: it showed "New"), ticks it done (an accept
    // with COMPLETED that replies to alice), and alice's update from his reply shows bob's
    // "done" in her own task. (His tick never reached her.)
    void anAssigneesDoneReachesTheOrganizer()
    {
        // Sequence 2 is chosen so that both of bob's replies can be checked for naming the version
        // he answered. He starts at NEEDS-ACTION, so each later status must come from his own
        // action.
        const QString bobAsked
            = QStringLiteral("<sequence>2</sequence><attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\" "
                             "ROLE=\"REQ-PARTICIPANT\" RSVP=\"TRUE\">MAILTO:bob@example.test</attendee>");
        const QString todo = vtodo(
            QStringLiteral("ship-1"), QStringLiteral("Ship it"), QStringLiteral("alice@example.test"), bobAsked, true);
        putStored(todo);
        signIn(1);
        signInBob();
        // A failed check inside signIn or signInBob returns from that helper only. The test has to
        // stop itself here, or it would go on with clients that are not ready.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Bob is the only attendee, so exactly one request must be delivered. The check sits in a
        // lambda: on failure it marks the test as failed and leaves just the lambda.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QCOMPARE(
                XimssTest::deliverTaskRequests(state, QStringLiteral("alice"), todo, QStringLiteral("REQUEST")), 1);
        });

        // Bob accepts the invitation: his copy is stored with his answer.
        auto request = block(m_bobAgent.get(), QStringLiteral("alice@example.test"),
            lastTaskMail(QStringLiteral("bob"), QStringLiteral("REQUEST")));
        QVERIFY(request);
        QCOMPARE(request->objectName(), QStringLiteral("RequestBannerWidget"));
        click(request.data(), QStringLiteral("buttonAccept"));
        // Bob's task as his model shows it, or an empty task while there is no single item or the
        // item is still marked local. The empty task reads as NeedsAction in answerOf, so the
        // waits below simply go on.
        const auto bobsCopy = [this]() {
            const auto items = m_bobBridge->taskModel()->taskItems();
            return items.size() == 1 && !items.first().isLocal() ? items.first().task() : Tasks::Task();
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            answerOf(bobsCopy(), QStringLiteral("bob@example.test")), Kestrune::Calendars::Accepted, 10000);
        // His reply carries the time of his answer and the sequence of the version answered.
        const QString accepted = lastTaskMail(QStringLiteral("alice"), QStringLiteral("REPLY"));
        const QDateTime acceptedAt = stampOf(accepted);
        QVERIFY2(acceptedAt.secsTo(QDateTime::currentDateTimeUtc()) < 60, qPrintable(accepted));
        QVERIFY2(accepted.contains(QLatin1String("<sequence>2</sequence>")), qPrintable(accepted));
        // The next answer is stamped a second later (the stamp's unit).
        QTRY_VERIFY_WITH_TIMEOUT(stampOf(accepted) < QDateTime::currentDateTimeUtc().addSecs(-1), 5000);

        // He ticks it done.
        m_server.server.clearRequests();
        // The task is read through the bridge by its uid, since the toggle below works on a whole
        // task and not on an identifier.
        QFuture<Tasks::Task> read = m_bobBridge->fetchTask(List, bobsCopy().uid);
        QTRY_VERIFY_WITH_TIMEOUT(read.isFinished(), 10000);
        QFuture<void> done = m_bobBridge->autoToggleCompletion(read.result());
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        // Comparing with a list of one entry proves two things at once: the tick sent a single
        // accept, and that accept carried the expected value. His earlier acceptance was cleared
        // from the record just above.
        QCOMPARE(requests(QStringLiteral("calendarAccept"), QStringLiteral("PARTSTAT")), QStringList { "COMPLETED" });
        QCOMPARE(requests(QStringLiteral("calendarAccept"), QStringLiteral("sendReply")), QStringList { "yes" });
        QTRY_COMPARE_WITH_TIMEOUT(
            answerOf(bobsCopy(), QStringLiteral("bob@example.test")), Kestrune::Calendars::Completed, 10000);
        // A missing percentage counts as 0 here and fails, so the copy must state 100 itself and
        // not just the status.
        QCOMPARE(bobsCopy().completed.value_or(0), quint8(100));

        // Alice reads his reply and updates her task from it.
        const QString reply = lastTaskMail(QStringLiteral("alice"), QStringLiteral("REPLY"));
        QVERIFY2(reply.contains(QLatin1String("PARTSTAT=\"COMPLETED\"")), qPrintable(reply));
        QVERIFY2(reply.contains(QLatin1String("<sequence>2</sequence>")), qPrintable(reply));
        // The comparison is strict, which is why the test waited for the clock to pass the first
        // stamp: two answers within the same second would carry equal stamps.
        QVERIFY2(stampOf(reply) > acceptedAt, qPrintable(reply));
        auto update = block(m_agent.get(), QStringLiteral("bob@example.test"), reply);
        QVERIFY(update);
        QCOMPARE(update->objectName(), QStringLiteral("ReplyBannerWidget"));
        // The button appears only after the stored task has been looked up, so the banner starts
        // without it and the list is retried.
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(update.data()), QStringList { "buttonUpdate" }, 10000);
        QSignalSpy updated(update.data(), &BaseEmailNotifyBlock::notifyFinished);
        click(update.data(), QStringLiteral("buttonUpdate"));
        // The lambda is called inside the macro's expression, so each retry reads the model anew
        // instead of testing one early snapshot.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this]() {
                const auto items = m_bridge->taskModel()->taskItems();
                return items.size() == 1
                    && answerOf(items.first().task(), QStringLiteral("bob@example.test"))
                    == Kestrune::Calendars::Completed;
            }(),
            10000);
        QCOMPARE(m_bridge->taskModel()->taskItems().first().task().subject, QStringLiteral("Ship it"));
        // The update is done once the answer it applied is noted, after the list shows it.
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);

        // His older acceptance, read after, leaves her task "done".
        auto older = block(m_agent.get(), QStringLiteral("bob@example.test"), accepted);
        QVERIFY(older);
        QTRY_COMPARE_WITH_TIMEOUT(
            older->title(), QStringLiteral("A newer answer of this participant has been applied already"), 10000);
        m_server.server.clearRequests();
        // The signal is emitted although the action is refused, so this covers the handler behind
        // the button as well: still no calendarUpdate may go out.
        click(older.data(), QStringLiteral("buttonUpdate"));
        QCOMPARE(requests(QStringLiteral("calendarUpdate"), QStringLiteral("calendar")), QStringList());
        QCOMPARE(answerOf(m_bridge->taskModel()->taskItems().first().task(), QStringLiteral("bob@example.test")),
            Kestrune::Calendars::Completed);
    }

    void aRequestIsAnsweredThroughTheQueue_data()
    {
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("partstat");
        QTest::newRow("accept") << int(RequestBannerWidget::Accept) << "calendarAccept"
                                << "ACCEPTED";
        QTest::newRow("tentative") << int(RequestBannerWidget::Tentative) << "calendarAccept"
                                   << "TENTATIVE";
        // A decline is checked without a status. The empty value sends the test to its other
        // branch, which only counts the requests.
        QTest::newRow("decline") << int(RequestBannerWidget::Decline) << "calendarDecline" << QString();
    }
    void aRequestIsAnsweredThroughTheQueue()
    {
        QFETCH(int, response);
        QFETCH(QString, request);
        QFETCH(QString, partstat);
        signIn(0);
        // The task is not in alice's list, hence signIn(0): the invitation offers its answers
        // without a stored copy.
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
            vtodo(QStringLiteral("req-1"), QStringLiteral("Write <b>notes</b>"), QStringLiteral("bob@example.test"),
                AliceAttends));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("RequestBannerWidget"));
        QCOMPARE(block->title(), QStringLiteral("Scheduling request"));
        // The subject is shown as the text it is, never as markup.
        // (the block's labels draw plain text only).
        auto* label = block->findChild<QLabel*>(QStringLiteral("labelText"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Write <b>notes</b>"));
        QCOMPARE(buttonNames(block.data()), (QStringList { "buttonAccept", "buttonTentative", "buttonDecline" }));

        // Watches for the block's end before the press, so that an answer completed at once is not
        // missed.
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        // The enum value doubles as the index into this list, so Accept, Tentative and Decline
        // must stay 0, 1 and 2. A reordered enum would press the wrong button.
        click(block.data(), QStringList { "buttonAccept", "buttonTentative", "buttonDecline" }.at(response));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        if (!partstat.isEmpty()) {
            QCOMPARE(requests(request, QStringLiteral("PARTSTAT")), QStringList { partstat });
        } else {
            QCOMPARE(requests(request, QStringLiteral("calendar")).size(), 1);
        }
    }

    // Each answer's menu offers it at once or with a comment, which reaches the organiser
    // with the answer.
    void aRequestIsAnsweredWithACommentFromTheAnswersMenu()
    {
        signIn(0);
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
            vtodo(QStringLiteral("req-2"), QStringLiteral("Review the plan"), QStringLiteral("bob@example.test"),
                AliceAttends));
        QVERIFY(block);
        // Guarded: the banner may delete its menus once the answer is sent.
        QPointer<EventReplyWidget> menu = block->findChild<EventReplyWidget*>(QStringLiteral("replyMenuAccept"));
        QVERIFY(menu);
        QStringList offered;
        QAction* withComment = nullptr;
        // Collects just the entries a user could pick: separators, hidden actions and the action
        // that holds the comment pane are passed over. The comment entry is recognised by its data
        // and not by its text.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action == menu->paneAction() || !action->isVisible())
                continue;
            offered << action->text();
            if (action->data().toInt() == int(EventReplyWidget::WithComment))
                withComment = action;
        }
        // The two spaces in the second label are part of the text the menu shows; the comparison
        // is exact.
        QCOMPARE(offered, (QStringList { "Send the response now", "Response  with comment" }));
        QVERIFY(block->findChild<EventReplyWidget*>(QStringLiteral("replyMenuDecline")));
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        // Choosing the entry comes first, and the comment is typed while the menu is still closed.
        // Only the press on the send button is a real mouse click, and for that the menu has to be
        // open and exposed.
        withComment->trigger();
        TimeAndCommentWidget* pane = menu->paneAction()->pane();
        QTest::keyClicks(pane->commentEdit(), QStringLiteral("Done by Friday"));
        block->show();
        menu->popup(block->mapToGlobal(QPoint(0, 0)));
        QVERIFY(MaerluneTest::waitForWindowExposed(menu));
        QTRY_VERIFY(pane->sendButton()->isVisible());
        QTest::mouseClick(pane->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // The element is kept as whole XML, so the check holds wherever in the answer the comment
        // is placed.
        QStringList sent;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarAccept"))
                    sent << QString::fromUtf8(element.toXml());
            }
        }
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().contains(QLatin1String("Done by Friday")), qPrintable(sent.first()));
        // After sending, the menu may be gone or merely hidden; the guarded pointer allows either.
        QVERIFY(!menu || !menu->isVisible());
    }

    void aCancellationRemovesTheTaskOnlyForItsOrganizer_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("acts");
        QTest::newRow("organizer") << "bob@example.test" << true;
        // The sender is matched with the organizer without regard to case, so this row must act
        // just as the first one does.
        QTest::newRow("organizer, other case") << "Bob@Example.test" << true;
        QTest::newRow("someone else") << "mallory@example.test" << false;
    }
    void aCancellationRemovesTheTaskOnlyForItsOrganizer()
    {
        QFETCH(QString, sender);
        QFETCH(bool, acts);
        // The returned number is kept because the removal request names the task by it and not by
        // "assigned-1".
        const int stored = putStored(vtodo(QStringLiteral("assigned-1"), QStringLiteral("Assigned"),
            QStringLiteral("bob@example.test"), AliceAttends));
        signIn(1);
        // The mail names bob as organizer in every row and only its sender changes. In the last
        // row the calendar text alone would look entitled, so the refusal has to come from the
        // From address.
        auto block = open(sender, QStringLiteral("CANCEL"),
            vtodo(QStringLiteral("assigned-1"), QStringLiteral("Assigned"), QStringLiteral("bob@example.test")));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CancellationBannerWidget"));
        QCOMPARE(block->title(), QStringLiteral("Cancellation of task"));
        if (!acts) {
            // The stored copy has been read; still no action.
            QTest::qWait(200);
            QVERIFY(buttonNames(block.data()).isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(block.data()), QStringList { "buttonRemoveTask" }, 10000);
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        click(block.data(), QStringLiteral("buttonRemoveTask"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(
            requests(QStringLiteral("calendarCancel"), QStringLiteral("UID")), QStringList { QString::number(stored) });
        // Alice only removes her own copy of bob's task, so the server is told to send no requests
        // to others.
        QCOMPARE(requests(QStringLiteral("calendarCancel"), QStringLiteral("sendRequests")), QStringList { "no" });
        QTRY_COMPARE_WITH_TIMEOUT(m_bridge->taskModel()->rowCount(), 0, 10000);
    }

    // The rows change one condition at a time from the case that acts: first the sender, who is
    // then no participant, and next the ownership of the stored task.
    void aReplyUpdatesOnlyTheUsersOwnTaskFromAParticipant_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("acts");
        QTest::newRow("participant") << "bob@example.test" << true << true;
        QTest::newRow("not a participant") << "mallory@example.test" << true << false;
        QTest::newRow("a task someone else organises") << "bob@example.test" << false << false;
    }
    void aReplyUpdatesOnlyTheUsersOwnTaskFromAParticipant()
    {
        QFETCH(QString, sender);
        QFETCH(bool, mine);
        QFETCH(bool, acts);
        // The flag changes both the organizer's address and the mark on the element, so a stored
        // task is either wholly alice's or wholly carol's.
        putStored(vtodo(QStringLiteral("own-1"), QStringLiteral("Own"),
            mine ? QStringLiteral("alice@example.test") : QStringLiteral("carol@example.test"), BobAttends, mine));
        signIn(1);
        // Here the mail names alice as organizer in all rows. For the task carol organises, the
        // mail and the stored copy disagree, and the stored copy must decide.
        auto block = open(sender, QStringLiteral("REPLY"),
            vtodo(QStringLiteral("own-1"), QStringLiteral("Own"), QStringLiteral("alice@example.test"), BobAttends));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("ReplyBannerWidget"));
        if (!acts) {
            QTest::qWait(200); // the stored copy has been read: proves that still no action comes
            QVERIFY(buttonNames(block.data()).isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(block.data()), QStringList { "buttonUpdate" }, 10000);
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        click(block.data(), QStringLiteral("buttonUpdate"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // The update takes over an answer that has already arrived, so it asks for no reply to be
        // sent.
        QCOMPARE(requests(QStringLiteral("calendarUpdate"), QStringLiteral("sendReply")), QStringList { "no" });
    }

    // bob's two answers to alice's task read in either order: a reply older than the one alice
    // applied (by SEQUENCE, then DTSTAMP) takes her task back no more; its "Update" is disabled
    // and the banner says why. A reply without a stamp (mail of older clients) applies as before.
    // (Her task went back to "Accepted" when she applied his acceptance after his "done".)
    void anOlderReplyDoesNotTakeTheTaskBack_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondApplies");
        // An answer: status, sequence, stamp (empty: none).
        QTest::newRow("newer after older") << "ACCEPTED 0 20240112T090000Z"
                                           << "COMPLETED 0 20240112T100000Z" << true;
        QTest::newRow("older after newer") << "COMPLETED 0 20240112T100000Z"
                                           << "ACCEPTED 0 20240112T090000Z" << false;
        // The sequence decides before the stamp: the second answer is an hour later, 10:00 against
        // 09:00, but belongs to version 0 while version 1 has been applied, so it is refused. The
        // next row turns this around.
        QTest::newRow("answer to an older version") << "COMPLETED 1 20240112T090000Z"
                                                    << "ACCEPTED 0 20240112T100000Z" << false;
        QTest::newRow("answer to a newer version") << "ACCEPTED 0 20240112T100000Z"
                                                   << "COMPLETED 1 20240112T090000Z" << true;
        // With sequence and stamp both equal, the second answer is not older and still applies;
        // only a strictly older one is refused.
        QTest::newRow("same stamp") << "ACCEPTED 0 20240112T090000Z"
                                    << "COMPLETED 0 20240112T090000Z" << true;
        // The space after the 0 matters: splitting at spaces then yields three parts with an empty
        // last one. Without it, reading the third part would go past the end of the list.
        QTest::newRow("no stamp") << "COMPLETED 0 20240112T100000Z"
                                  << "ACCEPTED 0 " << true;
    }
    void anOlderReplyDoesNotTakeTheTaskBack()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondApplies);
        // Turns a row's short form into a reply from bob. For "COMPLETED 1 20240112T090000Z" it
        // writes sequence 1, status COMPLETED and that stamp.
        const auto reply = [](const QString& answer) {
            const QStringList parts = answer.split(QLatin1Char(' '));
            QString todo = vtodo(QStringLiteral("two-1"), QStringLiteral("Two answers"),
                QStringLiteral("alice@example.test"),
                QStringLiteral("<sequence>%1</sequence><attendee CN=\"Bob\" PARTSTAT=\"%2\" ROLE=\"REQ-PARTICIPANT\">"
                               "MAILTO:bob@example.test</attendee>")
                    .arg(parts.at(1), parts.at(0)));
            // Replaces the fixed stamp that vtodo wrote. For an empty third part the whole element
            // is removed, which gives a reply without a stamp, not one with an empty stamp.
            return todo.replace(QStringLiteral("<dtstamp>20240111T090000Z</dtstamp>"),
                parts.at(2).isEmpty() ? QString() : QStringLiteral("<dtstamp>%1</dtstamp>").arg(parts.at(2)));
        };
        const auto statusOf = [](const QString& answer) {
            return answer.startsWith(QLatin1String("COMPLETED")) ? Kestrune::Calendars::Completed
                                                                 : Kestrune::Calendars::Accepted;
        };
        // Bob's status in alice's own task, or NeedsAction while the model does not hold exactly
        // one item, so it can be polled during an update.
        const auto aliceSees = [this]() {
            const auto items = m_bridge->taskModel()->taskItems();
            return items.size() == 1 ? answerOf(items.first().task(), QStringLiteral("bob@example.test"))
                                     : Kestrune::Calendars::NeedsAction;
        };
        // Bob is stored as not having answered, so whichever answer comes first makes a visible
        // change that can be waited for.
        const QString bobAsked = QStringLiteral("<sequence>1</sequence><attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\" "
                                                "ROLE=\"REQ-PARTICIPANT\">MAILTO:bob@example.test</attendee>");
        putStored(vtodo(QStringLiteral("two-1"), QStringLiteral("Two answers"), QStringLiteral("alice@example.test"),
            bobAsked, true));
        signIn(1);

        auto applied = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), reply(first));
        QVERIFY(applied);
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(applied.data()), QStringList { "buttonUpdate" }, 10000);
        // The second banner is built before the first answer is applied: its button is checked
        // again when pressed.
        auto later = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), reply(second));
        QVERIFY(later);
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(later.data()), QStringList { "buttonUpdate" }, 10000);
        QSignalSpy firstDone(applied.data(), &BaseEmailNotifyBlock::notifyFinished);
        click(applied.data(), QStringLiteral("buttonUpdate"));
        QTRY_COMPARE_WITH_TIMEOUT(firstDone.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(aliceSees(), statusOf(first), 10000);

        m_server.server.clearRequests();
        QSignalSpy secondDone(later.data(), &BaseEmailNotifyBlock::notifyFinished);
        // Looked up before the press so that its state can be read directly afterwards.
        auto* update = later->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(update);
        click(later.data(), QStringLiteral("buttonUpdate"));
        if (secondApplies) {
            QTRY_COMPARE_WITH_TIMEOUT(secondDone.count(), 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(aliceSees(), statusOf(second), 10000);
            return;
        }
        // Read without waiting: the button has to be off as soon as the press returns. The title
        // may follow later, and the second check shows that the button has not come back on by
        // then.
        QVERIFY(!update->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(
            later->title(), QStringLiteral("A newer answer of this participant has been applied already"), 10000);
        QVERIFY(!update->isEnabled());
        QCOMPARE(requests(QStringLiteral("calendarUpdate"), QStringLiteral("calendar")), QStringList());
        // A refused banner does not report that it has finished, since nothing was applied; it
        // stays in the reader with its explanation.
        QCOMPARE(secondDone.count(), 0);
        QCOMPARE(aliceSees(), statusOf(first));
        // A banner opened now for the older answer is refused from the start.
        auto again = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), reply(second));
        QVERIFY(again);
        QTRY_COMPARE_WITH_TIMEOUT(
            again->title(), QStringLiteral("A newer answer of this participant has been applied already"), 10000);
        auto* disabled = again->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(disabled && !disabled->isEnabled());
    }

    // The applied answers are kept in the account's tasks database: after alice's client
    // restarts, bob's answer older than the one she applied is still refused, and his answer to
    // a newer version still applies. The restart before opens her database as the previous
    // version left it (without the record's table), which gets the table. (After a restart the
    // older answer took her task back.)
    void anOlderReplyStaysRefusedAfterARestart()
    {
        const QString refused = QStringLiteral("A newer answer of this participant has been applied already");
        // Like the builder in the previous test, but with the parts as arguments and always with a
        // stamp. The stamp replaces the fixed text including its Z, so it has to be given with
        // one.
        const auto reply = [](const QString& partstat, int sequence, const QString& stamp) {
            return vtodo(QStringLiteral("two-1"), QStringLiteral("Two answers"), QStringLiteral("alice@example.test"),
                QStringLiteral("<sequence>%1</sequence><attendee CN=\"Bob\" PARTSTAT=\"%2\" ROLE=\"REQ-PARTICIPANT\">"
                               "MAILTO:bob@example.test</attendee>")
                    .arg(sequence)
                    .arg(partstat))
                .replace(QStringLiteral("20240111T090000Z"), stamp);
        };
        const auto aliceSees = [this]() {
            const auto items = m_bridge->taskModel()->taskItems();
            return items.size() == 1 ? answerOf(items.first().task(), QStringLiteral("bob@example.test"))
                                     : Kestrune::Calendars::NeedsAction;
        };
        // Applies a banner that must be accepted. The title is checked as well, because a refused
        // banner also has a button named buttonUpdate. A check that fails here leaves only this
        // lambda; the status comparison after each call then fails in the test itself.
        const auto apply = [this](const QPointer<BaseEmailNotifyBlock>& banner) {
            QTRY_COMPARE_WITH_TIMEOUT(buttonNames(banner.data()), QStringList { "buttonUpdate" }, 10000);
            QCOMPARE(banner->title(), QStringLiteral("Task has been updated"));
            QSignalSpy done(banner.data(), &BaseEmailNotifyBlock::notifyFinished);
            click(banner.data(), QStringLiteral("buttonUpdate"));
            QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        };
        putStored(vtodo(QStringLiteral("two-1"), QStringLiteral("Two answers"), QStringLiteral("alice@example.test"),
            QStringLiteral("<sequence>1</sequence><attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\" "
                           "ROLE=\"REQ-PARTICIPANT\">MAILTO:bob@example.test</attendee>"),
            true));
        signIn(1);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Opened on the tasks database of the running client, which therefore has to be signed in.
        // The table is dropped after that client has set up its database, so only the next sign-in
        // can bring it back.
        QSqlQuery drop(m_agent->getPlugin<Tasks::TaskManager>()->database());
        QVERIFY2(
            drop.exec(QStringLiteral("DROP TABLE IF EXISTS \"AppliedReplies\";")), qPrintable(drop.lastError().text()));
        // Ends the statement before the client it belongs to is taken down.
        drop.finish();
        signOut();
        // This second sign-in is the one that meets a database without the table. That it works is
        // shown further down, where an applied answer is still known after one more restart.
        signIn(1);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto newer = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("COMPLETED"), 0, QStringLiteral("20240112T100000Z")));
        QVERIFY(newer);
        apply(newer);
        QTRY_COMPARE_WITH_TIMEOUT(aliceSees(), Kestrune::Calendars::Completed, 10000);

        signOut();
        signIn(1);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(aliceSees(), Kestrune::Calendars::Completed);
        // Same sequence 0, but 09:00 against the applied 10:00, so it is refused. The client was
        // rebuilt in between, so the comparison can rest only on what was stored.
        auto older = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("ACCEPTED"), 0, QStringLiteral("20240112T090000Z")));
        QVERIFY(older);
        QTRY_COMPARE_WITH_TIMEOUT(older->title(), refused, 10000);
        auto* update = older->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(update && !update->isEnabled());
        // The sign-in emptied the list of requests, so an empty result covers everything since the
        // restart.
        QCOMPARE(requests(QStringLiteral("calendarUpdate"), QStringLiteral("calendar")), QStringList());
        QCOMPARE(aliceSees(), Kestrune::Calendars::Completed);

        // His answer to a newer version of the task is not older, whatever its stamp.
        auto later = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("ACCEPTED"), 1, QStringLiteral("20240112T080000Z")));
        QVERIFY(later);
        apply(later);
        QTRY_COMPARE_WITH_TIMEOUT(aliceSees(), Kestrune::Calendars::Accepted, 10000);
    }

    void aCounterProposalCanBeDeclined()
    {
        putStored(vtodo(
            QStringLiteral("own-2"), QStringLiteral("Plan"), QStringLiteral("alice@example.test"), BobAttends, true));
        signIn(1);
        // (the user's zone is a setting of its own, not the machine's)
        QTemporaryDir settingsDir;
        const QSharedPointer<QSettings> settingsBefore = ApplicationSettings::instance()->settings();
        ApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        // Restores the settings on every way out, including the early return of a failed check, so
        // that the changed zone cannot reach later tests.
        const auto settingsBack = qScopeGuard(
            [settingsBefore] { ApplicationSettings::instance()->installApplicationSettings(settingsBefore); });
        // Set before the banner is made, as its title already contains the converted time.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Asia/Tokyo"));
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"),
            vtodo(QStringLiteral("own-2"), QStringLiteral("Plan"), QStringLiteral("alice@example.test"),
                QStringLiteral("<due>20240301T100000Z</due>")));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CounterBannerWidget"));
        QVERIFY(block->title().startsWith(QStringLiteral("New time proposed: ")));
        // Something has to follow the prefix; an unreadable date would leave the prefix alone.
        QVERIFY(block->title().size() > QStringLiteral("New time proposed: ").size());
        // The proposed time is told in the user's own zone, with nothing after it.
        const QDateTime tokyo = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC).toTimeZone(QTimeZone("Asia/Tokyo"));
        const QString expected
            = QStringLiteral("New time proposed: ") + QLocale::system().toString(tokyo, QLocale::LongFormat).trimmed();
        QVERIFY2(block->title() == expected, qPrintable(block->title() + QStringLiteral(" / ") + expected));
        // Guards the expected text itself: the zone must really have been applied, whether the
        // system locale writes 19:00 or uses a twelve-hour clock with 7:00.
        QVERIFY2(block->title().contains(QStringLiteral("19:00")) || block->title().contains(QStringLiteral("7:00")),
            qPrintable(block->title()));
        QCOMPARE(buttonNames(block.data()), (QStringList { "buttonReview", "buttonDecline" }));
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        // "Review Changes" opens the stored task in the editor and leaves the banner.
        const auto editors = [] {
            QList<CreateTaskWidget*> found;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* editor = qobject_cast<CreateTaskWidget*>(window); editor && editor->isVisible())
                    found << editor;
            }
            return found;
        };
        QVERIFY(editors().isEmpty());
        click(block.data(), QStringLiteral("buttonReview"));
        QTRY_COMPARE_WITH_TIMEOUT(editors().size(), 1, 10000);
        QCOMPARE(editors().first()->task().subject, QStringLiteral("Plan"));
        QCOMPARE(editors().first()->task().taskUid, QStringLiteral("own-2"));
        QCOMPARE(finished.count(), 0);
        // The editor is closed and its disappearance awaited, so that no window is left for later
        // tests. The same banner is then declined, which shows that it still works after a review.
        editors().first()->deleteLater();
        QTRY_VERIFY(editors().isEmpty());
        click(block.data(), QStringLiteral("buttonDecline"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(requests(QStringLiteral("calendarDecline"), QStringLiteral("calendar")).size(), 1);
    }

    // The banners stay while the reader shows their mail: their lines and buttons take each new
    // language (they kept the language they were made in).
    void theBannersFollowALanguageSwitch()
    {
        putStored(vtodo(QStringLiteral("assigned-1"), QStringLiteral("Assigned"), QStringLiteral("bob@example.test"),
            AliceAttends));
        signIn(1);
        auto request = open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
            vtodo(QStringLiteral("req-1"), QStringLiteral("Notes"), QStringLiteral("bob@example.test"), AliceAttends));
        auto cancel = open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
            vtodo(QStringLiteral("assigned-1"), QStringLiteral("Assigned"), QStringLiteral("bob@example.test")));
        QVERIFY(request && cancel);
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(cancel.data()), QStringList { "buttonRemoveTask" }, 10000);
        const QString english = QLocale::languageToString(QLocale::English);
        // Puts English back even when a check inside the loop returns early; the other tests
        // compare English texts.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        const auto buttonText = [](QWidget* block, const char* name) {
            auto* button = block->findChild<LibUi::AbstractButton*>(QString::fromLatin1(name));
            return button ? button->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
        };
        // English comes last, so the loop also covers the switch back to the source language on
        // banners that have already been translated twice.
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            const auto in
                = [](const char* context, const char* source) { return QCoreApplication::translate(context, source); };
            // Makes sure that the translation is really loaded. Without it the lookup would return
            // the source text, and the comparisons below would pass without any switch having been
            // tested.
            QVERIFY(language == english
                || in("TasksUi::RequestBannerWidget", "Scheduling request") != QLatin1String("Scheduling request"));
            // Only this first comparison waits for the banners to take the new language; once the
            // title has changed, the remaining texts are read at once.
            QTRY_COMPARE(request->title(), in("TasksUi::RequestBannerWidget", "Scheduling request"));
            for (const char* name : { "Accept", "Tentative", "Decline" }) {
                // Each word serves twice: "Accept" gives the object name buttonAccept and is also
                // the source text to be looked up.
                QCOMPARE(buttonText(request.data(), QByteArray("button").append(name).constData()),
                    in("TasksUi::RequestBannerWidget", name));
            }
            QCOMPARE(cancel->title(), in("TasksUi::CancellationBannerWidget", "Cancellation of task"));
            QCOMPARE(
                buttonText(cancel.data(), "buttonRemoveTask"), in("TasksUi::CancellationBannerWidget", "Remove Task"));
        }
    }

    void aPublishedTaskOrAnotherAccountGetsNoBlock()
    {
        signIn(0);
        const QString todo
            = vtodo(QStringLiteral("pub-1"), QStringLiteral("Shared"), QStringLiteral("bob@example.test"));
        QVERIFY(!open(QStringLiteral("bob@example.test"), QStringLiteral("PUBLISH"), todo));

        // The factory recognises the published task as a task message but makes no block for it.
        // canHandle and create are called on the same context, in that order.
        NotifyBlockFactory::Factory::Context context;
        context.agent = m_agent.get();
        QVERIFY(m_factory->canHandle(calendar(QStringLiteral("PUBLISH"), todo).toUtf8(), context));
        QVERIFY(!m_factory->create(context));
        // Bytes after a NUL are not read; no method, no task message.
        NotifyBlockFactory::Factory::Context cut;
        cut.agent = m_agent.get();
        // The explicit length is needed: the tag has 11 characters and the NUL is the twelfth,
        // which a plain string constructor would drop. The method stands only behind the NUL, so
        // the message must not be recognised.
        QVERIFY(!m_factory->canHandle(QByteArray("<iCalendar>\0", 12) + calendar("REQUEST", todo).toUtf8(), cut));
        NotifyBlockFactory::Factory::Context noAgent;
        // The same kind of calendar text with a method that gets a block, but no agent in the
        // context, is refused too.
        QVERIFY(!m_factory->canHandle(calendar(QStringLiteral("REQUEST"), todo).toUtf8(), noAgent));
    }

    /// Pictures of the request, counter, reply and cancellation blocks, light and dark, when
    /// MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        // The test application does not load the icon font and theme resources by itself, so they
        // are registered before the first banner is drawn.
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        putStored(vtodo(QStringLiteral("shot-r"), QStringLiteral("Review the budget"),
            QStringLiteral("alice@example.test"), BobAttends, true));
        putStored(vtodo(QStringLiteral("shot-c"), QStringLiteral("Book the venue"), QStringLiteral("bob@example.test"),
            AliceAttends));
        signIn(2);
        // bob's newer answer is applied: an older one is shown refused.
        const auto stamped = [](const QString& stamp) {
            return vtodo(QStringLiteral("shot-r"), QStringLiteral("Review the budget"),
                QStringLiteral("alice@example.test"), BobAttends)
                .replace(QStringLiteral("20240111T090000Z"), stamp);
        };
        auto newer = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), stamped("20240112T100000Z"));
        QTRY_COMPARE_WITH_TIMEOUT(buttonNames(newer.data()), QStringList { "buttonUpdate" }, 10000);
        QSignalSpy applied(newer.data(), &BaseEmailNotifyBlock::notifyFinished);
        click(newer.data(), QStringLiteral("buttonUpdate"));
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 10000);
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeTest::apply(theme);
            // Lives for one theme only. The layout makes the banners children of this page.
            QWidget page;
            ThemeTest::paintAsMailView(page);
            auto* layout = new QVBoxLayout(&page);
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
                vtodo(QStringLiteral("shot-q"), QStringLiteral("Write the <b>minutes</b>"),
                    QStringLiteral("bob@example.test"), AliceAttends)));
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"),
                vtodo(QStringLiteral("shot-r"), QStringLiteral("Review the budget"),
                    QStringLiteral("alice@example.test"), QStringLiteral("<due>20240301T100000Z</due>"))));
            layout->addWidget(
                open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), stamped("20240112T110000Z")));
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
                vtodo(QStringLiteral("shot-c"), QStringLiteral("Book the venue"), QStringLiteral("bob@example.test"))));
            layout->addWidget(
                open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), stamped("20240112T090000Z")));
            layout->addStretch(1);
            page.resize(900, 580);
            page.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&page));
            // The reply and the cancellation offer their action once the stored task is read.
            QTRY_VERIFY_WITH_TIMEOUT(page.findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"))
                    && page.findChild<LibUi::AbstractButton*>(QStringLiteral("buttonRemoveTask")),
                10000);
            QVERIFY(page.grab().save(QDir(folder).filePath(QStringLiteral("task-blocks-%1.png").arg(theme))));
            // The banners are deleted while their page still exists, and the list is emptied so
            // that the next theme starts with banners of its own.
            for (const auto& block : qAsConst(m_blocks)) {
                delete block.data();
            }
            m_blocks.clear();
        }
    }
};

// Supplies a main function with an application object, which the widgets need. The class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestTaskBanners)
#include "tst_taskbanners.moc"
