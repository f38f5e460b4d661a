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
//   floor:  gst-launch-1.0 pulsesrc ! opusenc ! rtpopuspay ! udpsink, and udpsrc !
//           rtpjitterbuffer ! rtpopusdepay ! opusdec ! pulsesink, the sound buffers of both
//           ends cut to 20 ms (GStreamer's default is 200 ms); CPU = both processes'.
//
// The two take turns at going first, round by round. It prints per round the median and
// 95th percentile latency, the medians of the first and the last third of the round (flat
// over time), the clicks found, and the CPU per second of audio; then the medians over
// rounds and the ratios (goals: latency under 100 ms and within 1.3 times the floor; CPU at
// most 1.5 times). Run it from an optimised build:
//
//     bench_mouthtoear [seconds per round] [rounds]

#include "../BenchStats.h"
#include "AV/Media/AudioMediaObject.h"
#include "PrivatePulseAudio.h"
#include "ProcessCpu.h"
#include "XimssTestServer/MediaRelay.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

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

/// The 16-bit stereo samples of a WAV file's "data" chunk.
std::vector<qint16> wavSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    int at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = 0;
        memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "data") {
            const int available = qMin<qint64>(size, bytes.size() - at - 8);
            std::vector<qint16> samples(size_t(available / 2));
            memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + int(size);
    }
    return {};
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
    double cpuMsPerSecond = 0;
};

/// Pairs each mouth onset with the first ear onset within 900 ms after it (less than the period).
std::vector<double> latencies(const QString& recording)
{
    const std::vector<qint16> samples = wavSamples(recording);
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

/// Plays the click train while the probe is recorded; @p recording gets the stereo file.
bool playAndRecord(const Pulse& pulse, const QString& clicks, const QString& recording, int seconds)
{
    auto recorder = pulse.record(QStringLiteral("probe.monitor"), recording, 2);
    waitFor([&]() { return QFileInfo(recording).size() > 48000; }, 10000);
    auto player = pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), clicks);
    waitFor([&]() { return player->state() == QProcess::NotRunning; }, (seconds + 20) * 1000);
    Pulse::finish(*recorder);
    return player->exitCode() == 0;
}

Round clientRound(const Pulse& pulse, const QString& clicks, const QString& recording, int seconds)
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
    playAndRecord(pulse, clicks, recording, seconds);
    round.cpuMsPerSecond = cpuBetween(cpuStart, workerThreadsCpuMs()) / (wall.elapsed() / 1000.0);

    QMetaObject::invokeMethod(alice, "stop", Qt::QueuedConnection);
    QMetaObject::invokeMethod(bob, "stop", Qt::QueuedConnection);
    aliceThread.quit();
    bobThread.quit();
    aliceThread.wait();
    bobThread.wait();
    relay.endCall(QStringLiteral("bench"));
    round.latencies = latencies(recording);
    return round;
}

Round floorRound(const Pulse& pulse, const QString& clicks, const QString& recording, int seconds)
{
    Round round;
    const quint16 port = freePort();
    QProcess receiver;
    QProcess sender;
    receiver.setProcessEnvironment(pulse.environment());
    sender.setProcessEnvironment(pulse.environment());
    receiver.start(QStringLiteral("gst-launch-1.0"),
        QStringLiteral("-q udpsrc port=%1 caps=application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,"
                       "payload=96 ! rtpjitterbuffer latency=20 ! rtpopusdepay ! opusdec ! audioconvert ! "
                       "audioresample ! pulsesink buffer-time=20000 latency-time=10000 device=%2")
            .arg(port)
            .arg(Pulse::speaker(QStringLiteral("bob")))
            .split(QLatin1Char(' ')));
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
    playAndRecord(pulse, clicks, recording, seconds);
    const double cpuEnd = processCpuMs(sender.processId()) + processCpuMs(receiver.processId());
    round.cpuMsPerSecond = (cpuEnd - cpuStart) / (wall.elapsed() / 1000.0);
    sender.terminate();
    receiver.terminate();
    sender.waitForFinished(5000);
    receiver.waitForFinished(5000);
    round.latencies = latencies(recording);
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
                "clicks | CPU %6.1f ms/s\n",
        index, name, median(round.latencies), p95, third(false), third(true), n, expected, round.cpuMsPerSecond);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0); // each round's line as it comes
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
    const int clicks = seconds;
    const QString train = pulse.clickTrain(QStringLiteral("clicks.wav"), clicks, 1000);
    std::printf("mouth-to-ear: %d s of clicks a round, %d round(s), load %s\n", seconds, rounds, loadAverage().c_str());
    std::vector<double> ours, floors, oursCpu, floorsCpu;
    for (int i = 0; i < rounds; ++i) {
        Round client;
        Round floor;
        const auto runClient = [&]() {
            client = clientRound(pulse, train, pulse.filePath(QStringLiteral("client%1.wav").arg(i)), seconds);
            print("client", i + 1, client, clicks);
        };
        const auto runFloor = [&]() {
            floor = floorRound(pulse, train, pulse.filePath(QStringLiteral("floor%1.wav").arg(i)), seconds);
            print("floor", i + 1, floor, clicks);
        };
        if (i % 2 == 0) {
            runClient();
            runFloor();
        } else {
            runFloor();
            runClient();
        }
        ours.push_back(median(client.latencies));
        floors.push_back(median(floor.latencies));
        oursCpu.push_back(client.cpuMsPerSecond);
        floorsCpu.push_back(floor.cpuMsPerSecond);
    }
    std::printf("median: client %.1f ms, floor %.1f ms, ratio %.2f (goal under 100 ms and 1.3 or less); CPU client "
                "%.1f ms/s, floor %.1f ms/s, ratio %.2f (goal 1.5 or less); load %s\n",
        median(ours), median(floors), median(ours) / median(floors), median(oursCpu), median(floorsCpu),
        median(oursCpu) / median(floorsCpu), loadAverage().c_str());
    return 0;
}
