// The calls plug-in of two real accounts against the loopback server: the binding when the
// account connects, outgoing and incoming calls with every event, updates, keys and the codes
// of calls that do not connect, the call history with and without a stored start, calls that a
// server killed under them logs once restarted, and an account whose calls database does not
// open.

#include "../../../Support/QueuedSpy.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/CallsFixture.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"

#include <XimssTestServer/ServerState.h>

#include <QDir>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::XIMSSAgent;

namespace {

QSharedPointer<Peer> peer(const QString& address)
{
    auto result = QSharedPointer<Peer>::create();
    result->setPeer(address);
    return result;
}

/// One account's client: its agent with the real calls plug-in, signed in to the server.
struct Client
{
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts, const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        calls = agent->getPlugin<CallManager>();
        errors = std::make_unique<QueuedSpy>(calls, &CallManager::error);
    }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    CallManager* calls = nullptr;
    std::unique_ptr<QueuedSpy> errors;
};

QVariant pragma(const QSqlDatabase& db, const char* name)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && query.next() ? query.value(0)
                                                                                            : QVariant();
}

/// The first argument of each emission, as text.
QStringList firsts(const QueuedSpy& spy)
{
    QStringList result;
    for (const auto& arguments : spy) {
        result.append(arguments.value(0).toString());
    }
    return result;
}

} // namespace

class tst_CallManager : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    /// Whether the server knows a session of @p login bound for calls.
    bool callable(const QString& login) { return callable(m_server, login); }
    static bool callable(XimssTest::XimssTestServer& server, const QString& login)
    {
        bool found = false;
        server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : state.sessions) {
                found |= session.login == login && session.options.value(QStringLiteral("callable")) == "yes";
            }
        });
        return found;
    }
    /// The number of "subKey" children of each "balance" request.
    QList<int> balanceKeys() const
    {
        QList<int> counts;
        for (const QString& form : requests(QStringLiteral("balance"))) {
            counts.append(form.count(QLatin1String("<subKey>")));
        }
        return counts;
    }
    QStringList requests(const QString& tag) const { return AgentTest::requestForms(m_server, tag); }
    /// A client signed in and bound for calls, its call log read.
    std::unique_ptr<Client> bound(const QString& login)
    {
        auto client = std::make_unique<Client>(m_server, *m_accounts, login);
        if (!client->signIn() || !MaerluneTest::waitFor([&]() { return callable(login); }, 10000)) {
            return nullptr;
        }
        return client;
    }
    /// alice and bob bound for calls, with what a call from alice to bob shows: bob's client
    /// ringing, alice's call connected and bob's calls ending.
    struct TwoBound
    {
        std::unique_ptr<Client> alice;
        std::unique_ptr<Client> bob;
        std::unique_ptr<QueuedSpy> incoming;
        std::unique_ptr<QueuedSpy> aliceConnected;
        std::unique_ptr<QueuedSpy> bobEnded;
    };
    /// Both clients bound and their spies made; false when either did not bind.
    bool boundPair(TwoBound& pair)
    {
        pair.alice = bound(QStringLiteral("alice"));
        pair.bob = bound(QStringLiteral("bob"));
        if (!pair.alice || !pair.bob) {
            return false;
        }
        pair.incoming = std::make_unique<QueuedSpy>(pair.bob->calls, &CallManager::callIncoming);
        pair.aliceConnected = std::make_unique<QueuedSpy>(pair.alice->calls, &CallManager::callConnected);
        pair.bobEnded = std::make_unique<QueuedSpy>(pair.bob->calls, &CallManager::callDisconnected);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(CallsTest::twoAccounts()));
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("calls-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.clearRequests();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        // Each test starts with no sessions (the agents of the last one are gone) and no calls.
        m_server.withState([](XimssTest::ServerState& state) {
            state.sessions.clear();
            state.calls = XimssTest::CallStore();
        });
    }
    void cleanup() { m_dir.reset(); }

    void connectingBindsWithTheCapabilitiesAndReadsTheCallLog();
    void callBetweenTwoAccountsWithEveryEvent();
    void callsThatDoNotConnectTellTheServersCode_data();
    void callsThatDoNotConnectTellTheServersCode();
    void aCallHungUpWithRejectAndKillIsReadIntoTheLog();
    void callHistoryIsReadOnceAndThenOnlyTheCallsNotStored();
    void callThatBeganEarlierButEndedLaterReachesTheHistory();
    void callsUnderWayWhenTheServerWentDownReachBothHistoriesAfterItsRestart();
    void missedCallIsMarkedSeenInItsRow();
    void callsDatabaseThatDoesNotOpenDisablesCallsWithoutExit();
    void lostConnectionEndsTheCalls();
    void aCallLogReadTheServerRefusesIsTold();
    void aBindingTheConnectionCutIsNotToldAndMadeAtTheNextSignIn();
    void theLocalAddressProbeOfAServerGoneIsNotTold();
};

