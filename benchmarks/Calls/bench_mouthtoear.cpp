// Mouth-to-ear latency and media CPU of one Opus call through the test server's media relay,
// beside a plain GStreamer Opus/RTP pipeline between the same PulseAudio devices, in the same
// run and in interleaved rounds.
//
// A PulseAudio daemon of the run's own holds alice's microphone sink and bob's speaker sink;
// a click train (a 2 ms click every second) is played into alice's microphone. The period is
// longer than any latency worth measuring: with a shorter one a click heard a period late would
// be paired with the next click and read as almost no latency at all. Two loopbacks
// put the microphone's monitor on the left and bob's speaker monitor on the right channel of
// one probe sink, recorded as one stereo file, so that the two sides share one clock: the
// latency of a click is the time from its onset on the left to its onset on the right.
//
//   client: alice's and bob's AudioMediaObject, each on a media thread of its own, Opus,
//           alice -> relay (no loss) -> bob; CPU = every thread of this process but the main
//           one (the media threads, the sound library's own thread, Qt's helpers); the main
//           thread runs only the relay, which the floor does not have, and this program;
//   plain:  gst-launch-1.0 pulsesrc ! opusenc ! rtpopuspay ! udpsink, and udpsrc !
//           rtpopusdepay ! opusdec ! pulsesink, the sound buffers of both ends cut to 20 ms
//           (GStreamer's default is 200 ms); CPU = both processes'. The floor of the goal.
//   gapfree: the same with the smallest jitter buffer before the depayloader and speaker
//           buffer that played a 10 s steady tone without a gap in three runs on the shared
//           machine (GapFreeJitterMs, GapFreeSinkMs: none and 25 ms; MAERLUNE_BENCH_GAP_FREE=J,S
//           tries J ms of jitter buffer and S ms of speaker buffer instead): the floor that
//           does the work the client does, where the plain one is the lower bound.
//
// Each round also plays a steady 440 Hz tone into alice's microphone and counts the gaps of
// bob's speaker (runs of 2 ms or more below a twentieth of full scale inside the tone) and
// the milliseconds they lost: clicks either land or fall into a gap, so the latency alone
// does not show a speaker that runs dry.
//
// The client's own account of where its time goes, stage by stage, is printed beside its speaker's
// (the microphone's fragments as the media thread sees them, the audio that waits for its block,
// encoding and sending, the packets' lateness and the speaker queue's wait at each arrival).
//
// The three take turns at going first, round by round. It prints per round the median and
// 95th percentile latency, the medians of the first and the last third of the round (flat
// over time), the clicks found, the tone's gaps and the CPU per second of audio, and for the
// client where its speaker's share of the delay goes (the latency the sound server granted,
// the wait its queue kept at the end, the audio it made up); then the medians over rounds and the ratios against the
// plain pipeline (goals: latency under 100 ms and within 1.3 times the plain pipeline, no more gaps than it; CPU at
// most 1.5 times). Run it from an optimised build:
//
//     bench_mouthtoear [seconds per round] [rounds] [seconds of tone]
//
// MAERLUNE_BENCH_ONLY=gapfree (or client or plain, several with commas) runs only those.

#include "../BenchStats.h"
#include "AV/Media/AudioMediaObject.h"
#include "PrivatePulseAudio.h"
#include "ProcessCpu.h"
#include "ToneGaps.h"
#include "XimssTestServer/MediaRelay.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include <unistd.h>

using Pulse = TestSupport::PrivatePulseAudio;

namespace {

/// Runs @p done without blocking the event loop's other work.
void waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QAudioDeviceInfo deviceNamed(const QString& name, QAudio::Mode mode)
{
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(mode)) {
        if (device.deviceName() == name) {
            return device;
        }
    }
    return {};
}

quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::Any), 0);
    return probe.localPort();
}

