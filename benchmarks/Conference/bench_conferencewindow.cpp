// A conference of three through the test server's SFU peer, 640 x 480 at 30 fps VP8 and Opus:
// alice in the real conference window (ConferenceWidget over our mediasoup layer and the WebRTC
// engine, the test-pattern camera, offscreen), bob and carol as clients of the layer in
// processes of their own, each sending the same media. Measured, over rounds interleaved with
// the floor of bench_conferencemedia (two of the library's PeerConnections in one process, one
// stream each way):
// - alice's process CPU per second of the conference beside the floor's, and her GUI thread's
//   part of it (the window's painting);
// - the join click (the selector's Continue) to the first remote frame on a tile, and to
//   frames on both remote tiles;
// - the leave click (the prompt's Leave) to the end of the window's teardown;
// - then alice stays for a while: resident memory sampled every 30 s, its growth.
// The window wears the program's style sheet unless "unstyled" is given.
// Run it from an optimised build:
// bench_conferencewindow [seconds per round] [rounds] [memory minutes] [unstyled]

#include "../BenchProcess.h"
#include "../BenchStats.h"
#include "../Calls/ProcessCpu.h"
#include "ConferenceMediaSession.h"

#include "../../tests/Management/Agent/Support/AgentTestSupport.h"
#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "ChatV2/ChatManager.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"
#include "Conference/Widgets/ConferenceGrid.h"
#include "Conference/Widgets/LeaveConferenceWidget.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Conference/Window/ConferenceWidget.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

const QString Project = QStringLiteral("project@example.test");

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger", "conferenceRouter": "sfu" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
    ],
    "chats": [ { "group": "project", "subject": "Project", "owner": "bob",
                 "members": { "alice": "member", "carol": "member" } } ]
})";

/// The user and system CPU time of this process's GUI thread (the main one) so far, in ms:
/// where the window is painted.
double guiThreadCpuMs()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(getpid()));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

template <typename T>
bool finished(QFuture<T> future)
{
    return waitInEventLoop([&future] { return future.isFinished(); }, 20000);
}

QSharedPointer<XIMSSConnectionInfo> connectionOf(const QString& login, quint16 port)
{
    auto connection = QSharedPointer<XIMSSConnectionInfo>::create();
    connection->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), port);
    connection->setSSL(false);
    connection->setUserName(login + QStringLiteral("@example.test"));
    return connection;
}

/// bob (who creates the conference) or carol (who joins it): a client of the layer sending its
/// camera and microphone and taking everybody else's, until killed.
int runPeer(const QString& login, quint16 port, bool create)
{
    QTemporaryDir dir;
    AgentTest::AccountsDb accounts(QStringLiteral("bench-") + login);
    AgentManager::instance()->init(dir.path(), false);
    ChatV2::ChatManager::registerPlugin();
    Conference::installWebRtcMediaEngine();
    const auto connection = connectionOf(login, port);
    Kestrune::Environment::XIMSSAgent agent(accounts.db, connection);
    agent.initializeAccountData(connection);
    auto* chat = agent.getPlugin<ChatV2::ChatManager>();
    agent.prepareState();
    if (!waitInEventLoop(
            [chat] { return chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }, 20000)) {
        std::fprintf(stderr, "%s is not online\n", qPrintable(login));
        return 1;
    }
    ConferenceMediaTest::Session media(chat, Project, login);
    const bool asked = create ? finished(chat->createConference(Project, QStringLiteral("Bench")))
                              : finished(chat->joinConference(Project));
    if (!asked || !waitInEventLoop([&media] { return media.videoProducer() != nullptr; }, 20000)) {
        std::fprintf(stderr, "%s has no producers: %s\n", qPrintable(login), qPrintable(media.errors.join("; ")));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

/// Starts the bench as @p login's peer process and waits for its "ready".
bool startPeer(QProcess& process, const QString& login, quint16 port, bool create)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
        { "--peer", login, QString::number(port), create ? QStringLiteral("create") : QStringLiteral("join") });
    process.waitForStarted(10000);
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains("ready\n") && clock.elapsed() < 90000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        said += process.readAllStandardOutput();
    }
    if (!said.contains("ready\n")) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(login));
        return false;
    }
    return true;
}

