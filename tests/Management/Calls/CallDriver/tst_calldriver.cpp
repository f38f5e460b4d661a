// Two headless call drivers, alice and bob, each a real calls client with its own pair of
// PulseAudio devices, talk through the loopback test server: speech played into each
// microphone arrives at the other's speaker, the hang-up ends both calls, both call logs
// list the call; a busy callee gives 486, a callee signed out 480.

#include "../Support/CallsFixture.h"
#include "PrivatePulseAudio.h"

#include <XimssTestServer/MediaRelay.h>

#include "PrivateXvfb.h"
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using Pulse = TestSupport::PrivatePulseAudio;

namespace {

/// One driver process with a home of its own; what it says, line by line.
class Driver
{
public:
    Driver(const Pulse& pulse, quint16 port, const QString& login)
        : m_login(login)
    {
        QProcessEnvironment env = pulse.environment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("CALL_DRIVER_PASSWORD"), login + QStringLiteral("-password"));
        env.insert(QStringLiteral("MAERLUNE_TEST_CAMERA"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this]() { read(); });
        QObject::connect(
            &m_process, &QProcess::readyReadStandardError, [this]() { m_log += m_process.readAllStandardError(); });
        m_process.start(QStringLiteral(CALL_DRIVER_PATH),
            { QStringLiteral("--port"), QString::number(port), QStringLiteral("--login"), login,
                QStringLiteral("--microphone"), Pulse::microphone(login), QStringLiteral("--speaker"),
                Pulse::speaker(login) });
    }
    ~Driver()
    {
        if (m_process.state() != QProcess::NotRunning) {
            send(QStringLiteral("quit"));
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    void send(const QString& command) { m_process.write(command.toUtf8() + '\n'); }
    /// The first line said that starts with @p prefix (waiting up to @p timeoutMs for it);
    /// null when none came.
    QString waitFor(const QString& prefix, int timeoutMs = 20000) { return wait(prefix, timeoutMs, true); }
    /// Whether no line starting with @p prefix comes within @p timeoutMs.
    bool staysWithout(const QString& prefix, int timeoutMs) { return wait(prefix, timeoutMs, false).isNull(); }
    QStringList lines() const { return m_lines; }
    /// The lines of the client's own log that match @p pattern.
    QStringList logLines(const QRegularExpression& pattern) const
    {
        QStringList found;
        for (const QString& line : QString::fromLocal8Bit(m_log).split(QLatin1Char('\n'))) {
            if (pattern.match(line).hasMatch()) {
                found.append(line);
            }
        }
        return found;
    }
    /// The last line said that starts with @p prefix; null when none came yet.
    QString last(const QString& prefix) const
    {
        for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) {
            if (it->startsWith(prefix)) {
                return *it;
            }
        }
        return {};
    }

private:
    QString wait(const QString& prefix, int timeoutMs, bool expected)
    {
        QString found;
        (void)MaerluneTest::waitFor(
            [&]() {
                for (const QString& line : qAsConst(m_lines)) {
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                return m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        if (found.isNull() && expected) {
            const QString ended = m_process.state() != QProcess::NotRunning ? QStringLiteral("it runs")
                : m_process.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("it crashed")
                : QStringLiteral("it ended with %1").arg(m_process.exitCode());
            qWarning().noquote() << m_login << "never said" << prefix << "(" << ended << "); it said:" << m_lines
                                 << "\nits log ends:" << QString::fromLocal8Bit(m_log.right(3000));
        }
        return found;
    }

    void read()
    {
        m_buffer += m_process.readAllStandardOutput();
        int end = 0;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            const int mark = line.indexOf("@@ ");
            if (mark >= 0) {
                m_lines.append(QString::fromUtf8(line.mid(mark + 3)));
            }
        }
    }

    QString m_login;
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_log;
    QStringList m_lines;
};

} // namespace

class tst_CallDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void speechCrossesTheCallBothWaysAndBothLogsListIt();
    void speechCrossesTheRelayAtFivePercentLoss();
    void videoCrossesTheRelayBothWaysAtFivePercentLoss();
    void screenSharingSendsTheScreen();
    void callsThatDoNotConnectEndWithTheServersCode_data();
    void callsThatDoNotConnectEndWithTheServersCode();
    void aLostServerSessionEndsTheCall();

private:
    /// A whole call: alice calls, bob answers, both speak at once while both speakers are
    /// recorded, each hears the other, alice hangs up, both logs list the call.
    /// @p checkStreams looks at the "STREAM" lines (the port each hears the other from).
    /// @p spanTolerance: the share by which a voiced span heard may differ from the one spoken.
    void talk(std::function<void(const QString& aliceStream, const QString& bobStream)> checkStreams,
        double spanTolerance = 0.1);
    /// Whether the server knows a session of @p login bound for calls.
    bool callable(const QString& login)
    {
        bool found = false;
        m_server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : state.sessions) {
                found |= session.live && session.login == login
                    && session.options.value(QStringLiteral("callable")) == QLatin1String("yes");
            }
        });
        return found;
    }
    std::unique_ptr<Driver> signedIn(const QString& login)
    {
        auto driver = std::make_unique<Driver>(m_pulse, m_server.port(), login);
        if (driver->waitFor(QStringLiteral("SIGNEDIN")).isNull()
            || !MaerluneTest::waitFor([&]() { return callable(login); }, 20000)) {
            return nullptr;
        }
        return driver;
    }

    Pulse m_pulse;
    XimssTest::XimssTestServer m_server;
};

