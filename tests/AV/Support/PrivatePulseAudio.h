#pragma once

// A PulseAudio daemon of the test's own with two null sinks per client, and the tools that
// play into them, record from them and measure what was recorded (espeak-ng, paplay,
// parecord, sox). Every test that needs sound devices uses this one fixture, so parallel
// tests never meet: each daemon has its own runtime folder and socket under the test's
// temporary folder.

#include "../../Support/ScaledTimeouts.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef MAERLUNE_PULSEAUDIO_SCRIPT
#error "MAERLUNE_PULSEAUDIO_SCRIPT names tests/AV/Support/private-pulseaudio.sh"
#endif

namespace TestSupport {

/// What sox reads from one recording.
struct SoundMeasure
{
    double rmsAmplitude = 0; ///< of the whole recording, 0..1
    double voicedSeconds = 0; ///< from the first to the last sound above the threshold
};

/// A process of the fixture's (the daemon, a player, a recorder) that ends with the test: a
/// test that dies (a crash, a sanitizer's report) would otherwise leave it running, holding
/// the output that the test runner reads open until the runner's time-out. The kernel ends it
/// when the thread that started it ends, so it is started on the test's own thread.
class TestChildProcess : public QProcess
{
public:
    TestChildProcess()
        : m_parent(getpid())
    {
    }

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test ended before the line above took effect.
        if (getppid() != m_parent) {
            _exit(1);
        }
    }

private:
    const pid_t m_parent;
};