/// alice: signed in as the program signs in a new account, with the chat list the window's
/// chat page would have.
struct Alice
{
    Alice(const QString& folder, quint16 port)
    {
        AgentManager::instance()->init(folder, false);
        ChatV2::ChatManager::registerPlugin();
        agent = AgentManager::instance()->createNewAgent(connectionOf(QStringLiteral("alice"), port));
        agent->prepareState();
    }
    bool ready()
    {
        const QString peer = QStringLiteral("alice@example.test");
        if (!waitInEventLoop([&peer] { return AgentManager::instance()->getAgent(peer) != nullptr; }, 30000)) {
            return false;
        }
        AgentManager::instance()->setCurrentAgentPeer(peer);
        if (!waitInEventLoop([this] { return agent->getPlugin<ChatV2::ChatManager>() != nullptr; }, 15000)) {
            return false;
        }
        bridge = std::make_unique<ChatManagerBridge>(agent->getPlugin<ChatV2::ChatManager>(), QSqlDatabase(), nullptr);
        if (!waitInEventLoop(
                [this] {
                    return bridge->manager()->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online;
                },
                30000)) {
            return false;
        }
        bridge->context().setSession(bridge->manager()->session());
        const auto list = bridge->manager()->listChats();
        if (!finished(list)) {
            return false;
        }
        for (const auto& data : list.result()) {
            bridge->context().createChatContext(data.chat);
            bridge->chatModel()->createItem(data.chat);
        }
        return chat()->chatName() == Project;
    }
    ChatItem* chat() { return &bridge->chatModel()->chatItem(Project); }

    Kestrune::Environment::XIMSSAgent* agent = nullptr;
    std::unique_ptr<ChatManagerBridge> bridge;
};

bool hasFrame(ConferenceWidget& window, const char* peer)
{
    auto* grid = window.findChild<ConferenceGrid*>();
    AV::FrameDisplayerV2* tile = grid ? grid->displayer(QLatin1String(peer)) : nullptr;
    return tile && !tile->frame().isNull();
}

/// The join click: the selector's Continue with the default microphone and the test camera.
/// false when the window showed no selector.
bool clickJoin(ConferenceWidget& window, ChatItem* chat, const CameraInfo& camera)
{
    window.joinToConference(chat);
    auto* selector = window.findChild<MediaDeviceSelector*>();
    if (!selector) {
        return false;
    }
    AudioDeviceInfo microphone;
    microphone.index = 0;
    microphone.name = "Default microphone";
    Q_EMIT selector->continueClicked(microphone, camera, ScreenInfo());
    return true;
}

