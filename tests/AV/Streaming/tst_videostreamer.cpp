// The video streamer of a call: two streamers wired to each other as the network would (with
// loss where a test wants it) show each other's test pattern; key frame first, resends from
// the store of the last 1000 packets, key frames on FIR and PLI (at most about twice a
// second), a new SSRC at each reset, and the frames and datagrams that are refused.

#include "AV/Camera/TestPattern.h"
#include "AV/Codecs/FrameConverter.h"
#include "AV/Codecs/VpxCoders.h"
#include "AV/Rtcp/RtcpEnpacker.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Streaming/VideoStreamer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace AV;

namespace {

const CodecValues Map { { Codec::vp8, 96 } };
const QSize Vga(640, 480);

bool isKeyFrameStart(const QByteArray& packet)
{
    // Fixed header, one descriptor byte with S set, then a VP8 key frame tag.
    return packet.size() > 16 && (packet.at(12) & 0x10) && !(packet.at(13) & 1)
        && packet.mid(16, 3) == QByteArray::fromHex("9d012a");
}

/// The frame numbers a receiver reads from the RGB frames it shows.
struct Viewer
{
    explicit Viewer(VideoStreamer& streamer)
    {
        QObject::connect(&streamer, &VideoStreamer::incomingFrame, [this](const QByteArray& rgb) {
            FrameConverter converter;
            converter.setResolution(Vga);
            QByteArray i420;
            converter.rgb24ToYuv420(rgb, i420);
            quint32 number = 0;
            if (TestPattern::read(i420, Vga, &number, nullptr)) {
                numbers.append(number);
            } else {
                ++unreadable;
            }
        });
    }
    QList<quint32> numbers;
    int unreadable = 0;
};

/// Two streamers with the network between them: @p drop decides, per RTP packet from a to
/// b, whether it is lost.
struct Call
{
    Call()
    {
        QObject::connect(&a, &VideoStreamer::packedRtp, [this](const QByteArray& packet) {
            ++sent;
            if (!drop || !drop(packet)) {
                b.depackRtp(packet);
            }
        });
        QObject::connect(&b, &VideoStreamer::packedRtcp, &a, &VideoStreamer::depackRtcp);
        QObject::connect(&b, &VideoStreamer::packedRtp, &a, &VideoStreamer::depackRtp);
        QObject::connect(&a, &VideoStreamer::packedRtcp, &b, &VideoStreamer::depackRtcp);
    }
    void send(quint32 number) { a.sendYuv(Codec::vp8, TestPattern::i420(Vga, number, 0), Vga); }
    VideoStreamer a { Map };
    VideoStreamer b { Map };
    std::function<bool(const QByteArray&)> drop;
    int sent = 0;
};

} // namespace

class tst_VideoStreamer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installWebRtcVideoPlatform(); }
    void patternCrossesInOrderFromAKeyFrame();
    void newResolutionMakesANewEncoder();
    void lossIsRepairedByNack();
    void nackResendsOnlyFromTheLast1000Packets();
    void keyFrameRequestsAreHonouredAtMostTwiceASecond();
    void keyFrameRequestWithoutEncoderIsLogged();
    void resetGivesANewStreamAndDropsTheOldOne();
    void aStreamThatGoesOnAcrossTheReceiversResetIsShownAgainFromAKeyFrame();
    void refusedFrames();
    void otherCodecsSendNothing();
    void emptyPacketsBeforeAnyEncoder();
    void strayPacketsDoNotTakeTheStreamOver();
    void aSecondStreamNeitherTakesARunningPictureNorKeepsIt();
    void aStreamThatShowsNothingForAWhileHasEnded();
};

