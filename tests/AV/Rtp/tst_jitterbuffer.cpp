// The jitter buffer of the video stream and the packet filter of the media stack: order,
// gaps and their NACKs, duplicates, stale packets, key frames and the start over.

#include "AV/Rtp/JitterBuffer.h"
#include "AV/Rtp/PacketFilter.h"
#include "AV/Rtp/RtpHeader.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AV;

namespace {

// Feeds hand-made VP8 packets to the jitter buffer and checks through signal spies which sequence
// numbers come out, in what order, and when a key frame or a resend is asked for. The packet
// helper puts a one-byte descriptor and a frame start behind a 12-byte RTP header, and delivered
// turns what a spy caught back into sequence numbers. Running supplies a buffer already past its
// key frame. Each test builds its own buffer, so none depends on another, and the spies are not
// cleared, so an expected list covers everything since the first packet.
QByteArray packet(quint16 sequence, quint32 timestamp, bool key = false, quint32 ssrc = 5)
{
    QByteArray bytes = RtpHeader(false, 96, sequence, timestamp, ssrc).toByteArray();
    bytes.append(char(key ? 0x10 : 0x20));
    // Bit 0 of the first byte tells the frames apart: clear in 0x10 for a key frame, set in 0x11
    // for an inter frame. Only the key frame goes on with a start code and a size, here 640x480.
    bytes.append(key ? QByteArray::fromHex("1002009d012a8002e001") : QByteArray::fromHex("110200"));
    bytes.append(QByteArray(20, 'v'));
    return bytes;
}

QList<int> delivered(const QSignalSpy& spy)
{
    QList<int> sequences;
    for (const auto& arguments : spy) {
        sequences.append(RtpHeader::fromByteArray(arguments.first().toByteArray()).sequenceNumber());
    }
    return sequences;
}

/// A buffer that has delivered the key frame @p sequence.
struct Running
{
    // The body runs after the spies below have connected, so ready already holds the key frame and
    // expected lists begin with its number.
    explicit Running(quint16 sequence, quint32 timestamp = 1000) { buffer.insert(packet(sequence, timestamp, true)); }
    // Has to be declared ahead of the spies, which connect to it while they are initialised.
    JitterBuffer buffer;
    QSignalSpy ready { &buffer, &JitterBuffer::packetReady };
    QSignalSpy keyRequests { &buffer, &JitterBuffer::keyFrameRequest };
    QSignalSpy nacks { &buffer, &JitterBuffer::packetRequest };
};

} // namespace

class tst_JitterBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packetFilterOrdersByTheMediaStacksRule();
    void keyFrameStartsTheStreamInOrder();
    void nothingBeforeAKeyFrame();
    void aGapHoldsBackUntilItCloses();
    void aLateGapIsAskedForAgain();
    void duplicatesAndStalePacketsAreDropped();
    void successorCrossesTheWrap();
    void farAheadWithinOneTimestampIsOld();
    void fullBufferStartsOver();
    void newSourceIsToldOnce();
};

void tst_JitterBuffer::packetFilterOrdersByTheMediaStacksRule()
{
    PacketFilter filter;
    QVERIFY(!filter.isOldPacket(0, 0));
    filter.setValues(5, 1000);
    QVERIFY(!filter.isOldPacket(6, 1000));
    // A later timestamp outweighs a lower sequence number.
    QVERIFY(!filter.isOldPacket(3, 2000));
    // Equal values count as old, which catches a repeated packet.
    QVERIFY(filter.isOldPacket(5, 1000));
    QVERIFY(filter.isOldPacket(4, 1000));
    QVERIFY(filter.isOldPacket(4, 999));
    // Ahead across the wrap of the timestamp.
    QVERIFY(PacketFilter::secondMore(1, 0xFFFFFF00u, 9, 0x10));
}

void tst_JitterBuffer::keyFrameStartsTheStreamInOrder()
{
    JitterBuffer buffer;
    QSignalSpy key(&buffer, &JitterBuffer::keyframeReceived);
    QSignalSpy ready(&buffer, &JitterBuffer::packetReady);
    buffer.insert(packet(10, 1000, true));
    QCOMPARE(key.count(), 1);
    QCOMPARE(delivered(ready), QList<int> { 10 });
    buffer.insert(packet(11, 1000));
    QCOMPARE(delivered(ready), (QList<int> { 10, 11 }));
    buffer.insert(packet(12, 1000));
    QCOMPARE(delivered(ready), (QList<int> { 10, 11, 12 }));
}

void tst_JitterBuffer::nothingBeforeAKeyFrame()
{
    JitterBuffer buffer;
    QSignalSpy requests(&buffer, &JitterBuffer::keyFrameRequest);
    QSignalSpy ready(&buffer, &JitterBuffer::packetReady);
    buffer.insert(packet(1, 100));
    buffer.insert(packet(2, 100));
    // Each refused packet asks anew, not just the first one.
    QCOMPARE(requests.count(), 2);
    QCOMPARE(ready.count(), 0);
}