void tst_CallDriver::initTestCase()
{
    QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
    QVERIFY(m_server.loadFixtureJson(CallsTest::twoAccounts()));
    QVERIFY(m_server.listen());
}

void tst_CallDriver::talk(
    std::function<void(const QString& aliceStream, const QString& bobStream)> checkStreams, double spanTolerance)
{
    const QString aliceSpeech = m_pulse.speech(QStringLiteral("alice-says.wav"),
        QStringLiteral("Hello Bob, this is Alice calling about the plans for Monday."));
    const QString bobSpeech
        = m_pulse.speech(QStringLiteral("bob-says.wav"), QStringLiteral("Hi Alice. Monday suits me well."));
    QVERIFY(!aliceSpeech.isEmpty() && !bobSpeech.isEmpty());
    const auto aliceSpoken = Pulse::measure(aliceSpeech);
    const auto bobSpoken = Pulse::measure(bobSpeech);
    QVERIFY(aliceSpoken && bobSpoken);

    // Given alice and bob signed in and bound for calls
    auto alice = signedIn(QStringLiteral("alice"));
    auto bob = signedIn(QStringLiteral("bob"));
    QVERIFY(alice && bob);

    // When alice calls and bob answers (his script is the user: nothing answers by itself)
    alice->send(QStringLiteral("call bob@example.test"));
    const QString incoming = bob->waitFor(QStringLiteral("INCOMING "));
    QVERIFY(!incoming.isNull());
    QVERIFY(incoming.endsWith(QLatin1String(" alice@example.test")));
    QVERIFY(!alice->waitFor(QStringLiteral("RINGING ")).isNull());
    QVERIFY(bob->staysWithout(QStringLiteral("CONNECTED "), 1000));
    bob->send(QStringLiteral("answer"));
    const QString aliceConnected = alice->waitFor(QStringLiteral("CONNECTED "));
    QVERIFY(!aliceConnected.isNull());
    QVERIFY2(aliceConnected.endsWith(QLatin1String(" opus")), qPrintable(aliceConnected));
    QVERIFY(!bob->waitFor(QStringLiteral("CONNECTED ")).isNull());
    // Media flow both ways before anybody speaks
    const QString aliceStream = alice->waitFor(QStringLiteral("STREAM "));
    const QString bobStream = bob->waitFor(QStringLiteral("STREAM "));
    QVERIFY(!aliceStream.isNull() && !bobStream.isNull());
    checkStreams(aliceStream, bobStream);

    // And both speak at once while both speakers are recorded
    const QString aliceHeard = m_pulse.filePath(QStringLiteral("alice-heard.wav"));
    const QString bobHeard = m_pulse.filePath(QStringLiteral("bob-heard.wav"));
    auto aliceRecorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("alice")), aliceHeard);
    auto bobRecorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("bob")), bobHeard);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(aliceHeard).size() > 9600 && QFileInfo(bobHeard).size() > 9600, 10000);
    auto aliceTalks = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), aliceSpeech);
    auto bobTalks = m_pulse.play(Pulse::microphoneSink(QStringLiteral("bob")), bobSpeech);
    QTRY_VERIFY_WITH_TIMEOUT(
        aliceTalks->state() == QProcess::NotRunning && bobTalks->state() == QProcess::NotRunning, 30000);
    Pulse::finish(*aliceRecorder);
    Pulse::finish(*bobRecorder);

    // Then each heard the other: above the noise floor, the voiced span within the tolerance
    const auto bobGot = Pulse::measure(bobHeard);
    const auto aliceGot = Pulse::measure(aliceHeard);
    QVERIFY(bobGot && aliceGot);
    QVERIFY2(bobGot->rmsAmplitude > 0.01, qPrintable(QString::number(bobGot->rmsAmplitude)));
    QVERIFY2(aliceGot->rmsAmplitude > 0.01, qPrintable(QString::number(aliceGot->rmsAmplitude)));
    QVERIFY2(std::abs(bobGot->voicedSeconds - aliceSpoken->voicedSeconds) <= spanTolerance * aliceSpoken->voicedSeconds,
        qPrintable(
            QStringLiteral("bob heard %1 s of %2 s").arg(bobGot->voicedSeconds).arg(aliceSpoken->voicedSeconds)));
    QVERIFY2(std::abs(aliceGot->voicedSeconds - bobSpoken->voicedSeconds) <= spanTolerance * bobSpoken->voicedSeconds,
        qPrintable(
            QStringLiteral("alice heard %1 s of %2 s").arg(aliceGot->voicedSeconds).arg(bobSpoken->voicedSeconds)));

    // When alice hangs up, both calls end
    alice->send(QStringLiteral("hangup"));
    QVERIFY(!alice->waitFor(QStringLiteral("DISCONNECTED ")).isNull());
    QVERIFY(!bob->waitFor(QStringLiteral("DISCONNECTED ")).isNull());
    // And both call logs list the call
    QVERIFY(!alice->waitFor(QStringLiteral("LOGGED bob@example.test")).isNull());
    QVERIFY(!bob->waitFor(QStringLiteral("LOGGED alice@example.test")).isNull());
    QVERIFY2(!alice->lines().join(QLatin1Char('\n')).contains(QLatin1String("ERROR")),
        qPrintable(alice->lines().join(QLatin1Char('\n'))));
    QVERIFY2(!bob->lines().join(QLatin1Char('\n')).contains(QLatin1String("ERROR")),
        qPrintable(bob->lines().join(QLatin1Char('\n'))));
}

