// A VP8 video call both ways through the test server's media relay, beside a plain GStreamer
// VP8/RTP pipeline at the same size and rate, in the same run and in interleaved rounds.
//
//   client: alice's and bob's VideoMediaObject, each on a media thread of its own, with the
//           test-pattern camera at 640 x 480 and 30 frames a second, alice <-> relay <-> bob;
//           CPU per client = the process's CPU time (both clients, the relay and the cameras)
//           halved; latency = display time minus the send time the pattern carries (one
//           monotonic clock), so glass to glass without the camera's own delay;
//   floor:  per direction gst-launch-1.0 videotestsrc (colour bars moving 4 pixels a frame, as
//           the test pattern does) ! 640x480@30 ! vp8enc (CBR 1200 kbit/s,
//           real-time, cpu-used 0, as the client's encoder) ! rtpvp8pay ! udpsink, and udpsrc !
//           rtpjitterbuffer ! rtpvp8depay ! vp8dec ! fakesink; CPU per client = the four
//           processes' CPU halved.
//   loss:   the client at 5% loss on the relay beside the lossless run: the share of the
//           frames sent that were shown, the longest time without a new frame, the bit rate.
//
// It prints each round, then the medians over rounds and the ratios (goals: CPU at most 1.5
// times the floor, latency under 150 ms; at 5% loss at least 95% of the frames shown, no
// freeze over 500 ms, bit rate at most 1.3 times the lossless run).
//
//     bench_videocall [seconds per round, default 10] [rounds, default 3]

#include "../BenchStats.h"
#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Streaming/VideoStreamer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "ProcessCpu.h"
#include "Settings/ApplicationSettings.h"
#include "VideoCallEnd.h"
#include "XimssTestServer/MediaRelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>

#include <unistd.h>

using AVTest::freePortPair;
using XimssTest::MediaRelay;
using XimssTest::XmlElement;

