// Media through our mediasoup layer, its WebRTC engine and the test server's SFU peer, with the
// real chat cores of alice and bob: alice's camera (the test pattern) and microphone reach bob
// with the pattern's numbers rising; the RTP parameters come from the local description;
// connection states come from the signalling thread; pausing and resuming alice's video stops
// and restarts what bob sees; a transport that fails restarts ICE and takes the new
// parameters; the sessions close in any order without a crash; a refused certificate fails
// the transport, on a busy machine too; a server that answers ICE but never DTLS fails the
// transport once the handshake had its time; a participant who joins while the other speaks
// is heard at once.

#include "ConferenceMediaRoom.h"

#include "../Router/RouterTestSupport.h"

#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString Project = QStringLiteral("project@example.test");

using ConferenceMediaTest::Room;
using ConferenceMediaTest::Session;
using RouterTest::Client;
using RouterTest::failureOf;

/// Calls @p f with the id of every thread of this process and the thread's name; true when
/// it held for the calling thread (a thread may end meanwhile).
template <typename F>
bool forEachThread(F f)
{
    bool self = false;
    for (const QString& entry : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(entry));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
        const pid_t tid = pid_t(entry.toInt());
        if (f(tid, name) && tid == pid_t(gettid())) {
            self = true;
        }
    }
    return self;
}

/// The names of this process's threads, sorted (a thread may end meanwhile).
QStringList threadNames()
{
    QStringList names;
    forEachThread([&names](pid_t, const QByteArray& name) {
        names << QString::fromUtf8(name);
        return true;
    });
    names.sort();
    return names;
}

/// This process's resident memory in kB (0 when unknown).
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

/// A machine busy with other work, for the threads of this process: they share one core
/// (threads made later inherit it from their maker) and each media engine's network thread
/// runs at the lowest priority, so a thread it wakes runs first and it goes on only later.
/// Undone when destroyed (an engine's core may outlive the engine, kept for the next one).
class BusyCore
{
public:
    BusyCore()
    {
        CPU_ZERO(&m_saved);
        if (sched_getaffinity(0, sizeof m_saved, &m_saved) != 0) {
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::max(sched_getcpu(), 0), &one);
        ok = forEachThread(
            [&one](pid_t tid, const QByteArray&) { return sched_setaffinity(tid, sizeof one, &one) == 0; });
        mediasoupclient::MediaEngine::setFactory([] {
            std::shared_ptr<mediasoupclient::MediaEngine> engine = ::Conference::createWebRtcMediaEngine();
            forEachThread([](pid_t tid, const QByteArray& name) {
                return name != "network_thread" || setpriority(PRIO_PROCESS, id_t(tid), 19) == 0;
            });
            return engine;
        });
    }
    ~BusyCore()
    {
        ::Conference::installWebRtcMediaEngine();
        forEachThread([this](pid_t tid, const QByteArray& name) {
            if (name == "network_thread") {
                setpriority(PRIO_PROCESS, id_t(tid), 0);
            }
            return sched_setaffinity(tid, sizeof m_saved, &m_saved) == 0;
        });
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

    bool ok = false;

private:
    cpu_set_t m_saved;
};

} // namespace

class tst_ConferenceMedia : public QObject
{
    Q_OBJECT

    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;