void tst_CallDriver::speechCrossesTheCallBothWaysAndBothLogsListIt()
{
    talk([](const QString&, const QString&) {});
}

void tst_CallDriver::speechCrossesTheRelayAtFivePercentLoss()
{
    // Given the server's relay between the two, losing one datagram in twenty
    auto relay = std::make_shared<XimssTest::MediaRelay>();
    XimssTest::MediaRelay::Knobs knobs;
    knobs.loss = 0.05;
    knobs.jitterMs = 10;
    relay->setKnobs(knobs);
    m_server.withState([&](XimssTest::ServerState& state) { state.calls.relay = relay; });
    auto restore = qScopeGuard(
        [this]() { m_server.withState([](XimssTest::ServerState& state) { state.calls.relay.reset(); }); });

    // The lost datagrams' share of the speech may go too (concealed as silence), beside the
    // 10% a clean line is allowed
    const double spanTolerance = 0.1 + knobs.loss;
    talk(
        [&](const QString& aliceStream, const QString& bobStream) {
            // Each hears the other from the relay's ports, not from the other's own
            const QStringList calls = relay->callIds();
            QCOMPARE(calls.size(), 1);
            QCOMPARE(aliceStream.section(QLatin1Char(' '), 1).toUInt(),
                uint(relay->port(calls.first(), XimssTest::MediaRelay::Side::Caller)));
            QCOMPARE(bobStream.section(QLatin1Char(' '), 1).toUInt(),
                uint(relay->port(calls.first(), XimssTest::MediaRelay::Side::Callee)));
        },
        spanTolerance);
    const auto counts = relay->counts();
    QVERIFY2(counts.dropped > 0 && counts.forwarded > 0,
        qPrintable(QStringLiteral("%1 dropped, %2 forwarded").arg(counts.dropped).arg(counts.forwarded)));
}

