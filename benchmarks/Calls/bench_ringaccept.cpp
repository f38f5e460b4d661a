// Ring and accept through the real calls window, two client processes on loopback: from the
// click on Call until the callee's incoming dialog rings, and from the click on Accept until
// audio flows both ways. Beside it, in the same run and in interleaved rounds, the floor: the
// same steps between two headless CallDriver processes (the calls core with no windows: its
// "INCOMING" for the ring, its "answer" for the accept, its "STREAM" lines for the audio).
//
// Every client is a process of its own with a home of its own; one PulseAudio daemon of the
// run's own holds a microphone and a speaker per account. The calls window's clients are this
// program again ("--client LOGIN PORT"): the account signed in against the run's test server,
// the process's call store and the calls window offscreen. They take their commands and say
// what happens as lines, like CallDriver, and the parent stamps every line as it arrives, so
// both sides are timed the same way:
//   call ADDRESS  what the contact card's Call does (an audio call from the calls window)
//   accept        clicks Accept of the ringing call's dialog
//   hangup        ends every call
//   nostills      the dialog made ahead for the next ring draws its children in full
// and says "@@ SIGNEDIN", "@@ DIALOG" (the incoming dialog is shown), "@@ RING us" (the ring
// plays in it; us: microseconds since its calls plug-in reported the call, on the network
// thread), "@@ PAINTED us" (the dialog's first paint is done, on the same clock), "@@ STREAM
// port" (the first packet of the peer's audio came), "@@ ENDED". Both lines are looked for on
// every turn of the event loop from the store's report of the call on.
//
// The window's callees run on Qt's offscreen platform, which activates every window it shows
// and exposes it at once: on X the dialog is never activated (it takes no focus) and its
// expose comes from the X server. With BENCH_RINGACCEPT_XCB=DISPLAY (an Xvfb of the run's
// own) a third callee runs on that display with the xcb platform, as the program does, and
// its figures are printed beside, against the drivers' ring and, since the drivers show no
// window, against the drivers' ring with a bare window's show on that display in the same
// round ("bare": a window of the dialog's kind and place, made ahead as the dialog is, shown;
// it says "@@ BARE SHOWN us PAINTED us"). With BENCH_RINGACCEPT_STILLS=compare every second
// round's callees draw their dialog's children in full instead of from the stills made ahead,
// and the callee's part is printed for each half of the rounds.
//
// The microphones are live: each microphone's null sink is fed silence at 20 ms, so that a
// capture that starts gives sound within its period, as a device does. A null sink that
// nothing plays into renders in blocks of two seconds, and the first block of a capture on its
// monitor came up to two seconds after the start: that, not the call, was the second before
// audio flowed between two bare drivers. "--idle-microphones" measures with the bare sinks.
//
// Goals: within 1.2 times the floor; the ring under 300 ms, the audio under 500 ms. Run it
// from an optimised build: bench_ringaccept [rounds] [--idle-microphones]

#include "../BenchStats.h"
#include "AV/Media/AudioMediaObject.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/Sessions/CallSession.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallSoundPlayer.h"
#include "CallsGui/Window/CallsWidget.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "PrivatePulseAudio.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/ClientCodecs.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include <unistd.h>

using Kestrune::Environment::XIMSSAgent;
using Pulse = TestSupport::PrivatePulseAudio;