void tst_CallManager::connectingBindsWithTheCapabilitiesAndReadsTheCallLog()
{
    auto alice = bound(QStringLiteral("alice"));
    QVERIFY(alice);
    QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("balance")).size(), 1, 10000);
    const QStringList binds = requests(QStringLiteral("signalBind"));
    QCOMPARE(binds.size(), 1);
    QVERIFY2(binds.first().contains(QLatin1String("presence=yes readIM=1 <sdp>")), qPrintable(binds.first()));
    QCOMPARE(alice->calls->address(), QHostAddress(QHostAddress::LocalHost));
    // The first read of an empty history has no start time: "op", "timeTill" and "limit".
    QCOMPARE(balanceKeys(), QList<int> { 3 });
    QVERIFY(alice->calls->isEnabled());
    QCOMPARE(alice->errors->count(), 0);
}

void tst_CallManager::callBetweenTwoAccountsWithEveryEvent()
{
    auto alice = bound(QStringLiteral("alice"));
    auto bob = bound(QStringLiteral("bob"));
    QVERIFY(alice && bob);
    QueuedSpy incoming(bob->calls, &CallManager::callIncoming);
    QueuedSpy provisioned(alice->calls, &CallManager::callProvisioned);
    QueuedSpy aliceConnected(alice->calls, &CallManager::callConnected);
    QueuedSpy accepted(bob->calls, &CallManager::callAccepted);
    QueuedSpy updateRequest(bob->calls, &CallManager::callUpdateRequest);
    QueuedSpy updated(alice->calls, &CallManager::callUpdated);
    QueuedSpy aliceEnded(alice->calls, &CallManager::callDisconnected);
    QueuedSpy bobEnded(bob->calls, &CallManager::callDisconnected);
    QueuedSpy bobHistory(bob->calls, &CallManager::callHistoryReceived);

    const SDPObject offer = SDPObject::supportedSDP(alice->calls->address(), 60100);
    alice->calls->callStart(QStringLiteral("a1"), peer(QStringLiteral("bob@example.test")), offer);

    // Bob's client rings (after answering provisionally on its own), alice hears it ring.
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 1, 10000);
    const QString bobLeg = incoming.first().value(0).toString();
    QCOMPARE(incoming.first().value(1).toString(), QStringLiteral("alice@example.test"));
    QCOMPARE(incoming.first().value(2).toString(), QStringLiteral("Alice Example"));
    QCOMPARE(incoming.first().value(3).value<SDPObject>(), offer);
    QTRY_COMPARE_WITH_TIMEOUT(provisioned.count(), 1, 10000);
    QCOMPARE(firsts(provisioned), QStringList { "a1" });
    QCOMPARE(aliceConnected.count(), 0);

    // Nobody answers without the user: bob answers here.
    const SDPObject answer = SDPObject::supportedSDP(bob->calls->address(), 60200);
    bob->calls->callAccept(bobLeg, answer);
    QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(aliceConnected.count(), 1, 10000);
    QCOMPARE(aliceConnected.first().value(1).toString(), QStringLiteral("bob@example.test"));
    QCOMPARE(aliceConnected.first().value(2).value<SDPObject>(), answer);

    alice->calls->callUpdate(QStringLiteral("a1"), offer);
    QTRY_COMPARE_WITH_TIMEOUT(updateRequest.count(), 1, 10000);
    QCOMPARE(firsts(updateRequest), QStringList { bobLeg });
    bob->calls->callUpdateAccept(bobLeg, answer);
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
    QCOMPARE(updated.first().value(1).value<SDPObject>(), answer);

    alice->calls->sendDTMF(QStringLiteral("a1"), SDP::DTMFPound);
    QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("callSendDTMF")), QStringList { "callLeg=a1" }, 10000);

    alice->calls->callKill(QStringLiteral("a1"));
    QTRY_COMPARE_WITH_TIMEOUT(aliceEnded.count(), 1, 10000);
    QCOMPARE(aliceEnded.first().value(1).toString(), QStringLiteral("Call killed"));
    QCOMPARE(aliceEnded.first().value(2).value<SDP::SIPCode>(), SDP::SIPCode::OK);
    QTRY_COMPARE_WITH_TIMEOUT(bobEnded.count(), 1, 10000);
    QCOMPARE(firsts(bobEnded), QStringList { bobLeg });
    QCOMPARE(alice->errors->count() + bob->errors->count(), 0);

    // The new call reaches both call logs; alice's is read again after her hang-up.
    QTRY_VERIFY_WITH_TIMEOUT(!alice->calls->storedHistory().isEmpty(), 10000);
    const auto stored = alice->calls->storedHistory();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first()->to(), QStringLiteral("bob@example.test"));
    QCOMPARE(stored.first()->callType(), CallHistoryEntry::Outgoing);
    QTRY_COMPARE_WITH_TIMEOUT(bobHistory.count(), 1, 10000);
    QCOMPARE(bob->calls->storedHistory().size(), 1);
    QCOMPARE(bob->calls->storedHistory().first()->callType(), CallHistoryEntry::Incoming);
}

