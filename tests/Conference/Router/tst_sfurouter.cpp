// The test server's SFU router (the SFU peer program behind the chat service's conference
// commands) through the real chat core of two accounts: real transport options, tracks
// produced and announced, consumers made for the tracks asked, pauses and resumes, an ICE
// restart, refusals with the SFU's reason, leaving; and a join that fails when the program
// cannot be started. The media itself is tested with the SFU on its own (test_sfu_peer).

#include "RouterTestSupport.h"

#include <QTemporaryDir>

namespace {

// Puts the router's name between two halves of the JSON: fixture("sfu") gives "conferenceRouter":
// "sfu". The name is inserted as it is, so it must not contain quotes or backslashes.
QByteArray fixture(const char* router)
{
    return QByteArray(R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger", "conferenceRouter": ")")
        + router + R"(" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ],
    "chats": [
        { "group": "project", "subject": "Project", "owner": "alice", "members": { "bob": "member" },
          "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-01T09:00:00Z" } ] }
    ]
})";
}

// Must agree with the group and the domain in the fixture, as the commands find the chat by it.
const QString Project = QStringLiteral("project@example.test");

// RTP parameters of an audio track as a client would send them: one codec and one encoding with
// its stream number.
QJsonObject opus()
{
    return QJsonObject { { "codecs",
                             QJsonArray { QJsonObject {
                                 { "mimeType", "audio/opus" }, { "payloadType", 111 }, { "clockRate", 48000 } } } },
        { "encodings", QJsonArray { QJsonObject { { "ssrc", 1111 } } } } };
}

// The same for video. Payload type 96 and ssrc 2222 are the sender's own numbers; the consumer
// made for bob is expected to carry different ones.
QJsonObject vp8()
{
    return QJsonObject {
        { "codecs",
            QJsonArray { QJsonObject { { "mimeType", "video/VP8" }, { "payloadType", 96 }, { "clockRate", 90000 } } } },
        { "encodings", QJsonArray { QJsonObject { { "ssrc", 2222 } } } }
    };
}

// DTLS parameters with a single fingerprint. The value is passed on unchecked, so a test can use a
// short one.
QJsonObject sha256(const QString& value)
{
    return QJsonObject { { "role", "client" },
        { "fingerprints", QJsonArray { QJsonObject { { "algorithm", "sha-256" }, { "value", value } } } } };
}

} // namespace

using RouterTest::Client;
using RouterTest::failureOf;
using RouterTest::info;
using RouterTest::ofType;

// Only the accounts database is shared. Each test starts a server of its own, because the second
// one needs the SFU program to be missing.
class tst_SfuRouter : public QObject
{
    Q_OBJECT

    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("sfu-router-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ChatV2::ChatManager::registerPlugin();
    }
    void cleanupTestCase() { m_accounts.reset(); }

    void aConferenceIsRoutedByTheSfuPeer();
    void aJoinFailsWhenTheSfuCannotStart();
};