class PrivatePulseAudio
{
public:
    PrivatePulseAudio() = default;
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;
    ~PrivatePulseAudio()
    {
        if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
            m_daemon->terminate();
            if (!m_daemon->waitForFinished(5000)) {
                m_daemon->kill();
                m_daemon->waitForFinished(2000);
            }
        }
    }

    /// Starts the daemon with the sinks of @p clients and waits until it answers. False
    /// (with the daemon's log printed) when it does not come up.
    [[nodiscard]] bool start(const QStringList& clients)
    {
        if (!m_dir.isValid()) {
            return false;
        }
        m_daemon = std::make_unique<TestChildProcess>();
        m_daemon->setProcessChannelMode(QProcess::ForwardedChannels);
        m_daemon->start(QStringLiteral(MAERLUNE_PULSEAUDIO_SCRIPT), QStringList { m_dir.path() } + clients);
        if (!m_daemon->waitForStarted(5000)) {
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < MaerluneTest::scaledTimeout(20000)) {
            if (QFile::exists(socketPath()) && run({ QStringLiteral("pactl"), QStringLiteral("info") }, 5000)) {
                return true;
            }
            if (m_daemon->waitForFinished(100)) {
                break; // the daemon ended before it answered
            }
        }
        QFile log(m_dir.filePath(QStringLiteral("daemon.log")));
        if (log.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "PulseAudio did not start:\n" << log.readAll();
        }
        return false;
    }

    QString server() const { return QStringLiteral("unix:") + socketPath(); }
    /// Points this process's sound library at the daemon; before the first device list.
    void useInThisProcess() const { qputenv("PULSE_SERVER", server().toLocal8Bit()); }
    /// The environment of a process that uses the daemon.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server());
        return env;
    }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    /// Runs pactl with @p arguments on the daemon (to load further modules, say).
    [[nodiscard]] bool pactl(const QStringList& arguments) const
    {
        return run(QStringList { QStringLiteral("pactl") } + arguments, 10000);
    }

    /// Loads a module of the daemon's (a device that a test removes again, say); its index, or
    /// -1 when the daemon refuses it.
    [[nodiscard]] int loadModule(const QStringList& arguments) const
    {
        QByteArray output;
        if (!run(QStringList { QStringLiteral("pactl"), QStringLiteral("load-module") } + arguments, 10000, &output)) {
            return -1;
        }
        bool ok = false;
        const int index = output.trimmed().toInt(&ok);
        return ok ? index : -1;
    }

    /// Makes @p client's microphone deliver from its first moment like a live one. A null sink
    /// that nothing plays into renders in blocks of two seconds, so a recording that starts on
    /// its monitor waits for the sink's next block (up to two seconds) before its first sound;
    /// a microphone gives sound within a capture period. A silent source fed into the sink at
    /// 20 ms keeps it rendering in short blocks; what the test plays is mixed in unchanged.
    [[nodiscard]] bool keepMicrophoneLive(const QString& client) const
    {
        return keepSinkLive(microphoneSink(client), client + QStringLiteral("_room"));
    }
    /// Makes @p client's speaker take audio from its first moment like a sound card: an idle
    /// null sink asks a new stream for its next audio only after its current block of two
    /// seconds (see keepMicrophoneLive()).
    [[nodiscard]] bool keepSpeakerLive(const QString& client) const
    {
        return keepSinkLive(speaker(client), client + QStringLiteral("_quiet"));
    }

    static QString microphoneSink(const QString& client) { return client + QStringLiteral("_mic"); }
    /// The device name the client's "Microphone" setting holds.
    static QString microphone(const QString& client) { return microphoneSink(client) + QStringLiteral(".monitor"); }
    /// The device name the client's "Speaker" setting holds.
    static QString speaker(const QString& client) { return client + QStringLiteral("_speaker"); }
    static QString speakerMonitor(const QString& client) { return speaker(client) + QStringLiteral(".monitor"); }

    /// Writes espeak-ng's reading of @p text as a WAV file with 0.2 s of silence before and
    /// a second after it, so that a player that has ended has pushed the whole speech
    /// through; empty on failure.
    QString speech(const QString& name, const QString& text) const
    {
        const QString raw = filePath(QStringLiteral("raw-") + name);
        const QString path = filePath(name);
        const bool made = run({ QStringLiteral("espeak-ng"), QStringLiteral("-w"), raw, text }, 20000)
            && run({ QStringLiteral("sox"), raw, path, QStringLiteral("pad"), QStringLiteral("0.2"),
                       QStringLiteral("1.0") },
                20000);
        return made ? path : QString();
    }
    /// Writes @p clicks clicks of 2 ms, one every @p periodMs, as a WAV file.
    QString clickTrain(const QString& name, int clicks, int periodMs) const
    {
        const QString path = filePath(name);
        const QString pad = QString::number((periodMs - 2) / 1000.0, 'f', 3);
        return run({ QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                       QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), path,
                       QStringLiteral("synth"), QStringLiteral("0.002"), QStringLiteral("square"),
                       QStringLiteral("1000"), QStringLiteral("pad"), QStringLiteral("0"), pad,
                       QStringLiteral("repeat"), QString::number(clicks - 1) },
                   20000)
            ? path
            : QString();
    }

    /// Writes @p seconds of a sine tone of @p hertz at half volume (48 kHz, mono, 16 bits) as a
    /// WAV file; empty on failure.
    QString tone(const QString& name, int seconds, int hertz = 440) const
    {
        const QString path = filePath(name);
        return run({ QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                       QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), path,
                       QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                       QString::number(hertz), QStringLiteral("vol"), QStringLiteral("0.5") },
                   20000)
            ? path
            : QString();
    }

    /// Plays @p file into @p sink; the process ends when the file has been played.
    std::unique_ptr<QProcess> play(const QString& sink, const QString& file) const
    {
        return startTool(QStringLiteral("paplay"), { QStringLiteral("-d"), sink, file });
    }
    /// Plays @p file into @p sink through a stream that asks the server for @p latencyMs of
    /// buffer, taken @p periodMs at a time: the player then has to be on time as often as a
    /// call's speaker that asks the same (paplay's own buffer is two seconds).
    std::unique_ptr<QProcess> play(const QString& sink, const QString& file, int latencyMs, int periodMs) const
    {
        return startTool(QStringLiteral("paplay"),
            { QStringLiteral("-d"), sink, QStringLiteral("--latency-msec=%1").arg(latencyMs),
                QStringLiteral("--process-time-msec=%1").arg(periodMs), file });
    }
    /// Records @p source into @p file (16-bit 48000 Hz WAV of @p channels channels) until the
    /// process ends.
    std::unique_ptr<QProcess> record(const QString& source, const QString& file, int channels = 1) const
    {
        return startTool(QStringLiteral("parecord"),
            { QStringLiteral("-d"), source, QStringLiteral("--file-format=wav"), QStringLiteral("--rate=48000"),
                QStringLiteral("--channels=%1").arg(channels), QStringLiteral("--format=s16le"), file });
    }
    /// Ends a recording so that its file is complete.
    static void finish(QProcess& recorder)
    {
        recorder.terminate();
        if (!recorder.waitForFinished(5000)) {
            recorder.kill();
            recorder.waitForFinished(2000);
        }
    }

    /// sox's RMS amplitude of @p file and the span between its first and last sound louder
    /// than @p thresholdDb (below full scale).
    static std::optional<SoundMeasure> measure(const QString& file, int thresholdDb = -40)
    {
        SoundMeasure result;
        const auto rms = soxStat({ file, QStringLiteral("-n"), QStringLiteral("stat") }, "RMS\\s+amplitude");
        const QString level = QString::number(thresholdDb) + QStringLiteral("d");
        const auto span = soxStat(
            { file, QStringLiteral("-n"), QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"), level,
                QStringLiteral("reverse"), QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"),
                level, QStringLiteral("reverse"), QStringLiteral("stat") },
            "Length \\(seconds\\)");
        if (!rms) {
            return std::nullopt;
        }
        result.rmsAmplitude = *rms;
        result.voicedSeconds = span.value_or(0);
        return result;
    }

    /// The 16-bit samples of a WAV file's "data" chunk, interleaved; empty when there is none.
    static std::vector<qint16> wavSamples(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        qint64 at = 12;
        while (at + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(int(at), 4);
            quint32 size = 0;
            memcpy(&size, bytes.constData() + at + 4, 4);
            if (id == "data") {
                // A recorder ended by a signal leaves the size it wrote first: what is there counts.
                const qint64 available = qMin<qint64>(size, bytes.size() - at - 8);
                std::vector<qint16> samples(static_cast<size_t>(available / 2));
                memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
                return samples;
            }
            at += 8 + qint64(size);
        }
        return {};
    }

