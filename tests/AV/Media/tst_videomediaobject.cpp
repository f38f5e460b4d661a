// The video media object on loopback UDP: two calls' ends on threads of their own show each
// other's test-pattern camera; the RTCP handshake and the empty RTP packets that open the
// path, until RTCP has flowed both ways; no video ports; foreign senders; restarts.

#include "../../Support/LogCapture.h"
#include "../../Support/ScaledTimeouts.h"
#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPattern.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Media/MediaConsent.h"
#include "AV/Media/VideoMediaObject.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/VideoStreamer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "VideoCallEnd.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

using namespace AV;
using AVTest::freePortPair;
using End = AVTest::VideoCallEnd;

namespace {

const CodecValues Map { { Codec::vp8, 96 } };
const QHostAddress Loopback(QHostAddress::LocalHost);

/// A small datagram of the call's VP8 type, as the peer's stream carries.
QByteArray vp8Rtp(quint16 sequence)
{
    return RtpHeader(false, 96, sequence, quint32(sequence) * 3000, 0x5151).toByteArray() + QByteArray(20, 'x');
}

/// Bare sockets standing for the peer's RTP and RTCP ports.
struct Peer
{
    explicit Peer(const QHostAddress& address = Loopback)
    {
        const quint16 port = freePortPair();
        rtp.bind(address, port);
        rtcp.bind(address, quint16(port + 1));
    }
    quint16 port() const { return rtp.localPort(); }
    static QList<QByteArray> drain(QUdpSocket& socket)
    {
        QList<QByteArray> all;
        while (socket.hasPendingDatagrams()) {
            all.append(socket.receiveDatagram().data());
        }
        return all;
    }
    QUdpSocket rtp;
    QUdpSocket rtcp;
};

/// Alice and bob in a video call, each showing the other's test-pattern camera; each one's
/// address of the other proven as the call's audio proves it.
struct TwoEnds
{
    TwoEnds()
    {
        const CameraInfo camera = IVideoCaptureDevice::actualCameraInfoList().value(0);
        for (End* end : { &alice, &bob }) {
            end->proveThePeer();
            end->initDevice(camera);
        }
        alice.start(bobPort, alicePort, true, true, Map);
        bob.start(alicePort, bobPort, true, true, Map);
    }
    const quint16 alicePort = freePortPair();
    const quint16 bobPort = freePortPair();
    End alice;
    End bob;
};

} // namespace

class tst_VideoMediaObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void twoEndsShowEachOthersCamera();
    void incomingOnlyOpensThePathUntilRtcpFlowsBothWays();
    void outgoingOnlyHandshakesAndStartsTheCamera();
    void videoStopsWithoutAnswersAndComesBackWithThePeer();
    void destroyedAfterItsThreadEndedItLeavesNoWarning();
    void noVideoPortsSendNothing();
    void neitherDirectionStartsNoCheck();
    void foreignSendersAreDropped();
    void aStrangerOnThePeersHostNeitherTakesNorKeepsThePicture();
    void whenThePeersCameraGoesOffNoRemotePictureIsLeft_data();
    void whenThePeersCameraGoesOffNoRemotePictureIsLeft();
    void aForgedAnswerNowAndThenGetsNoPicture();
    void restartKeepsThePayloadTypesAndChangesTheSsrc();
    void storedModeFallsBack();
};

void tst_VideoMediaObject::initTestCase()
{
    installWebRtcVideoPlatform();
    qputenv(TestPatternCamera::EnvironmentVariable, "1");
    registerVideoDeviceTypes();
}

void tst_VideoMediaObject::twoEndsShowEachOthersCamera()
{
    const CameraInfo camera = IVideoCaptureDevice::actualCameraInfoList().value(0);
    QCOMPARE(camera.deviceId, QString::fromLatin1(TestPatternCamera::DeviceId));
    TwoEnds call;
    QVERIFY(call.alicePort && call.bobPort && call.alicePort != call.bobPort);
    End& alice = call.alice;
    End& bob = call.bob;
    QTRY_VERIFY_WITH_TIMEOUT(alice.numbers.size() >= 10 && bob.numbers.size() >= 10, 10000);
    QVERIFY(alice.rising());
    QVERIFY(bob.rising());
    QCOMPARE(alice.incoming, QSize(640, 480)); // no mode kept: VGA
    // The path is confirmed both ways: the checks end.
    QTRY_VERIFY(!alice.object->isChecking() && !bob.object->isChecking());
}

