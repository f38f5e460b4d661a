#include "../Support/AgentTestSupport.h"
#include "../Support/HookedAgent.h"

#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSX2AuthManager.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/SessionRequests.h"
#include "Types/Agent/XIMSSAlert.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

using namespace AgentTest;
using Kestrune::Environment::XIMSSAgent;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

/// Signals that may come from the agent's worker thread, recorded on the test thread.
struct Relay : QObject
{
    QStringList events;
    void add(const QString& event) { events << event; }
};

/// An agent of a stored account, started; the spies see its first signals.
struct StartedAgent
{
    StartedAgent(const QSqlDatabase& db, QSharedPointer<XIMSSConnectionInfo> info)
        : agent(db, info)
        , needX2Auth(&agent, &XIMSSAgent::needX2Auth)
        , authorized(&agent, &XIMSSAgent::authorized)
    {
        agent.prepareState();
    }
    XIMSS::X2Auth offer() const { return needX2Auth.first().first().value<XIMSS::X2Auth>(); }

    XIMSSAgent agent;
    QSignalSpy needX2Auth;
    QSignalSpy authorized;
};

/// A mail plug-in that records what the agent tells it, in order (messages by name).
class RecordingPlugin : public QObject, public IBasePlugin
{
public:
    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        QMutexLocker locker(&m_mutex);
        m_events << message->name();
        return false;
    }
    void processConnected() override
    {
        QMutexLocker locker(&m_mutex);
        m_events << QStringLiteral("connected");
    }
    void processRestored() override { processConnected(); }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Mail; }
    QStringList events() const
    {
        QMutexLocker locker(&m_mutex);
        return m_events;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

/// A plug-in of no module that notes, as it goes, which of the two named plug-ins its agent
/// still lists (as the managers look the preference store up in their destructors).
template <int N>
class LookingPlugin : public QObject, public IBasePlugin
{
public:
    LookingPlugin(XIMSSAgent* agent, QStringList* notes)
        : m_agent(agent)
        , m_notes(notes)
    {
    }
    ~LookingPlugin() override;
    bool processInMessage(QSharedPointer<InMessageBase>) override { return false; }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::None; }

private:
    XIMSSAgent* const m_agent;
    QStringList* const m_notes;
};

using EarlierPlugin = LookingPlugin<1>;
using LaterPlugin = LookingPlugin<2>;

template <int N>
LookingPlugin<N>::~LookingPlugin()
{
    const QString found = QStringLiteral("%1 finds earlier: %2, later: %3")
                              .arg(N == 1 ? QStringLiteral("earlier") : QStringLiteral("later"))
                              .arg(m_agent->getPlugin<EarlierPlugin>() ? "yes" : "no")
                              .arg(m_agent->getPlugin<LaterPlugin>() ? "yes" : "no");
    *m_notes << found;
}

int queryInt(const XimssTest::RecordedRequest& request, const QString& key)
{
    return request.request.queryValue(key).toInt();
}

int replySequence(const XimssTest::RecordedRequest& request)
{
    const auto reply = XimssTest::XmlElement::parse(request.replyBody);
    return reply.isNull() ? 0 : reply.attribute(QStringLiteral("respSeq")).toInt();
}

} // namespace

class XimssAgentTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    std::unique_ptr<AccountsDb> m_db;

    /// A stored account of @p login with its row in the accounts table.
    QSharedPointer<XIMSSConnectionInfo> storedAccount(const QString& login)
    {
        auto info = m_server.record(login);
        if (!m_db->insert(info)) {
            return {};
        }
        return info;
    }

    /// bob's agent, logged in and waiting for the second factor; null when it did not get there.
    std::unique_ptr<StartedAgent> bobWaitingForSecondFactor()
    {
        auto info = storedAccount(QStringLiteral("bob"));
        if (!info) {
            return nullptr;
        }
        auto bob = std::make_unique<StartedAgent>(m_db->db, info);
        return bob->needX2Auth.wait(10000) ? std::move(bob) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startWithAccountsDb(m_server, m_db)); }

    void cleanup() { m_server.reset(); }

    void loginPollsAndAcknowledgesWhatItReceived()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        XIMSSAgent agent(m_db->db, info);
        QSignalSpy connectedSpy(&agent, &XIMSSAgent::connected);
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        Relay relay;
        connect(&agent, &XIMSSAgent::alert, &relay, [&relay](const XIMSSAlert& alert) { relay.add(alert.text()); });
        connect(&agent, &XIMSSAgent::unprocessedMessage, &relay, [&relay](QSharedPointer<InMessageBase> message) {
            if (message->name() != QLatin1String("session")) { // the login reply's, handled on the way
                relay.add(message->name());
            }
        });

        agent.prepareState();
        QVERIFY(authorized.wait(10000));
        QCOMPARE(connectedSpy.size(), 1);
        QCOMPARE(agent.state(), XIMSSAgent::Authorized);
        const QString sessionId = info->getSessionId();
        QVERIFY(!sessionId.isEmpty());
        // The session id is kept in the secret store, never in the table.
        QTRY_COMPARE_WITH_TIMEOUT(
            AgentConnectionDbProvider(m_db->db).select(QList<QVariant> { info->getId() })->getSessionId(), sessionId,
            10000);
        QCOMPARE(m_db->column(info->getId(), QStringLiteral("SessionId")).toString(), QString(""));
        QCOMPARE(
            m_db->column(info->getId(), QStringLiteral("UserName")).toString(), QStringLiteral("alice@example.test"));

        // The agent describes itself to the session administration.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.requests(Endpoint::SessionAdmin).isEmpty(), 10000);
        const auto admin = m_server.server.requests(Endpoint::SessionAdmin).first();
        QCOMPARE(QUrlQuery(QString::fromUtf8(admin.request.body)).queryItemValue(QStringLiteral("op")),
            QStringLiteral("setSessionInfo"));

        // A request through the agent.
        OutcomeRecorder recorder;
        agent.startTransaction(new tran_Noop(&recorder, recorder.callback()));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.outcomes().first().code, 0);

        // Server messages arrive through the long poll, each poll acknowledging the last reply.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.requests(Endpoint::Poll).isEmpty(), 10000);
        QVERIFY(m_server.server.queueMessage(sessionId, QStringLiteral("<alert>Maintenance at noon</alert>")));
        QTRY_COMPARE_WITH_TIMEOUT(relay.events, QStringList { "Maintenance at noon" }, 10000);
        QVERIFY(m_server.server.queueMessage(sessionId, QStringLiteral("<currentTime/>")));
        QTRY_COMPARE_WITH_TIMEOUT(relay.events.size(), 2, 10000);
        QCOMPARE(relay.events.last(), QStringLiteral("currentTime"));

        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.requests(Endpoint::Poll).size() >= 3, 10000);
        const auto polls = m_server.server.requests(Endpoint::Poll);
        for (int i = 0; i + 1 < polls.size(); ++i) {
            QCOMPARE(queryInt(polls[i], QStringLiteral("maxWait")), 60);
            if (polls[i].replyStatus == 200 && replySequence(polls[i]) > 0) {
                QCOMPARE(queryInt(polls[i + 1], QStringLiteral("ackSeq")), replySequence(polls[i]));
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(), info->getLastRespSeq(), 10000);
        QVERIFY(info->getLastRespSeq() >= 3);
    }

    // A new account knows its modules only once the server's status is read; what the server
    // sends before that waits and reaches the plug-ins the status makes active, after they were
    // told of the session.
    void messagesBeforeTheModulesAreKnownReachThePlugins()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        m_server.server.injectFault(Fault::hold().forTag(QStringLiteral("readStatus")));
        XIMSSAgent agent(m_db->db, info);
        auto* plugin = new RecordingPlugin; // the agent's from here
        agent.attachPlugin(plugin);
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        QVERIFY(authorized.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.requests(Endpoint::Poll).isEmpty(), 10000);
        const int polls = m_server.server.requests(Endpoint::Poll).size();
        QVERIFY(m_server.server.queueMessage(info->getSessionId(), QStringLiteral("<currentTime/>")));
        // The message was taken by a poll (the next one is on its way); for a moment nothing more
        // happens while the status is held.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.requests(Endpoint::Poll).size() >= polls + 1, 10000);
        QTest::qWait(300);
        QCOMPARE(plugin->events(), QStringList());
        m_server.server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(plugin->events().contains(QStringLiteral("currentTime")), 10000);
        QCOMPARE(plugin->events().first(), QStringLiteral("connected"));
        QCOMPARE(plugin->events().count(QStringLiteral("currentTime")), 1);
    }

    void aPluginGoingStillFindsThoseAttachedBeforeIt()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        QStringList notes;
        {
            XIMSSAgent agent(m_db->db, info);
            agent.attachPlugin(new EarlierPlugin(&agent, &notes));
            agent.attachPlugin(new LaterPlugin(&agent, &notes));
        }
        // The one attached last goes first; one that is going or gone is no longer found.
        QCOMPARE(
            notes, (QStringList { "later finds earlier: yes, later: no", "earlier finds earlier: no, later: no" }));
    }

    void theWholeRoadOverHttps()
    {
        Server tls;
        QVERIFY(tls.start(true));
        auto info = tls.record(QStringLiteral("alice"));
        QVERIFY(m_db->insert(info));
        XIMSSAgent agent(m_db->db, info);
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        QVERIFY(authorized.wait(10000));

        OutcomeRecorder recorder;
        agent.startTransaction(new tran_Noop(&recorder, recorder.callback()));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.outcomes().first().code, 0);

        Relay relay;
        connect(&agent, &XIMSSAgent::alert, &relay, [&relay](const XIMSSAlert& alert) { relay.add(alert.text()); });
        QTRY_VERIFY_WITH_TIMEOUT(!tls.server.requests(Endpoint::Poll).isEmpty(), 10000);
        QVERIFY(tls.server.queueMessage(info->getSessionId(), QStringLiteral("<alert>over TLS</alert>")));
        QTRY_COMPARE_WITH_TIMEOUT(relay.events, QStringList { "over TLS" }, 10000);
        for (const auto& request : tls.server.requests()) {
            QVERIFY(request.tls);
        }
    }

    void restoreReadsTheSessionAndALostSessionLogsInAgain()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        const QString old = m_server.server.openSession(QStringLiteral("alice"));
        info->setSessionId(old);
        XIMSSAgent agent(m_db->db, info);
        QSignalSpy reconnected(&agent, &XIMSSAgent::reconnected);
        QSignalSpy connectedSpy(&agent, &XIMSSAgent::connected);
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        QSignalSpy disconnectedSpy(&agent, &XIMSSAgent::disconnected);

        agent.prepareState();
        QVERIFY(authorized.wait(10000));
        QCOMPARE(reconnected.size(), 1);
        QVERIFY(connectedSpy.isEmpty());
        QVERIFY(agent.isRestored());
        QStringList syncTags;
        for (const auto& request : m_server.server.requests(Endpoint::Sync)) {
            syncTags << request.ximssTags();
        }
        QCOMPARE(syncTags, (QStringList { "noop", "readSession" }));
        QCOMPARE(info->getRealName(), QStringLiteral("Alice Example"));

        // A request that was delivered but whose response never came.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.requests(Endpoint::Poll).isEmpty(), 10000);
        // The agent reads the account's status after signing in; that package goes first.
        const auto statusRead = [this]() {
            for (const auto& request : m_server.server.requests(Endpoint::Sync)) {
                if (request.ximssTags().contains(QStringLiteral("readStatus"))) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(statusRead(), 10000);
        const int sentBefore = m_server.server.requests(Endpoint::Sync).size();
        m_server.server.injectFault(Fault::notXimss("<XIMSS/>").on(Endpoint::Sync));
        OutcomeRecorder recorder;
        agent.startTransaction(new tran_Noop(&recorder, recorder.callback()));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), sentBefore + 1, 10000);

        // The server forgets the session: the poll fails, the restore finds it unknown, and a
        // new login follows; the request of the old session ends with 404.
        QVERIFY(m_server.server.endSession(old));
        QVERIFY(connectedSpy.wait(15000));
        QCOMPARE(disconnectedSpy.size(), 1);
        QVERIFY(info->getSessionId() != old);
        QTRY_COMPARE_WITH_TIMEOUT(authorized.size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.outcomes().first().code, 404);
    }

    void secondFactorByCode()
    {
        const auto bob = bobWaitingForSecondFactor();
        QVERIFY(bob);
        QCOMPARE(bob->agent.state(), XIMSSAgent::WaitingX2Auth);
        const auto offer = bob->offer();
        QCOMPARE(offer.types(), (QStringList { "push", "sms" }));
        QCOMPARE(offer.all().value("sms").addresses(), (QStringList { "+1 555 0100", "+1 555 0101" }));

        XIMSS::X2AuthManager manager(&bob->agent, offer, nullptr);
        Relay relay;
        connect(&manager, &XIMSS::X2AuthManager::needSecret, &relay,
            [&relay](const QString& type, int index) { relay.add(QStringLiteral("need %1 %2").arg(type).arg(index)); });
        connect(&manager, &XIMSS::X2AuthManager::incorrectSecret, &relay,
            [&relay](int left) { relay.add(QStringLiteral("incorrect %1").arg(left)); });
        connect(&manager, &XIMSS::X2AuthManager::authorized, &relay,
            [&relay]() { relay.add(QStringLiteral("authorized")); });

        manager.startAuth(QStringLiteral("sms"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(relay.events, QStringList { "need sms 1" }, 10000);
        const auto start = m_server.server.requests(Endpoint::Sync).last().ximssRequests().first();
        QCOMPARE(start.name(), QStringLiteral("x2AuthStart"));
        QCOMPARE(start.attribute(QStringLiteral("index")), QStringLiteral("1"));
        QCOMPARE(start.text(), QStringLiteral("sms"));

        manager.sendSecret(QStringLiteral("000000"));
        QTRY_COMPARE_WITH_TIMEOUT(relay.events.size(), 2, 10000);
        QCOMPARE(relay.events.last(), QStringLiteral("incorrect 4"));
        QCOMPARE(manager.secretEnterCount(), 4);
        QVERIFY(bob->authorized.isEmpty());

        manager.sendSecret(QStringLiteral("123456"));
        QVERIFY(bob->authorized.wait(10000));
        // The agent and the manager each learn of the answer in a callback of their own,
        // in no fixed order.
        QTRY_COMPARE_WITH_TIMEOUT(relay.events.last(), QStringLiteral("authorized"), 10000);
        QCOMPARE(bob->agent.state(), XIMSSAgent::Authorized);
    }

    void secondFactorCompletedByTheServer()
    {
        const auto bob = bobWaitingForSecondFactor();
        QVERIFY(bob);
        XIMSS::X2AuthManager manager(&bob->agent, bob->offer(), nullptr);
        QSignalSpy managerAuthorized(&manager, &XIMSS::X2AuthManager::authorized);

        // Approved on the phone: the server says so through the long poll.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.requests(Endpoint::Poll).isEmpty(), 10000);
        QVERIFY(m_server.server.completeSecondFactor(bob->agent.getConnectionInfo()->getSessionId()));
        QVERIFY(bob->authorized.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(managerAuthorized.size(), 1, 10000);
        QCOMPARE(bob->agent.state(), XIMSSAgent::Authorized);
    }

    void secondFactorWithoutCodeAndGivingUp()
    {
        const auto bob = bobWaitingForSecondFactor();
        QVERIFY(bob);
        XIMSS::X2AuthManager manager(&bob->agent, bob->offer(), nullptr);

        // "push" needs nothing typed: the empty completion follows at once.
        manager.startAuth(QStringLiteral("push"), -1);
        QVERIFY(bob->authorized.wait(10000));
        QStringList tags;
        for (const auto& request : m_server.server.requests(Endpoint::Sync)) {
            for (const auto& element : request.ximssRequests()) {
                tags << element.name();
                if (element.name() == QLatin1String("x2AuthStart")) {
                    QVERIFY(!element.hasAttribute(QStringLiteral("index")));
                }
            }
        }
        QCOMPARE(tags, (QStringList { "x2AuthStart", "x2AuthComplete" }));

        // A failing "bye" is a server error for the form.
        Relay relay;
        connect(
            &manager, &XIMSS::X2AuthManager::serverError, &relay, [&relay](const QString& text) { relay.add(text); });
        m_server.server.scriptReply(
            QStringLiteral("bye"), XimssTest::ScriptedReply::error(7, QStringLiteral("not now")));
        QTest::ignoreMessage(QtCriticalMsg, "Transaction 'bye' error occurred with code '7' and text 'Not now'.");
        manager.resetSession();
        QTRY_COMPARE_WITH_TIMEOUT(
            relay.events, QStringList { "Transaction 'bye' error occurred with code '7' and text 'Not now'." }, 10000);
    }

    void activeSessionsAreListedAndEnded()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        StartedAgent alice(m_db->db, info);
        QVERIFY(alice.authorized.wait(10000));

        XIMSSActiveSession sessions(nullptr);
        QSignalSpy listed(&sessions, &XIMSSActiveSession::activeSessions);
        sessions.get(info);
        QVERIFY(listed.wait(10000));
        const auto list = listed.first().first().value<QVector<XIMSSActiveSessionInfo>>();
        QVERIFY(list.size() >= 3);
        XIMSSActiveSessionInfo web;
        int mine = 0;
        for (const auto& entry : list) {
            mine += entry.isMySession() ? 1 : 0;
            if (entry.isWeb()) {
                web = entry;
            }
        }
        QCOMPARE(mine, 1);
        QVERIFY(!web.isNull());
        QCOMPARE(web.loginTime().toUTC(), QDateTime(QDate(2017, 7, 14), QTime(2, 40), Qt::UTC));

        QSignalSpy removed(&sessions, &XIMSSActiveSession::removedActiveSessionId);
        sessions.remove(info, web);
        QVERIFY(removed.wait(10000));
        QCOMPARE(removed.first().first().toString(), web.id());

        removed.clear();
        QVERIFY(m_server.server.sessionIds(QStringLiteral("alice")).size() > 1);
        LogCapture log(
            { QString::fromStdString(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info).name()) });
        sessions.removeAll(info);
        QVERIFY(removed.wait(10000));
        QCOMPARE(m_server.server.sessionIds(QStringLiteral("alice")), QStringList { info->getSessionId() });
        // The reply names the removed sessions; the log masks each id whole.
        QVERIFY2(log.contains(QStringLiteral("\"removedSessionIDs\":[\"...\"")), qPrintable(log.text()));
        for (const QList<QVariant>& signal : qAsConst(removed)) {
            const QString id = signal.first().toString();
            QVERIFY2(!log.contains(QLatin1Char('"') + id + QLatin1Char('"')), qPrintable(id));
        }
    }

    void theSendTickRunsOnlyWhileRequestsWait()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        StartedAgent alice(m_db->db, info);
        XIMSSAgent& agent = alice.agent;
        QVERIFY(alice.authorized.wait(10000));
        auto* tick = agent.findChild<QTimer*>(QStringLiteral("sendTick"));
        QVERIFY(tick);

        // Signed in with nothing to send: the tick is off once the sign-in's requests are done.
        QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), 10000);

        // A request that must wait behind a package in flight turns it on; it is still sent,
        // and the tick goes off again when the queue is empty.
        m_server.server.injectFault(Fault::delay(500).on(Endpoint::Sync));
        OutcomeRecorder recorder;
        agent.startTransaction(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);
        agent.startTransaction(recorder.make(QStringLiteral("noop")));
        QTRY_VERIFY_WITH_TIMEOUT(tick->isActive(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 10000);
        for (const auto& outcome : recorder.outcomes()) {
            QCOMPARE(outcome.code, 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), 10000);

        // A request started while idle goes out at once, without the tick.
        agent.startTransaction(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 3, 10000);
        QCOMPARE(recorder.outcomes().last().code, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), 10000);
    }

    // A test's agent that reaches into the requests it starts: the worker, which starts the
    // requests of the plug-ins and of finish callbacks, is done with the hook before the hook
    // goes with the agent's own part (the base's destructor ended the worker only after it).
    void theWorkerIsDoneWithTheHookBeforeTheHookedAgentGoes()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        auto agent = std::make_unique<HookedAgent>(m_db->db, info);
        QSignalSpy authorized(agent.get(), &XIMSSAgent::authorized);
        agent->prepareState();
        QVERIFY(authorized.wait(10000));

        struct Trace
        {
            std::atomic<bool> waitOnce { true };
            QMutex lock;
            QStringList steps;
            void add(const QString& step)
            {
                QMutexLocker locker(&lock);
                steps << step;
            }
            QStringList all()
            {
                QMutexLocker locker(&lock);
                return steps;
            }
        };
        // Tells the trace when the hook goes: it is held by the hook alone.
        struct HookGone
        {
            explicit HookGone(std::shared_ptr<Trace> told)
                : trace(std::move(told))
            {
            }
            ~HookGone() { trace->add(QStringLiteral("hook gone")); }
            std::shared_ptr<Trace> trace;
        };
        const auto trace = std::make_shared<Trace>();
        QSemaphore entered;
        agent->beforeStart = [trace, gone = std::make_shared<HookGone>(trace), &entered](Transaction* transaction) {
            Q_UNUSED(transaction);
            if (QThread::currentThread() == QCoreApplication::instance()->thread()
                || !trace->waitOnce.exchange(false)) {
                return;
            }
            // Kept on the stack: from here on nothing of the hook's own is read.
            const std::shared_ptr<Trace> kept = trace;
            entered.release();
            // The agent is being deleted meanwhile; a hook left to run on would see it go.
            QSemaphore().tryAcquire(1, 1000);
            kept->add(QStringLiteral("hook done"));
        };
        // The request's answer is handled on the worker, which starts the next one there.
        HookedAgent* started = agent.get();
        agent->startTransaction(new tran_Noop(
            agent.get(), [started](Transaction*) { started->startTransaction(new tran_Noop(nullptr, {})); }));
        QVERIFY(entered.tryAcquire(1, 10000));
        agent.reset();
        QCOMPARE(trace->all(), (QStringList { "hook done", "hook gone" }));
    }

    void exitSendsTheQueuedHighRequestsThenEndsTheSession()
    {
        auto info = storedAccount(QStringLiteral("alice"));
        QVERIFY(info);
        StartedAgent alice(m_db->db, info);
        XIMSSAgent& agent = alice.agent;
        QVERIFY(alice.authorized.wait(10000));
        const QString sessionId = info->getSessionId();

        // A package held in flight (its answer held at the server until the exit has begun);
        // what is started meanwhile waits in the queue. (A delay of the next package was taken
        // on a busy machine by whatever the sign-in sent first, and the noop then went with
        // the requests below in one package.)
        m_server.server.injectFault(Fault::hold().on(Endpoint::Sync).forTag(QStringLiteral("noop")));
        OutcomeRecorder recorder;
        agent.startTransaction(recorder.make(QStringLiteral("noop")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        Transaction* high = recorder.make(QStringLiteral("noop"), Transaction::High);
        const QString highId = high->outMessageId();
        Transaction* normal = recorder.make(QStringLiteral("noop"));
        const QString normalId = normal->outMessageId();
        agent.startTransaction(high);
        agent.startTransaction(normal);

        QSignalSpy readyExit(&agent, &XIMSSAgent::readyExit);
        agent.exit();
        QCOMPARE(agent.state(), XIMSSAgent::Exiting);
        m_server.server.releaseHeldReplies();
        QVERIFY(readyExit.wait(10000));
        QCOMPARE(agent.state(), XIMSSAgent::Exited);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 3, 10000);
        QCOMPARE(recorder.byId(highId).code, 0);
        QCOMPARE(recorder.byId(normalId).code, 404);

        QStringList all;
        for (const auto& request : m_server.server.requests(Endpoint::Sync)) {
            all << request.ximssTags();
        }
        // What the sign-in asks for next (the account status, and on a busy machine whatever
        // else it had not sent yet when the exit began) is not part of this exchange.
        QStringList tags = all;
        tags.erase(std::remove_if(tags.begin(), tags.end(),
                       [](const QString& tag) { return tag != QLatin1String("noop") && tag != QLatin1String("bye"); }),
            tags.end());
        QVERIFY2(tags == (QStringList { "noop", "noop", "bye" }), qPrintable(all.join(QLatin1Char(' '))));
        QCOMPARE(all.last(), QStringLiteral("bye"));
        QVERIFY(!m_server.server.hasSession(sessionId));
    }
};

QTEST_GUILESS_MAIN(XimssAgentTest)
#include "tst_ximssagent.moc"