    /// The conference of alice and bob, media flowing to bob.
    bool start(Room& c)
    {
        if (!c.server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")) || !c.server.listen()) {
            return false;
        }
        c.alice = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("alice"));
        c.bob = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("bob"));
        if (!c.alice->online() || !c.bob->online()) {
            return false;
        }
        c.aliceMedia = std::make_unique<Session>(c.alice->chat, Project, QStringLiteral("alice"));
        c.bobMedia = std::make_unique<Session>(c.bob->chat, Project, QStringLiteral("bob"));
        if (failureOf(c.alice->chat->createConference(Project, QStringLiteral("Standup"))) != "no exception") {
            return false;
        }
        if (!MaerluneTest::waitFor(
                [&c] { return c.aliceMedia->audioProducer() && c.aliceMedia->videoProducer(); }, 30000)) {
            qWarning() << "alice has no producers:" << c.aliceMedia->errors;
            return false;
        }
        if (failureOf(c.bob->chat->joinConference(Project)) != "no exception") {
            return false;
        }
        const bool flowing = MaerluneTest::waitFor([&c] { return c.bobMedia->video.readable > 10; }, 30000);
        if (!flowing) {
            qWarning() << "alice:" << c.aliceMedia->errors << c.aliceMedia->states(true) << c.aliceMedia->states(false)
                       << "bob:" << c.bobMedia->errors << c.bobMedia->states(true) << c.bobMedia->states(false)
                       << "frames" << c.bobMedia->video.frames << "readable" << c.bobMedia->video.readable;
        }
        return flowing;
    }

    /// alice alone in a conference whose SFU announces a fingerprint that is not its
    /// certificate's.
    bool startWithFalseFingerprints(Room& c)
    {
        if (!c.server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")) || !c.server.listen()) {
            return false;
        }
        c.alice = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("alice"));
        if (!c.alice->online()
            || !c.server.sfuRequest(QStringLiteral("falseFingerprints"), QJsonObject { { "enabled", true } })) {
            return false;
        }
        c.aliceMedia = std::make_unique<Session>(c.alice->chat, Project, QStringLiteral("alice"));
        return failureOf(c.alice->chat->createConference(Project, QStringLiteral("Standup"))) == "no exception";
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("conference-media-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ChatV2::ChatManager::registerPlugin();
        ::Conference::installWebRtcMediaEngine();
    }
    void cleanupTestCase() { m_accounts.reset(); }

    void aliceCameraAndMicrophoneReachBob();
    void aParticipantWhoJoinsWhileTheOtherSpeaksIsHeardAtOnce();
    void pausingAliceVideoStopsWhatBobSees();
    void aFailedTransportRestartsIceWithTheNewParameters();
    void closingInAnyOrder_data();
    void closingInAnyOrder();
    void aParticipantWhoseClientIsGoneIsDroppedAndReplacedWhenBack();
    void aRefusedCertificateFailsTheTransportAndClosesCleanly_data();
    void aRefusedCertificateFailsTheTransportAndClosesCleanly();
    void aRefusedCertificateFailsTheTransportOnABusyMachine();
    void refusedCertificatesKeepOneEngineAndTheNextConferenceStillCarriesMedia();
    void aServerThatNeverAnswersDtlsFailsTheTransport_data();
    void aServerThatNeverAnswersDtlsFailsTheTransport();
};

void tst_ConferenceMedia::aliceCameraAndMicrophoneReachBob()
{
    Room c;
    QVERIFY(start(c));
    QVERIFY2(c.aliceMedia->errors.isEmpty(), qPrintable(c.aliceMedia->errors.join("; ")));
    QVERIFY2(c.bobMedia->errors.isEmpty(), qPrintable(c.bobMedia->errors.join("; ")));

    // What alice announced came from her local description: her payload types, an ssrc, a
    // cname and the section's mid; Opus for audio and VP8 for video.
    const QJsonObject audioRtp = c.aliceMedia->lastRtpParameters.value("audio");
    const QJsonObject videoRtp = c.aliceMedia->lastRtpParameters.value("video");
    QCOMPARE(audioRtp.value("codecs").toArray().first().toObject().value("mimeType").toString().toLower(),
        QStringLiteral("audio/opus"));
    QCOMPARE(videoRtp.value("codecs").toArray().first().toObject().value("mimeType").toString(),
        QStringLiteral("video/VP8"));
    QVERIFY(audioRtp.value("encodings").toArray().first().toObject().value("ssrc").toDouble() > 0);
    QVERIFY(!videoRtp.value("rtcp").toObject().value("cname").toString().isEmpty());
    QVERIFY(audioRtp.value("mid").toString() != videoRtp.value("mid").toString());

    // The pattern's numbers rise at bob, at the size alice sends.
    const quint32 seen = c.bobMedia->video.lastNumber;
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.lastNumber > seen + 30, 10000);
    QCOMPARE(c.bobMedia->video.width.load(), 640);
    QCOMPARE(c.bobMedia->video.height.load(), 480);
    // alice's microphone (the engine's fake device: pulsed noise) is heard at bob.
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->audio.loudBlocks > 20, 10000);
    QCOMPARE(c.bobMedia->consumerCount(), 2);

    // Connection states reached the listeners from the signalling thread, not the test's.
    QVERIFY(c.aliceMedia->states(true).contains("connected") || c.aliceMedia->states(true).contains("completed"));
    QVERIFY(c.bobMedia->states(false).contains("connected") || c.bobMedia->states(false).contains("completed"));
    QVERIFY(c.bobMedia->statesFromOtherThreads());

    // The SFU received DTLS-SRTP media on alice's send transport and forwarded it to bob.
    const auto stats
        = c.server.sfuRequest(QStringLiteral("stats"), QJsonObject { { "room", Project }, { "peer", "bob" } });
    QVERIFY(stats);
    for (const QJsonValue& transport : stats->value("transports").toArray()) {
        QCOMPARE(transport.toObject().value("dtlsState").toString(), QStringLiteral("connected"));
    }
    qInfo() << "peerJoined to the first remote frame:" << c.bobMedia->firstFrameMs.load() << "ms";
}