void tst_CallManager::aCallHungUpWithRejectAndKillIsReadIntoTheLog()
{
    TwoBound pair;
    QVERIFY(boundPair(pair));
    Client* const alice = pair.alice.get();
    Client* const bob = pair.bob.get();
    const QueuedSpy& incoming = *pair.incoming;
    alice->calls->callStart(QStringLiteral("a1"), peer(QStringLiteral("bob@example.test")),
        SDPObject::supportedSDP(alice->calls->address(), 60100));
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 1, 10000);
    bob->calls->callAccept(incoming.first().value(0).toString(), SDPObject::supportedSDP(bob->calls->address(), 60200));
    QTRY_COMPARE_WITH_TIMEOUT(pair.aliceConnected->count(), 1, 10000);

    // The calls window's hang-up: a reject with 603, then a kill (the server may have ended
    // the call at the reject and no longer know the leg at the kill).
    alice->calls->callReject(QStringLiteral("a1"), SDP::SIPCode::Decline);
    alice->calls->callKill(QStringLiteral("a1"));
    QTRY_COMPARE_WITH_TIMEOUT(pair.bobEnded->count(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("callKill")).size(), 1, 10000);
    // The call is read into alice's log all the same.
    QTRY_VERIFY_WITH_TIMEOUT(!alice->calls->storedHistory().isEmpty(), 10000);
    QCOMPARE(alice->calls->storedHistory().first()->to(), QStringLiteral("bob@example.test"));
    QCOMPARE(alice->calls->storedHistory().first()->callType(), CallHistoryEntry::Outgoing);
}

void tst_CallManager::callsThatDoNotConnectTellTheServersCode_data()
{
    QTest::addColumn<QString>("callee");
    QTest::addColumn<int>("code");
    QTest::newRow("busy") << "busy@example.test" << 486;
    QTest::newRow("unknown") << "nobody@example.test" << 404;
    QTest::newRow("signed out") << "bob@example.test" << 480;
    QTest::newRow("no answer") << "silent@example.test" << 408;
}

void tst_CallManager::callsThatDoNotConnectTellTheServersCode()
{
    QFETCH(QString, callee);
    QFETCH(int, code);
    // (a short ring, so that the call nobody answers ends soon)
    m_server.withState([](XimssTest::ServerState& state) { state.calls.ringTimeoutMs = 500; });
    auto restore = qScopeGuard(
        [this] { m_server.withState([](XimssTest::ServerState& state) { state.calls.ringTimeoutMs = 60000; }); });
    auto alice = bound(QStringLiteral("alice"));
    QVERIFY(alice);
    QueuedSpy ended(alice->calls, &CallManager::callDisconnected);
    alice->calls->callStart(
        QStringLiteral("a1"), peer(callee), SDPObject::supportedSDP(alice->calls->address(), 60100));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    QCOMPARE(firsts(ended), QStringList { "a1" });
    QCOMPARE(int(ended.first().value(2).value<SDP::SIPCode>()), code);
    QVERIFY(!ended.first().value(1).toString().isEmpty());
}