private:
    /// A silent source @p source played into @p sink at 20 ms, so that the sink renders in
    /// short blocks.
    bool keepSinkLive(const QString& sink, const QString& source) const
    {
        return pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                   QStringLiteral("source_name=") + source, QStringLiteral("rate=48000") })
            && pactl({ QStringLiteral("load-module"), QStringLiteral("module-loopback"),
                QStringLiteral("source=") + source, QStringLiteral("sink=") + sink, QStringLiteral("latency_msec=20"),
                QStringLiteral("source_dont_move=true"), QStringLiteral("sink_dont_move=true") });
    }

    QString socketPath() const { return m_dir.filePath(QStringLiteral("native")); }

    std::unique_ptr<QProcess> startTool(const QString& program, const QStringList& arguments) const
    {
        std::unique_ptr<QProcess> process = std::make_unique<TestChildProcess>();
        process->setProcessEnvironment(environment());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(program, arguments);
        process->waitForStarted(5000);
        return process;
    }

    bool run(const QStringList& command, int timeoutMs, QByteArray* output = nullptr) const
    {
        TestChildProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(command.first(), command.mid(1));
        // The sound server answers late on a busy machine (a sanitizer run beside it): the
        // time-out grows with the run's load.
        if (!process.waitForFinished(MaerluneTest::scaledTimeout(timeoutMs))) {
            process.kill();
            process.waitForFinished(2000);
            return false;
        }
        const QByteArray printed = process.readAllStandardOutput();
        if (output) {
            *output = printed;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static std::optional<double> soxStat(const QStringList& arguments, const char* label)
    {
        QProcess sox;
        sox.start(QStringLiteral("sox"), arguments);
        if (!sox.waitForFinished(20000) || sox.exitCode() != 0) {
            return std::nullopt;
        }
        const QString text = QString::fromLocal8Bit(sox.readAllStandardError());
        const QRegularExpression line(QString::fromLatin1(label) + QStringLiteral(":\\s*([-0-9.e]+)"));
        const auto match = line.match(text);
        if (!match.hasMatch()) {
            return std::nullopt;
        }
        return match.captured(1).toDouble();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
};

} // namespace TestSupport