void tst_VideoStreamer::patternCrossesInOrderFromAKeyFrame()
{
    Call call;
    Viewer viewer(call.b);
    QSignalSpy firstPackets(&call.a, &VideoStreamer::packedRtp);
    QSignalSpy sentResolution(&call.a, &VideoStreamer::resolutionChanged);
    QSignalSpy receivedResolution(&call.b, &VideoStreamer::resolutionChanged);
    QSignalSpy preview(&call.a, &VideoStreamer::outgoingFrame);
    call.send(0);
    QVERIFY(!firstPackets.isEmpty());
    QVERIFY(isKeyFrameStart(firstPackets.first().first().toByteArray()));
    QCOMPARE(sentResolution.count(), 1);
    QCOMPARE(sentResolution.first().at(0).toSize(), QSize(-1, -1));
    QCOMPARE(sentResolution.first().at(1).toSize(), Vga);
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.first().first().toByteArray().size(), 640 * 480 * 3);
    for (quint32 number = 1; number < 20; ++number) {
        call.send(number);
    }
    QCOMPARE(receivedResolution.count(), 1);
    QCOMPARE(receivedResolution.first().at(0).toSize(), Vga);
    QCOMPARE(viewer.unreadable, 0);
    QList<quint32> expected;
    for (quint32 number = 0; number < 20; ++number) {
        expected.append(number);
    }
    QCOMPARE(viewer.numbers, expected);
}

void tst_VideoStreamer::newResolutionMakesANewEncoder()
{
    VideoStreamer streamer(Map);
    QSignalSpy resolution(&streamer, &VideoStreamer::resolutionChanged);
    QSignalSpy packets(&streamer, &VideoStreamer::packedRtp);
    streamer.sendYuv(Codec::vp8, TestPattern::i420(Vga, 0, 0), Vga);
    streamer.sendYuv(Codec::vp8, TestPattern::i420(Vga, 1, 0), Vga);
    const int beforeChange = packets.count();
    streamer.sendYuv(Codec::vp8, TestPattern::i420(QSize(1280, 720), 2, 0), QSize(1280, 720));
    QCOMPARE(resolution.count(), 2);
    QCOMPARE(resolution.last().at(1).toSize(), QSize(1280, 720));
    QVERIFY(isKeyFrameStart(packets.at(beforeChange).first().toByteArray()));
}

void tst_VideoStreamer::lossIsRepairedByNack()
{
    Call call;
    Viewer viewer(call.b);
    QSignalSpy resends(&call.b, &VideoStreamer::packedRtcp);
    int index = 0;
    QSet<quint16> lost;
    call.drop = [&](const QByteArray& packet) {
        const quint16 sequence = RtpHeader::fromByteArray(packet).sequenceNumber();
        // Every 7th packet after the first frame is lost once; its resend gets through.
        if (++index > 10 && index % 7 == 0 && !lost.contains(sequence)) {
            lost.insert(sequence);
            return true;
        }
        return false;
    };
    // Frames at the camera's pace, so that the jitter buffer's NACK interval passes.
    quint32 number = 0;
    QTimer camera;
    connect(&camera, &QTimer::timeout, this, [&] { call.send(number++); });
    camera.start(33);
    QTRY_VERIFY_WITH_TIMEOUT(number >= 45, 10000);
    camera.stop();
    QVERIFY(!lost.isEmpty());
    QVERIFY(!resends.isEmpty());
    // Every frame up to the last repaired gap was shown, in order and readable.
    QCOMPARE(viewer.unreadable, 0);
    QVERIFY2(viewer.numbers.size() >= 40, qPrintable(QString::number(viewer.numbers.size())));
    for (int i = 0; i < viewer.numbers.size(); ++i) {
        QCOMPARE(viewer.numbers.at(i), quint32(i));
    }
}

void tst_VideoStreamer::nackResendsOnlyFromTheLast1000Packets()
{
    VideoStreamer streamer(Map);
    QSignalSpy packets(&streamer, &VideoStreamer::packedRtp);
    for (int i = 0; i < 1001; ++i) {
        streamer.sendEmpty();
    }
    QCOMPARE(packets.count(), 1001);
    const QByteArray first = packets.at(0).first().toByteArray();
    const QByteArray second = packets.at(1).first().toByteArray();
    packets.clear();
    RtcpEnpacker peer(1);
    connect(&peer, &RtcpEnpacker::packed, &streamer, &VideoStreamer::depackRtcp);
    const quint16 firstSequence = RtpHeader::fromByteArray(first).sequenceNumber();
    peer.packNack(0, firstSequence, 0);
    QCOMPARE(packets.count(), 0);
    peer.packNack(0, quint16(firstSequence + 1), 0);
    QCOMPARE(packets.count(), 1);
    QCOMPARE(packets.first().first().toByteArray(), second);
    // Resent packets are not stored again: asking once more resends the one copy.
    peer.packNack(0, quint16(firstSequence + 1), 0);
    QCOMPARE(packets.count(), 2);
}