/// The leave click (the prompt's Leave, not finishing the conference); the time until the
/// window's teardown is over, -1 when it did not end.
double clickLeave(ConferenceWidget& window)
{
    window.findChild<QFontIconButton*>(QStringLiteral("tbLeave"))->click();
    auto* prompt = window.findChild<LeaveConferenceWidget*>();
    if (!prompt) {
        return -1;
    }
    bool ended = false;
    const auto connection
        = QObject::connect(&window, &ConferenceWidget::conferenceFinished, [&ended] { ended = true; });
    QElapsedTimer clock;
    clock.start();
    Q_EMIT prompt->leaveClicked(false);
    const bool done = waitInEventLoop([&] { return ended && !window.hasActiveConference(); }, 10000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return done ? ms : -1;
}

struct Round
{
    double cpuMs = -1;
    double guiCpuMs = -1;
    double peersCpuMs = -1;
    double tileFramesPerSecond = 0;
    double firstFrameMs = -1;
    double bothFramesMs = -1;
    double teardownMs = -1;
};

Round runAliceRound(
    ConferenceWidget& window, Alice& alice, const CameraInfo& camera, double seconds, const std::vector<qint64>& peers)
{
    Round round;
    waitInEventLoop([] { return false; }, 3000); // the last round's leave has settled
    QElapsedTimer clock;
    clock.start();
    if (!clickJoin(window, alice.chat(), camera)) {
        std::fprintf(stderr, "alice: no selector\n");
        return round;
    }
    if (!waitInEventLoop([&window] { return hasFrame(window, "bob") || hasFrame(window, "carol"); }, 20000)) {
        std::fprintf(stderr, "alice: no frames from bob or carol\n");
        clickLeave(window);
        return round;
    }
    round.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    if (waitInEventLoop([&window] { return hasFrame(window, "bob") && hasFrame(window, "carol"); }, 20000)) {
        round.bothFramesMs = double(clock.nsecsElapsed()) / 1e6;
    }
    waitInEventLoop([] { return false; }, 2000); // the encoders' start-up is not counted

    // The frames bob's tile takes: each new frame is a new image.
    AV::FrameDisplayerV2* bobTile = window.findChild<ConferenceGrid*>()->displayer(QStringLiteral("bob"));
    qint64 lastKey = bobTile->frame().cacheKey();
    int tileFrames = 0;
    auto peersCpu = [&peers] {
        double sum = 0;
        for (qint64 pid : peers) {
            sum += processCpuMs(pid);
        }
        return sum;
    };
    const double cpuBefore = processCpuMs(getpid());
    const double guiBefore = guiThreadCpuMs();
    const double peersBefore = peersCpu();
    QElapsedTimer measured;
    measured.start();
    waitInEventLoop(
        [&] {
            const qint64 key = bobTile->frame().cacheKey();
            if (key != lastKey) {
                lastKey = key;
                ++tileFrames;
            }
            return measured.elapsed() >= qint64(seconds * 1000);
        },
        int(seconds * 1000) + 5000);
    round.cpuMs = processCpuMs(getpid()) - cpuBefore;
    round.guiCpuMs = guiThreadCpuMs() - guiBefore;
    round.peersCpuMs = (peersCpu() - peersBefore) / double(peers.size());
    round.tileFramesPerSecond = tileFrames / seconds;
    round.teardownMs = clickLeave(window);
    return round;
}

/// alice stays @p minutes in the conference; her resident memory every 30 s (KiB).
std::vector<long> residentOver(ConferenceWidget& window, Alice& alice, const CameraInfo& camera, double minutes)
{
    std::vector<long> samples;
    waitInEventLoop([] { return false; }, 3000);
    if (!clickJoin(window, alice.chat(), camera)) {
        std::fprintf(stderr, "alice: no selector for the memory run\n");
        return samples;
    }
    if (!waitInEventLoop([&window] { return hasFrame(window, "bob") && hasFrame(window, "carol"); }, 20000)) {
        std::fprintf(stderr, "alice: no frames for the memory run\n");
        auto* grid = window.findChild<ConferenceGrid*>();
        std::fprintf(stderr, "active %d, tiles %s, bob's frame %d\n", int(window.hasActiveConference()),
            qPrintable(grid->names().join(',')),
            int(grid->displayer("bob") && !grid->displayer("bob")->frame().isNull()));
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                std::fprintf(stderr, "alice's window says: %s\n", qPrintable(box->text()));
            }
        }
        clickLeave(window);
        return samples;
    }
    waitInEventLoop([] { return false; }, 5000); // buffers and encoders settle first
    QElapsedTimer clock;
    clock.start();
    const qint64 end = qint64(minutes * 60000);
    for (qint64 next = 0; next <= end; next += 30000) {
        waitInEventLoop([&clock, next] { return clock.elapsed() >= next; }, int(next - clock.elapsed()) + 1000);
        samples.push_back(statusKiB("VmRSS:"));
    }
    clickLeave(window);
    return samples;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 5 && std::string(argv[1]) == "--peer") {
        QCoreApplication app(argc, argv);
        return runPeer(QString::fromLatin1(argv[2]), quint16(std::atoi(argv[3])), std::string(argv[4]) == "create");
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const double memoryMinutes = argc > 3 ? std::atof(argv[3]) : 10;

    quint16 port = 0;
    const pid_t server = startServerProcess([](XimssTest::XimssTestServer& s) { s.loadFixtureJson(Fixture); }, &port);
    if (server < 0) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("MAERLUNE_TEST_CAMERA", "1");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    QApplication app(argc, argv);
    // The conference chat's feed is a QML view: drawn in software, offscreen.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // The QML types the program registers at its start (the chat feed's message states among
    // them): without them the conference chat's feed does not load.
    qmlRegistration();
    AV::installWebRtcVideoPlatform();
    LibFontAwesome::InitializeResources();
    // The program's own style sheet (the light theme), as a person sees the window: its layers
    // of backgrounds under the tiles are part of what every repaint costs.
    const bool styled = !(argc > 4 && std::string(argv[4]) == "unstyled");
    ThemeManager::registerResources();
    if (styled) {
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    }
    ChatViewModels::registerMetaTypes();

    QProcess bob;
    QProcess carol;
    if (!startPeer(bob, QStringLiteral("bob"), port, true) || !startPeer(carol, QStringLiteral("carol"), port, false)) {
        kill(server, SIGTERM);
        return 1;
    }
    const std::vector<qint64> peers { bob.processId(), carol.processId() };

    Alice alice(home.path(), port);
    const QList<CameraInfo> cameras = AV::IVideoCaptureDevice::actualCameraInfoList();
    if (!alice.ready() || cameras.isEmpty()) {
        std::fprintf(stderr, "alice is not online or has no camera\n");
        kill(server, SIGTERM);
        return 1;
    }
    // The window's own session: our layer over the WebRTC engine (fake audio devices).
    ConferenceMedia::installSessionFactory({});
    Conference::installWebRtcMediaEngine();
    ConferenceWidget window;
    window.resize(1280, 800);
    window.show();

    const QString floorProgram = QDir(QCoreApplication::applicationDirPath()).filePath("bench_conferencemedia");
    std::vector<double> clientCpu, guiCpu, floorCpu, peersCpu, tileFps, floorFps, firstFrame, bothFrames, teardown;
    int floorFailures = 0;
    for (int i = 0; i < rounds; ++i) {
        QProcess floor;
        floor.start(floorProgram, { "--floor", QString::number(seconds) });
        floor.waitForFinished(int(seconds * 1000) + 60000);
        const QList<QByteArray> figures = floor.readAllStandardOutput().trimmed().split(' ');
        // A floor whose two PeerConnections never got their media going did not do the same
        // work: its round is left out, not counted as a cheap one.
        if (figures.size() == 3 && figures.at(0) == "floor" && figures.at(2).toDouble() > 0) {
            floorCpu.push_back(figures.at(1).toDouble() / 1000.0 / seconds);
            floorFps.push_back(figures.at(2).toDouble());
        } else {
            ++floorFailures;
        }
        const Round round = runAliceRound(window, alice, cameras.first(), seconds, peers);
        if (round.cpuMs >= 0) {
            clientCpu.push_back(round.cpuMs / 1000.0 / seconds);
            guiCpu.push_back(round.guiCpuMs / 1000.0 / seconds);
            peersCpu.push_back(round.peersCpuMs / 1000.0 / seconds);
            tileFps.push_back(round.tileFramesPerSecond);
            firstFrame.push_back(round.firstFrameMs);
            if (round.bothFramesMs >= 0) {
                bothFrames.push_back(round.bothFramesMs);
            }
            if (round.teardownMs >= 0) {
                teardown.push_back(round.teardownMs);
            }
        }
    }
    const std::vector<long> resident
        = memoryMinutes > 0 ? residentOver(window, alice, cameras.first(), memoryMinutes) : std::vector<long>();

    bob.kill();
    carol.kill();
    bob.waitForFinished(5000);
    carol.waitForFinished(5000);
    kill(server, SIGTERM);

    std::printf("Conference of three, 640 x 480 30 fps VP8 + Opus through the SFU, alice in the window, "
                "%d rounds of %.0f s, %s (load %s)\n",
        rounds, seconds, styled ? "the program's style sheet" : "unstyled", loadAverage().c_str());
    const double client = median(clientCpu);
    const double floorFigure = median(floorCpu);
    std::printf("CPU per second of the conference: alice (window, one stream out, two in) median %.0f ms, "
                "floor (one stream out, one in) %.0f ms, ratio %.2f (goal: at most 1.5 times)\n",
        client * 1000, floorFigure * 1000, floorFigure > 0 ? client / floorFigure : -1);
    std::printf("  of it alice's GUI thread (painting the window) median %.0f ms\n", median(guiCpu) * 1000);
    std::printf("  bob and carol (layer clients without a window) median %.0f ms each\n", median(peersCpu) * 1000);
    std::printf("frames per second: on alice's tile of bob %.1f, received by the floor %.1f\n", median(tileFps),
        median(floorFps));
    if (floorFailures > 0) {
        std::printf("  floor rounds left out (no media received): %d of %d\n", floorFailures, rounds);
    }
    std::printf("join click to the first remote frame: median %.0f ms, to frames on both remote tiles %.0f ms "
                "(goal: under 3000 ms)\n",
        median(firstFrame), median(bothFrames));
    std::printf("leave click to the end of the teardown: median %.0f ms (goal: under 1000 ms)\n", median(teardown));
    if (resident.size() >= 2) {
        const double minutes = double(resident.size() - 1) / 2.0;
        const double growth = 100.0 * double(resident.back() - resident.front()) / double(resident.front());
        std::printf("resident memory in the conference over %.1f min: %ld KiB to %ld KiB (peak sample %ld KiB), "
                    "growth %.1f %% (%.2f %% a minute; goal: under 10 %% over 10 min)\n",
            minutes, resident.front(), resident.back(), *std::max_element(resident.begin(), resident.end()), growth,
            growth / minutes);
        std::printf("  samples every 30 s (KiB):");
        for (long kib : resident) {
            std::printf(" %ld", kib);
        }
        std::printf("\n");
    }
    return clientCpu.empty() || floorCpu.empty() ? 1 : 0;
}