// Follows a conference from creation to the last leave and mixes in refused commands. After a
// refusal the next valid command on the same transport must still work, so the order of the steps
// is part of the test.
void tst_SfuRouter::aConferenceIsRoutedByTheSfuPeer()
{
    XimssTest::XimssTestServer server;
    QVERIFY(server.loadFixtureJson(fixture("sfu")));
    QVERIFY(server.listen());
    // The clients are declared after the server and are therefore destroyed before it.
    Client alice(server, *m_accounts, QStringLiteral("alice"));
    Client bob(server, *m_accounts, QStringLiteral("bob"));
    QVERIFY(alice.online());
    QVERIFY(bob.online());

    QCOMPARE(
        failureOf(alice.chat->createConference(Project, QStringLiteral("Standup"))), QStringLiteral("no exception"));
    // Waits longer than the usual QTRY_COMPARE, since a separate program stands behind this event.
    QTRY_COMPARE_WITH_TIMEOUT(alice.joined->size(), 1, 30000);
    const QJsonObject joined = info(*alice.joined, 0);
    const QJsonArray transports = joined.value("transportOptions").toArray();
    QCOMPARE(transports.size(), 2);
    // A set, so that equal ports collapse: two transports sharing one port would leave a size of
    // 1.
    QSet<int> ports;
    for (const QJsonValue& value : transports) {
        const QJsonObject transport = value.toObject();
        QVERIFY(transport.value("iceParameters").toObject().value("iceLite").toBool());
        const QJsonArray candidates = transport.value("iceCandidates").toArray();
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.first().toObject().value("ip").toString(), QStringLiteral("127.0.0.1"));
        ports.insert(candidates.first().toObject().value("port").toInt());
        const QJsonObject fingerprint
            = transport.value("dtlsParameters").toObject().value("fingerprints").toArray().first().toObject();
        QCOMPARE(fingerprint.value("algorithm").toString(), QStringLiteral("sha-256"));
        // A SHA-256 digest has 32 bytes, written as pairs of hex digits with colons between them,
        // so splitting at the colons gives 32 parts.
        QCOMPARE(fingerprint.value("value").toString().split(QLatin1Char(':')).size(), 32);
    }
    QCOMPARE(ports.size(), 2); // a port of its own for each transport
    // toInt() gives 0 for a missing or non-numeric value, so this also catches a candidate without
    // a port.
    QVERIFY(!ports.contains(0));
    // Entry 1 is the sending transport. The SFU's ids are not known beforehand, so later commands
    // have to take them from this event.
    const QString aliceSend = transports.at(1).toObject().value("id").toString();
    QVERIFY(aliceSend != transports.at(0).toObject().value("id").toString());
    const QJsonArray codecs = joined.value("routerRtpCapabilities").toObject().value("codecs").toArray();
    QCOMPARE(codecs.at(0).toObject().value("mimeType").toString(), QStringLiteral("audio/opus"));
    QCOMPARE(codecs.at(1).toObject().value("mimeType").toString(), QStringLiteral("video/VP8"));

    // Handshakes: the SFU checks what it is given and says why it refuses.
    QCOMPARE(failureOf(alice.chat->sendRtpCapabilities(Project, QJsonObject { { "codecs", QJsonArray() } })),
        QStringLiteral("no exception"));
    // A fingerprint of the wrong kind: the SFU asks for sha-256 and names that in its refusal.
    const QJsonObject sha1 { { "role", "client" },
        { "fingerprints", QJsonArray { QJsonObject { { "algorithm", "sha-1" }, { "value", "AB:CD" } } } } };
    QCOMPARE(failureOf(alice.chat->connectTransport(
                 Project, QJsonObject { { "id", aliceSend }, { "dtlsParameters", sha1 } })),
        QStringLiteral("no sha-256 fingerprint"));
    // The same transport connects after the refusal above. The answer only means that the
    // parameters were taken, for no media client exists here that could complete a handshake.
    QCOMPARE(failureOf(alice.chat->connectTransport(
                 Project, QJsonObject { { "id", aliceSend }, { "dtlsParameters", sha256(QStringLiteral("AB:CD")) } })),
        QStringLiteral("no exception"));
    // The refusal names the codec, and no track may come of it: the count of two events further
    // down would not hold otherwise.
    QCOMPARE(
        failureOf(alice.chat->sendTrack(Project,
            QJsonObject { { "kind", "audio" }, { "transportId", aliceSend },
                { "rtpParameters",
                    QJsonObject { { "codecs",
                        QJsonArray { QJsonObject { { "mimeType", "audio/PCMU" }, { "payloadType", 0 } } } } } } })),
        QStringLiteral("unsupported codec audio/PCMU"));

    // Two tracks; the video one starts paused, as its application data asks.
    QCOMPARE(failureOf(alice.chat->sendTrack(Project,
                 QJsonObject { { "kind", "audio" }, { "transportId", aliceSend }, { "rtpParameters", opus() },
                     { "appData", QJsonObject() } })),
        QStringLiteral("no exception"));
    // The "paused" flag travels in the application data and shows up again as "producerPaused" in
    // the consumer bob gets.
    QCOMPARE(failureOf(alice.chat->sendTrack(Project,
                 QJsonObject { { "kind", "video" }, { "transportId", aliceSend }, { "rtpParameters", vp8() },
                     { "appData", QJsonObject { { "paused", true } } } })),
        QStringLiteral("no exception"));
    // Exactly two events, in the order the tracks were sent, since each command was answered
    // before the next was given. That is why positions 0 and 1 can be read as audio and video.
    QTRY_COMPARE(alice.events->size(), 2);
    const QJsonObject audioTrack = info(*alice.events, 0).value("track").toObject();
    const QJsonObject videoTrack = info(*alice.events, 1).value("track").toObject();
    QCOMPARE(info(*alice.events, 0).value("type").toString(), QStringLiteral("trackAdded"));
    QCOMPARE(audioTrack.value("peer").toString(), QStringLiteral("alice"));
    QCOMPARE(audioTrack.value("kind").toString(), QStringLiteral("audio"));
    QCOMPARE(videoTrack.value("kind").toString(), QStringLiteral("video"));

    // Bob joins: alice's tracks are there; he asks for the video and for one that does not exist.
    QCOMPARE(failureOf(bob.chat->joinConference(Project)), QStringLiteral("no exception"));
    QTRY_COMPARE(bob.joined->size(), 1);
    // Compares whole objects: the list a later joiner gets holds the same track descriptions, in
    // the same order, as the "trackAdded" events alice received.
    QCOMPARE(info(*bob.joined, 0).value("tracks").toArray(), (QJsonArray { audioTrack, videoTrack }));
    const QJsonArray bobTransports = info(*bob.joined, 0).value("transportOptions").toArray();
    const QString bobRecv = bobTransports.at(0).toObject().value("id").toString();
    // Kept for the ICE restart below, which must give a different fragment.
    const QString oldUfrag
        = bobTransports.at(0).toObject().value("iceParameters").toObject().value("usernameFragment").toString();
    // An unknown track id does not make the command fail. "gone" is passed over, and the event
    // lists a single consumer for the two ids asked.
    QCOMPARE(failureOf(bob.chat->receiveTracks(Project,
                 QJsonObject { { "ids", QJsonArray { videoTrack.value("id"), "gone" } }, { "transportId", bobRecv } })),
        QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("consumerInfo")).isEmpty());
    const QJsonArray options = ofType(*bob.events, QStringLiteral("consumerInfo")).value("consumerOptions").toArray();
    QCOMPARE(options.size(), 1);
    const QJsonObject consumer = options.first().toObject();
    QCOMPARE(consumer.value("peer").toString(), QStringLiteral("alice"));
    QCOMPARE(consumer.value("kind").toString(), QStringLiteral("video"));
    // A consumer has an id of its own, used to pause and resume it; "producerId" ties it to the
    // track it carries.
    QCOMPARE(consumer.value("producerId").toString(), videoTrack.value("id").toString());
    QVERIFY(consumer.value("producerPaused").toBool());
    const QJsonObject rtp = consumer.value("rtpParameters").toObject();
    // The payload type is the router's, not the 96 that alice sent with.
    QCOMPARE(rtp.value("codecs").toArray().first().toObject().value("payloadType").toInt(), 101);
    // Read as a double because an ssrc is an unsigned 32-bit number and can be too large for
    // toInt(). A missing value would read as 0 and fail here.
    QVERIFY(rtp.value("encodings").toArray().first().toObject().value("ssrc").toDouble() > 0);
    QVERIFY(rtp.value("encodings").toArray().first().toObject().value("ssrc").toDouble() != 2222);

    // Consumers: resumed by the answer; paused with an event naming the ones paused.
    const QJsonObject room { { "room", Project }, { "peer", "bob" } };
    // Asks the SFU itself and not the chat core, so the checks see the state inside the router.
    // False also stands for a request that failed or a peer without consumers.
    auto consumerPaused = [&server, &room] {
        const auto stats = server.sfuRequest(QStringLiteral("stats"), room);
        return stats ? stats->value("consumers").toArray().first().toObject().value("paused").toBool() : false;
    };
    // The consumer starts out paused and bob has to resume it. This flag is separate from the
    // track's: resuming clears it below although alice never resumes her video.
    QVERIFY(consumerPaused());
    const QJsonArray ids { consumer.value("id") };
    QCOMPARE(
        failureOf(bob.chat->resumeConsumers(Project, QJsonObject { { "ids", ids } })), QStringLiteral("no exception"));
    QVERIFY(!consumerPaused());
    // The unknown id "x" is passed over here as well: the event must name just the one consumer
    // that was paused.
    QCOMPARE(failureOf(bob.chat->pauseConsumers(
                 Project, QJsonObject { { "ids", QJsonArray { consumer.value("id"), "x" } } })),
        QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("consumersPaused")).isEmpty());
    QCOMPARE(ofType(*bob.events, QStringLiteral("consumersPaused")).value("ids").toArray(), ids);
    QVERIFY(consumerPaused());

    // alice's own tracks: paused and resumed for everybody; another's or an unknown id refused.
    alice.events->clear();
    // Both spies are emptied, so that the events found from here on belong to the pauses and
    // resumes that follow.
    bob.events->clear();
    QCOMPARE(failureOf(alice.chat->pauseTrack(Project, QJsonObject { { "id", audioTrack.value("id") } })),
        QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("trackPaused")).isEmpty());
    // The event identifies the track by id and peer only; it does not repeat the full description
    // given when the track was added.
    QCOMPARE(ofType(*bob.events, QStringLiteral("trackPaused")).value("track").toObject(),
        (QJsonObject { { "id", audioTrack.value("id") }, { "peer", "alice" } }));
    QTRY_VERIFY(!ofType(*alice.events, QStringLiteral("trackPaused")).isEmpty());
    QCOMPARE(failureOf(alice.chat->resumeTrack(Project, QJsonObject { { "id", audioTrack.value("id") } })),
        QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("trackResumed")).isEmpty());
    // The track exists and bob even knows its id, but only its owner may pause it. He gets "not
    // found", so the refusal does not tell whether the track exists.
    QCOMPARE(failureOf(bob.chat->pauseTrack(Project, QJsonObject { { "id", audioTrack.value("id") } })),
        QStringLiteral("producer not found"));

    // ICE restart: new parameters for bob's receive transport; alice's transport is not his.
    QCOMPARE(failureOf(bob.chat->restartIce(Project, bobRecv)), QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("iceParameters")).isEmpty());
    // The event names the transport, so the client knows which of its two the new parameters are
    // for.
    const QJsonObject ice = ofType(*bob.events, QStringLiteral("iceParameters"));
    QCOMPARE(ice.value("transportId").toString(), bobRecv);
    const QString newUfrag = ice.value("iceParameters").toObject().value("usernameFragment").toString();
    QVERIFY(!newUfrag.isEmpty());
    // New credentials are what makes an ICE restart: with the old fragment the other side could
    // not tell that one had happened.
    QVERIFY(newUfrag != oldUfrag);
    // Alice's transport is still open at this point. The SFU looks only among the caller's own
    // transports, so to bob it does not exist.
    QCOMPARE(failureOf(bob.chat->restartIce(Project, aliceSend)), QStringLiteral("transport not found"));

    // alice leaves: bob hears of it, and her tracks' consumers are gone from the SFU.
    QCOMPARE(failureOf(alice.chat->leaveConference(Project, false)), QStringLiteral("no exception"));
    QTRY_VERIFY(!ofType(*bob.events, QStringLiteral("peersLeft")).isEmpty());
    QCOMPARE(ofType(*bob.events, QStringLiteral("peersLeft")).value("peerIds").toArray(), QJsonArray { "alice" });
    QTRY_COMPARE(alice.disconnected->size(), 1);
    // Bob is still in the room, so the SFU has statistics for him. His only consumer carried
    // alice's video and went with her.
    QVERIFY(server.sfuRequest(QStringLiteral("stats"), room)->value("consumers").toArray().isEmpty());
    QString error;
    // Alice is no longer a peer of the room, so the request gives no value and puts the reason
    // into the error string.
    QVERIFY(
        !server.sfuRequest(QStringLiteral("stats"), QJsonObject { { "room", Project }, { "peer", "alice" } }, &error));
    QCOMPARE(error, QStringLiteral("peer not found"));
    QCOMPARE(failureOf(bob.chat->leaveConference(Project, false)), QStringLiteral("no exception"));
    QTRY_COMPARE(bob.disconnected->size(), 1);
}