void tst_ConferenceMedia::aParticipantWhoJoinsWhileTheOtherSpeaksIsHeardAtOnce()
{
    // bob joins while alice's microphone sends (the engine's fake devices: pulsed noise, each
    // microphone its own). What bob's microphone sends reaches alice at once: the devices
    // have no echo path, and an echo canceller took bob's microphone for the echo of alice's
    // audio played at the same moment and suppressed it for seconds (half a minute and more on
    // a busy machine), and when both fake microphones drew the same noise, longer still.
    Room c;
    QVERIFY(start(c));
    QTRY_VERIFY2_WITH_TIMEOUT(c.aliceMedia->audio.loudBlocks > 20,
        qPrintable(QStringLiteral("%1 loud of %2 blocks")
                       .arg(c.aliceMedia->audio.loudBlocks.load())
                       .arg(c.aliceMedia->audio.blocks.load())),
        3000);
    QVERIFY(c.bobMedia->audio.loudBlocks > 20);
    c.aliceMedia->stopCamera();
    c.bobMedia->stopCamera();
}

void tst_ConferenceMedia::pausingAliceVideoStopsWhatBobSees()
{
    Room c;
    QVERIFY(start(c));
    c.aliceMedia->videoProducer()->Pause();
    c.alice->chat->pauseTrack(Project, QJsonObject { { "id", c.aliceMedia->ownVideoTrackId } });
    QVERIFY(c.aliceMedia->videoProducer()->IsPaused());
    // Frames still in flight arrive; then no readable pattern reaches bob for a second.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&c] {
            const int before = c.bobMedia->video.readable;
            QTest::qWait(1000);
            return c.bobMedia->video.readable == before;
        }(),
        15000);
    const quint32 stopped = c.bobMedia->video.lastNumber;

    c.aliceMedia->videoProducer()->Resume();
    c.alice->chat->resumeTrack(Project, QJsonObject { { "id", c.aliceMedia->ownVideoTrackId } });
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.lastNumber > stopped + 30, 15000);
    QVERIFY(!c.aliceMedia->videoProducer()->IsPaused());
}

void tst_ConferenceMedia::aFailedTransportRestartsIceWithTheNewParameters()
{
    Room c;
    QVERIFY(start(c));
    const QString transportId = c.bobMedia->recvTransportId;
    QJsonObject silence { { "room", Project }, { "peer", "bob" }, { "transportId", transportId }, { "silent", true } };
    QVERIFY(c.server.sfuRequest(QStringLiteral("silenceTransport"), silence));
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->states(false).contains("failed"), 90000);
    silence["silent"] = false;
    QVERIFY(c.server.sfuRequest(QStringLiteral("silenceTransport"), silence));

    // The window's answer to "failed": restartIce; the server's "iceParameters" reach the
    // transport, whose next checks use the new credentials (the SFU drops the old ones).
    QTRY_COMPARE_WITH_TIMEOUT(c.bobMedia->iceRestarts, 1, 15000);
    auto previousDropped = [&c, &transportId] {
        const auto stats
            = c.server.sfuRequest(QStringLiteral("stats"), QJsonObject { { "room", Project }, { "peer", "bob" } });
        if (!stats) {
            return false;
        }
        for (const QJsonValue& value : stats->value("transports").toArray()) {
            const QJsonObject transport = value.toObject();
            if (transport.value("id").toString() == transportId) {
                return transport.contains("icePrevious") && !transport.value("icePrevious").toBool();
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(previousDropped(), 15000);
    const quint32 before = c.bobMedia->video.lastNumber;
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.lastNumber > before + 30, 20000);
    const QString last = c.bobMedia->states(false).last();
    QVERIFY2(last == "connected" || last == "completed", qPrintable(c.bobMedia->states(false).join(",")));
    QVERIFY(c.bobMedia->errors.isEmpty());
}

void tst_ConferenceMedia::closingInAnyOrder_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::newRow("consumers, producers, transports, device")
        << QStringList { "consumers", "producers", "transports", "device" };
    QTest::newRow("transports deleted first") << QStringList { "transports", "consumers", "device", "producers" };
    QTest::newRow("device and engine first") << QStringList { "device", "transports", "producers", "consumers" };
    QTest::newRow("transports closed, then the rest")
        << QStringList { "transports closed", "producers", "device", "consumers", "transports" };
}