void tst_VideoStreamer::keyFrameRequestsAreHonouredAtMostTwiceASecond()
{
    VideoStreamer streamer(Map);
    QList<bool> keys;
    connect(&streamer, &VideoStreamer::packedRtp, this, [&keys](const QByteArray& packet) {
        if (packet.at(12) & 0x10) {
            keys.append(isKeyFrameStart(packet));
        }
    });
    quint32 number = 0;
    const auto sendFrame = [&] { streamer.sendYuv(Codec::vp8, TestPattern::i420(Vga, number++, 0), Vga); };
    sendFrame();
    QCOMPARE(keys, QList<bool> { true });
    // A flood of PLIs and FIRs right after the first key frame makes no key frame at once...
    RtcpEnpacker peer(1);
    connect(&peer, &RtcpEnpacker::packed, &streamer, &VideoStreamer::depackRtcp);
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    for (int i = 0; i < 20; ++i) {
        peer.keyframeReceived();
        peer.packFir();
        streamer.depackRtcp(QByteArray::fromHex("81ce000200000001"
                                                "00000002"));
    }
    sendFrame();
    QCOMPARE(keys.last(), false);
    // ...but one as soon as the interval has passed, and only one.
    bool keyFrameSent = false;
    QTRY_VERIFY_WITH_TIMEOUT(keyFrameSent = keyFrameSent || (sendFrame(), keys.last()), 3000);
    QVERIFY(sinceRequest.elapsed() >= VideoStreamer::MinKeyframeIntervalMs - 50);
    sendFrame();
    sendFrame();
    QCOMPARE(keys.count(true), 2);
    QCOMPARE(keys.last(), false);
}

void tst_VideoStreamer::keyFrameRequestWithoutEncoderIsLogged()
{
    VideoStreamer streamer(Map);
    QTest::ignoreMessage(QtCriticalMsg, "Video encoder not initialized, key frame generation not possible");
    streamer.depackRtcp(QByteArray::fromHex("81ce000200000001"
                                            "00000002"));
}

void tst_VideoStreamer::resetGivesANewStreamAndDropsTheOldOne()
{
    Call call;
    Viewer viewer(call.b);
    call.send(0);
    call.send(1);
    QCOMPARE(viewer.numbers.size(), 2);
    const quint32 oldSsrc = call.a.ssrc();
    QByteArray oldPacket;
    connect(&call.a, &VideoStreamer::packedRtp, this, [&oldPacket](const QByteArray& packet) { oldPacket = packet; });
    call.send(2);
    QCOMPARE(viewer.numbers.size(), 3);
    // The receiver starts over: the old stream's late packets are dropped before its buffer.
    call.b.reset();
    call.b.depackRtp(oldPacket);
    QCOMPARE(viewer.numbers.size(), 3);
    QTest::qWait(2); // a new millisecond seeds a new SSRC
    call.a.reset();
    QVERIFY(call.a.ssrc() != oldSsrc);
    // The encoder survived the reset, so the new stream starts without a key frame: the
    // receiver asks for one and shows the new stream from it.
    quint32 number = 3;
    QTRY_VERIFY_WITH_TIMEOUT((call.send(number++), viewer.numbers.size() > 4), 5000);
    QCOMPARE(viewer.unreadable, 0);
    QVERIFY(viewer.numbers.last() > 3);
    // Datagrams of 14 bytes or fewer are ignored.
    call.b.depackRtp(RtpHeader(false, 96, 1, 2, 3).toByteArray() + "ab");
}