/// The sample indices where @p channel rises above a third of full scale after at least
/// 100 ms below it.
std::vector<qint64> onsets(const std::vector<qint16>& stereo, int channel)
{
    std::vector<qint64> result;
    qint64 quietSince = -1;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2) {
        const qint64 frame = qint64(i / 2);
        if (std::abs(int(stereo[i])) > 32768 / 3) {
            if (quietSince >= 0 && frame - quietSince >= 4800) {
                result.push_back(frame);
            }
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = frame;
        }
    }
    return result;
}

struct Round
{
    std::vector<double> latencies; ///< ms, in click order
    TestSupport::ToneGaps tone; ///< of bob's speaker
    TestSupport::ToneGaps mouth; ///< of alice's microphone (the probe's own floor)
    double cpuMsPerSecond = 0;
    /// Where the client's delay goes on the speaker's side, as its log tells at the round's
    /// end: the latency the sound server granted and the speaker's own account (the wait its
    /// queue kept, what it made up). Empty for the floor.
    QString speaker;
};

/// The speaker's lines of the client's log ("The speaker's stream runs with a latency of",
/// "The speaker's pulls took", "The speaker played"), from whatever thread logs them; every message still goes on.
class SpeakerLog
{
public:
    static void install() { s_previous = qInstallMessageHandler(&SpeakerLog::handle); }
    /// The lines since the last take, each from its first figure on.
    static QString take()
    {
        QMutexLocker lock(&s_mutex);
        QString lines = s_lines.join(QStringLiteral("; "));
        s_lines.clear();
        return lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Each line from its first figure on ("a latency of …", "played …")
        static const std::pair<QString, QString> kept[] = { { QStringLiteral("The speaker's stream runs with "),
                                                                QStringLiteral("The speaker's stream runs with ") },
            { QStringLiteral("The speaker played "), QStringLiteral("The speaker ") },
            { QStringLiteral("The speaker's pulls "), QStringLiteral("The speaker's ") },
            { QStringLiteral("The call's audio "), QStringLiteral("The call's audio ") } };
        for (const auto& [start, cut] : kept) {
            if (message.startsWith(start)) {
                QMutexLocker lock(&s_mutex);
                s_lines.append(message.mid(cut.size()));
            }
        }
        if (s_previous) {
            s_previous(type, context, message);
        }
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
};

/// What one round plays into alice's microphone: the click train and the steady tone.
struct Sounds
{
    QString clicks;
    int clickSeconds = 0;
    QString tone;
    int toneSeconds = 0;
};

/// Pairs each mouth onset with the first ear onset within 900 ms after it (less than the period).
std::vector<double> latencies(const QString& recording)
{
    const std::vector<qint16> samples = Pulse::wavSamples(recording);
    const std::vector<qint64> mouth = onsets(samples, 0);
    const std::vector<qint64> ear = onsets(samples, 1);
    std::vector<double> result;
    size_t next = 0;
    for (const qint64 click : mouth) {
        while (next < ear.size() && ear[next] < click) {
            ++next;
        }
        if (next < ear.size() && ear[next] - click < 43200) {
            result.push_back((ear[next] - click) / 48.0);
        }
    }
    return result;
}

/// The CPU time so far of each thread of this process but the main one, by thread id.
std::map<QString, double> workerThreadsCpuMs()
{
    std::map<QString, double> result;
    const QString main = QString::number(getpid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == main) {
            continue;
        }
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        result[task] = (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
    }
    return result;
}

/// The CPU the worker threads used between two readings (a thread new since @p before
/// counts from zero).
double cpuBetween(const std::map<QString, double>& before, const std::map<QString, double>& after)
{
    double sum = 0;
    for (const auto& [task, ms] : after) {
        const auto earlier = before.find(task);
        sum += ms - (earlier == before.end() ? 0 : earlier->second);
    }
    return sum;
}

/// Plays @p sound while the probe is recorded; @p recording gets the stereo file.
bool playAndRecord(const Pulse& pulse, const QString& sound, const QString& recording, int seconds)
{
    auto recorder = pulse.record(QStringLiteral("probe.monitor"), recording, 2);
    waitFor([&]() { return QFileInfo(recording).size() > 48000; }, 10000);
    auto player = pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), sound);
    waitFor([&]() { return player->state() == QProcess::NotRunning; }, (seconds + 20) * 1000);
    // The end of the sound has come through to bob's speaker
    const qint64 size = QFileInfo(recording).size();
    waitFor([&]() { return QFileInfo(recording).size() > size + 4 * 48000 / 2; }, 5000);
    Pulse::finish(*recorder);
    return player->exitCode() == 0;
}

