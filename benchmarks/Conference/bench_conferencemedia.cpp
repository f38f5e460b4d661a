// One client of our mediasoup layer sending and receiving 640 x 480, 30 fps VP8 and Opus
// through the test server's SFU peer: its process's CPU beside the floor, two of the WebRTC
// library's PeerConnections in one process sending the same media from one to the other
// (one encoder and one decoder each, as the client has), over interleaved rounds; and the
// time from "peerJoined" to the first remote frame. The server (with the SFU) and the other
// participant (bob, who sends the same media) run in processes of their own.
// Run it from an optimised build: bench_conferencemedia [seconds per round] [rounds]

// The WebRTC headers come before Qt's: Qt's "emit" would rewrite a member of theirs.
#include "Conference/MediaSoupNative/NativeMedia.h"
#include "Conference/MediaSoupNative/PeerConnectionHandlers.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

#include <api/make_ref_counted.h>

#include "../BenchProcess.h"
#include "../BenchStats.h"
#include "../Calls/ProcessCpu.h"
#include "ConferenceMediaSession.h"

#include "../../tests/Management/Agent/Support/AgentTestSupport.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

#include <csignal>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <future>

namespace {

// Both participants and both media sessions name this same project, which is how alice joins the
// conference that bob creates.
const QString Project = QStringLiteral("project@example.test");

/// A signed-in chat core of @p login on the server at @p port.
struct Participant
{
    Participant(AgentTest::AccountsDb& accounts, quint16 port, const QString& login)
    {
        auto connection = QSharedPointer<XIMSSConnectionInfo>::create();
        connection->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), port);
        connection->setSSL(false);
        connection->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, connection);
        agent->initializeAccountData(connection);
        chat = agent->getPlugin<ChatV2::ChatManager>();
        agent->prepareState();
    }
    bool online()
    {
        return waitInEventLoop(
            [this] { return chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }, 20000);
    }
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ChatV2::ChatManager* chat = nullptr;
};

// Waits for the future while this thread's event loop keeps turning, which
// QFuture::waitForFinished() would not do. The copy taken by value shares its state with the
// caller's future. True means only that the operation ended within 20 s; a future that was
// cancelled also counts as finished, so callers wait for media as well.
template <typename T>
bool finished(QFuture<T> future)
{
    return waitInEventLoop([&future] { return future.isFinished(); }, 20000);
}