// Signing in works without the SFU; the missing program shows only when a conference is created,
// as the error of that command.
void tst_SfuRouter::aJoinFailsWhenTheSfuCannotStart()
{
    // Set before the server exists, so that the program path is already in the environment
    // whenever the server looks it up.
    qputenv("MAERLUNE_SFU_PYTHON", "/nonexistent/python3");
    XimssTest::XimssTestServer server;
    QVERIFY(server.loadFixtureJson(fixture("sfu")));
    QVERIFY(server.listen());
    Client alice(server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(alice.online());
    const QString failure = failureOf(alice.chat->createConference(Project, QStringLiteral("Standup")));
    // Removed before the first check that can fail, because a failing QVERIFY2 returns from the
    // test and would leave the variable set for the rest of the process.
    qunsetenv("MAERLUNE_SFU_PYTHON");
    // Only the beginning is compared, as the text may go on with further details; the full text is
    // printed when the check fails.
    QVERIFY2(failure.startsWith(QStringLiteral("sfu: cannot start /nonexistent/python3")), qPrintable(failure));
    // Gives a wrong event time to arrive, since a count of 0 checked at once would prove nothing.
    QTest::qWait(300); // no joined event follows a refused join
    QCOMPARE(alice.joined->size(), 0);
}

QTEST_MAIN(tst_SfuRouter)
#include "tst_sfurouter.moc"