void tst_CallDriver::videoCrossesTheRelayBothWaysAtFivePercentLoss()
{
    // Given the server's relay between the two, losing one datagram in twenty
    auto relay = std::make_shared<XimssTest::MediaRelay>();
    XimssTest::MediaRelay::Knobs knobs;
    knobs.loss = 0.05;
    knobs.seed = 86;
    relay->setKnobs(knobs);
    m_server.withState([&](XimssTest::ServerState& state) { state.calls.relay = relay; });
    auto restore = qScopeGuard(
        [this]() { m_server.withState([](XimssTest::ServerState& state) { state.calls.relay.reset(); }); });
    auto alice = signedIn(QStringLiteral("alice"));
    auto bob = signedIn(QStringLiteral("bob"));
    QVERIFY(alice && bob);

    // When alice makes a video call and bob answers
    alice->send(QStringLiteral("videocall bob@example.test"));
    QVERIFY(!bob->waitFor(QStringLiteral("INCOMING ")).isNull());
    bob->send(QStringLiteral("answer"));
    QVERIFY(!alice->waitFor(QStringLiteral("VIDEO ")).isNull());
    QVERIFY(!bob->waitFor(QStringLiteral("VIDEO ")).isNull());

    // Then each decodes the other's test pattern: VGA, frame numbers rising, the losses
    // repaired (FRAMES count last WxH latency)
    const auto frames = [](const QString& line) { return line.section(QLatin1Char(' '), 1, 1).toInt(); };
    const auto lastNumber = [](const QString& line) { return line.section(QLatin1Char(' '), 2, 2).toInt(); };
    QTRY_VERIFY_WITH_TIMEOUT(
        frames(alice->last(QStringLiteral("FRAMES "))) >= 90 && frames(bob->last(QStringLiteral("FRAMES "))) >= 90,
        60000);
    for (Driver* driver : { alice.get(), bob.get() }) {
        const QString first = driver->waitFor(QStringLiteral("FRAMES "));
        const QString last = driver->last(QStringLiteral("FRAMES "));
        QCOMPARE(last.section(QLatin1Char(' '), 3, 3), QStringLiteral("640x480"));
        QVERIFY2(lastNumber(last) > lastNumber(first), qPrintable(first + " / " + last));
    }
    const auto counts = relay->counts();
    QVERIFY(counts.dropped > 0);

    alice->send(QStringLiteral("hangup"));
    QVERIFY(!alice->waitFor(QStringLiteral("DISCONNECTED ")).isNull());
    QVERIFY(!bob->waitFor(QStringLiteral("DISCONNECTED ")).isNull());
    QVERIFY2(!alice->lines().join(QLatin1Char('\n')).contains(QLatin1String("ERROR")),
        qPrintable(alice->lines().join(QLatin1Char('\n'))));
    QVERIFY2(!bob->lines().join(QLatin1Char('\n')).contains(QLatin1String("ERROR")),
        qPrintable(bob->lines().join(QLatin1Char('\n'))));
}