namespace {

void say(const QString& line)
{
    std::printf("@@ %s\n", qPrintable(line));
    std::fflush(stdout);
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// ---- The calls window's client (a child process) ----

/// A window of the incoming dialog's kind and place with nothing in it, made (native window
/// and all) ahead of its show as the dialog is: what showing any window costs on the display.
class BareWindow : public QWidget
{
public:
    BareWindow(Qt::WindowFlags flags, const QRect& geometry)
    {
        setWindowFlags(flags);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        setGeometry(geometry);
        create();
    }
    /// Called once, after the first paint.
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        if (painted)
            std::exchange(painted, nullptr)();
    }
};

class WindowClient : public QObject
{
public:
    bool start(const QString& login, quint16 port)
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        m_settings
            = QSharedPointer<QSettings>::create(m_home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        m_settings->beginGroup(QStringLiteral("MediaDevices"));
        m_settings->setValue(QStringLiteral("Microphone"), Pulse::microphone(login));
        m_settings->setValue(QStringLiteral("Speaker"), Pulse::speaker(login));
        m_settings->endGroup();
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        if (!AgentManager::instance()->init(m_home.filePath(QStringLiteral("data")), false))
            return false;
        ClientCodecs::registerOnce();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), port);
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        if (!agent)
            return false;
        if (agent->state() != XIMSSAgent::Authorized)
            agent->prepareState();
        if (!waitFor([&] { return agent->state() == XIMSSAgent::Authorized; }, 10000))
            return false;
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        // The moment the plug-in reports a call, on its own thread: the callee's own part of
        // the ring runs from there (the store, the session, the dialog).
        connect(
            agent->getPlugin<CallManager>(), &CallManager::callIncoming, this,
            [this]() { m_reported.store(steadyNs()); }, Qt::DirectConnection);
        CallSessionStorage* store = CallSessionStorage::instance();
        m_window = std::make_unique<CallsWidget>();
        connect(store, &CallSessionStorage::callIncoming, this, [this](const QSharedPointer<CallSession>& session) {
            watchAudio(session);
            m_ringing = session;
            m_painted = false;
            m_paintSaid = false;
            if (IncomingCallDialog* dialog = m_window->ring()->incomingDialogs().value(session))
                dialog->installEventFilter(this);
            m_poll.start();
        });
        connect(store, &CallSessionStorage::callDisconnected, this, [this, store]() {
            QTimer::singleShot(0, this, [this, store]() {
                if (store->sessionCount() == 0)
                    say(QStringLiteral("ENDED"));
            });
        });
        // The dialog is watched on every turn of the event loop while a call rings.
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, [this]() { pollRing(); });
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_input.get(), &QSocketNotifier::activated, this, [this]() { readInput(); });
        say(QStringLiteral("SIGNEDIN"));
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dialog's own paint comes first in its window's paint; the poll on the event
        // loop's next turn says it is done.
        if (event->type() == QEvent::Paint && !m_painted)
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    void watchAudio(const QSharedPointer<CallSession>& session)
    {
        if (!session)
            return;
        // The media are made when the call first needs them (the accept, the answer).
        auto watch = [this](CallSession* call) {
            connect(
                call->audioMedia(), &AV::AudioMediaObject::streamStarted, this,
                [](const QHostAddress&, quint16 port) { say(QStringLiteral("STREAM %1").arg(port)); },
                Qt::QueuedConnection);
        };
        if (session->hasMedia()) {
            watch(session.data());
            return;
        }
        CallSession* call = session.data();
        connect(call, &CallSession::mediaMade, this, [watch, call]() { watch(call); });
    }

    void pollRing()
    {
        const auto dialogs = m_window->ring()->incomingDialogs();
        IncomingCallDialog* dialog = dialogs.value(m_ringing);
        if (!dialog)
            return;
        const qint64 now = steadyNs();
        if (!m_dialogSaid && dialog->isVisible()) {
            m_dialogSaid = true;
            m_dialogFlags = dialog->windowFlags();
            m_dialogGeometry = dialog->geometry();
            say(QStringLiteral("DIALOG"));
        }
        QSoundEffect* effect = m_window->ring()->soundPlayer()->currentEffect();
        if (m_dialogSaid && !m_ringSaid && effect && effect->isPlaying()) {
            m_ringSaid = true;
            say(QStringLiteral("RING %1").arg((now - m_reported.load()) / 1000));
        }
        if (m_painted && !m_paintSaid) {
            m_paintSaid = true;
            dialog->removeEventFilter(this);
            say(QStringLiteral("PAINTED %1").arg((now - m_reported.load()) / 1000));
        }
        if (m_ringSaid && m_paintSaid)
            m_poll.stop();
    }

    void readInput()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        m_buffer.append(buffer, int(got));
        int end = 0;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_buffer.left(end)).trimmed();
            m_buffer.remove(0, end + 1);
            command(line);
        }
    }

    void command(const QString& line)
    {
        if (line.startsWith(QLatin1String("call "))) {
            const QString address = line.mid(5);
            auto peer = QSharedPointer<Peer>::create(address, address);
            m_window->startCallWithAudio(peer);
            watchAudio(CallSessionStorage::instance()->session(peer));
        } else if (line == QLatin1String("accept")) {
            IncomingCallDialog* dialog = m_window->ring()->incomingDialogs().value(m_ringing);
            if (!dialog) {
                say(QStringLiteral("ERROR nothing rings"));
                return;
            }
            dialog->acceptAudioButton()->click();
            m_ringing.reset();
            m_dialogSaid = false;
            m_ringSaid = false;
        } else if (line == QLatin1String("nostills")) {
            // The next ring's dialog, made ahead, draws its children in full.
            IncomingCallDialog* dialog = m_window->ring()->preparedDialog();
            if (dialog)
                dialog->setPaintsStills(false);
            say(dialog ? QStringLiteral("STILLS off") : QStringLiteral("STILLS none"));
        } else if (line == QLatin1String("bare")) {
            showBare();
        } else if (line == QLatin1String("hangup")) {
            CallSessionStorage::instance()->shutdown();
        } else if (line == QLatin1String("quit")) {
            CallSessionStorage::instance()->shutdown();
            QCoreApplication::quit();
        }
    }

    /// Shows the bare window made ahead and says "BARE SHOWN us PAINTED us": from the show to
    /// the event loop's next turn, and to the turn after its first paint (as the ring's lines
    /// are looked for on the loop's turns); then makes the next. The first time (none made yet)
    /// makes one and says "BARE READY".
    void showBare()
    {
        if (!m_bare) {
            prepareBare();
            say(QStringLiteral("BARE READY"));
            return;
        }
        const qint64 start = steadyNs();
        m_bareShown = -1;
        m_bare->painted = [this, start]() {
            QTimer::singleShot(0, this, [this, start]() {
                const qint64 painted = steadyNs();
                say(QStringLiteral("BARE SHOWN %1 PAINTED %2").arg(m_bareShown / 1000).arg((painted - start) / 1000));
                m_bare.reset();
                prepareBare();
            });
        };
        QTimer::singleShot(0, this, [this, start]() { m_bareShown = steadyNs() - start; });
        m_bare->show();
    }
    void prepareBare() { m_bare = std::make_unique<BareWindow>(m_dialogFlags, m_dialogGeometry); }

    QTemporaryDir m_home;
    QSharedPointer<QSettings> m_settings;
    std::unique_ptr<CallsWidget> m_window;
    std::unique_ptr<BareWindow> m_bare;
    Qt::WindowFlags m_dialogFlags;
    QRect m_dialogGeometry;
    qint64 m_bareShown = 0;
    std::unique_ptr<QSocketNotifier> m_input;
    QByteArray m_buffer;
    QSharedPointer<CallSession> m_ringing;
    bool m_dialogSaid = false;
    bool m_ringSaid = false;
    bool m_painted = false;
    bool m_paintSaid = false;
    QTimer m_poll;
    std::atomic<qint64> m_reported { 0 };

    static qint64 steadyNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// ---- The parent: the server, the four clients, the rounds ----

