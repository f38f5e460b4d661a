// The test server's scripted conference router through the real chat core of two accounts:
// joining gives the router's capabilities and the two transports' options, tracks announced
// reach every participant (and later joiners in "peerJoined"), an ICE restart answers with
// "iceParameters" for the transport asked, leaving tells those who stay; an injected join
// error and a malformed "peerJoined".

#include "RouterTestSupport.h"

#include <XimssTestServer/ServerState.h>

#include <QTemporaryDir>

namespace {

// Passwords follow the pattern Client expects. Carol is a member of the chat like the others, so
// it is her "joinError" that has the join refused and not a missing membership.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example",
          "conferenceRouter": { "joinError": "peer already exists" } }
    ],
    "chats": [
        { "group": "project", "subject": "Project", "owner": "alice", "members": { "bob": "member", "carol": "member" },
          "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-01T09:00:00Z" } ] }
    ]
})";

// The fixture's group name and domain put together; the conference commands below address the chat
// by it.
const QString Project = QStringLiteral("project@example.test");

} // namespace

using RouterTest::Client;
using RouterTest::failureOf;
using RouterTest::info;
using RouterTest::ofType;

// One server serves both tests, so what a test changes in it stays. The second test rewrites
// carol's account, which the first one does not use.
class tst_ScriptedRouter : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture is loaded before the server listens, and listening comes before the first
        // Client, whose constructor asks for the port.
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("router-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        // Has to run before a Client is built, because its constructor asks the agent for this
        // plugin.
        ChatV2::ChatManager::registerPlugin();
    }
    void cleanupTestCase() { m_accounts.reset(); }

    void aConferenceIsSignalledFromJoinToLeave();
    void injectedErrorsAndMalformedEvents();
};

// One long conversation whose steps build on each other: the transport id from the joined event is
// used for connecting, sending and restarting, and alice's track is looked for again when bob
// joins.
void tst_ScriptedRouter::aConferenceIsSignalledFromJoinToLeave()
{
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    Client bob(m_server, *m_accounts, QStringLiteral("bob"));
    QVERIFY(alice.chat && bob.chat);
    QVERIFY(alice.online());
    QVERIFY(bob.online());

    // Creating a conference also joins its creator: alice gets her joined event without calling
    // joinConference().
    QCOMPARE(
        failureOf(alice.chat->createConference(Project, QStringLiteral("Standup"))), QStringLiteral("no exception"));
    QTRY_COMPARE(alice.joined->size(), 1);
    const QJsonObject joined = info(*alice.joined, 0);
    // The position tells the direction: entry 0 is for receiving, entry 1 for sending. The
    // scripted ids are made of direction, group and login, as in "recv-project-alice", so they can
    // be compared with fixed strings.
    const QJsonArray transports = joined.value(QStringLiteral("transportOptions")).toArray();
    QCOMPARE(transports.size(), 2);
    const QString recvId = transports.at(0).toObject().value(QStringLiteral("id")).toString();
    const QString sendId = transports.at(1).toObject().value(QStringLiteral("id")).toString();
    QCOMPARE(recvId, QStringLiteral("recv-project-alice"));
    QCOMPARE(sendId, QStringLiteral("send-project-alice"));
    const QJsonObject send = transports.at(1).toObject();
    QVERIFY(send.value(QStringLiteral("iceParameters")).toObject().value(QStringLiteral("iceLite")).toBool());
    QCOMPARE(
        send.value(QStringLiteral("iceCandidates")).toArray().first().toObject().value(QStringLiteral("ip")).toString(),
        QStringLiteral("127.0.0.1"));
    QCOMPARE(send.value(QStringLiteral("dtlsParameters"))
                 .toObject()
                 .value(QStringLiteral("fingerprints"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("algorithm"))
                 .toString(),
        QStringLiteral("sha-256"));
    const QJsonArray codecs
        = joined.value(QStringLiteral("routerRtpCapabilities")).toObject().value(QStringLiteral("codecs")).toArray();
    QCOMPARE(codecs.at(0).toObject().value(QStringLiteral("mimeType")).toString(), QStringLiteral("audio/opus"));
    QCOMPARE(codecs.at(1).toObject().value(QStringLiteral("mimeType")).toString(), QStringLiteral("video/VP8"));
    // Nobody has sent a track yet. This is the counterpart of bob's join further down, where the
    // list holds one.
    QVERIFY(joined.value(QStringLiteral("tracks")).toArray().isEmpty());

    // The handshakes: capabilities and connect are taken; a track is announced to its sender.
    QCOMPARE(failureOf(alice.chat->sendRtpCapabilities(Project, QJsonObject { { "codecs", QJsonArray() } })),
        QStringLiteral("no exception"));
    // Connecting names the transport by the id that came with the joined event.
    QCOMPARE(failureOf(alice.chat->connectTransport(Project,
                 QJsonObject { { "id", sendId }, { "dtlsParameters", QJsonObject { { "role", "client" } } } })),
        QStringLiteral("no exception"));
    QCOMPARE(
        failureOf(alice.chat->sendTrack(Project,
            QJsonObject { { "kind", "audio" }, { "transportId", sendId },
                { "rtpParameters",
                    QJsonObject { { "codecs", QJsonArray { QJsonObject { { "mimeType", "audio/opus" } } } } } } })),
        QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("trackAdded")).isEmpty());
    const QJsonObject track
        = ofType(*alice.events, QStringLiteral("trackAdded")).value(QStringLiteral("track")).toObject();
    QCOMPARE(track.value(QStringLiteral("peer")).toString(), QStringLiteral("alice"));
    QCOMPARE(track.value(QStringLiteral("kind")).toString(), QStringLiteral("audio"));

    // ICE restart of the send transport; an unknown transport is refused.
    QCOMPARE(failureOf(alice.chat->restartIce(Project, sendId)), QStringLiteral("no exception"));
    // The command's answer only says that the restart was accepted; the new parameters come in an
    // event of their own.
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("iceParameters")).isEmpty());
    const QJsonObject ice = ofType(*alice.events, QStringLiteral("iceParameters"));
    QCOMPARE(ice.value(QStringLiteral("transportId")).toString(), sendId);
    // The name occurs twice: the event's type is "iceParameters", and so is the field in it that
    // holds the credentials.
    QVERIFY(
        !ice.value(QStringLiteral("iceParameters")).toObject().value(QStringLiteral("password")).toString().isEmpty());
    // The id is well formed, but bob has not joined yet, so there is no such transport. After his
    // join below the same id is the one he is given.
    QCOMPARE(failureOf(alice.chat->restartIce(Project, QStringLiteral("send-project-bob"))),
        QStringLiteral("transport not found"));

    // Bob joins: alice's track is in his joined event; his video reaches alice.
    QCOMPARE(failureOf(bob.chat->joinConference(Project)), QStringLiteral("no exception"));
    QTRY_COMPARE(bob.joined->size(), 1);
    const QJsonArray present = info(*bob.joined, 0).value(QStringLiteral("tracks")).toArray();
    QCOMPARE(present.size(), 1);
    // A later joiner sees the track under the same id that was announced to those already there,
    // so all participants can refer to it alike.
    QCOMPARE(present.first().toObject().value(QStringLiteral("id")).toString(),
        track.value(QStringLiteral("id")).toString());
    QCOMPARE(info(*bob.joined, 0)
                 .value(QStringLiteral("transportOptions"))
                 .toArray()
                 .at(1)
                 .toObject()
                 .value("id")
                 .toString(),
        QStringLiteral("send-project-bob"));
    // Needed because alice's own "trackAdded" is still recorded and ofType() returns the first
    // match: without clearing, the wait below would end at once and the peer would read "alice".
    alice.events->clear();
    // The scripted router accepts a track with nothing but a kind, without a transport or RTP
    // parameters.
    QCOMPARE(
        failureOf(bob.chat->sendTrack(Project, QJsonObject { { "kind", "video" } })), QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("trackAdded")).isEmpty());
    QCOMPARE(ofType(*alice.events, QStringLiteral("trackAdded")).value("track").toObject().value("peer").toString(),
        QStringLiteral("bob"));
    // No track has been announced as "track-x" here, yet the scripted router accepts the pause and
    // announces it. Ids are not checked at this point.
    QCOMPARE(
        failureOf(bob.chat->pauseTrack(Project, QJsonObject { { "id", "track-x" } })), QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("trackPaused")).isEmpty());

    // Bob leaves: alice hears of it, bob is disconnected.
    QCOMPARE(failureOf(bob.chat->leaveConference(Project, false)), QStringLiteral("no exception"));
    // Alice stays in the conference and learns of it by event, with the logins of those who left
    // in a list, while bob's own chat core reports the end through peerDisconnected.
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("peersLeft")).isEmpty());
    QCOMPARE(ofType(*alice.events, QStringLiteral("peersLeft")).value("peerIds").toArray(), QJsonArray { "bob" });
    QTRY_COMPARE(bob.disconnected->size(), 1);
    QCOMPARE(failureOf(alice.chat->leaveConference(Project, true)), QStringLiteral("no exception"));
    QTRY_COMPARE(alice.disconnected->size(), 1);
}