/// bob: creates the conference, sends his camera and microphone, stays until killed.
int runBob(quint16 port)
{
    QTemporaryDir dir;
    AgentTest::AccountsDb accounts(QStringLiteral("bench-bob"));
    AgentManager::instance()->init(dir.path(), false);
    ChatV2::ChatManager::registerPlugin();
    Conference::installWebRtcMediaEngine();
    Participant bob(accounts, port, QStringLiteral("bob"));
    if (!bob.online()) {
        std::fprintf(stderr, "bob is not online\n");
        return 1;
    }
    ConferenceMediaTest::Session media(bob.chat, Project, QStringLiteral("bob"));
    // A finished createConference() is not enough: the video producer appears separately, so it
    // gets its own wait of up to 20 s. Only when both are there may "ready" be printed.
    if (!finished(bob.chat->createConference(Project, QStringLiteral("Bench")))
        || !waitInEventLoop([&media] { return media.videoProducer() != nullptr; }, 20000)) {
        std::fprintf(stderr, "bob has no producers: %s\n", qPrintable(media.errors.join("; ")));
        return 1;
    }
    std::printf("ready\n");
    // main() waits for this line on a pipe, where stdout is fully buffered. Without the flush it
    // would stay in the buffer, because exec() below does not return while bob is in use.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

/// One round of alice: join, wait for bob's frames, measure, leave.
struct ClientRound
{
    // Stays -1 when the round failed; main() then leaves out the frame rate and first-frame time
    // of that round too.
    double cpuMs = -1;
    double framesPerSecond = 0;
    double firstFrameMs = -1;
};

ClientRound runAliceRound(Participant& alice, double seconds)
{
    ClientRound round;
    // Held by pointer so that the session can be destroyed below before alice leaves the
    // conference, while the signed-in participant lives on for the next round.
    auto media = std::make_unique<ConferenceMediaTest::Session>(alice.chat, Project, QStringLiteral("alice"));
    if (!finished(alice.chat->joinConference(Project))
        || !waitInEventLoop([&media] { return media->video.readable > 0; }, 20000)) {
        std::fprintf(stderr, "alice: no frames from bob\n");
        return round;
    }
    round.firstFrameMs = double(media->firstFrameMs.load());
    waitInEventLoop([] { return false; }, 2000); // the encoder's start-up is not counted
    const int framesBefore = media->video.readable;
    const double cpuBefore = processCpuMs(getpid());
    // The condition is never true, so this is a plain wait that still lets the event loop run for
    // the whole measuring time.
    waitInEventLoop([] { return false; }, int(seconds * 1000));
    // The difference of two readings of this process's CPU, so sign-in, joining and the two
    // seconds of settling are left out. The server, bob and the floor are other processes and do
    // not count either.
    round.cpuMs = processCpuMs(getpid()) - cpuBefore;
    round.framesPerSecond = (media->video.readable - framesBefore) / seconds;
    // The order is camera, session, then conference. The result of leaving is not checked, as the
    // round's figures are already taken.
    media->stopCamera();
    media.reset();
    finished(alice.chat->leaveConference(Project, false));
    return round;
}

/// The floor: two PeerConnections of the library in this process, the first sending the test
/// pattern at 640 x 480 and 30 fps as VP8 and the fake microphone as Opus to the second.
class FloorObserver : public webrtc::PeerConnectionObserver
{
public:
    // Must be set before a local description is applied: that starts the gathering of candidates,
    // and calling an empty std::function throws.
    std::function<void(const webrtc::IceCandidateInterface*)> onCandidate;
    void OnSignalingChange(webrtc::PeerConnectionInterface::SignalingState) override { }
    void OnDataChannel(rtc::scoped_refptr<webrtc::DataChannelInterface>) override { }
    void OnIceGatheringChange(webrtc::PeerConnectionInterface::IceGatheringState) override { }
    void OnIceCandidate(const webrtc::IceCandidateInterface* candidate) override { onCandidate(candidate); }
};

// Turns the library's callback into a future that describe() can wait on. The promise can be
// fulfilled only once, so each request needs a new observer. A failure arrives as a null pointer.
class Describe : public webrtc::CreateSessionDescriptionObserver
{
public:
    std::promise<webrtc::SessionDescriptionInterface*> result;
    void OnSuccess(webrtc::SessionDescriptionInterface* d) override { result.set_value(d); }
    void OnFailure(webrtc::RTCError) override { result.set_value(nullptr); }
};

// Serves both directions, since apply() uses each instance for a single call, either local or
// remote, and so only one of the two callbacks fulfils the promise.
class Applied : public webrtc::SetLocalDescriptionObserverInterface,
                public webrtc::SetRemoteDescriptionObserverInterface
{
public:
    std::promise<bool> result;
    void OnSetLocalDescriptionComplete(webrtc::RTCError e) override { result.set_value(e.ok()); }
    void OnSetRemoteDescriptionComplete(webrtc::RTCError e) override { result.set_value(e.ok()); }
};

// Blocks until the library has answered, so it must not be called from the library's signaling
// thread, which delivers the callback. The raw pointer handed to the observer belongs to the
// receiver, and the unique_ptr takes it over here.
std::unique_ptr<webrtc::SessionDescriptionInterface> describe(webrtc::PeerConnectionInterface* pc, bool offer)
{
    auto observer = rtc::make_ref_counted<Describe>();
    auto future = observer->result.get_future();
    if (offer) {
        pc->CreateOffer(observer.get(), {});
    } else {
        pc->CreateAnswer(observer.get(), {});
    }
    return std::unique_ptr<webrtc::SessionDescriptionInterface>(future.get());
}

// Consumes the description and blocks like describe(). A caller that needs the same description
// for the other side must copy it first.
bool apply(webrtc::PeerConnectionInterface* pc, std::unique_ptr<webrtc::SessionDescriptionInterface> d, bool local)
{
    auto observer = rtc::make_ref_counted<Applied>();
    auto future = observer->result.get_future();
    if (local) {
        pc->SetLocalDescription(std::move(d), observer);
    } else {
        pc->SetRemoteDescription(std::move(d), observer);
    }
    return future.get();
}

// Copies by writing the description out as SDP text and parsing it again. The text does not say
// whether it is an offer or an answer, so the type is passed along separately.
std::unique_ptr<webrtc::SessionDescriptionInterface> copyOf(const webrtc::SessionDescriptionInterface* d)
{
    std::string text;
    d->ToString(&text);
    return webrtc::CreateSessionDescription(d->GetType(), text);
}

int runFloor(double seconds)
{
    std::shared_ptr<Conference::Native::Engine> engine = Conference::Native::Engine::start(nullptr);
    engine->startRecording(0);
    engine->startPlayout(0);
    // The connections keep plain pointers to these observers, so the observers are declared first
    // and are destroyed after them.
    FloorObserver senderObserver;
    FloorObserver receiverObserver;
    auto config = Conference::Native::Engine::peerConnectionConfiguration();
    auto sender = engine->factory()
                      ->CreatePeerConnectionOrError(config, webrtc::PeerConnectionDependencies(&senderObserver))
                      .MoveValue();
    auto receiver = engine->factory()
                        ->CreatePeerConnectionOrError(config, webrtc::PeerConnectionDependencies(&receiverObserver))
                        .MoveValue();
    // Both connections are in this process, so each hands its candidates straight to the other
    // with no signalling server between. The callback only lends the candidate, hence the new one
    // built from its text.
    senderObserver.onCandidate = [&receiver](const webrtc::IceCandidateInterface* c) {
        std::string text;
        c->ToString(&text);
        receiver->AddIceCandidate(webrtc::CreateIceCandidate(c->sdp_mid(), c->sdp_mline_index(), text, nullptr));
    };
    receiverObserver.onCandidate = [&sender](const webrtc::IceCandidateInterface* c) {
        std::string text;
        c->ToString(&text);
        sender->AddIceCandidate(webrtc::CreateIceCandidate(c->sdp_mid(), c->sdp_mline_index(), text, nullptr));
    };
    auto audio = engine->createAudioTrack("floor-audio");
    auto source = engine->createVideoSource();
    auto video = engine->createVideoTrack("floor-video", source);
    webrtc::RtpTransceiverInit init;
    // Send-only keeps the media flowing one way, so the receiver encodes nothing and the floor has
    // one encoder and one decoder.
    init.direction = webrtc::RtpTransceiverDirection::kSendOnly;
    sender->AddTransceiver(Conference::Native::nativeTrack(audio.get()), init);
    sender->AddTransceiver(Conference::Native::nativeTrack(video.get()), init);
    auto offer = describe(sender.get(), true);
    // The copy is made before the offer is moved into the sender. The answer goes the other way in
    // the same manner, and each side has the offer before the answer.
    auto offerCopy = copyOf(offer.get());
    apply(sender.get(), std::move(offer), true);
    apply(receiver.get(), std::move(offerCopy), false);
    auto answer = describe(receiver.get(), false);
    auto answerCopy = copyOf(answer.get());
    apply(receiver.get(), std::move(answer), true);
    apply(sender.get(), std::move(answerCopy), false);

    ConferenceMediaTest::PatternSink frames;
    std::shared_ptr<mediasoupclient::MediaStreamTrack> remote;
    // The receiver added no transceivers itself; these came into being when the offer was applied,
    // so the search has to follow the negotiation.
    for (const auto& transceiver : receiver->GetTransceivers()) {
        if (transceiver->media_type() == cricket::MEDIA_TYPE_VIDEO) {
            remote = Conference::Native::wrapTrack(engine, transceiver->receiver()->track());
        }
    }
    if (!remote) {
        return 1;
    }
    static_cast<mediasoupclient::VideoTrack*>(remote.get())->AddOrUpdateSink(&frames);
    std::atomic<bool> running { true };
    std::thread camera([&running, source] {
        const QSize size(640, 480);
        QElapsedTimer clock;
        clock.start();
        for (quint32 n = 1; running; ++n) {
            const QByteArray frame = AV::TestPattern::i420(size, n, quint32(clock.elapsed()));
            source->sendFrame(mediasoupclient::VideoFrame::fromPackedI420(
                reinterpret_cast<const uint8_t*>(frame.constData()), size.width(), size.height()));
            // Frame n is followed by a sleep until n * 1000 / 30 ms after the start: 33, 66, 100
            // ms and so on. Counting from the start keeps rounding and slow frames from adding up.
            // If frame 1 took 40 ms, the wait is -7, and the next frame follows at once.
            const qint64 wait = qint64(n) * 1000 / 30 - clock.elapsed();
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            }
        }
    });
    // Waits at most 200 * 50 ms = 10 s for the first frame. If none comes, the run goes on and
    // reports its frame rate, and main() drops a round whose rate is 0.
    for (int i = 0; i < 200 && frames.readable == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int framesBefore = frames.readable;
    const double cpuBefore = processCpuMs(getpid());
    std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
    const double cpu = processCpuMs(getpid()) - cpuBefore;
    const double fps = (frames.readable - framesBefore) / seconds;
    // Must come before join(), as the camera loop ends only on this flag.
    running = false;
    camera.join();
    static_cast<mediasoupclient::VideoTrack*>(remote.get())->RemoveSink(&frames);
    sender->Close();
    receiver->Close();
    sender = nullptr;
    receiver = nullptr;
    // main() splits this line at the spaces and expects exactly three fields: the word, CPU in ms
    // over the whole measuring time, and frames per second.
    std::printf("floor %.1f %.1f\n", cpu, fps);
    return frames.readable > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program starts itself again for the other roles, so these are handled before a server is
    // started.
    if (argc >= 3 && std::string(argv[1]) == "--floor") {
        return runFloor(std::atof(argv[2]));
    }
    if (argc >= 3 && std::string(argv[1]) == "--bob") {
        QCoreApplication app(argc, argv);
        return runBob(quint16(std::atoi(argv[2])));
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    quint16 port = 0;
    const pid_t server = startServerProcess(
        [](XimssTest::XimssTestServer& s) { s.loadFixtureJson(ConferenceMediaTest::sfuFixture("bob")); }, &port);
    if (server < 0) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    QProcess bob;
    // bob's errors go to this program's stderr, while his stdout stays readable for the "ready"
    // line.
    bob.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bob.start(QCoreApplication::applicationFilePath(), { "--bob", QString::number(port) });
    bob.waitForStarted(10000);
    QByteArray bobSays;
    QElapsedTimer bobClock;
    bobClock.start();
    // The output is collected because the line may arrive in pieces. bob's own three waits come to
    // at most 60 s, within the 90 s here, and the one-second reads let an early exit be noticed.
    while (!bobSays.contains("ready\n") && bobClock.elapsed() < 90000 && bob.state() == QProcess::Running) {
        bob.waitForReadyRead(1000);
        bobSays += bob.readAllStandardOutput();
    }
    if (!bobSays.contains("ready\n")) {
        std::fprintf(stderr, "bob did not start (%s)\n", qPrintable(bob.errorString()));
        kill(server, SIGTERM);
        return 1;
    }

    QTemporaryDir dir;
    AgentTest::AccountsDb accounts(QStringLiteral("bench-alice"));
    AgentManager::instance()->init(dir.path(), false);
    ChatV2::ChatManager::registerPlugin();
    Conference::installWebRtcMediaEngine();
    Participant alice(accounts, port, QStringLiteral("alice"));
    if (!alice.online()) {
        std::fprintf(stderr, "alice is not online\n");
        return 1;
    }

    std::vector<double> clientCpu, floorCpu, firstFrame;
    std::vector<double> clientFps, floorFps;
    for (int round = 0; round < rounds; ++round) {
        QProcess floor;
        floor.start(QCoreApplication::applicationFilePath(), { "--floor", QString::number(seconds) });
        // Allows a minute beyond the measuring time for start-up, the wait for frames and
        // settling: 70 s for a 10 s round.
        floor.waitForFinished(int(seconds * 1000) + 60000);
        const QList<QByteArray> figures = floor.readAllStandardOutput().trimmed().split(' ');
        // A floor that received nothing did not do the same work: left out.
        if (figures.size() == 3 && figures.at(0) == "floor" && figures.at(2).toDouble() > 0) {
            // CPU seconds per second of media: 2500 ms over 10 s gives 0.25, printed below as 250
            // ms.
            floorCpu.push_back(figures.at(1).toDouble() / 1000.0 / seconds);
            floorFps.push_back(figures.at(2).toDouble());
        }
        const ClientRound client = runAliceRound(alice, seconds);
        if (client.cpuMs >= 0) {
            clientCpu.push_back(client.cpuMs / 1000.0 / seconds);
            clientFps.push_back(client.framesPerSecond);
            firstFrame.push_back(client.firstFrameMs);
        }
    }
    bob.kill();
    bob.waitForFinished(5000);
    kill(server, SIGTERM);

    std::printf("Conference media, 640 x 480 30 fps VP8 + Opus, %d rounds of %.0f s (load %s)\n", rounds, seconds,
        loadAverage().c_str());
    const double client = median(clientCpu);
    const double floorFigure = median(floorCpu);
    // With a client at 0.30 and a floor at 0.25 the ratio is 1.20. It is printed as -1 when there
    // is no floor figure to divide by.
    std::printf("CPU per second of media: client median %.0f ms, floor %.0f ms, ratio %.2f (goal: at most 1.3 times)\n",
        client * 1000, floorFigure * 1000, floorFigure > 0 ? client / floorFigure : -1);
    std::printf("frames received per second: client %.1f, floor %.1f\n", median(clientFps), median(floorFps));
    std::printf("peerJoined to the first remote frame: median %.0f ms (goal: under 2000 ms)\n", median(firstFrame));
    // The exit status tells only whether both sides gave at least one usable round; a missed goal
    // does not change it.
    return clientCpu.empty() || floorCpu.empty() ? 1 : 0;
}