void tst_JitterBuffer::aGapHoldsBackUntilItCloses()
{
    Running run(10);
    run.buffer.insert(packet(12, 1000));
    QCOMPARE(delivered(run.ready), QList<int> { 10 });
    // This one call releases both 11 and the 12 held behind it.
    run.buffer.insert(packet(11, 1000));
    QCOMPARE(delivered(run.ready), (QList<int> { 10, 11, 12 }));
    QCOMPARE(run.nacks.count(), 0);
}

void tst_JitterBuffer::aLateGapIsAskedForAgain()
{
    Running run(100);
    run.buffer.insert(packet(102, 1000));
    QSignalSpy settle(&run.buffer, &JitterBuffer::keyframeReceived);
    // No key frame is inserted, so the wait runs out and returns false; it is there to let the
    // time pass.
    QVERIFY(!settle.wait(JitterBuffer::NackIntervalMs + 30)); // the NACK interval passes
    // blp is a bit mask over the numbers after pid. 6 is binary 110: bit 0 is clear because 102
    // arrived, bits 1 and 2 ask for 103 and 104. The expectation must be set before the insert
    // that logs the message.
    QTest::ignoreMessage(QtDebugMsg, "RTCP: Jitter: NACK request: pid = 101  blp = 6 size = 2");
    run.buffer.insert(packet(105, 1000));
    QCOMPARE(run.nacks.count(), 1);
    // 100 is the last packet delivered, just before the gap.
    QCOMPARE(run.nacks.first().at(0).value<uint16_t>(), uint16_t(100));
    QCOMPARE(run.nacks.first().at(1).value<uint16_t>(), uint16_t(101));
    QCOMPARE(run.nacks.first().at(2).value<uint16_t>(), uint16_t(6));
    // Within the interval no second NACK.
    run.buffer.insert(packet(107, 1000));
    QCOMPARE(run.nacks.count(), 1);
}

void tst_JitterBuffer::duplicatesAndStalePacketsAreDropped()
{
    Running run(10);
    run.buffer.insert(packet(12, 1000));
    // Repeats a packet still held back; 9 and 10 below are at or before the last one delivered.
    run.buffer.insert(packet(12, 1000));
    run.buffer.insert(packet(9, 1000));
    run.buffer.insert(packet(10, 1000));
    run.buffer.insert(packet(11, 1000));
    QCOMPARE(delivered(run.ready), (QList<int> { 10, 11, 12 }));
}

void tst_JitterBuffer::successorCrossesTheWrap()
{
    Running run(65535, 5000);
    run.buffer.insert(packet(0, 5000));
    // The step from 0 to 1 also moves to a new timestamp, which does not break the succession.
    run.buffer.insert(packet(1, 5090));
    QCOMPARE(delivered(run.ready), (QList<int> { 65535, 0, 1 }));
}

void tst_JitterBuffer::farAheadWithinOneTimestampIsOld()
{
    Running run(10);
    // 360 shares the timestamp of 10 but lies 350 numbers ahead; it neither comes out nor keeps 11
    // from passing.
    run.buffer.insert(packet(10 + 350, 1000));
    run.buffer.insert(packet(11, 1000));
    QCOMPARE(delivered(run.ready), (QList<int> { 10, 11 }));
}

void tst_JitterBuffer::fullBufferStartsOver()
{
    Running run(10);
    // 11 is left out, so nothing here can be delivered and the buffer fills to its limit.
    for (int i = 0; i < JitterBuffer::MaxPackets; ++i) {
        run.buffer.insert(packet(quint16(12 + i), 1000 + quint32(i) * 90));
    }
    QCOMPARE(run.keyRequests.count(), 0);
    // An insert into the full buffer starts it over, even with the very packet that would have
    // closed the gap.
    run.buffer.insert(packet(11, 1000));
    QCOMPARE(run.keyRequests.count(), 1);
    QCOMPARE(delivered(run.ready), QList<int> { 10 });
    // Waiting again: the missing packet no longer helps.
    run.buffer.insert(packet(11, 1000));
    QCOMPARE(run.keyRequests.count(), 2);
}

void tst_JitterBuffer::newSourceIsToldOnce()
{
    JitterBuffer buffer;
    QSignalSpy changed(&buffer, &JitterBuffer::callerSsrcChanged);
    buffer.insert(packet(10, 1000, true, 77));
    buffer.insert(packet(11, 1000, false, 77));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<uint32_t>(), 77u);
}

QTEST_GUILESS_MAIN(tst_JitterBuffer)
#include "tst_jitterbuffer.moc"