void tst_VideoMediaObject::incomingOnlyOpensThePathUntilRtcpFlowsBothWays()
{
    Peer peer;
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    object.start(Loopback, peer.port(), localPort, true, false, Codec::vp8, Map);
    QVERIFY(object.isChecking());
    // Empty RTP packets and handshakes, every 250 ms.
    QTRY_VERIFY(peer.rtp.hasPendingDatagrams() && peer.rtcp.hasPendingDatagrams());
    QTRY_VERIFY(peer.rtp.pendingDatagramSize() > 0);
    const QByteArray empty = peer.rtp.receiveDatagram().data();
    QCOMPARE(empty.size(), 13);
    QCOMPARE(Peer::drain(peer.rtcp).first(), VideoMediaObject::Handshake);
    // RTCP from the peer, then RTP: the next handshake answers it and the checks end.
    peer.rtcp.writeDatagram(VideoMediaObject::Handshake, Loopback, quint16(localPort + 1));
    const QByteArray rtp = RtpHeader(false, 96, 1, 2, 3).toByteArray() + QByteArray(20, 'x');
    peer.rtp.writeDatagram(rtp, Loopback, localPort);
    QTRY_VERIFY(!object.isChecking());
    Peer::drain(peer.rtp);
    Peer::drain(peer.rtcp);
    QTest::qWait(3 * VideoMediaObject::CheckIntervalMs); // nothing more is sent
    QVERIFY(!peer.rtp.hasPendingDatagrams());
    QVERIFY(!peer.rtcp.hasPendingDatagrams());
}

void tst_VideoMediaObject::outgoingOnlyHandshakesAndStartsTheCamera()
{
    Peer peer;
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    object.initDevice(IVideoCaptureDevice::actualCameraInfoList().value(0));
    QVERIFY(object.captureDevice());
    QVERIFY(!object.captureDevice()->isStarted());
    object.start(Loopback, peer.port(), localPort, false, true, Codec::vp8, Map);
    QVERIFY(object.captureDevice()->isStarted());
    QTRY_VERIFY(peer.rtcp.hasPendingDatagrams());
    QCOMPARE(Peer::drain(peer.rtcp).first(), VideoMediaObject::Handshake);
    // The camera's picture waits for the peer to answer at its address (a fixed wait: nothing
    // is to come meanwhile).
    QTest::qWait(300);
    QVERIFY(!peer.rtp.hasPendingDatagrams());
    // Once it answers with a stream of video (a datagram, or RTCP, proves nothing), camera
    // frames leave as VP8 RTP, not empty packets.
    peer.rtcp.writeDatagram(VideoMediaObject::Handshake, Loopback, quint16(localPort + 1));
    quint16 sequence = 1;
    QTRY_VERIFY((peer.rtp.writeDatagram(vp8Rtp(sequence++), Loopback, localPort), peer.rtp.hasPendingDatagrams()));
    QVERIFY(peer.rtp.receiveDatagram().data().size() > 13);
    QTRY_VERIFY(!object.isChecking());
    // The capture ends with the call's video.
    object.stop();
    QVERIFY(!object.captureDevice()->isStarted());
}

void tst_VideoMediaObject::videoStopsWithoutAnswersAndComesBackWithThePeer()
{
    Peer peer;
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    const auto consent = std::make_shared<MediaConsent>(600);
    object.setConsent(consent);
    object.initDevice(IVideoCaptureDevice::actualCameraInfoList().value(0));
    object.start(Loopback, peer.port(), localPort, false, true, Codec::vp8, Map);
    // The peer answers for a moment: the first frames go out; then nothing comes back
    QTRY_VERIFY(peer.rtcp.hasPendingDatagrams());
    peer.rtcp.writeDatagram(VideoMediaObject::Handshake, Loopback, quint16(localPort + 1));
    quint16 sequence = 1;
    QTRY_VERIFY((peer.rtp.writeDatagram(vp8Rtp(sequence++), Loopback, localPort), peer.rtp.hasPendingDatagrams()));
    QTRY_VERIFY_WITH_TIMEOUT(!consent->isFresh(Loopback), 5000);
    Peer::drain(peer.rtp);
    Peer::drain(peer.rtcp);
    // Then no picture leaves, and no more than a probe a second of RTCP (the camera makes
    // many frames)
    QTest::qWait(2200);
    QVERIFY2(Peer::drain(peer.rtp).isEmpty(), "video went on to a peer that never answered");
    QVERIFY(Peer::drain(peer.rtcp).size() <= 3);
    // When the peer answers (and goes on answering), the video comes back in full: more than
    // the probes of five seconds could be
    int sent = 0;
    const auto answer = [&]() {
        peer.rtp.writeDatagram(vp8Rtp(sequence++), Loopback, localPort);
        sent += Peer::drain(peer.rtp).size();
        return sent;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answer() >= 12, 5000);
    QVERIFY(consent->isFresh(Loopback));
    object.stop();
}