void tst_CallManager::callHistoryIsReadOnceAndThenOnlyTheCallsNotStored()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_server.withState([&](XimssTest::ServerState& state) {
        state.calls.generateLog(QStringLiteral("alice"), 5, now.addSecs(-600), 7);
    });
    {
        Client alice(m_server, *m_accounts, QStringLiteral("alice"));
        QueuedSpy history(alice.calls, &CallManager::callHistoryReceived);
        QVERIFY(alice.signIn());
        QTRY_COMPARE_WITH_TIMEOUT(history.count(), 1, 10000);
        const auto list = history.first().value(0).value<QList<QSharedPointer<CallHistoryEntry>>>();
        QCOMPARE(list.size(), 5);
        // A first load stores every call as seen.
        for (const auto& entry : alice.calls->storedHistory()) {
            QVERIFY(!entry->unseen());
        }
        QCOMPARE(alice.calls->storedHistory().size(), 5);
        // The store's commits wait for no flush to disk (they run on the GUI thread after
        // every call), as the other modules' stores.
        QCOMPARE(pragma(alice.calls->getDbEngine(), "journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(pragma(alice.calls->getDbEngine(), "synchronous").toInt(), 1);
    }
    // Two newer calls come; the next connection asks for the latest calls again and keeps
    // those it has not stored.
    m_server.withState([&](XimssTest::ServerState& state) {
        state.calls.generateLog(QStringLiteral("alice"), 2, now.addSecs(-60), 8);
    });
    m_server.clearRequests();
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    QueuedSpy history(alice.calls, &CallManager::callHistoryReceived);
    QVERIFY(alice.signIn());
    QTRY_COMPARE_WITH_TIMEOUT(history.count(), 1, 10000);
    QCOMPARE(history.first().value(0).value<QList<QSharedPointer<CallHistoryEntry>>>().size(), 2);
    QCOMPARE(alice.calls->storedHistory().size(), 7);
    // "op", "timeTill" and "limit": the log's window goes by start times, and a call that
    // began before the newest stored one may have ended after it.
    QCOMPARE(balanceKeys(), QList<int> { 3 });
}

void tst_CallManager::callThatBeganEarlierButEndedLaterReachesTheHistory()
{
    TwoBound pair;
    QVERIFY(boundPair(pair));
    Client* const alice = pair.alice.get();
    std::unique_ptr<Client>& bob = pair.bob;
    const QueuedSpy& incoming = *pair.incoming;
    const QueuedSpy& bobEnded = *pair.bobEnded;

    // Given: two calls ring at bob's; he answers the later one while the first waits.
    alice->calls->callStart(QStringLiteral("a1"), peer(QStringLiteral("bob@example.test")),
        SDPObject::supportedSDP(alice->calls->address(), 60100));
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 1, 10000);
    alice->calls->callStart(QStringLiteral("a2"), peer(QStringLiteral("bob@example.test")),
        SDPObject::supportedSDP(alice->calls->address(), 60104));
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 2, 10000);
    const QString waiting = incoming.at(0).value(0).toString();
    const QString answered = incoming.at(1).value(0).toString();
    bob->calls->callAccept(answered, SDPObject::supportedSDP(bob->calls->address(), 60200));
    QTRY_COMPARE_WITH_TIMEOUT(pair.aliceConnected->count(), 1, 10000);

    // When: bob hangs up the later call, its record is read; then the waiting one ends.
    bob->calls->callKill(answered);
    QTRY_COMPARE_WITH_TIMEOUT(bob->calls->storedHistory().size(), 1, 10000);
    alice->calls->callKill(QStringLiteral("a1"));
    QTRY_VERIFY_WITH_TIMEOUT(firsts(bobEnded).contains(waiting), 10000);

    // Then: the call that began first but ended last is in bob's history too.
    QTRY_COMPARE_WITH_TIMEOUT(bob->calls->storedHistory().size(), 2, 10000);
    // (both may have begun within one second: the order of the two is not told)
    QStringList types;
    for (const auto& entry : bob->calls->storedHistory()) {
        types.append(
            entry->callType() == CallHistoryEntry::Missed ? QStringLiteral("missed") : QStringLiteral("answered"));
    }
    types.sort();
    QCOMPARE(types, (QStringList { "answered", "missed" }));
    QTRY_COMPARE_WITH_TIMEOUT(alice->calls->storedHistory().size(), 2, 10000);

    // After a restart the calls are read again and none is stored twice: only a call that
    // came meanwhile is new.
    bob.reset();
    m_server.withState([&](XimssTest::ServerState& state) {
        state.calls.generateLog(QStringLiteral("bob"), 1, QDateTime::currentDateTimeUtc().addSecs(-30), 9);
    });
    Client restarted(m_server, *m_accounts, QStringLiteral("bob"));
    QueuedSpy history(restarted.calls, &CallManager::callHistoryReceived);
    QVERIFY(restarted.signIn());
    QTRY_COMPARE_WITH_TIMEOUT(history.count(), 1, 10000);
    const auto received = history.first().value(0).value<QList<QSharedPointer<CallHistoryEntry>>>();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first()->callId(), QStringLiteral("gen-9-0"));
    QCOMPARE(restarted.calls->storedHistory().size(), 3);
    QCOMPARE(alice->errors->count() + restarted.errors->count(), 0);
}