/// One client process; every line it says is stamped on the run's clock as it arrives.
class Client
{
public:
    /// @p display: an X display to run on with the xcb platform; empty: offscreen.
    Client(const Pulse& pulse, const QString& program, const QStringList& arguments, const QString& login,
        const QString& display = QString())
        : m_login(login)
    {
        QProcessEnvironment env = pulse.environment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("CALL_DRIVER_PASSWORD"), login + QStringLiteral("-password"));
        env.insert(QStringLiteral("PULSE_SINK"), Pulse::speaker(login));
        env.insert(QStringLiteral("PULSE_SOURCE"), Pulse::microphone(login));
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this]() { read(); });
        QObject::connect(
            &m_process, &QProcess::readyReadStandardError, [this]() { m_log += m_process.readAllStandardError(); });
        m_process.start(program, arguments);
    }
    ~Client()
    {
        // BENCH_RINGACCEPT_LOGS=DIR keeps each client's log as DIR/LOGIN.log (with
        // QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}" its lines carry their times).
        const QString logs = qEnvironmentVariable("BENCH_RINGACCEPT_LOGS");
        if (!logs.isEmpty()) {
            QFile file(QDir(logs).filePath(m_login + QStringLiteral(".log")));
            if (file.open(QIODevice::WriteOnly))
                file.write(m_log);
        }
        if (m_process.state() != QProcess::NotRunning) {
            send(QStringLiteral("quit"));
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    void send(const QString& command) { m_process.write(command.toUtf8() + '\n'); }
    /// Forgets what was said so far.
    void clear() { m_lines.clear(); }
    /// The run's clock (nanoseconds) when a line starting with @p prefix came; -1 when none
    /// came within @p timeoutMs.
    qint64 waitFor(const QString& prefix, int timeoutMs = 20000)
    {
        qint64 at = -1;
        ::waitFor(
            [&]() {
                for (const auto& line : qAsConst(m_lines)) {
                    if (line.second.startsWith(prefix)) {
                        at = line.first;
                        return true;
                    }
                }
                return m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        if (at < 0) {
            QStringList said;
            for (const auto& line : qAsConst(m_lines))
                said << line.second;
            std::printf("%s never said %s; it said: %s\nits log ends: %s\n", qPrintable(m_login), qPrintable(prefix),
                qPrintable(said.join(QStringLiteral(" | "))), m_log.right(2000).constData());
        }
        return at;
    }
    /// The words after @p prefix of the first line said with it (empty when none was).
    QString said(const QString& prefix) const
    {
        for (const auto& line : qAsConst(m_lines)) {
            if (line.second.startsWith(prefix))
                return line.second.mid(prefix.size()).trimmed();
        }
        return QString();
    }

    static QElapsedTimer& clock()
    {
        static QElapsedTimer run;
        if (!run.isValid())
            run.start();
        return run;
    }

private:
    void read()
    {
        const qint64 now = clock().nsecsElapsed();
        m_buffer += m_process.readAllStandardOutput();
        int end = 0;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            const int mark = line.indexOf("@@ ");
            if (mark >= 0)
                m_lines.append({ now, QString::fromUtf8(line.mid(mark + 3)) });
        }
    }

    QString m_login;
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_log;
    QList<QPair<qint64, QString>> m_lines;
};

struct Round
{
    double ring = -1; // seconds from the call until the callee's ring
    double dialog = -1; // seconds from the call until the callee's dialog shows (the window's clients)
    double callee = -1; // seconds from the callee plug-in's report until its ring (the window's clients)
    double painted = -1; // seconds from the call until the callee's dialog is painted (the window's clients)
    double calleePainted = -1; // seconds from the callee plug-in's report until the dialog is painted
    double audio = -1; // seconds from the accept until audio flows both ways
};

/// One call of @p caller to @p callee: the words of the ring and the accept differ between
/// the window's client and the driver.
Round callOnce(Client& caller, Client& callee, const QString& calleeAddress, bool window)
{
    Round round;
    caller.clear();
    callee.clear();
    const qint64 called = Client::clock().nsecsElapsed();
    caller.send(QStringLiteral("call ") + calleeAddress);
    const qint64 rang = callee.waitFor(window ? QStringLiteral("RING") : QStringLiteral("INCOMING "));
    if (rang < 0)
        return round;
    round.ring = (rang - called) / 1e9;
    if (window) {
        const qint64 shown = callee.waitFor(QStringLiteral("DIALOG"));
        round.dialog = shown < 0 ? -1 : (shown - called) / 1e9;
        bool read = false;
        const qint64 us = callee.said(QStringLiteral("RING")).toLongLong(&read);
        round.callee = read ? us / 1e6 : -1;
        const qint64 painted = callee.waitFor(QStringLiteral("PAINTED"));
        if (painted >= 0) {
            round.painted = (painted - called) / 1e9;
            const qint64 paintUs = callee.said(QStringLiteral("PAINTED")).toLongLong(&read);
            round.calleePainted = read ? paintUs / 1e6 : -1;
        }
    }
    const qint64 accepted = Client::clock().nsecsElapsed();
    callee.send(window ? QStringLiteral("accept") : QStringLiteral("answer"));
    const qint64 callerHears = caller.waitFor(QStringLiteral("STREAM "));
    const qint64 calleeHears = callee.waitFor(QStringLiteral("STREAM "));
    if (callerHears >= 0 && calleeHears >= 0)
        round.audio = (std::max(callerHears, calleeHears) - accepted) / 1e9;
    caller.send(QStringLiteral("hangup"));
    if (window) {
        caller.waitFor(QStringLiteral("ENDED"));
        callee.waitFor(QStringLiteral("ENDED"));
    } else {
        callee.waitFor(QStringLiteral("DISCONNECTED "));
    }
    // A quiet moment between calls, as between a person's clicks.
    waitFor([] { return false; }, 500);
    return round;
}

/// The bare window's show on @p client's display, made ahead: {until the event loop's next turn
/// after the show, until the turn after its first paint} in seconds, measured in the client's
/// process; {-1, -1} on failure.
std::pair<double, double> bareShow(Client& client)
{
    client.clear();
    client.send(QStringLiteral("bare"));
    if (client.waitFor(QStringLiteral("BARE SHOWN"), 5000) < 0)
        return { -1, -1 };
    const QStringList words = client.said(QStringLiteral("BARE SHOWN")).split(QLatin1Char(' '));
    bool shownRead = false;
    bool paintedRead = false;
    const qint64 shown = words.value(0).toLongLong(&shownRead);
    const qint64 painted = words.value(2).toLongLong(&paintedRead);
    // The same quiet moment as after a call.
    waitFor([] { return false; }, 500);
    if (!shownRead || !paintedRead)
        return { -1, -1 };
    return { shown / 1e6, painted / 1e6 };
}

void report(const char* name, const std::vector<double>& ours, const std::vector<double>& floor, double goalMs)
{
    const double a = median(ours);
    const double b = median(floor);
    std::printf("%-40s median %7.1f ms, floor %7.1f ms, ratio %5.2f (goal: within 1.2 times, under %.0f ms)\n", name,
        a * 1000, b * 1000, b > 0 ? a / b : -1, goalMs);
}

int runParent(const QString& self, int rounds, bool liveMicrophones)
{
    Pulse pulse;
    // With an X display of the run's own, erin is a third window's callee on it (xcb).
    const QString xcbDisplay = qEnvironmentVariable("BENCH_RINGACCEPT_XCB");
    QStringList logins
        = { QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"), QStringLiteral("dave") };
    if (!xcbDisplay.isEmpty())
        logins << QStringLiteral("erin");
    if (!pulse.start(logins)) {
        std::printf("PulseAudio did not start\n");
        return 1;
    }
    // Microphones that give sound from their first moment, as a device does; with
    // "--idle-microphones" the bare null sinks, whose first block can take two seconds.
    if (liveMicrophones) {
        for (const QString& login : logins) {
            if (!pulse.keepMicrophoneLive(login)) {
                std::printf("the microphones' feed did not load\n");
                return 1;
            }
        }
    }
    XimssTest::XimssTestServer server;
    const QByteArray fixture = R"({ "server": { "domain": "example.test" }, "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" },
        { "login": "dave", "password": "dave-password", "realName": "Dave Example" },
        { "login": "erin", "password": "erin-password", "realName": "Erin Example" } ] })";
    if (!server.loadFixtureJson(fixture) || !server.listen()) {
        std::printf("the test server did not start\n");
        return 1;
    }
    const QString port = QString::number(server.port());
    auto windowClient = [&](const QString& login, const QString& display = QString()) {
        return std::make_unique<Client>(
            pulse, self, QStringList { QStringLiteral("--client"), login, port }, login, display);
    };
    auto driver = [&](const QString& login) {
        return std::make_unique<Client>(pulse, QStringLiteral(CALL_DRIVER_PATH),
            QStringList { QStringLiteral("--port"), port, QStringLiteral("--login"), login,
                QStringLiteral("--microphone"), Pulse::microphone(login), QStringLiteral("--speaker"),
                Pulse::speaker(login) },
            login);
    };
    // The calls window: alice calls bob. The floor: carol's driver calls dave's.
    auto alice = windowClient(QStringLiteral("alice"));
    auto bob = windowClient(QStringLiteral("bob"));
    auto carol = driver(QStringLiteral("carol"));
    auto dave = driver(QStringLiteral("dave"));
    std::unique_ptr<Client> erin;
    if (!xcbDisplay.isEmpty())
        erin = windowClient(QStringLiteral("erin"), xcbDisplay);
    for (Client* client : { alice.get(), bob.get(), carol.get(), dave.get(), erin.get() }) {
        if (client && client->waitFor(QStringLiteral("SIGNEDIN"), 30000) < 0)
            return 2;
    }
    // Each account bound for calls on the server.
    auto callable = [&server, &logins]() {
        int bound = 0;
        server.withState([&](XimssTest::ServerState& state) {
            for (const QString& login : logins) {
                for (const auto& session : state.sessions) {
                    if (session.login == login && session.options.value(QStringLiteral("callable")) == "yes") {
                        ++bound;
                        break;
                    }
                }
            }
        });
        return bound == logins.size();
    };
    if (!waitFor(callable, 20000)) {
        std::printf("not every account was bound for calls\n");
        return 2;
    }

    std::vector<double> ring, dialog, painted, calleePart, calleePainted, audio, floorRing, floorAudio;
    std::vector<double> xcbRing, xcbPainted, xcbCalleePart, xcbCalleePainted;
    // The floor on X: the drivers' ring of the same round and a bare window's show there.
    std::vector<double> xcbFloorRing, xcbFloorPainted, bareShown, barePainted;
    int failed = 0;
    // One call of each, unmeasured: the first sound effect and codec loads are start-up.
    callOnce(*alice, *bob, QStringLiteral("bob@example.test"), true);
    callOnce(*carol, *dave, QStringLiteral("dave@example.test"), false);
    if (erin) {
        callOnce(*alice, *erin, QStringLiteral("erin@example.test"), true);
        // The bare window takes the kind and place of the dialog just shown.
        erin->clear();
        erin->send(QStringLiteral("bare"));
        if (erin->waitFor(QStringLiteral("BARE READY"), 5000) < 0)
            return 2;
        bareShow(*erin);
    }
    // BENCH_RINGACCEPT_STILLS=compare: every second round's callees draw their dialog's children
    // in full (no stills), and the callee's part is printed for both halves.
    const bool compareStills = qEnvironmentVariable("BENCH_RINGACCEPT_STILLS") == QLatin1String("compare");
    std::vector<double> partStills, partFull, xcbPartStills, xcbPartFull;
    for (int i = 0; i < rounds; ++i) {
        const bool full = compareStills && i % 2 == 1;
        if (full) {
            for (Client* callee : { bob.get(), erin.get() }) {
                if (!callee)
                    continue;
                callee->clear();
                callee->send(QStringLiteral("nostills"));
                if (callee->waitFor(QStringLiteral("STILLS off"), 5000) < 0)
                    std::printf("a callee had no dialog made ahead\n");
            }
        }
        const Round ours = callOnce(*alice, *bob, QStringLiteral("bob@example.test"), true);
        const Round floor = callOnce(*carol, *dave, QStringLiteral("dave@example.test"), false);
        const Round onX = erin ? callOnce(*alice, *erin, QStringLiteral("erin@example.test"), true) : Round();
        const auto bare = erin ? bareShow(*erin) : std::pair<double, double>();
        if (ours.ring < 0 || ours.audio < 0 || ours.painted < 0 || floor.ring < 0 || floor.audio < 0
            || (erin && (onX.ring < 0 || onX.painted < 0 || bare.first < 0))) {
            ++failed;
            continue;
        }
        if (compareStills) {
            (full ? partFull : partStills).push_back(ours.callee);
            if (erin)
                (full ? xcbPartFull : xcbPartStills).push_back(onX.callee);
        }
        ring.push_back(ours.ring);
        dialog.push_back(ours.dialog);
        painted.push_back(ours.painted);
        calleePart.push_back(ours.callee);
        calleePainted.push_back(ours.calleePainted);
        audio.push_back(ours.audio);
        floorRing.push_back(floor.ring);
        floorAudio.push_back(floor.audio);
        std::printf("round %d: ring %.1f ms (dialog %.1f, painted %.1f; callee %.2f, painted %.2f) / floor %.1f ms; "
                    "audio %.1f ms / floor %.1f ms\n",
            i + 1, ours.ring * 1000, ours.dialog * 1000, ours.painted * 1000, ours.callee * 1000,
            ours.calleePainted * 1000, floor.ring * 1000, ours.audio * 1000, floor.audio * 1000);
        if (erin) {
            xcbRing.push_back(onX.ring);
            xcbPainted.push_back(onX.painted);
            xcbCalleePart.push_back(onX.callee);
            xcbCalleePainted.push_back(onX.calleePainted);
            bareShown.push_back(bare.first);
            barePainted.push_back(bare.second);
            xcbFloorRing.push_back(floor.ring + bare.first);
            xcbFloorPainted.push_back(floor.ring + bare.second);
            std::printf("         xcb: ring %.1f ms (painted %.1f; callee %.2f, painted %.2f); a bare window's show "
                        "%.2f ms, painted %.2f\n",
                onX.ring * 1000, onX.painted * 1000, onX.callee * 1000, onX.calleePainted * 1000, bare.first * 1000,
                bare.second * 1000);
        }
    }
    std::printf("bench_ringaccept: %zu interleaved rounds (%d failed), %s microphones, load %s\n", ring.size(), failed,
        liveMicrophones ? "live" : "idle", loadAverage().c_str());
    report("Call until the callee's dialog rings", ring, floorRing, 300);
    report("  until the dialog shows", dialog, floorRing, 300);
    report("  until the dialog's first paint is done", painted, floorRing, 300);
    // The callee's own share, from its calls plug-in's report of the call on the network thread
    // to the ring (the store, the session, the dialog shown and painted, the sound): measured in
    // its process, so the machine's noise between processes stays out. The drivers say INCOMING
    // on the same report after the same session work (ports, reservation, SDP) and nothing more.
    std::printf("%-40s median %7.2f ms (in the callee's process, no floor of its own)\n",
        "  the callee, its plug-in's report to RING", median(calleePart) * 1000);
    std::printf("%-40s median %7.2f ms\n", "  the callee, its report to PAINTED", median(calleePainted) * 1000);
    if (erin) {
        // The same callee on X (xcb, an Xvfb), as the program runs: the dialog is not activated
        // and its expose comes from the X server.
        report("The callee under xcb: until it rings", xcbRing, floorRing, 300);
        report("  until the dialog's first paint is done", xcbPainted, floorRing, 300);
        std::printf("%-40s median %7.2f ms, to PAINTED %7.2f ms\n", "  the callee, its report to RING",
            median(xcbCalleePart) * 1000, median(xcbCalleePainted) * 1000);
        // The drivers show no window: on X the same work as the ring's includes a window's show,
        // round trips to the X server and all. The floor that does it: each round's drivers'
        // ring and a bare window's show on the same display (made ahead, as the dialog is).
        std::printf("%-40s median %7.2f ms, until painted %7.2f ms\n", "  a bare window's show there",
            median(bareShown) * 1000, median(barePainted) * 1000);
        report("  until it rings, floor with a window", xcbRing, xcbFloorRing, 300);
        report("  until painted, floor with a window", xcbPainted, xcbFloorPainted, 300);
    }
    if (compareStills) {
        std::printf("%-40s stills %7.3f ms, in full %7.3f ms (offscreen)\n", "  the callee's part, alternate rounds",
            median(partStills) * 1000, median(partFull) * 1000);
        if (erin)
            std::printf("%-40s stills %7.3f ms, in full %7.3f ms (xcb)\n", "", median(xcbPartStills) * 1000,
                median(xcbPartFull) * 1000);
    }
    report("Accept until audio flows both ways", audio, floorAudio, 500);
    return failed ? 3 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool client = argc > 3 && QByteArray(argv[1]) == "--client";
    if (!client)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (client) {
        WindowClient window;
        if (!window.start(QString::fromLocal8Bit(argv[2]), quint16(QByteArray(argv[3]).toUInt()))) {
            say(QStringLiteral("ERROR the account did not sign in"));
            return 1;
        }
        return app.exec();
    }
    Client::clock();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    int rounds = 10;
    for (const QString& argument : arguments) {
        if (argument.toInt() > 0)
            rounds = argument.toInt();
    }
    return runParent(
        QCoreApplication::applicationFilePath(), rounds, !arguments.contains(QStringLiteral("--idle-microphones")));
}