void tst_VideoMediaObject::destroyedAfterItsThreadEndedItLeavesNoWarning()
{
    // As the call session does: the media thread ends, then the object goes on the GUI thread.
    Peer peer;
    QThread thread;
    auto* object = new VideoMediaObject;
    object->moveToThread(&thread);
    thread.start();
    QVERIFY(QMetaObject::invokeMethod(object, "start", Qt::BlockingQueuedConnection, Q_ARG(QHostAddress, Loopback),
        Q_ARG(uint16_t, peer.port()), Q_ARG(uint16_t, freePortPair()), Q_ARG(bool, true), Q_ARG(bool, false),
        Q_ARG(Codec::Type, Codec::vp8), Q_ARG(CodecValues, Map)));
    thread.quit();
    QVERIFY(thread.wait(unsigned(MaerluneTest::scaledTimeout(5000))));
    TestLog::LogCapture log;
    delete object;
    // (its sockets' last state changes were queued to the ended thread, whose argument type
    // is none that can be queued)
    QVERIFY2(log.matching(QStringLiteral("Cannot queue")).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
}

void tst_VideoMediaObject::noVideoPortsSendNothing()
{
    VideoMediaObject object;
    QTest::ignoreMessage(QtInfoMsg, "Video media object start... true true");
    QTest::ignoreMessage(QtInfoMsg, "Video media object started");
    object.start(Loopback, 0, 0, true, true, Codec::vp8, Map);
    QVERIFY(object.streamer());
    QVERIFY(object.isChecking());
    QTest::ignoreMessage(QtInfoMsg, "Send RTCP handshake to port 1 ...");
    QTest::qWait(VideoMediaObject::CheckIntervalMs + 100);
}

void tst_VideoMediaObject::neitherDirectionStartsNoCheck()
{
    Peer peer;
    VideoMediaObject object;
    QTest::ignoreMessage(QtInfoMsg, "Video media object start... false false");
    object.start(Loopback, peer.port(), freePortPair(), false, false, Codec::vp8, Map);
    QVERIFY(!object.isChecking());
    QVERIFY(object.streamer());
}

void tst_VideoMediaObject::foreignSendersAreDropped()
{
    Peer peer;
    Peer stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    object.start(Loopback, peer.port(), localPort, true, false, Codec::vp8, Map);
    stranger.rtcp.writeDatagram(VideoMediaObject::Handshake, Loopback, quint16(localPort + 1));
    stranger.rtp.writeDatagram(RtpHeader(false, 96, 1, 2, 3).toByteArray() + QByteArray(20, 'x'), Loopback, localPort);
    // Still expecting video: empty packets keep coming after the stranger's datagrams.
    Peer::drain(peer.rtp);
    QTRY_VERIFY(peer.rtp.hasPendingDatagrams());
    Peer::drain(peer.rtp);
    QTRY_VERIFY(peer.rtp.hasPendingDatagrams());
    QVERIFY(object.isChecking());
}

void tst_VideoMediaObject::aStrangerOnThePeersHostNeitherTakesNorKeepsThePicture()
{
    // Given alice and bob in a video call, each showing the other's camera
    TwoEnds call;
    End& alice = call.alice;
    const quint16 alicePort = call.alicePort;
    QTRY_VERIFY_WITH_TIMEOUT(alice.numbers.size() >= 10, MaerluneTest::scaledTimeout(10000));

    // When a stranger on bob's host (another port, another SSRC) sends VP8 to alice's video
    // port for three seconds, starting with a key frame
    constexpr quint32 StrangerFrames = 1000000;
    QUdpSocket strangerSocket;
    QVERIFY(strangerSocket.bind(Loopback, 0));
    VideoStreamer stranger(Map);
    connect(&stranger, &VideoStreamer::packedRtp, this,
        [&](const QByteArray& packet) { strangerSocket.writeDatagram(packet, Loopback, alicePort); });
    quint32 number = StrangerFrames;
    QElapsedTimer spraying;
    spraying.start();
    while (spraying.elapsed() < 3000) {
        stranger.sendYuv(Codec::vp8, TestPattern::i420(QSize(640, 480), number++, 0), QSize(640, 480));
        QTest::qWait(33);
    }
    const int shownWhileSprayed = alice.numbers.size();

    // Then alice showed bob's picture all along, and goes on showing it once the stranger stops
    QTRY_VERIFY_WITH_TIMEOUT(alice.numbers.size() >= shownWhileSprayed + 20, MaerluneTest::scaledTimeout(10000));
    for (const quint32 shown : qAsConst(alice.numbers)) {
        QVERIFY2(shown < StrangerFrames, qPrintable(QStringLiteral("the stranger's frame %1 was shown").arg(shown)));
    }
    QVERIFY(alice.rising());
    QCOMPARE(alice.incoming, QSize(640, 480));
}

void tst_VideoMediaObject::whenThePeersCameraGoesOffNoRemotePictureIsLeft_data()
{
    QTest::addColumn<bool>("renegotiated");
    // The call's media start again without bob's video, alice's side first (bob's last
    // frames are still on their way, and his stream still runs for a moment)
    QTest::newRow("renegotiated") << true;
    // Bob's camera just stops sending
    QTest::newRow("the camera stops") << false;
}

void tst_VideoMediaObject::whenThePeersCameraGoesOffNoRemotePictureIsLeft()
{
    QFETCH(bool, renegotiated);
    // Given alice and bob in a video call
    TwoEnds call;
    End& alice = call.alice;
    End& bob = call.bob;
    const quint16 alicePort = call.alicePort;
    const quint16 bobPort = call.bobPort;
    QTRY_VERIFY_WITH_TIMEOUT(alice.numbers.size() >= 10, MaerluneTest::scaledTimeout(10000));
    QCOMPARE(alice.incoming, QSize(640, 480));

    // When bob turns his camera off
    if (renegotiated) {
        alice.start(bobPort, alicePort, false, true, Map);
        QTest::qWait(500);
    }
    bob.start(alicePort, bobPort, true, false, Map);

    // Then alice's incoming size ends, and stays ended, while her own picture goes on
    QTRY_VERIFY_WITH_TIMEOUT(!alice.incoming.isValid(), MaerluneTest::scaledTimeout(10000));
    const int shown = alice.numbers.size();
    const int sent = alice.sent.size();
    QTest::qWait(int(VideoStreamer::IncomingQuietMs) + 1000); // nothing more is to come
    QVERIFY2(!alice.incoming.isValid(),
        qPrintable(
            QStringLiteral("IN: %1x%2, no video arriving").arg(alice.incoming.width()).arg(alice.incoming.height())));
    QCOMPARE(alice.numbers.size(), shown);
    QCOMPARE(alice.outgoing, QSize(640, 480));
    QVERIFY(alice.sent.size() > sent + 10);
}

void tst_VideoMediaObject::aForgedAnswerNowAndThenGetsNoPicture()
{
    // Given a video call whose description names a third party's address
    const QHostAddress named(QStringLiteral("127.0.0.2"));
    Peer peer(named);
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    object.initDevice(IVideoCaptureDevice::actualCameraInfoList().value(0));
    object.start(named, peer.port(), localPort, false, true, Codec::vp8, Map);
    // When someone answers in its name with a handshake and a datagram of video now and then
    // (twice a second)
    QElapsedTimer clock;
    clock.start();
    int rtp = 0;
    quint16 sequence = 1;
    while (clock.elapsed() < 3000) {
        peer.rtcp.writeDatagram(VideoMediaObject::Handshake, Loopback, quint16(localPort + 1));
        peer.rtp.writeDatagram(vp8Rtp(sequence++), Loopback, localPort);
        QTest::qWait(500);
        rtp += Peer::drain(peer.rtp).size();
    }
    // Then no picture of the camera goes there
    QVERIFY2(rtp == 0, qPrintable(QStringLiteral("%1 RTP packets went to the forged answerer").arg(rtp)));
    QVERIFY(!object.consent()->isFresh(named));
    object.stop();
}

void tst_VideoMediaObject::restartKeepsThePayloadTypesAndChangesTheSsrc()
{
    Peer peer;
    const quint16 localPort = freePortPair();
    VideoMediaObject object;
    object.start(Loopback, peer.port(), localPort, true, false, Codec::vp8, Map);
    QTRY_VERIFY(peer.rtp.hasPendingDatagrams());
    const RtpHeader first = RtpHeader::fromByteArray(peer.rtp.receiveDatagram().data());
    QTest::qWait(2); // a new millisecond seeds a new SSRC
    object.start(Loopback, peer.port(), localPort, true, false, Codec::vp8, CodecValues { { Codec::unspecified, 77 } });
    Peer::drain(peer.rtp);
    QTRY_VERIFY(peer.rtp.hasPendingDatagrams());
    const RtpHeader second = RtpHeader::fromByteArray(peer.rtp.receiveDatagram().data());
    QVERIFY(second.ssrc() != first.ssrc());
    QCOMPARE(second.payloadType(), first.payloadType()); // the first map holds
}

void tst_VideoMediaObject::storedModeFallsBack()
{
    const VideoMode mode = VideoMediaObject::storedVideoMode();
    QCOMPARE(mode.resolution, QSize(-1, -1));
    QCOMPARE(mode.frameRate, 0);
}

QTEST_GUILESS_MAIN(tst_VideoMediaObject)
#include "tst_videomediaobject.moc"