/// Plays the clicks and then the tone through a running pipeline; @p recording names the
/// probe's files (".wav" for the clicks, "-tone.wav" for the tone).
void measure(const Pulse& pulse, const Sounds& sounds, const QString& recording, Round& round)
{
    playAndRecord(pulse, sounds.clicks, recording + QStringLiteral(".wav"), sounds.clickSeconds);
    const QString tone = recording + QStringLiteral("-tone.wav");
    playAndRecord(pulse, sounds.tone, tone, sounds.toneSeconds);
    round.latencies = latencies(recording + QStringLiteral(".wav"));
    const std::vector<qint16> samples = Pulse::wavSamples(tone);
    round.mouth = TestSupport::toneGaps(TestSupport::channelOf(samples, 2, 0), 48000);
    round.tone = TestSupport::toneGaps(TestSupport::channelOf(samples, 2, 1), 48000);
}

Round clientRound(const Pulse& pulse, const Sounds& sounds, const QString& recording)
{
    Round round;
    const CodecValues map { { Codec::muLaw, 0 }, { Codec::aLaw, 8 }, { Codec::opus, 110 } };
    const quint16 alicePort = freePort();
    const quint16 bobPort = freePort();
    XimssTest::MediaRelay relay;
    const auto sdp = [](quint16 port) {
        return XimssTest::XmlElement::parse(
            QStringLiteral("<sdp><media media=\"audio\" ip=\"[127.0.0.1]:%1\" protocol=\"RTP/AVP\" "
                           "direction=\"sendrecv\"><codec id=\"110\" name=\"opus/48000/2\"/></media></sdp>")
                .arg(port));
    };
    const auto portOf = [](const XimssTest::XmlElement& description) {
        return quint16(description.firstChild(QStringLiteral("media"))
                           ->attribute(QStringLiteral("ip"))
                           .section(QLatin1Char(':'), -1)
                           .toUInt());
    };
    const quint16 bobSendsTo = portOf(relay.rewriteOffer(QStringLiteral("bench"), sdp(alicePort)));
    const quint16 aliceSendsTo = portOf(relay.rewriteAnswer(QStringLiteral("bench"), sdp(bobPort)));

    QThread aliceThread;
    QThread bobThread;
    auto* alice = new AV::AudioMediaObject;
    auto* bob = new AV::AudioMediaObject;
    alice->moveToThread(&aliceThread);
    bob->moveToThread(&bobThread);
    QObject::connect(&aliceThread, &QThread::finished, alice, &QObject::deleteLater);
    QObject::connect(&bobThread, &QThread::finished, bob, &QObject::deleteLater);
    aliceThread.start();
    bobThread.start();
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("bob")), QAudio::AudioOutput);
    QMetaObject::invokeMethod(alice, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, QAudioDeviceInfo()),
        Q_ARG(QAudioDeviceInfo, mic), Q_ARG(QHostAddress, QHostAddress(QHostAddress::LocalHost)),
        Q_ARG(uint16_t, aliceSendsTo), Q_ARG(uint16_t, alicePort), Q_ARG(bool, true), Q_ARG(Codec::Type, Codec::opus),
        Q_ARG(CodecValues, map));
    QMetaObject::invokeMethod(bob, "start", Qt::QueuedConnection, Q_ARG(QAudioDeviceInfo, speaker),
        Q_ARG(QAudioDeviceInfo, QAudioDeviceInfo()), Q_ARG(QHostAddress, QHostAddress(QHostAddress::LocalHost)),
        Q_ARG(uint16_t, bobSendsTo), Q_ARG(uint16_t, bobPort), Q_ARG(bool, true), Q_ARG(Codec::Type, Codec::opus),
        Q_ARG(CodecValues, map));
    // Let the streams settle before the clicks.
    waitFor([&]() { return relay.counts().forwarded > 50; }, 10000);

    const std::map<QString, double> cpuStart = workerThreadsCpuMs();
    QElapsedTimer wall;
    wall.start();
    measure(pulse, sounds, recording, round);
    round.cpuMsPerSecond = cpuBetween(cpuStart, workerThreadsCpuMs()) / (wall.elapsed() / 1000.0);

    QMetaObject::invokeMethod(alice, "stop", Qt::QueuedConnection);
    QMetaObject::invokeMethod(bob, "stop", Qt::QueuedConnection);
    aliceThread.quit();
    bobThread.quit();
    aliceThread.wait();
    bobThread.wait();
    relay.endCall(QStringLiteral("bench"));
    round.speaker = SpeakerLog::take();
    return round;
}