void tst_ConferenceMedia::closingInAnyOrder()
{
    QFETCH(QStringList, order);
    Room c;
    QVERIFY(start(c));
    for (const QString& step : order) {
        c.bobMedia->close(step);
        c.aliceMedia->close(step);
        QTest::qWait(100); // media threads keep delivering meanwhile
    }
    if (order.first() == "transports closed") {
        // Each one's two producers and two consumers (of the other's tracks) were told once.
        QCOMPARE(c.bobMedia->transportCloses, 4);
        QCOMPARE(c.aliceMedia->transportCloses, 4);
    }
    c.aliceMedia->stopCamera();
}

void tst_ConferenceMedia::aParticipantWhoseClientIsGoneIsDroppedAndReplacedWhenBack()
{
    Room c;
    QVERIFY(start(c));
    QStringList left;
    connect(c.alice->chat, &ChatV2::ChatManager::confEvent, this, [&left](const QJsonObject& event) {
        const QJsonObject info = event.value("info").toObject();
        if (info.value("type").toString() == "peersLeft") {
            for (const QJsonValue& peer : info.value("peerIds").toArray()) {
                left << peer.toString();
            }
        }
    });
    // bob's client dies: its media stop without a word to the server (its chat session
    // stays until the server's time-out).
    c.bobMedia->stopCamera();
    c.bobMedia.reset();
    QElapsedTimer gone;
    gone.start();
    QTRY_COMPARE_WITH_TIMEOUT(left, QStringList { "bob" }, 15000);
    qInfo() << "bob dropped" << gone.elapsed() << "ms after his client went";
    QVERIFY2(gone.elapsed() < 10000, qPrintable(QString::number(gone.elapsed())));
    QVERIFY(!c.server.chat(QStringLiteral("alice"), Project)->conferencePeers.contains("bob@example.test"));
    // alice, still there, is not dropped.
    QTest::qWait(1000);
    QVERIFY(c.server.chat(QStringLiteral("alice"), Project)->conferencePeers.contains("alice@example.test"));

    // bob comes back.
    c.bobMedia = std::make_unique<Session>(c.bob->chat, Project, QStringLiteral("bob"));
    QCOMPARE(failureOf(c.bob->chat->joinConference(Project)), "no exception");
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.readable > 10, 30000);

    // His client dies again and comes back at once, while the server still counts him in:
    // the others are told his old self left before his new tracks come.
    left.clear();
    c.bobMedia->stopCamera();
    c.bobMedia = std::make_unique<Session>(c.bob->chat, Project, QStringLiteral("bob"));
    QCOMPARE(failureOf(c.bob->chat->joinConference(Project)), "no exception");
    QTRY_COMPARE_WITH_TIMEOUT(left, QStringList { "bob" }, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.readable > 10, 30000);
    QCOMPARE(c.server.chat(QStringLiteral("alice"), Project)->conferencePeers.size(), 2);
    QTest::qWait(1000);
    QCOMPARE(left, QStringList { "bob" });
}

void tst_ConferenceMedia::aRefusedCertificateFailsTheTransportAndClosesCleanly_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("onAnotherThread");
    QTest::newRow("the window's order") << QStringList { "producers", "consumers", "transports closed", "transports",
        "device" } << false;
    QTest::newRow("transports deleted first") << QStringList { "transports", "producers", "device" } << false;
    QTest::newRow("released on a thread of its own") << QStringList { "producers", "transports", "device" } << true;
}