namespace {

const CodecValues Map { { Codec::vp8, 96 } };

/// Runs the event loop for @p ms without spinning (its CPU counts as the client's).
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

XmlElement description(quint16 videoPort)
{
    return XmlElement::parse(QStringLiteral(
        "<sdp sessionID=\"1\"><media media=\"audio\" ip=\"[127.0.0.1]:%1\"/>"
        "<media media=\"video\" ip=\"[127.0.0.1]:%2\"><codec id=\"96\" name=\"VP8/90000\"/></media></sdp>")
                                 .arg(freePortPair())
                                 .arg(videoPort));
}

quint16 videoPortOf(const XmlElement& sdp)
{
    for (const XmlElement& media : sdp.children()) {
        if (media.attribute(QStringLiteral("media")) == QLatin1String("video")) {
            const QString ip = media.attribute(QStringLiteral("ip"));
            return quint16(ip.mid(ip.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
        }
    }
    return 0;
}

struct Round
{
    double cpuMsPerSecond = -1; ///< per client
    double latencyMs = -1; ///< median
    double shown = -1; ///< share of the frames sent
    double freezeMs = -1; ///< longest time without a new frame
    double kbitPerSecond = -1; ///< RTP sent by one client
};

Round clientRound(int seconds, double loss)
{
    Round round;
    MediaRelay relay;
    MediaRelay::Knobs knobs;
    knobs.loss = loss;
    knobs.seed = 86;
    relay.setKnobs(knobs);
    const QString id = QStringLiteral("bench");
    const quint16 alicePort = freePortPair();
    const quint16 bobPort = freePortPair();
    const quint16 bobSendsTo = videoPortOf(relay.rewriteOffer(id, description(alicePort)));
    const quint16 aliceSendsTo = videoPortOf(relay.rewriteAnswer(id, description(bobPort)));

    std::vector<double> latencies;
    QElapsedTimer wall;
    qint64 lastShown = -1;
    qint64 longestGap = 0;
    std::atomic<qint64> bytes { 0 };
    {
        AVTest::VideoCallEnd alice;
        AVTest::VideoCallEnd bob;
        const CameraInfo camera = AV::IVideoCaptureDevice::actualCameraInfoList().value(0);
        // Each one's address of the other proven, as the call's audio proves it.
        alice.proveThePeer();
        bob.proveThePeer();
        alice.initDevice(camera);
        bob.initDevice(camera);
        alice.start(aliceSendsTo, alicePort, true, true, Map);
        bob.start(bobSendsTo, bobPort, true, true, Map);
        // Settle: both streams shown.
        QElapsedTimer settle;
        settle.start();
        while ((alice.numbers.size() < 10 || bob.numbers.size() < 10) && settle.elapsed() < 20000) {
            waitMs(20);
        }
        QMetaObject::invokeMethod(
            alice.object,
            [&alice, &bytes]() {
                QObject::connect(
                    alice.object->streamer(), &AV::VideoStreamer::packedRtp, alice.object,
                    [&bytes](const QByteArray& packet) { bytes += packet.size() + 28; }, Qt::DirectConnection);
            },
            Qt::BlockingQueuedConnection);
        QObject probe;
        QObject::connect(bob.object, &AV::VideoMediaObject::incomingFrame, &probe, [&](const QByteArray& rgb) {
            quint32 sent = 0;
            if (AV::TestPattern::readRgb(rgb, bob.incoming, nullptr, &sent)) {
                latencies.push_back(double(qint64(AV::TestPatternCamera::now()) - qint64(sent)));
            }
            const qint64 now = wall.elapsed();
            if (lastShown >= 0) {
                longestGap = std::max(longestGap, now - lastShown);
            }
            lastShown = now;
        });
        const int shownBefore = bob.numbers.size();
        const quint32 firstSent = alice.sent.isEmpty() ? 0 : alice.sent.last();
        const double cpuStart = processCpuMs(QCoreApplication::applicationPid());
        wall.start();
        waitMs(seconds * 1000);
        const double cpuEnd = processCpuMs(QCoreApplication::applicationPid());
        const double elapsed = wall.elapsed() / 1000.0;
        round.cpuMsPerSecond = (cpuEnd - cpuStart) / elapsed / 2;
        round.kbitPerSecond = double(bytes.load()) * 8 / 1000 / elapsed;
        // The frames alice sent after the window opened, up to the last one bob showed.
        const quint32 lastShownNumber = bob.numbers.isEmpty() ? 0 : bob.numbers.last();
        int sentInWindow = 0;
        for (const quint32 number : alice.sent) {
            sentInWindow += number > firstSent && number <= lastShownNumber ? 1 : 0;
        }
        int shownInWindow = 0;
        for (int i = shownBefore; i < bob.numbers.size(); ++i) {
            shownInWindow += bob.numbers.at(i) > firstSent ? 1 : 0;
        }
        round.shown = sentInWindow ? double(shownInWindow) / sentInWindow : -1;
        QMetaObject::invokeMethod(
            alice.object, [&alice]() { alice.object->streamer()->disconnect(alice.object); },
            Qt::BlockingQueuedConnection);
    }
    relay.endCall(id);
    round.latencyMs = median(latencies);
    round.freezeMs = double(longestGap);
    return round;
}

Round floorRound(int seconds)
{
    Round round;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int direction = 0; direction < 2; ++direction) {
        const quint16 port = freePortPair();
        auto receiver = std::make_unique<QProcess>();
        receiver->start(QStringLiteral("gst-launch-1.0"),
            QStringLiteral("-q udpsrc port=%1 caps=application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,"
                           "payload=96 ! rtpjitterbuffer ! rtpvp8depay ! vp8dec ! fakesink sync=false")
                .arg(port)
                .split(QLatin1Char(' ')));
        auto sender = std::make_unique<QProcess>();
        sender->start(QStringLiteral("gst-launch-1.0"),
            QStringLiteral("-q videotestsrc is-live=true pattern=smpte horizontal-speed=4 ! "
                           "video/x-raw,format=I420,width=640,height=480,"
                           "framerate=30/1 ! vp8enc deadline=1 cpu-used=0 end-usage=cbr target-bitrate=1200000 "
                           "keyframe-mode=disabled min-quantizer=10 max-quantizer=63 ! rtpvp8pay mtu=1000 ! "
                           "udpsink host=127.0.0.1 port=%1")
                .arg(port)
                .split(QLatin1Char(' ')));
        processes.push_back(std::move(receiver));
        processes.push_back(std::move(sender));
    }
    for (auto& process : processes) {
        process->waitForStarted(5000);
    }
    waitMs(2000);
    const auto cpu = [&processes]() {
        double total = 0;
        for (auto& process : processes) {
            total += processCpuMs(process->processId());
        }
        return total;
    };
    const double cpuStart = cpu();
    QElapsedTimer wall;
    wall.start();
    waitMs(seconds * 1000);
    round.cpuMsPerSecond = (cpu() - cpuStart) / (wall.elapsed() / 1000.0) / 2;
    for (auto& process : processes) {
        process->terminate();
        process->waitForFinished(5000);
    }
    return round;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    AV::installWebRtcVideoPlatform();
    qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
    QTemporaryDir folder;
    ApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    AV::registerVideoDeviceTypes();
    ApplicationSettings::instance()->setValue(
        QStringLiteral("MediaDevices/VideoMode"), QVariant::fromValue(VideoMode { QSize(640, 480), 30 }));
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    std::vector<double> clientCpu, floorCpu, latency, lossShown, lossFreeze, lossRate, cleanRate;
    std::printf("bench_videocall: %d s a round, %d rounds, load %s\n", seconds, rounds, loadAverage().c_str());
    for (int i = 0; i < rounds; ++i) {
        const Round client = clientRound(seconds, 0);
        const Round floor = floorRound(seconds);
        const Round lossy = clientRound(seconds, 0.05);
        std::printf("round %d: client %.0f ms CPU/s, latency %.0f ms, %.0f kbit/s | floor %.0f ms CPU/s | 5%% loss: "
                    "%.1f%% shown, longest freeze %.0f ms, %.0f kbit/s\n",
            i + 1, client.cpuMsPerSecond, client.latencyMs, client.kbitPerSecond, floor.cpuMsPerSecond,
            lossy.shown * 100, lossy.freezeMs, lossy.kbitPerSecond);
        clientCpu.push_back(client.cpuMsPerSecond);
        floorCpu.push_back(floor.cpuMsPerSecond);
        latency.push_back(client.latencyMs);
        cleanRate.push_back(client.kbitPerSecond);
        lossShown.push_back(lossy.shown);
        lossFreeze.push_back(lossy.freezeMs);
        lossRate.push_back(lossy.kbitPerSecond);
    }
    std::printf("median: client %.0f ms CPU/s per client, floor (GStreamer) %.0f ms CPU/s per client, ratio %.2f "
                "(goal <= 1.5)\n",
        median(clientCpu), median(floorCpu), median(clientCpu) / median(floorCpu));
    std::printf("median: glass-to-glass latency %.0f ms (goal < 150)\n", median(latency));
    std::printf("median at 5%% loss: %.1f%% of the frames shown (goal >= 95), longest freeze %.0f ms (goal <= 500), "
                "bit rate %.0f kbit/s beside %.0f lossless, ratio %.2f (goal <= 1.3)\n",
        median(lossShown) * 100, median(lossFreeze), median(lossRate), median(cleanRate),
        median(lossRate) / median(cleanRate));
    std::printf("load after: %s\n", loadAverage().c_str());
    return 0;
}