/// The buffers of a floor pipeline: a jitter buffer before the depayloader (0: none) and the
/// speaker's.
struct FloorBuffers
{
    int jitterMs = 0;
    int sinkMs = 20;
};

/// The gap-free floor's buffers: the smallest that played a 10 s steady tone without a gap in
/// three runs beside the shared machine's load (at a load of 97 on 15 cores: the plain floor's
/// 20 ms gapped once in three runs; 25 ms did not; any jitter buffer of rtpjitterbuffer's,
/// 10 ms asked, added some 30 ms, as its latency and the sink's went into the pipeline's).
constexpr int GapFreeJitterMs = 0;
constexpr int GapFreeSinkMs = 25;

FloorBuffers gapFreeBuffers()
{
    FloorBuffers buffers { GapFreeJitterMs, GapFreeSinkMs };
    const QList<QByteArray> asked = qgetenv("MAERLUNE_BENCH_GAP_FREE").split(',');
    if (asked.size() == 2) {
        buffers = { qBound(0, asked[0].toInt(), 200), qBound(10, asked[1].toInt(), 200) };
    }
    return buffers;
}

/// The GStreamer pipeline with @p buffers.
Round floorRound(const Pulse& pulse, const Sounds& sounds, const QString& recording, const FloorBuffers& buffers)
{
    Round round;
    const quint16 port = freePort();
    QProcess receiver;
    QProcess sender;
    receiver.setProcessEnvironment(pulse.environment());
    sender.setProcessEnvironment(pulse.environment());
    receiver.start(QStringLiteral("gst-launch-1.0"),
        QStringLiteral("-q udpsrc port=%1 caps=application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,"
                       "payload=96 ! %3rtpopusdepay ! opusdec ! audioconvert ! "
                       "audioresample ! pulsesink buffer-time=%4 latency-time=10000 device=%2")
            .arg(port)
            .arg(Pulse::speaker(QStringLiteral("bob")))
            .arg(buffers.jitterMs > 0 ? QStringLiteral("rtpjitterbuffer latency=%1 ! ").arg(buffers.jitterMs)
                                      : QString())
            .arg(buffers.sinkMs * 1000)
            .split(QLatin1Char(' '), Qt::SkipEmptyParts));
    sender.start(QStringLiteral("gst-launch-1.0"),
        QStringLiteral("-q pulsesrc buffer-time=20000 latency-time=10000 device=%1 ! audioconvert ! audioresample ! "
                       "audio/x-raw,rate=48000,channels=2 ! "
                       "opusenc frame-size=20 ! rtpopuspay ! udpsink host=127.0.0.1 port=%2")
            .arg(Pulse::microphone(QStringLiteral("alice")))
            .arg(port)
            .split(QLatin1Char(' ')));
    receiver.waitForStarted(5000);
    sender.waitForStarted(5000);
    QElapsedTimer settle;
    settle.start();
    waitFor([&]() { return settle.elapsed() > 1500; }, 3000); // gst-launch has no "playing" signal here
    const double cpuStart = processCpuMs(sender.processId()) + processCpuMs(receiver.processId());
    QElapsedTimer wall;
    wall.start();
    measure(pulse, sounds, recording, round);
    const double cpuEnd = processCpuMs(sender.processId()) + processCpuMs(receiver.processId());
    round.cpuMsPerSecond = (cpuEnd - cpuStart) / (wall.elapsed() / 1000.0);
    sender.terminate();
    receiver.terminate();
    sender.waitForFinished(5000);
    receiver.waitForFinished(5000);
    return round;
}