void tst_VideoStreamer::aStreamThatGoesOnAcrossTheReceiversResetIsShownAgainFromAKeyFrame()
{
    // A resumed call: the peer started its new stream before this side's media started
    // again, so the stream current at the reset is the one that goes on.
    Call call;
    Viewer viewer(call.b);
    call.send(0);
    call.send(1);
    QCOMPARE(viewer.numbers.size(), 2);
    call.b.reset();
    // Its frames before a key frame cannot be decoded and are not shown; it is asked for a key
    // frame and shown again from it.
    quint32 number = 2;
    QTRY_VERIFY_WITH_TIMEOUT((call.send(number++), viewer.numbers.size() > 3), 5000);
    QCOMPARE(viewer.unreadable, 0);
    QVERIFY(viewer.numbers.last() > 2);
    // A stream replaced by the peer's next one stays dropped: its late packets show nothing.
    QByteArray oldPacket;
    connect(&call.a, &VideoStreamer::packedRtp, this, [&oldPacket](const QByteArray& packet) { oldPacket = packet; });
    call.send(number++);
    QTest::qWait(2); // a new millisecond seeds a new SSRC
    call.a.reset();
    QTRY_VERIFY_WITH_TIMEOUT(
        (call.send(number++), viewer.numbers.size() > 0 && viewer.numbers.last() >= number - 2), 5000);
    const int shown = viewer.numbers.size();
    call.b.depackRtp(oldPacket);
    QCOMPARE(viewer.numbers.size(), shown);
}

void tst_VideoStreamer::refusedFrames()
{
    VideoStreamer streamer(Map);
    QSignalSpy packets(&streamer, &VideoStreamer::packedRtp);
    QSignalSpy preview(&streamer, &VideoStreamer::outgoingFrame);
    // A short RGB frame would be read past its end: it is refused, not sent.
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression("resolution.width\\(\\) \\* resolution.height\\(\\) \\* 3 == rgb24Frame.size\\(\\)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses an RGB frame of 100 bytes"));
    streamer.sendRgb(Codec::vp8, QByteArray(100, '\0'), Vga);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses a frame of 1000 bytes"));
    streamer.sendYuv(Codec::vp8, QByteArray(1000, '\0'), Vga);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses a frame of"));
    streamer.sendYuv(Codec::vp8, QByteArray(64, '\0'), QSize(8192, 2));
    QCOMPARE(packets.count(), 0);
    QCOMPARE(preview.count(), 0);
    // A whole RGB frame is sent.
    streamer.sendRgb(Codec::vp8, QByteArray(640 * 480 * 3, '\x40'), Vga);
    QCOMPARE(preview.count(), 1);
    QVERIFY(packets.count() > 0);
}

void tst_VideoStreamer::otherCodecsSendNothing()
{
    VideoStreamer streamer(Map);
    QSignalSpy packets(&streamer, &VideoStreamer::packedRtp);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Video streamer only support vp8 codec!"));
    QTest::ignoreMessage(QtInfoMsg, "Video encoder type did not match, creating the correct encoder...");
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Creating video encoder vp9 with resolution"));
    QTest::ignoreMessage(QtCriticalMsg, "Codec vp9 is not supported");
    QTest::ignoreMessage(QtCriticalMsg, "Video encoder vp9 was created failure");
    QTest::ignoreMessage(QtCriticalMsg, "Unable to encode video data, encoder initialized with error!");
    streamer.sendYuv(Codec::vp9, TestPattern::i420(Vga, 0, 0), Vga);
    QCOMPARE(packets.count(), 0);
}

void tst_VideoStreamer::emptyPacketsBeforeAnyEncoder()
{
    VideoStreamer streamer(Map);
    QSignalSpy packets(&streamer, &VideoStreamer::packedRtp);
    streamer.sendEmpty();
    streamer.sendEmpty();
    QCOMPARE(packets.count(), 2);
    const RtpHeader first = RtpHeader::fromByteArray(packets.at(0).first().toByteArray());
    const RtpHeader second = RtpHeader::fromByteArray(packets.at(1).first().toByteArray());
    QCOMPARE(packets.at(0).first().toByteArray().size(), 13);
    QCOMPARE(first.payloadType(), 0);
    QCOMPARE(first.ssrc(), streamer.ssrc());
    QCOMPARE(second.timestamp(), first.timestamp());
    QCOMPARE(quint16(second.sequenceNumber() - first.sequenceNumber()), quint16(1));
}