void tst_CallManager::callsUnderWayWhenTheServerWentDownReachBothHistoriesAfterItsRestart()
{
    QTemporaryDir stateDir;
    QVERIFY(stateDir.isValid());
    const QString stateFile = stateDir.filePath(QStringLiteral("state.bin"));
    auto first = std::make_unique<XimssTest::XimssTestServer>();
    QVERIFY(first->loadFixtureJson(CallsTest::twoAccounts()));
    QVERIFY(first->useStateFile(stateFile));
    QVERIFY(first->listen());
    const quint16 port = first->port();
    Client alice(*first, *m_accounts, QStringLiteral("alice"));
    Client bob(*first, *m_accounts, QStringLiteral("bob"));
    QVERIFY(alice.signIn() && bob.signIn());
    QTRY_VERIFY_WITH_TIMEOUT(
        callable(*first, QStringLiteral("alice")) && callable(*first, QStringLiteral("bob")), 10000);
    QueuedSpy incoming(bob.calls, &CallManager::callIncoming);
    QueuedSpy aliceConnected(alice.calls, &CallManager::callConnected);
    const auto call = [&](const QString& leg, int port) {
        alice.calls->callStart(
            leg, peer(QStringLiteral("bob@example.test")), SDPObject::supportedSDP(alice.calls->address(), port));
    };

    // Given: a call that ended before the server went down, in both histories...
    call(QStringLiteral("a1"), 60100);
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 1, 10000);
    bob.calls->callAccept(incoming.at(0).value(0).toString(), SDPObject::supportedSDP(bob.calls->address(), 60200));
    QTRY_COMPARE_WITH_TIMEOUT(aliceConnected.count(), 1, 10000);
    alice.calls->callKill(QStringLiteral("a1"));
    QTRY_COMPARE_WITH_TIMEOUT(alice.calls->storedHistory().size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(bob.calls->storedHistory().size(), 1, 10000);
    const QString endedCall = alice.calls->storedHistory().first()->callId();
    // ...one under way, answered, and one that still rings at bob's.
    call(QStringLiteral("a2"), 60104);
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 2, 10000);
    bob.calls->callAccept(incoming.at(1).value(0).toString(), SDPObject::supportedSDP(bob.calls->address(), 60204));
    QTRY_COMPARE_WITH_TIMEOUT(aliceConnected.count(), 2, 10000);
    call(QStringLiteral("a3"), 60108);
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 3, 10000);

    // When: the server goes down without ending them (only its state file is left) and comes
    // back on it.
    first.reset();
    XimssTest::XimssTestServer restarted;
    QVERIFY(restarted.useStateFile(stateFile));
    QVERIFY(restarted.listen(port));

    // Then: the server's logs hold the earlier call and both cut ones, answered or not, ended
    // when the server last kept its state...
    QHash<QString, QVector<XimssTest::CallLogRecord>> logs;
    restarted.withState([&](XimssTest::ServerState& state) {
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
            logs.insert(login, state.calls.logs.value(login));
        }
    });
    for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
        const auto& log = logs.value(login);
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.first().callId, endedCall);
        QCOMPARE(log.at(1).dialogError, QString());
        QVERIFY(log.at(1).connected.isValid());
        // (the server kept its state when the last call began, the latest moment it knew)
        QVERIFY(log.at(1).disconnected >= log.at(2).started);
        QCOMPARE(log.at(2).dialogError, QStringLiteral("503 Service Unavailable"));
        QVERIFY(!log.at(2).connected.isValid());
        QVERIFY(log.at(2).disconnected >= log.at(2).started);
    }
    // ...and the clients, connected again, read them into both histories.
    QTRY_COMPARE_WITH_TIMEOUT(alice.calls->storedHistory().size(), 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(bob.calls->storedHistory().size(), 3, 30000);
    const auto types = [](const Client& client) {
        QList<int> result;
        for (const auto& entry : client.calls->storedHistory()) {
            result.append(entry->callType());
        }
        std::sort(result.begin(), result.end());
        return result;
    };
    QCOMPARE(types(alice),
        (QList<int> { CallHistoryEntry::Outgoing, CallHistoryEntry::Outgoing, CallHistoryEntry::Outgoing }));
    QCOMPARE(
        types(bob), (QList<int> { CallHistoryEntry::Incoming, CallHistoryEntry::Incoming, CallHistoryEntry::Missed }));
}