void print(const char* name, int index, const Round& round, int expected)
{
    const size_t n = round.latencies.size();
    const auto third = [&](bool last) {
        std::vector<double> part;
        for (size_t i = last ? n - n / 3 : 0; i < (last ? n : n / 3); ++i) {
            part.push_back(round.latencies[i]);
        }
        return median(part);
    };
    std::vector<double> sorted = round.latencies;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted.empty() ? -1 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    std::printf("round %d %-6s latency median %6.1f ms p95 %6.1f ms (first third %6.1f, last third %6.1f), %zu of %d "
                "clicks | tone %3d gaps, %6.1f ms lost of %6.0f ms (microphone %d gaps) | CPU %6.1f ms/s\n",
        index, name, median(round.latencies), p95, third(false), third(true), n, expected, round.tone.count,
        round.tone.lostMs, round.tone.toneMs, round.mouth.count, round.cpuMsPerSecond);
    if (!round.speaker.isEmpty()) {
        std::printf("        %-6s speaker: %s\n", name, qPrintable(round.speaker));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0); // each round's line as it comes
    SpeakerLog::install();
    const int seconds = argc > 1 ? qMax(3, QByteArray(argv[1]).toInt()) : 12;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 3;
    Pulse pulse;
    if (!pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") })) {
        std::fprintf(stderr, "PulseAudio did not start\n");
        return 1;
    }
    pulse.useInThisProcess();
    const bool rig
        = pulse.pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
              QStringLiteral("sink_name=probe"), QStringLiteral("rate=48000"), QStringLiteral("channels=2") })
        && pulse.pactl({ QStringLiteral("load-module"), QStringLiteral("module-loopback"),
            QStringLiteral("source=%1").arg(Pulse::microphone(QStringLiteral("alice"))), QStringLiteral("sink=probe"),
            QStringLiteral("latency_msec=5"), QStringLiteral("channels=1"), QStringLiteral("channel_map=front-left"),
            QStringLiteral("remix=no") })
        && pulse.pactl({ QStringLiteral("load-module"), QStringLiteral("module-loopback"),
            QStringLiteral("source=%1").arg(Pulse::speakerMonitor(QStringLiteral("bob"))), QStringLiteral("sink=probe"),
            QStringLiteral("latency_msec=5"), QStringLiteral("channels=1"), QStringLiteral("channel_map=front-right"),
            QStringLiteral("remix=no") });
    if (!rig) {
        std::fprintf(stderr, "the probe's loopbacks did not load\n");
        return 1;
    }
    Sounds sounds;
    sounds.clickSeconds = seconds;
    sounds.clicks = pulse.clickTrain(QStringLiteral("clicks.wav"), seconds, 1000);
    sounds.toneSeconds = argc > 3 ? qBound(1, QByteArray(argv[3]).toInt(), 60) : 3;
    sounds.tone = pulse.tone(QStringLiteral("tone.wav"), sounds.toneSeconds);
    const FloorBuffers plainBuffers;
    const FloorBuffers gapFree = gapFreeBuffers();
    std::printf("mouth-to-ear: %d s of clicks and %d s of a steady tone a round, %d round(s), load %s; floors: plain "
                "(no jitter buffer, speaker %d ms), gapfree (jitter buffer %d ms, speaker %d ms)\n",
        seconds, sounds.toneSeconds, rounds, loadAverage().c_str(), plainBuffers.sinkMs, gapFree.jitterMs,
        gapFree.sinkMs);
    struct Series
    {
        const char* name;
        std::vector<double> latency, cpu, gaps, lostMs;
    };
    Series ours { "client", {}, {}, {}, {} };
    Series plain { "plain", {}, {}, {}, {} };
    Series gapfree { "gapfree", {}, {}, {}, {} };
    // A round that found fewer clicks than it played measured less than it was asked (a
    // recorder that stalled half way): it is named, and the run fails. A click or two may fall
    // into a gap of the tone's kind, or go unfound at a floor pipeline's start or end (the
    // gap-free floor lost one in 3 of 6 rounds on a quiet machine); more is no measurement of
    // the whole round.
    int shortRounds = 0;
    // MAERLUNE_BENCH_ONLY=gapfree (or client, plain; several with commas) runs only those: a
    // search for the gap-free floor's buffers need not wait for the others.
    const QByteArray onlyText = qgetenv("MAERLUNE_BENCH_ONLY");
    const QList<QByteArray> only = onlyText.isEmpty() ? QList<QByteArray>() : onlyText.split(',');
    const auto record = [&](Series& series, int i, const Round& round) {
        print(series.name, i + 1, round, seconds);
        const int found = static_cast<int>(round.latencies.size());
        if (found < seconds - std::max(2, seconds / 20)) {
            ++shortRounds;
            std::fprintf(stderr, "round %d %s: %d of %d clicks found; the round measured less than it was asked\n",
                i + 1, series.name, found, seconds);
        }
        series.latency.push_back(median(round.latencies));
        series.cpu.push_back(round.cpuMsPerSecond);
        series.gaps.push_back(round.tone.count);
        series.lostMs.push_back(round.tone.lostMs);
    };
    for (int i = 0; i < rounds; ++i) {
        const QString base = pulse.filePath(QStringLiteral("round%1-").arg(i));
        const auto runClient = [&]() { record(ours, i, clientRound(pulse, sounds, base + QStringLiteral("client"))); };
        const auto runPlain
            = [&]() { record(plain, i, floorRound(pulse, sounds, base + QStringLiteral("plain"), plainBuffers)); };
        const auto runGapFree
            = [&]() { record(gapfree, i, floorRound(pulse, sounds, base + QStringLiteral("gapfree"), gapFree)); };
        // Each goes first in turn
        const std::function<void()> order[3] = { runClient, runPlain, runGapFree };
        const char* names[3] = { ours.name, plain.name, gapfree.name };
        for (int k = 0; k < 3; ++k) {
            if (only.isEmpty() || only.contains(names[(i + k) % 3])) {
                order[(i + k) % 3]();
            }
        }
    }
    for (const Series* series : { &ours, &plain, &gapfree }) {
        if (series->latency.empty()) {
            continue; // not run (MAERLUNE_BENCH_ONLY)
        }
        std::printf("median %-6s: latency %6.1f ms, tone %4.1f gaps and %6.1f ms lost a round, CPU %6.1f ms/s\n",
            series->name, median(series->latency), median(series->gaps), median(series->lostMs), median(series->cpu));
    }
    if (ours.latency.empty() || plain.latency.empty() || gapfree.latency.empty()) {
        return shortRounds > 0 ? 1 : 0;
    }
    std::printf("client against plain: latency ratio %.2f (goal under 100 ms and 1.3 or less), gaps %.1f against "
                "%.1f (goal no more), CPU ratio %.2f (goal 1.5 or less); load %s\n",
        median(ours.latency) / median(plain.latency), median(ours.gaps), median(plain.gaps),
        median(ours.cpu) / median(plain.cpu), loadAverage().c_str());
    std::printf("client against gapfree: latency ratio %.2f, gaps %.1f against %.1f, CPU ratio %.2f\n",
        median(ours.latency) / median(gapfree.latency), median(ours.gaps), median(gapfree.gaps),
        median(ours.cpu) / median(gapfree.cpu));
    if (shortRounds > 0) {
        std::fprintf(stderr,
            "mouth-to-ear: %d round(s) found fewer clicks than they played; the figures above are "
            "not a measurement of what was asked\n",
            shortRounds);
        return 1;
    }
    return 0;
}