// Carol tries to join twice over the same session: first refused as the fixture says, then
// accepted with a damaged event after her account was changed on the server.
void tst_ScriptedRouter::injectedErrorsAndMalformedEvents()
{
    Client alice(m_server, *m_accounts, QStringLiteral("alice"));
    Client carol(m_server, *m_accounts, QStringLiteral("carol"));
    QVERIFY(alice.online());
    QVERIFY(carol.online());
    QCOMPARE(
        failureOf(alice.chat->createConference(Project, QStringLiteral("Second"))), QStringLiteral("no exception"));
    QCOMPARE(failureOf(carol.chat->joinConference(Project)), QStringLiteral("peer already exists"));
    // An event that should not come cannot be polled for, since comparing with 0 would succeed at
    // once. The loop therefore runs for a fixed time in which a wrong event could still arrive.
    QTest::qWait(300); // no joined event follows a refused join
    QCOMPARE(carol.joined->size(), 0);

    // A malformed joined event: its info is not an object, and the chat core hands it on as data.
    m_server.withState([](XimssTest::ServerState& state) {
        // Inserting replaces carol's whole "conferenceRouter" object, so "joinError" goes with it
        // and her next join is no longer refused.
        QJsonObject router { { QStringLiteral("malformedPeerJoined"), true } };
        state.accounts[QStringLiteral("carol")].fixture.insert(QStringLiteral("conferenceRouter"), router);
    });
    // Carol has not signed in again, so the changed setting takes effect with the next join.
    QCOMPARE(failureOf(carol.chat->joinConference(Project)), QStringLiteral("no exception"));
    QTRY_COMPARE(carol.joined->size(), 1);
    // Reads the signal's argument directly, because info() would turn a value that is not an
    // object into an empty object and hide the difference checked here.
    QVERIFY(!carol.joined->first().first().toJsonObject().value(QStringLiteral("info")).isObject());
    QCOMPARE(failureOf(alice.chat->leaveConference(Project, true)), QStringLiteral("no exception"));
}

QTEST_MAIN(tst_ScriptedRouter)
#include "tst_scriptedrouter.moc"
