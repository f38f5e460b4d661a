// Video through the test server's media relay: the descriptions name the relay's RTP and
// RTCP port pairs, two ends with the test-pattern camera at 640 x 480 show each other's
// pattern, 5% loss is repaired by NACK, and hostile RTP and RTCP from the injector crash
// nothing.

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Settings/ApplicationSettings.h"
#include "VideoCallEnd.h"
#include "XimssTestServer/MediaRelay.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using AVTest::freePortPair;
using AVTest::VideoCallEnd;
using XimssTest::MediaRelay;
using XimssTest::XmlElement;

namespace {

// Sends two-way video through a MediaRelay living in the test process and judges the result by the
// frame numbers each end collected. Building a Call passes both descriptions through the relay and
// keeps the ports it wrote into them; start() then opens the cameras and streams towards those
// ports. The relay keeps ports per call under CallId, so rewriting, port lookup, injection and
// endCall() all have to name the same call. initTestCase() must have run first, because start()
// takes its camera and mode from what is installed there.
const QString CallId = QStringLiteral("call-video");
// 96 also stands as the codec id in description() and is the number passed to hostileDatagrams();
// change the three together.
const CodecValues Map { { Codec::vp8, 96 } };

// There is no field for RTCP: the relay's video RTCP port is expected one above the RTP port it
// names, which is why callers pass the first port of a free pair.
XmlElement description(quint16 audioPort, quint16 videoPort)
{
    return XmlElement::parse(
        QStringLiteral("<sdp sessionID=\"1\">"
                       "<media media=\"audio\" ip=\"[127.0.0.1]:%1\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
                       "<codec id=\"0\" name=\"PCMU/8000/1\"/></media>"
                       "<media media=\"video\" ip=\"[127.0.0.1]:%2\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
                       "<codec id=\"96\" name=\"VP8/90000\"/></media></sdp>")
            .arg(audioPort)
            .arg(videoPort));
}

quint16 portOf(const XmlElement& sdp, const QString& kind)
{
    for (const XmlElement& media : sdp.children()) {
        if (media.attribute(QStringLiteral("media")) == kind) {
            const QString ip = media.attribute(QStringLiteral("ip"));
            return quint16(ip.mid(ip.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
        }
    }
    return 0;
}

/// alice calls bob through the relay, each with the test camera.
struct Call
{
    // The directions cross here. The offer carries alice's port and comes back with the relay port
    // bob must send to; the answer carries bob's port and comes back with alice's target. Knobs
    // are set before any port is handed out. The audio ports merely fill the description, as no
    // audio is sent in these tests.
    explicit Call(const MediaRelay::Knobs& knobs = {})
    {
        relay.setKnobs(knobs);
        const XmlElement offer = relay.rewriteOffer(CallId, description(freePortPair(), alicePort));
        const XmlElement answer = relay.rewriteAnswer(CallId, description(freePortPair(), bobPort));
        bobSendsTo = portOf(offer, QStringLiteral("video"));
        aliceSendsTo = portOf(answer, QStringLiteral("video"));
    }
    void start()
    {
        // value(0) yields a default CameraInfo if no camera is listed, so a missing test camera
        // shows up later as frames that never arrive.
        const CameraInfo camera = AV::IVideoCaptureDevice::actualCameraInfoList().value(0);
        // Each one's address of the other proven, as the call's audio proves it.
        alice.proveThePeer();
        bob.proveThePeer();
        alice.initDevice(camera);
        bob.initDevice(camera);
        // The second port has to be the one given to description(), since that is where the relay
        // was told this end listens.
        alice.start(aliceSendsTo, alicePort, true, true, Map);
        bob.start(bobSendsTo, bobPort, true, true, Map);
    }
    // Declared before the two ends and therefore destroyed after them: the relay outlives both
    // streams.
    MediaRelay relay;
    quint16 alicePort = freePortPair();
    quint16 bobPort = freePortPair();
    quint16 aliceSendsTo = 0;
    quint16 bobSendsTo = 0;
    VideoCallEnd alice;
    VideoCallEnd bob;
};

/// The share of the frames the peer sent, between the first and the last shown, that were
/// shown.
double shownShare(const QList<quint32>& shown, const QList<quint32>& sent)
{
    // One frame spans no window. The 0 returned fails a caller's threshold instead of passing as a
    // perfect share.
    if (shown.size() < 2) {
        return 0;
    }
    // Frames sent before the first shown one or after the last are left out, so start-up and
    // frames still on their way do not count as lost. With 10, 11 and 13 shown out of 8 to 15
    // sent, the window is 10 to 13 and the share 3/4. The bounds hold for rising numbers without
    // repeats, so callers check rising() beforehand.
    int window = 0;
    for (const quint32 number : sent) {
        window += number >= shown.first() && number <= shown.last() ? 1 : 0;
    }
    return window ? double(shown.size()) / double(window) : 0;
}

} // namespace

class tst_VideoRelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void descriptionsNameTheRelaysPortPairs();
    void patternsCrossBothWays();
    void fivePercentLossIsRepaired();
    void hostileDatagramsCrashNothing();

private:
    // Holds settings.ini and is deleted together with the test object.
    QTemporaryDir m_folder;
};

void tst_VideoRelay::initTestCase()
{
    AV::installWebRtcVideoPlatform();
    qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
    // The camera mode the calls read: VGA at 30.
    auto settings = QSharedPointer<QSettings>::create(m_folder.filePath("settings.ini"), QSettings::IniFormat);
    // Installed before the mode is written below, so that the value goes into the temporary file.
    ApplicationSettings::instance()->installApplicationSettings(settings);
    AV::registerVideoDeviceTypes();
    ApplicationSettings::instance()->setValue(
        QStringLiteral("MediaDevices/VideoMode"), QVariant::fromValue(VideoMode { QSize(640, 480), 30 }));
}

void tst_VideoRelay::descriptionsNameTheRelaysPortPairs()
{
    Call call;
    QVERIFY(call.aliceSendsTo != 0 && call.bobSendsTo != 0);
    QVERIFY(call.aliceSendsTo != call.bobPort && call.bobSendsTo != call.alicePort);
    // The side names the end that sends to the port: the Caller port is the one alice, the caller,
    // sends to.
    QCOMPARE(call.relay.port(CallId, MediaRelay::Side::Caller, MediaRelay::Leg::VideoRtp), call.aliceSendsTo);
    QCOMPARE(
        call.relay.port(CallId, MediaRelay::Side::Caller, MediaRelay::Leg::VideoRtcp), quint16(call.aliceSendsTo + 1));
    QCOMPARE(
        call.relay.port(CallId, MediaRelay::Side::Callee, MediaRelay::Leg::VideoRtcp), quint16(call.bobSendsTo + 1));
    // Audio keeps its own ports; an audio-only description opens no video ports.
    QVERIFY(call.relay.port(CallId, MediaRelay::Side::Caller) != 0);
    // A second relay, so the video ports already open for the same CallId in the first cannot
    // answer for it.
    MediaRelay audioOnly;
    audioOnly.rewriteOffer(
        CallId, XmlElement::parse(QStringLiteral("<sdp><media media=\"audio\" ip=\"[127.0.0.1]:4000\"/></sdp>")));
    QCOMPARE(audioOnly.port(CallId, MediaRelay::Side::Caller, MediaRelay::Leg::VideoRtp), quint16(0));
    call.relay.endCall(CallId);
    QCOMPARE(call.relay.port(CallId, MediaRelay::Side::Caller, MediaRelay::Leg::VideoRtp), quint16(0));
}

void tst_VideoRelay::patternsCrossBothWays()
{
    Call call;
    call.start();
    // Both ends must reach 30 frames within the same wait; one working direction is not enough.
    QTRY_VERIFY_WITH_TIMEOUT(call.alice.numbers.size() >= 30 && call.bob.numbers.size() >= 30, 20000);
    QCOMPARE(call.alice.incoming, QSize(640, 480));
    QCOMPARE(call.bob.incoming, QSize(640, 480));
    QVERIFY(call.alice.rising());
    QVERIFY(call.bob.rising());
    QCOMPARE(call.alice.unreadable + call.bob.unreadable, 0);
}

void tst_VideoRelay::fivePercentLossIsRepaired()
{
    MediaRelay::Knobs knobs;
    knobs.loss = 0.05;
    knobs.seed = 86;
    Call call(knobs);
    call.start();
    // At 30 frames a second this is about three seconds of video, enough for the 5% loss to strike
    // repeatedly.
    QTRY_VERIFY_WITH_TIMEOUT(call.alice.numbers.size() >= 90 && call.bob.numbers.size() >= 90, 30000);
    // Without this check a relay that dropped nothing would let the test pass with no repair at
    // all.
    QVERIFY(call.relay.counts().dropped > 0);
    QVERIFY(call.alice.rising());
    QVERIFY(call.bob.rising());
    // Resends fill the gaps: nearly every frame is shown.
    const double aliceShown = shownShare(call.alice.numbers, call.bob.sent);
    // What one end shows is measured against what the other sent, hence the crossed names. With 90
    // shown, a window of 94 passes (0.957) and one of 95 fails (0.947).
    const double bobShown = shownShare(call.bob.numbers, call.alice.sent);
    QVERIFY2(aliceShown >= 0.95, qPrintable(QString::number(aliceShown)));
    QVERIFY2(bobShown >= 0.95, qPrintable(QString::number(bobShown)));
}

void tst_VideoRelay::hostileDatagramsCrashNothing()
{
    Call call;
    call.start();
    // Waits until pictures flow both ways, so the injected datagrams hit running streams and not
    // ones still starting.
    QTRY_VERIFY_WITH_TIMEOUT(call.alice.numbers.size() >= 5 && call.bob.numbers.size() >= 5, 20000);
    QVector<QByteArray> hostile = MediaRelay::hostileDatagrams(96);
    // RTCP that announces more than it holds, cut feedback, a NACK for everything.
    hostile << QByteArray::fromHex("81cdffff00000001") << QByteArray::fromHex("84ce0004aaaa")
            << QByteArray::fromHex("81cd000300000001000000020000ffff") << QByteArray(1, '\x7f');
    for (int round = 0; round < 5; ++round) {
        for (const QByteArray& datagram : hostile) {
            // Both ends get every datagram on both legs, so RTP bytes reach the RTCP reader and
            // the reverse. inject() returning true shows that the call and its leg were known to
            // the relay.
            for (const auto side : { MediaRelay::Side::Caller, MediaRelay::Side::Callee }) {
                QVERIFY(call.relay.inject(CallId, side, datagram, MediaRelay::Leg::VideoRtp));
                QVERIFY(call.relay.inject(CallId, side, datagram, MediaRelay::Leg::VideoRtcp));
            }
        }
        // Runs the event loop between rounds so that the sockets are read while the next round is
        // still to come.
        QTest::qWait(20);
    }
    // The streams go on.
    const int alice = call.alice.numbers.size();
    const int bob = call.bob.numbers.size();
    QTRY_VERIFY_WITH_TIMEOUT(call.alice.numbers.size() > alice + 10 && call.bob.numbers.size() > bob + 10, 20000);
}

QTEST_GUILESS_MAIN(tst_VideoRelay)
#include "tst_videorelay.moc"