void tst_CallDriver::screenSharingSendsTheScreen()
{
    // Given alice on a display of her own
    TestSupport::PrivateXvfb xvfb;
    QVERIFY(xvfb.start());
    auto alice = signedIn(QStringLiteral("alice"));
    auto bob = signedIn(QStringLiteral("bob"));
    QVERIFY(alice && bob);
    // When she shares her screen in a video call
    alice->send(QStringLiteral("share"));
    alice->send(QStringLiteral("videocall bob@example.test"));
    QVERIFY(!bob->waitFor(QStringLiteral("INCOMING ")).isNull());
    bob->send(QStringLiteral("answer"));
    // Then bob sees the whole screen (not the pattern of a camera), and alice bob's camera;
    // a share that cannot start says so at once
    const auto all = [](const QString& line) { return line.section(QLatin1Char(' '), 5, 5).toInt(); };
    const auto said = [&]() {
        const QRegularExpression video(
            QStringLiteral("video|screen|captur|display|\\.cc:"), QRegularExpression::CaseInsensitiveOption);
        return QStringLiteral("alice said:\n%1\nbob said:\n%2\nalice's video log:\n%3\nbob's video log:\n%4")
            .arg(alice->lines().join(QLatin1Char('\n')), bob->lines().join(QLatin1Char('\n')),
                alice->logLines(video).join(QLatin1Char('\n')), bob->logLines(video).join(QLatin1Char('\n')));
    };
    const bool shownOrRefused = MaerluneTest::waitFor(
        [&]() {
            return all(bob->last(QStringLiteral("FRAMES "))) >= 10 || !alice->last(QStringLiteral("ERROR")).isNull();
        },
        60000);
    // Whole, where a test's message is cut short
    if (!shownOrRefused || !alice->last(QStringLiteral("ERROR")).isNull()) {
        qWarning().noquote() << said();
    }
    QVERIFY(shownOrRefused);
    QVERIFY(alice->last(QStringLiteral("ERROR")).isNull());
    const QString seen = bob->last(QStringLiteral("FRAMES "));
    QCOMPARE(seen.section(QLatin1Char(' '), 3, 3), QStringLiteral("1280x720"));
    QCOMPARE(seen.section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(
        alice->last(QStringLiteral("FRAMES ")).section(QLatin1Char(' '), 1, 1).toInt() >= 10, 60000);
    alice->send(QStringLiteral("hangup"));
    QVERIFY(!bob->waitFor(QStringLiteral("DISCONNECTED ")).isNull());
}

void tst_CallDriver::callsThatDoNotConnectEndWithTheServersCode_data()
{
    QTest::addColumn<QString>("callee");
    QTest::addColumn<int>("code");
    QTest::newRow("busy") << "busy@example.test" << 486;
    QTest::newRow("bob signed out") << "bob@example.test" << 480;
}

void tst_CallDriver::callsThatDoNotConnectEndWithTheServersCode()
{
    QFETCH(QString, callee);
    QFETCH(int, code);
    QTRY_VERIFY_WITH_TIMEOUT(!callable(QStringLiteral("bob")), 20000);
    auto alice = signedIn(QStringLiteral("alice"));
    QVERIFY(alice);
    alice->send(QStringLiteral("call ") + callee);
    const QString ended = alice->waitFor(QStringLiteral("DISCONNECTED "));
    QVERIFY(!ended.isNull());
    QCOMPARE(ended.section(QLatin1Char(' '), 2).toInt(), code);
    QVERIFY(alice->staysWithout(QStringLiteral("CONNECTED "), 500));
}

void tst_CallDriver::aLostServerSessionEndsTheCall()
{
    // Given a call between alice and bob
    auto alice = signedIn(QStringLiteral("alice"));
    auto bob = signedIn(QStringLiteral("bob"));
    QVERIFY(alice && bob);
    alice->send(QStringLiteral("call bob@example.test"));
    QVERIFY(!bob->waitFor(QStringLiteral("INCOMING ")).isNull());
    bob->send(QStringLiteral("answer"));
    const QString connected = alice->waitFor(QStringLiteral("CONNECTED "));
    QVERIFY(!connected.isNull());
    const QString leg = connected.section(QLatin1Char(' '), 1, 1);

    // When the server forgets alice's session
    const QStringList sessions = m_server.sessionIds(QStringLiteral("alice"));
    QCOMPARE(sessions.size(), 1);
    QVERIFY(m_server.endSession(sessions.first()));

    // Then her call ends with it, as the connection's loss
    const QString ended = alice->waitFor(QStringLiteral("DISCONNECTED "));
    QVERIFY2(!ended.isNull(), qPrintable(alice->lines().join(QLatin1Char('\n'))));
    QCOMPARE(ended, QStringLiteral("DISCONNECTED %1 503").arg(leg));
}

QTEST_GUILESS_MAIN(tst_CallDriver)
#include "tst_calldriver.moc"
