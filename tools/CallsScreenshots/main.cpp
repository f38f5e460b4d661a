// Pictures of the calls window (audio, video, on hold, two calls), the incoming-call dialog,
// the dial pad, the call history page and the file-transfer window, light and dark
// (scripts/screenshots-calls.sh). Everything runs in this process against the loopback test
// server: alice signed in, bob calling her, "echo" answering with alice's own media.

#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calls/SdpHandler.h"
#include "CallsGui/FileTransfer/FileHistoryInfo.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/History/HistoryWidget.h"
#include "CallsGui/Sessions/CallItemModel.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallProcessForm.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallsWidget.h"
#include "CallsGui/Window/DialerWidget.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/ClientCodecs.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The log part holds four records for alice, the number the history page waits for below. Record
// s2 has no connected or disconnected time, so it is an incoming call that was not answered, and
// s3 has an empty name, so the number is all there is to show. Each password is the login with
// "-password" added, a rule that signIn() relies on.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ],
    "calls": { "logs": { "alice": [
        { "callId": "s1", "peer": "bob@example.test", "realName": "Bob Example", "direction": "out",
          "started": "2026-12-29T09:00:00Z", "connected": "2026-12-29T09:00:04Z", "disconnected": "2026-12-29T09:12:30Z" },
        { "callId": "s2", "peer": "carol@example.test", "realName": "Carol Jensen", "direction": "inp",
          "started": "2026-12-29T14:20:00Z" },
        { "callId": "s3", "peer": "+4930123456", "realName": "", "direction": "inp",
          "started": "2026-12-30T08:05:00Z", "connected": "2026-12-30T08:05:06Z", "disconnected": "2026-12-30T08:09:41Z" },
        { "callId": "s4", "peer": "echo", "realName": "Echo", "direction": "out",
          "started": "2026-12-30T10:00:00Z", "connected": "2026-12-30T10:00:01Z", "disconnected": "2026-12-30T10:00:40Z" }
    ] } }
})";

// Runs the event loop in slices of at most 20 ms until done() holds or ms have passed. Blocking
// instead would stop the timers, signals and painting of this thread that the condition depends
// on. The condition is tested first, so one that already holds returns without handling an event,
// and once more at the end, so the result is right even when it came true in the last slice.
// Callers here ignore the result: a timeout just lets the run go on.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The condition never holds, so this lasts the whole time while events are still handled, which a
// plain sleep would not do.
void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

// A name that matches no scheme keeps the current theme; the style sheet and the palette are still
// applied. The choice comes first because both steps after it work from the current theme.
void applyTheme(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i) {
        if (schemes.at(i).name() == name)
            themes->setCurrentTheme(i);
    }
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