void tst_CallManager::missedCallIsMarkedSeenInItsRow()
{
    // Given: bob's history holds an older call, so the calls read later are new to him.
    m_server.withState([&](XimssTest::ServerState& state) {
        XimssTest::CallLogRecord older;
        older.callId = QStringLiteral("old");
        older.peer = QStringLiteral("carol@example.test");
        older.started = QDateTime::currentDateTimeUtc().addDays(-1);
        older.disconnected = older.started.addSecs(10);
        state.calls.logs[QStringLiteral("bob")].append(older);
    });
    auto alice = bound(QStringLiteral("alice"));
    auto bob = bound(QStringLiteral("bob"));
    QVERIFY(alice && bob);
    QTRY_COMPARE_WITH_TIMEOUT(bob->calls->storedHistory().size(), 1, 10000);
    QueuedSpy incoming(bob->calls, &CallManager::callIncoming);
    QueuedSpy bobEnded(bob->calls, &CallManager::callDisconnected);
    QueuedSpy bobHistory(bob->calls, &CallManager::callHistoryReceived);

    // When: alice gives up before bob answers.
    alice->calls->callStart(
        QStringLiteral("a1"), peer(QStringLiteral("bob")), SDPObject::supportedSDP(alice->calls->address(), 60100));
    QTRY_COMPARE_WITH_TIMEOUT(incoming.count(), 1, 10000);
    alice->calls->callKill(QStringLiteral("a1"));

    // Then: bob's call ends with the server's 487, and the missed call comes in unseen.
    QTRY_COMPARE_WITH_TIMEOUT(bobEnded.count(), 1, 10000);
    QCOMPARE(bobEnded.first().value(2).value<SDP::SIPCode>(), SDP::SIPCode::RequestTerminated);
    QTRY_COMPARE_WITH_TIMEOUT(bobHistory.count(), 1, 10000);
    const auto received = bobHistory.first().value(0).value<QList<QSharedPointer<CallHistoryEntry>>>();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first()->callType(), CallHistoryEntry::Missed);
    QVERIFY(received.first()->unseen());
    QVERIFY(bob->calls->storedHistory().last()->unseen());

    // When the user has seen it, its row says so.
    bob->calls->updateCallHistoryEntiryUnseen(received.first());
    QTRY_VERIFY_WITH_TIMEOUT(!bob->calls->storedHistory().last()->unseen(), 10000);
    QCOMPARE(bob->calls->storedHistory().last()->iid(), received.first()->iid());
}