void tst_ConferenceMedia::aRefusedCertificateFailsTheTransportAndClosesCleanly()
{
    // The SFU announces a fingerprint that is not its certificate's: the handshake is refused,
    // the transport reports "failed" (ICE itself connected), stays failed after an ICE
    // restart, and everything is released without the library aborting.
    QFETCH(QStringList, order);
    QFETCH(bool, onAnotherThread);
    Room c;
    QVERIFY(c.server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")));
    QVERIFY(c.server.listen());
    c.alice = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(c.alice->online());
    QVERIFY(c.server.sfuRequest(QStringLiteral("falseFingerprints"), QJsonObject { { "enabled", true } }));
    c.aliceMedia = std::make_unique<Session>(c.alice->chat, Project, QStringLiteral("alice"));
    QCOMPARE(failureOf(c.alice->chat->createConference(Project, QStringLiteral("Standup"))), "no exception");
    QTRY_VERIFY_WITH_TIMEOUT(c.aliceMedia->states(true).contains("failed"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(c.aliceMedia->iceRestarts, 1, 15000);
    // ICE answers again after the restart, but the refused handshake keeps the transport failed.
    QTest::qWait(2000);
    QCOMPARE(c.aliceMedia->states(true).last(), QStringLiteral("failed"));
    QCOMPARE(QString::fromStdString(c.aliceMedia->sendTransport()->GetConnectionState()), QStringLiteral("failed"));
    const auto stats
        = c.server.sfuRequest(QStringLiteral("stats"), QJsonObject { { "room", Project }, { "peer", "alice" } });
    QVERIFY(stats);
    for (const QJsonValue& transport : stats->value("transports").toArray()) {
        QVERIFY(transport.toObject().value("dtlsState").toString() != QLatin1String("connected"));
    }
    c.aliceMedia->stopCamera();
    if (onAnotherThread) {
        // A program that ends its conference from another thread (its exit path) releases
        // the connections there too.
        Session* media = c.aliceMedia.get();
        std::thread([media, order] {
            for (const QString& step : order) {
                media->close(step);
            }
        }).join();
    } else {
        for (const QString& step : order) {
            c.aliceMedia->close(step);
        }
    }
    c.aliceMedia.reset();
}

void tst_ConferenceMedia::aRefusedCertificateFailsTheTransportOnABusyMachine()
{
    // The connection's "failed" reaches the signalling thread from the network thread, which
    // marks the DTLS transport failed only afterwards: on a busy machine the failure was read
    // before the mark, taken for something else, and never reported (the conference sat
    // silent). Each attempt here is a fresh engine whose network thread is put aside.
    BusyCore busy;
    QVERIFY(busy.ok);
    for (int attempt = 1; attempt <= 6; ++attempt) {
        Room c;
        QVERIFY(startWithFalseFingerprints(c));
        QTRY_VERIFY2_WITH_TIMEOUT(c.aliceMedia->states(true).contains("failed"),
            qPrintable(QStringLiteral("attempt %1: %2").arg(attempt).arg(c.aliceMedia->states(true).join(","))), 30000);
        QCOMPARE(QString::fromStdString(c.aliceMedia->sendTransport()->GetConnectionState()), QStringLiteral("failed"));
        c.aliceMedia->stopCamera();
    }
}

void tst_ConferenceMedia::refusedCertificatesKeepOneEngineAndTheNextConferenceStillCarriesMedia()
{
    // A transport whose handshake was refused is kept closed for the life of the process, and
    // with it what its engine's factory holds. Each such conference kept a whole engine (its
    // voice engine's thread, its audio devices and some MB); now the first one keeps its
    // engine's core and the later ones take it over: they add no thread. A conference after
    // them carries media both ways, and its other engine (no connection kept) ends with it.
    QStringList afterFirst;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        {
            Room c;
            QVERIFY(startWithFalseFingerprints(c));
            QTRY_VERIFY2_WITH_TIMEOUT(c.aliceMedia->states(true).contains("failed"),
                qPrintable(QStringLiteral("attempt %1: %2").arg(attempt).arg(c.aliceMedia->states(true).join(","))),
                30000);
            c.aliceMedia->stopCamera();
        }
        if (attempt == 1) {
            afterFirst = threadNames();
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(threadNames().size() <= afterFirst.size(),
                qPrintable(QStringLiteral("attempt %1: %2 (after the first: %3)")
                               .arg(attempt)
                               .arg(threadNames().join(","))
                               .arg(afterFirst.join(","))),
                15000);
        }
        qInfo() << "after refused conference" << attempt << ":" << threadNames().size() << "threads," << residentKb()
                << "kB resident";
    }

    {
        Room c;
        QVERIFY(start(c));
        const quint32 seen = c.bobMedia->video.lastNumber;
        QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->video.lastNumber > seen + 30, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(c.bobMedia->audio.loudBlocks > 20, 10000);
        // (and bob's media reach alice, on the engine taken over)
        QTRY_VERIFY_WITH_TIMEOUT(c.aliceMedia->video.readable > 10, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(c.aliceMedia->audio.loudBlocks > 20, 10000);
        QVERIFY2(c.aliceMedia->errors.isEmpty(), qPrintable(c.aliceMedia->errors.join("; ")));
        c.aliceMedia->stopCamera();
        c.bobMedia->stopCamera();
    }
    QTRY_VERIFY2_WITH_TIMEOUT(threadNames().size() <= afterFirst.size(),
        qPrintable(QStringLiteral("%1 (after the first: %2)").arg(threadNames().join(",")).arg(afterFirst.join(","))),
        15000);
}

void tst_ConferenceMedia::aServerThatNeverAnswersDtlsFailsTheTransport_data()
{
    QTest::addColumn<bool>("send");
    // alice's send transport: the server is to start the handshake (we are its DTLS server)
    // and never does. bob's receive transport: we start it and the server drops every record.
    QTest::newRow("send transport, the server never starts the handshake") << true;
    QTest::newRow("receive transport, the server drops our handshake") << false;
}

void tst_ConferenceMedia::aServerThatNeverAnswersDtlsFailsTheTransport()
{
    // ICE connects, DTLS never does: left to the library, the conference sat silent for
    // minutes (or for good). The transport reports "failed" once the handshake had its time
    // over the connected ICE, stays failed after the ICE restart that asks for, and closes
    // cleanly.
    QFETCH(bool, send);
    Room c;
    QVERIFY(c.server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")));
    QVERIFY(c.server.listen());
    c.alice = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("alice"));
    QVERIFY(c.alice->online());
    const auto silentDtls = [&c] {
        return bool(c.server.sfuRequest(QStringLiteral("silentDtls"), QJsonObject { { "enabled", true } }));
    };
    if (send) {
        QVERIFY(silentDtls());
    }
    c.aliceMedia = std::make_unique<Session>(c.alice->chat, Project, QStringLiteral("alice"));
    QCOMPARE(failureOf(c.alice->chat->createConference(Project, QStringLiteral("Standup"))), "no exception");
    Session* watched = c.aliceMedia.get();
    if (!send) {
        // alice's media reach the server; bob's transports, made afterwards, get no DTLS.
        QTRY_VERIFY_WITH_TIMEOUT(c.aliceMedia->audioProducer() && c.aliceMedia->videoProducer(), 30000);
        QVERIFY(silentDtls());
        c.bob = std::make_unique<Client>(c.server, *m_accounts, QStringLiteral("bob"));
        QVERIFY(c.bob->online());
        c.bobMedia = std::make_unique<Session>(c.bob->chat, Project, QStringLiteral("bob"));
        QCOMPARE(failureOf(c.bob->chat->joinConference(Project)), "no exception");
        watched = c.bobMedia.get();
    }
    // The transport reports ICE "checking" until DTLS is up as well; the server tells when
    // ICE took the client's checks.
    const auto iceUp = [&c, send] {
        const auto stats = c.server.sfuRequest(
            QStringLiteral("stats"), QJsonObject { { "room", Project }, { "peer", send ? "alice" : "bob" } });
        if (!stats) {
            return false;
        }
        for (const QJsonValue& transport : stats->value("transports").toArray()) {
            if (transport.toObject().value("direction").toString() == (send ? "send" : "recv")) {
                return transport.toObject().value("iceSelected").toBool();
            }
        }
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(iceUp(), qPrintable(watched->states(send).join(",")), 30000);
    QElapsedTimer sinceIce;
    sinceIce.start();
    QTRY_VERIFY2_WITH_TIMEOUT(
        watched->states(send).contains("failed"), qPrintable(watched->states(send).join(",")), 40000);
    // Not before the handshake had its time (the test saw ICE up a little after it was).
    QVERIFY2(sinceIce.elapsed() > 5000, qPrintable(QString::number(sinceIce.elapsed())));
    // (bob's send transport fails too, and is restarted as well.)
    QTRY_VERIFY_WITH_TIMEOUT(watched->iceRestarts >= 1, 15000);
    QTest::qWait(2000);
    QCOMPARE(watched->states(send).last(), QStringLiteral("failed"));
    mediasoupclient::Transport* transport = send ? static_cast<mediasoupclient::Transport*>(watched->sendTransport())
                                                 : static_cast<mediasoupclient::Transport*>(watched->recvTransport());
    QVERIFY(transport);
    QCOMPARE(QString::fromStdString(transport->GetConnectionState()), QStringLiteral("failed"));
    c.aliceMedia->stopCamera();
    if (c.bobMedia) {
        c.bobMedia->stopCamera();
        c.bobMedia.reset();
    }
    c.aliceMedia.reset();
}

QTEST_MAIN(tst_ConferenceMedia)
#include "tst_conferencemedia.moc"