// Signs in over a plain connection in two stages, each given up to 10 seconds: first the client
// must be authorized, then the server must list a session of this login as callable. The agent is
// returned even if a wait ran out.
XIMSSAgent* signIn(XimssTest::XimssTestServer& server, const QString& login)
{
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
    info->setSSL(false);
    info->setUserName(login + QStringLiteral("@example.test"));
    XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
    // The new agent may already be authorized, in which case the sign-in is not started again.
    if (agent->state() != XIMSSAgent::Authorized)
        agent->prepareState();
    // Authorized is only the client's view. The wait after it asks the server, since a call placed
    // before the session is marked callable might not reach it.
    waitFor([&] { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    waitFor(
        [&] {
            // Starts as false on each poll, so a session that has gone since the last look does
            // not count.
            bool found = false;
            server.withState([&](XimssTest::ServerState& state) {
                for (const auto& session : state.sessions)
                    found |= session.login == login && session.options.value(QStringLiteral("callable")) == "yes";
            });
            return found;
        },
        10000);
    return agent;
}

// Places a call from the given agent to alice without any window for the caller, so only alice's
// side shows up in the pictures.
void ringFrom(XIMSSAgent* caller, bool video)
{
    CallManager* plugin = caller->getPlugin<CallManager>();
    // Static, as are the two hosts below, so they outlive this function while the call they were
    // handed to goes on. The ports are chosen anew for each call; the hosts are not reset here.
    static CallSessionPorts ports;
    ports = CallSessionPorts::generatePorts();
    static HostInfo audio, videoHost;
    SdpHandler sdp(plugin->address(), ports, audio, videoHost);
    // Must come before localSdp() is read below, as the offer is taken from the handler at that
    // moment.
    if (video)
        sdp.setVideoEnabled(true);
    plugin->callStart(CallSessionStorage::NextCallLeg(),
        QSharedPointer<Peer>::create(QStringLiteral("alice@example.test"), QString()), sdp.localSdp());
}

} // namespace

int main(int argc, char** argv)
{
    // Set before anything could open a camera, so the video pictures show the test pattern and
    // need no real device.
    qputenv("MAERLUNE_TEST_CAMERA", "1");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    AV::installWebRtcVideoPlatform();
    // Holds the settings and the agents' data, and is removed when main() ends, so a run neither
    // reads nor changes the user's own.
    QTemporaryDir home;
    auto settings = QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
    GuiApplicationSettings::instance()->installApplicationSettings(settings);
    XimssTest::XimssTestServer server;
    // The order counts: the accounts are loaded before the server listens, and signIn() needs the
    // port that listen() has opened. The first step that fails skips the rest and ends the program
    // with 1.
    if (!server.loadFixtureJson(Fixture) || !server.listen()
        || !AgentManager::instance()->init(home.filePath(QStringLiteral("data")), false))
        return 1;
    ClientCodecs::registerOnce();
    CallSessionStorage* store = CallSessionStorage::instance();
    XIMSSAgent* alice = signIn(server, QStringLiteral("alice"));
    XIMSSAgent* bob = signIn(server, QStringLiteral("bob"));
    // Chosen after both sign-ins, so the windows below work for alice although bob's agent was
    // made last.
    AgentManager::instance()->setCurrentAgentPeer(alice->peer());

    // The transfer window's history.
    {
        // One entry for each state used: completed both ways, failed, stopped and in progress. The
        // failed one has 1 MiB of 70 MiB, about 1.4 %, the stopped one 1 MiB of 700 MiB. The times
        // are ten minutes apart, from 9:41 to 10:21.
        FileHistoryInfoStorage storage;
        const QDateTime when(QDate(2026, 12, 30), QTime(9, 41));
        storage.add(
            QSharedPointer<FileHistoryInfo>::create(QStringLiteral("/home/alice/Downloads/Quarterly report.pdf"),
                QStringLiteral("files/report.pdf"), Download, Completed, 482133, 482133, when));
        storage.add(QSharedPointer<FileHistoryInfo>::create(QStringLiteral("/home/alice/Pictures/team.png"),
            QStringLiteral("Shared/team.png"), Upload, Completed, 1893220, 1893220, when.addSecs(600)));
        storage.add(QSharedPointer<FileHistoryInfo>::create(QStringLiteral("/home/alice/Downloads/backup.tar"),
            QString(), Download, Failed, 1048576, 73400320, when.addSecs(1200)));
        storage.add(QSharedPointer<FileHistoryInfo>::create(QStringLiteral("/home/alice/Downloads/video.mkv"),
            QString(), Download, Stopped, 1048576, 734003200, when.addSecs(1800)));
        storage.add(QSharedPointer<FileHistoryInfo>::create(
            QStringLiteral("/home/alice/Downloads/notes"), QString(), Download, InProgress, 0, 0, when.addSecs(2400)));
    }

    // Each round applies its theme before it builds the windows and repeats all the calls, so no
    // widget carries over a look from the round before. The suffix gives names such as
    // calls-audio-light.png and calls-audio-dark.png.
    for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
        const QString suffix = theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark");
        const auto save = [&](QWidget* widget, const QString& name) {
            // grab() paints the widget itself into a pixmap, so other windows lying over it do not
            // get into the picture.
            widget->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, suffix)));
        };
        applyTheme(theme);
        CallsWidget calls;
        calls.resize(900, 620);

        // Audio: a call to "echo".
        calls.startCallWithAudio(QSharedPointer<Peer>::create(QStringLiteral("echo"), QStringLiteral("Echo Service")));
        // Kept for the whole round, because the form may turn to another session once bob's call
        // is accepted, while the checks below are still about this one.
        const QSharedPointer<CallSession> echo = calls.callForm()->session();
        waitFor([&] { return echo && echo->currentState() == Calls::CallSessionState::Processed; }, 10000);
        pause(2200);
        save(&calls, QStringLiteral("calls-audio"));
        // On hold.
        store->hold(echo);
        // Both must hold at once: the hold flag set and the session in its Processed state, not in
        // the middle of a change.
        waitFor([&] { return echo->hasHold() && echo->currentState() == Calls::CallSessionState::Processed; }, 10000);
        pause(300);
        save(&calls, QStringLiteral("calls-on-hold"));
        store->resume(echo);
        waitFor([&] { return !echo->hasHold(); }, 10000);
        // The dial pad over the call.
        calls.callForm()->dialer()->attachTextToDialer(QStringLiteral("5#"));
        calls.callForm()->dialer()->show();
        pause(200);
        save(calls.callForm()->dialer(), QStringLiteral("dial-pad"));
        calls.callForm()->dialer()->close();

        // The incoming dialog of bob's call, accepted as a second call: two calls.
        ringFrom(bob, true);
        waitFor([&] { return !calls.ring()->incomingDialogs().isEmpty(); }, 10000);
        pause(300);
        // Checked again because the wait may have run out; then the dialog's picture is left out
        // and the round goes on.
        if (!calls.ring()->incomingDialogs().isEmpty()) {
            IncomingCallDialog* dialog = calls.ring()->incomingDialogs().first();
            save(dialog, QStringLiteral("incoming-dialog"));
            dialog->onAcceptCallClicked();
        }
        // Two rows alone would not do: the echo call must also be on hold, so that the picture
        // shows one held call beside the new one.
        waitFor([&] { return store->model()->rowCount() == 2 && echo->hasHold(); }, 10000);
        pause(1200);
        save(&calls, QStringLiteral("calls-two-calls"));
        store->shutdown();
        // Leaves time for the calls to wind down before the next one starts.
        pause(3500);

        // Video: "echo" sends alice's own camera back.
        calls.startCallWithVideo(QSharedPointer<Peer>::create(QStringLiteral("echo"), QStringLiteral("Echo Service")));
        // Asks the form for its session on each poll, and checks it for null, instead of keeping
        // the pointer read right after the start.
        waitFor(
            [&] {
                return calls.callForm()->session()
                    && calls.callForm()->session()->currentState() == Calls::CallSessionState::Processed;
            },
            10000);
        pause(3000);
        save(&calls, QStringLiteral("calls-video"));
        store->shutdown();
        pause(3500);

        // The call history page.
        HistoryWidget history;
        // The function refers to the local calls window. That holds because history is declared
        // later and is therefore destroyed first.
        history.setCallsWidget([&calls] { return &calls; });
        history.resize(1100, 480);
        history.show();
        // At least four, not exactly four: the fixture gives four records, and the calls made in
        // this run may add more.
        waitFor([&] { return history.table()->model()->rowCount() >= 4; }, 10000);
        history.table()->selectRow(0);
        pause(300);
        save(&history, QStringLiteral("history"));

        // The transfer window, made anew in this theme.
        delete FileTransferHistoryWidget::instance();
        FileTransferHistoryWidget* transfers = FileTransferHistoryWidget::instance();
        transfers->show();
        pause(300);
        save(transfers, QStringLiteral("transfer-window"));
        transfers->hide();
    }
    // Deleted by hand while the QApplication still exists, as a widget must not outlive it.
    delete FileTransferHistoryWidget::instance();
    return 0;
}