void tst_CallManager::callsDatabaseThatDoesNotOpenDisablesCallsWithoutExit()
{
    // Given: the calls database's file name is taken by a folder.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("alice@example.test_calls.db")));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("calls are disabled for the account")));
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(!alice.calls->isEnabled());
    // The error was told before the spy existed; the disabled plug-in repeats it on use.
    QVERIFY(alice.signIn());
    alice.calls->callStart(QStringLiteral("a1"), peer(QStringLiteral("bob")), SDPObject());
    QTRY_COMPARE_WITH_TIMEOUT(alice.errors->count(), 1, 10000);
    QCOMPARE(alice.errors->first().value(0).value<NotificationError>().header(),
        QStringLiteral("Failed db operation in calls"));
    QVERIFY(requests(QStringLiteral("signalBind")).isEmpty());
    QVERIFY(requests(QStringLiteral("callStart")).isEmpty());
    QVERIFY(!callable(QStringLiteral("alice")));
}

void tst_CallManager::lostConnectionEndsTheCalls()
{
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    QueuedSpy ended(alice.calls, &CallManager::callDisconnected);
    Q_EMIT alice.agent->disconnected();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    QCOMPARE(ended.first().value(0).toString(), QString());
    QCOMPARE(ended.first().value(2).value<SDP::SIPCode>(), SDP::SIPCode::ServiceUnavailable);
}

QTEST_GUILESS_MAIN(tst_CallManager)

void tst_CallManager::aCallLogReadTheServerRefusesIsTold()
{
    // The server's own refusal of the call history's read is told. (A read that the network cut,
    // the server gone under it, is only logged: it is made again with the next session; the
    // contacts crash run's server kills caught it told as "Failed to read call history".)
    m_server.scriptReply(QStringLiteral("balance"), XimssTest::ScriptedReply::error(5, "call log is locked"));
    auto alice = bound(QStringLiteral("alice"));
    QVERIFY(alice);
    QTRY_COMPARE_WITH_TIMEOUT(alice->errors->count(), 1, 10000);
    QCOMPARE(alice->errors->first().value(0).value<NotificationError>().header(),
        QStringLiteral("Failed to read call history"));
}

void tst_CallManager::aBindingTheConnectionCutIsNotToldAndMadeAtTheNextSignIn()
{
    // The binding's answer cut (a server killed under it): nothing is told, and the next
    // session binds again. (The server's refusal of it is told, as every call operation's.)
    m_server.injectFault(
        XimssTest::Fault::closeMidReply().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("signalBind")));
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(alice.signIn());
    QTRY_VERIFY_WITH_TIMEOUT(requests(QStringLiteral("signalBind")).size() >= 1, 10000);
    // The session ends too (the server that cut it is gone); the client signs in again.
    m_server.endSession(alice.agent->getConnectionInfo()->getSessionId());
    QTRY_VERIFY_WITH_TIMEOUT(
        callable(QStringLiteral("alice")) && alice.agent->state() == XIMSSAgent::Authorized, 30000);
    QTest::qWait(200); // proves that nothing is told late
    QStringList told;
    for (const auto& notice : *alice.errors) {
        told << notice.value(0).value<NotificationError>().header();
    }
    QCOMPARE(told, QStringList());
}

void tst_CallManager::theLocalAddressProbeOfAServerGoneIsNotTold()
{
    // The session comes back and the server is gone again before the probe for the local
    // address reaches it (a server killed just after a sign-in): the probe is refused, and that
    // is the server's going, probed again at the next sign-in, not "Failed to load the Calls
    // module".
    auto alice = bound(QStringLiteral("alice"));
    QVERIFY(alice);
    m_server.close();
    alice->calls->processRestored();
    // A refused connection on this machine ends at once; the wait proves that nothing is told.
    QTest::qWait(MaerluneTest::scaledTimeout(500));
    QStringList told;
    for (const auto& notice : *alice->errors) {
        told << notice.value(0).value<NotificationError>().header();
    }
    QCOMPARE(told, QStringList());
}

#include "tst_callmanager.moc"