void tst_VideoStreamer::strayPacketsDoNotTakeTheStreamOver()
{
    Call call;
    Viewer viewer(call.b);
    QSignalSpy requests(&call.b, &VideoStreamer::packedRtcp);
    call.send(0);
    call.send(1);
    // Packets of another SSRC that start no key frame, and ones that are no VP8 of the call,
    // reach nothing, and while the stream shown runs they ask the peer for nothing either
    for (int i = 0; i < 5; ++i) {
        call.b.depackRtp(RtpHeader(false, 96, quint16(9000 + i), 77, 0x4242).toByteArray() + QByteArray::fromHex("90")
            + QByteArray(20, 'x'));
        call.b.depackRtp(RtpHeader(false, 97, quint16(9000 + i), 77, 0x1234).toByteArray() + QByteArray(20, 'x'));
    }
    QCOMPARE(requests.count(), 0);
    call.send(2);
    call.send(3);
    QCOMPARE(viewer.numbers, (QList<quint32> { 0, 1, 2, 3 }));
}

void tst_VideoStreamer::aSecondStreamNeitherTakesARunningPictureNorKeepsIt()
{
    Call call;
    Viewer viewer(call.b);
    VideoStreamer other(Map);
    connect(&other, &VideoStreamer::packedRtp, &call.b, &VideoStreamer::depackRtp);
    constexpr quint32 Other = 1000000;
    quint32 number = 0;
    quint32 otherNumber = Other;
    const auto sendOther = [&] { other.sendYuv(Codec::vp8, TestPattern::i420(Vga, otherNumber++, 0), Vga); };
    const auto othersShown = [&] {
        return std::count_if(viewer.numbers.cbegin(), viewer.numbers.cend(), [](quint32 n) { return n >= Other; });
    };
    // Given the peer's stream shown, when a second one (its own key frame first) comes beside it
    call.send(number++);
    for (int i = 0; i < 20; ++i) {
        call.send(number++);
        sendOther();
        QTest::qWait(10);
    }
    // Then only the peer's frames are shown
    QCOMPARE(othersShown(), 0);
    QCOMPARE(viewer.numbers.size(), 21);
    // When the peer's stream goes quiet, the second one is asked for a key frame and shown from it
    connect(&call.b, &VideoStreamer::packedRtcp, &other, &VideoStreamer::depackRtcp);
    QTest::qWait(int(VideoStreamer::StreamQuietMs) + 100);
    QTRY_VERIFY_WITH_TIMEOUT((sendOther(), !viewer.numbers.isEmpty() && viewer.numbers.last() >= Other), 5000);
    // And when that one goes quiet in turn, the peer's stream that comes back is shown again
    QTest::qWait(int(VideoStreamer::StreamQuietMs) + 100);
    QTRY_VERIFY_WITH_TIMEOUT((call.send(number++), viewer.numbers.last() < Other), 5000);
    QCOMPARE(viewer.unreadable, 0);
}

void tst_VideoStreamer::aStreamThatShowsNothingForAWhileHasEnded()
{
    Call call;
    Viewer viewer(call.b);
    QSignalSpy resolution(&call.b, &VideoStreamer::resolutionChanged);
    call.send(0);
    call.send(1);
    QCOMPARE(resolution.count(), 1);
    QCOMPARE(resolution.last().at(0).toSize(), Vga);
    // When the peer sends nothing more, its size ends after a while (and not before)
    QElapsedTimer quiet;
    quiet.start();
    QTRY_VERIFY_WITH_TIMEOUT(resolution.count() == 2, 3 * int(VideoStreamer::IncomingQuietMs));
    QVERIFY(quiet.elapsed() >= VideoStreamer::IncomingQuietMs - 50);
    QCOMPARE(resolution.last().at(0).toSize(), QSize(-1, -1));
    // And a stream that comes back is shown again from a key frame it is asked for
    quint32 number = 2;
    QTRY_VERIFY_WITH_TIMEOUT((call.send(number++), resolution.last().at(0).toSize() == Vga), 5000);
    QTRY_VERIFY_WITH_TIMEOUT((call.send(number++), viewer.numbers.last() > 2), 5000);
}

QTEST_MAIN(tst_VideoStreamer)
#include "tst_videostreamer.moc"
