// The RTCP feedback of video: the formats as written and read (short input gives neutral
// values), the NACK and FIR datagrams the receiving side writes, and the reader of what the
// peer sends, hostile datagrams among it.

#include "AV/Rtcp/RtcpDepacker.h"
#include "AV/Rtcp/RtcpEnpacker.h"
#include "AV/Rtcp/RtcpHeaders.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AV;

// Checks RTCP feedback at three levels: the header classes against exact bytes, the datagrams
// RtcpEnpacker emits through packed, and the signals RtcpDepacker raises when fed hand-written or
// enpacked bytes. The enpacker remembers the caller's SSRC, the FIR number and its repeats, and
// the depacker remembers the last FIR number, so the order of calls within a test matters. Test
// functions build their own objects and share no state. Expected log lines are announced before
// the call that writes them, and QtTest fails a test whose announced line never comes.
Q_DECLARE_METATYPE(QList<uint16_t>)

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Takes the first argument of each recorded signal in the order of emission, so last() is the
// newest datagram.
QList<QByteArray> packets(const QSignalSpy& spy)
{
    QList<QByteArray> all;
    for (const auto& arguments : spy) {
        all.append(arguments.first().toByteArray());
    }
    return all;
}

// The entry starts at byte 12, behind the 4-byte RTCP header and the 8-byte feedback header. Its
// number sits after a 4-byte SSRC, at byte 16 of the datagram.
quint8 firSequenceOf(const QByteArray& datagram)
{
    return FirHeader::fromByteArray(datagram.mid(12)).sequenceNumber();
}

} // namespace

class tst_Rtcp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatsAreWrittenBigEndian();
    void headerReadsBack();
    void shortInputGivesNeutralValues();
    void firEntryKeepsReservedBytes();
    void nackDatagramIs48Bytes();
    void firDatagramIs20Bytes();
    void firSequenceNumberMovesAfterTenRepeatsOrAKeyFrame();
    void nackRequests_data();
    void nackRequests();
    void keyFrameRequests();
    void shortDatagramsAreErrors_data();
    void shortDatagramsAreErrors();
    void hostileDatagramsNeverReadPastTheirEnd();
};

void tst_Rtcp::initTestCase()
{
    // QSignalSpy can record arguments of these types only once they are registered, so this has to
    // happen before any spy is made.
    qRegisterMetaType<QList<uint16_t>>();
    qRegisterMetaType<RtcpDepacker::ErrorCode>();
}

void tst_Rtcp::formatsAreWrittenBigEndian()
{
    // The first byte packs version 2 into the top two bits, then the padding bit, then five bits
    // of sub-type: 0x80 + 1 = 0x81. 0xcd is 205, the payload type read back in headerReadsBack().
    QCOMPARE(RtcpHeader(1, RtcpHeader::RTPFB, 3).toByteArray(), hex("81cd0003"));
    QCOMPARE(RtcpHeader(4, RtcpHeader::PSFB, 4).toByteArray(), hex("84ce0004"));
    // Only the low five bits of the sub-type survive.
    QCOMPARE(RtcpHeader(33, RtcpHeader::RR, 0).toByteArray(), hex("81c90000"));
    QCOMPARE(RtcpReportHeader(1, RtcpHeader::RR, 7, 0x01020304).toByteArray(), hex("81c9000701020304"));
    // The arguments land at bytes 0, 10 and 12 of the 24-byte block: 4660 is 0x1234 and 8000 is
    // 0x1f40. The remaining fields are written as zeros.
    QCOMPARE(RtcpReportBlock(0xa1a2a3a4, 4660, 8000).toByteArray(),
        hex("a1a2a3a4"
            "00000000"
            "0000"
            "1234"
            "00001f40"
            "0000000000000000"));
    QCOMPARE(FbHeader(1, 2).toByteArray(), hex("0000000100000002"));
    QCOMPARE(NackHeader(1000, 0x0005).toByteArray(), hex("03e80005"));
    QCOMPARE(FirHeader(0xa1a2a3a4, 7).toByteArray(), hex("a1a2a3a407000000"));
}

void tst_Rtcp::headerReadsBack()
{
    // Two bytes follow the header and are ignored.
    const RtcpHeader header = RtcpHeader::fromByteArray(hex("81cd0003ffff"));
    QCOMPARE(header.version(), 2);
    QVERIFY(!header.hasPadding());
    QCOMPARE(header.subType(), quint8(1));
    QCOMPARE(header.payloadType(), quint8(205));
    QCOMPARE(header.length(), quint16(3));
    // The length field counts 32-bit words less one, so 3 means 3 * 4 + 4 = 16 bytes. This is the
    // announced size; the input here holds six bytes, so a reader must compare it with what is
    // left.
    QCOMPARE(header.sizeInBytes(), 16);
    // 0xa0 is version 2 with the padding bit set and sub-type 0.
    const RtcpReportHeader report = RtcpReportHeader::fromByteArray(hex("a0c9ffff01020304"));
    QVERIFY(report.header().hasPadding());
    // 262144 does not fit into 16 bits, so the size must be computed in a wider type than the
    // length field.
    QCOMPARE(report.header().sizeInBytes(), 65535 * 4 + 4);
    QCOMPARE(report.ssrc(), 0x01020304u);
    const NackHeader nack = NackHeader::fromByteArray(hex("03e80005"));
    QCOMPARE(nack.pid(), quint16(1000));
    QCOMPARE(nack.blp(), quint16(5));
    const FbHeader fb = FbHeader::fromByteArray(hex("0000000100000002"));
    QCOMPARE(fb.ssrcSender(), 1u);
    QCOMPARE(fb.ssrcSource(), 2u);
}

void tst_Rtcp::shortInputGivesNeutralValues()
{
    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than RTCP header!");
    const RtcpHeader header = RtcpHeader::fromByteArray(hex("81cd00"));
    QCOMPARE(header.payloadType(), quint8(0));
    // An empty header still counts as its own four bytes, not 0.
    QCOMPARE(header.sizeInBytes(), 4);
    QCOMPARE(header.version(), 2);

    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than RTCP report header!");
    // Seven of eight bytes. The first four would make a whole header with type 201, yet the
    // payload type comes back as 0: a short report is refused as a whole, not read in part.
    const RtcpReportHeader report = RtcpReportHeader::fromByteArray(hex("81c90007010203"));
    QCOMPARE(report.ssrc(), 0u);
    QCOMPARE(report.header().payloadType(), quint8(0));

    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than RTCP-FB packet!");
    QCOMPARE(FbHeader::fromByteArray(hex("00000001000000")).ssrcSender(), 0u);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NACK"));
    // Packet 0 with an empty mask is also a valid request, so the neutral value cannot be told
    // from a real one. A reader has to check the size first, as
    // hostileDatagramsNeverReadPastTheirEnd() demands.
    const NackHeader nack = NackHeader::fromByteArray(hex("03e800"));
    QCOMPARE(nack.pid(), quint16(0));
    QCOMPARE(nack.blp(), quint16(0));

    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than RTCP-FB-FIR packet!");
    const FirHeader fir = FirHeader::fromByteArray(hex("a1a2a3a40700"));
    QCOMPARE(fir.ssrcRequester(), 0u);
    QCOMPARE(fir.sequenceNumber(), quint8(0));
}

void tst_Rtcp::firEntryKeepsReservedBytes()
{
    // The last three bytes are reserved. A header built from values writes them as zeros, while
    // one that was read gives them back as they came.
    const FirHeader fir = FirHeader::fromByteArray(hex("a1a2a3a407abcdef"));
    QCOMPARE(fir.ssrcRequester(), 0xa1a2a3a4u);
    QCOMPARE(fir.sequenceNumber(), quint8(7));
    QCOMPARE(fir.toByteArray(), hex("a1a2a3a407abcdef"));
}

void tst_Rtcp::nackDatagramIs48Bytes()
{
    RtcpEnpacker enpacker(0xaaaaaaaa);
    QSignalSpy packed(&enpacker, &RtcpEnpacker::packed);
    // 999 (0x03e7) goes into the report block and 1000 (0x03e8) with mask 5 into the NACK entry.
    // The same call is made before and after the SSRC is set, to show that it changes only the
    // datagrams packed later.
    enpacker.packNack(999, 1000, 5);
    enpacker.setCallerSsrc(0xbbbbbbbb);
    enpacker.packNack(999, 1000, 5);
    QCOMPARE(packed.count(), 2);
    // Before the caller's SSRC is known its fields are 0.
    QCOMPARE(packed.at(0).first().toByteArray(),
        hex("81c90007aaaaaaaa"
            "00000000000000000000"
            "03e7"
            "00001f40"
            "0000000000000000"
            "81cd0003aaaaaaaa00000000"
            "03e80005"));
    const QByteArray nack = packed.at(1).first().toByteArray();
    // A receiver report of 7 * 4 + 4 = 32 bytes, then a NACK of 3 * 4 + 4 = 16.
    QCOMPARE(nack.size(), 48);
    QCOMPARE(nack,
        hex("81c90007aaaaaaaa"
            "bbbbbbbb000000000000"
            "03e7"
            "00001f40"
            "0000000000000000"
            "81cd0003aaaaaaaabbbbbbbb"
            "03e80005"));
}

void tst_Rtcp::firDatagramIs20Bytes()
{
    RtcpEnpacker enpacker(0xaaaaaaaa);
    enpacker.setCallerSsrc(0xbbbbbbbb);
    QSignalSpy packed(&enpacker, &RtcpEnpacker::packed);
    enpacker.packFir();
    QCOMPARE(packed.count(), 1);
    // The caller's SSRC appears twice, in the feedback header and in the FIR entry. Length 4 gives
    // 4 * 4 + 4 = 20 bytes, and the first command number is 0.
    QCOMPARE(packed.first().first().toByteArray(), hex("84ce0004aaaaaaaabbbbbbbbbbbbbbbb00000000"));
}

void tst_Rtcp::firSequenceNumberMovesAfterTenRepeatsOrAKeyFrame()
{
    RtcpEnpacker enpacker(1);
    QSignalSpy packed(&enpacker, &RtcpEnpacker::packed);
    QTest::ignoreMessage(QtInfoMsg, "RTCP: Pack FIR 1");
    // Ten datagrams repeat number 0 and the eleventh moves on to 1. The repeats let the peer
    // recognise one request sent several times.
    for (int i = 0; i < 11; ++i) {
        enpacker.packFir();
    }
    QList<int> sequences;
    for (const QByteArray& datagram : packets(packed)) {
        sequences.append(firSequenceOf(datagram));
    }
    QCOMPARE(sequences, (QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));

    // A key frame makes the next request a new one, and the count starts again.
    enpacker.keyframeReceived();
    // The number was 1, sent once; the key frame moves it to 2 without waiting for ten repeats.
    enpacker.packFir();
    QCOMPARE(firSequenceOf(packets(packed).last()), quint8(2));
    // With the datagram above these make ten that carry 2, so the next one must carry 3.
    for (int i = 0; i < 9; ++i) {
        enpacker.packFir();
    }
    QCOMPARE(firSequenceOf(packets(packed).last()), quint8(2));
    QTest::ignoreMessage(QtInfoMsg, "RTCP: Pack FIR 3");
    enpacker.packFir();
    QCOMPARE(firSequenceOf(packets(packed).last()), quint8(3));

    // The command number wraps from 255 to 0.
    for (int i = 3; i < 255; ++i) {
        // Each round raises the number by one, since a key frame comes before each request: 252
        // rounds take it from 3 to 255.
        enpacker.keyframeReceived();
        enpacker.packFir();
    }
    QCOMPARE(firSequenceOf(packets(packed).last()), quint8(255));
    enpacker.keyframeReceived();
    enpacker.packFir();
    QCOMPARE(firSequenceOf(packets(packed).last()), quint8(0));
}

void tst_Rtcp::nackRequests_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<uint16_t>>("requested");
    // Header and both SSRCs, 12 bytes in all. Most rows append the 4-byte entry that completes the
    // announced 16.
    const QByteArray nack = hex("81cd00030000000100000002");
    QTest::newRow("one packet") << nack + hex("03e80000") << QList<uint16_t> { 1000 };
    // Bit n of the mask asks for the packet n + 1 after the named one: 5 has bits 0 and 2 set,
    // which adds 1001 and 1003.
    QTest::newRow("mask") << nack + hex("03e80005") << QList<uint16_t> { 1000, 1001, 1003 };
    // Packet numbers are 16 bits wide, so 65535 + 1 is 0 and the list goes on from there.
    QTest::newRow("across the wrap") << nack + hex("ffff0003") << QList<uint16_t> { 65535, 0, 1 };
    QTest::newRow("all sixteen") << nack + hex("0001ffff")
                                 << QList<uint16_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 };
    // A report in front is skipped; only the NACK is acted on.
    RtcpEnpacker enpacker(1);
    QByteArray compound;
    QObject::connect(&enpacker, &RtcpEnpacker::packed, [&compound](const QByteArray& packet) { compound = packet; });
    // The signal is delivered during the call, so compound is filled before the row below copies
    // it. 0x8000 is bit 15 and asks for 11 + 16 = 27.
    enpacker.packNack(10, 11, 0x8000);
    QTest::newRow("behind a receiver report") << compound << QList<uint16_t> { 11, 27 };
    // Only the first entry of a message is read.
    QTest::newRow("second entry ignored")
        << hex("81cd0004000000010000000203e80000") + hex("07d00000") << QList<uint16_t> { 1000 };
    // A NACK behind an SDES packet and a BYE.
    QTest::newRow("behind others") << hex("81ca000100000001") + hex("81cb000100000001") + nack + hex("00050000")
                                   << QList<uint16_t> { 5 };
}

void tst_Rtcp::nackRequests()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<uint16_t>, requested);
    RtcpDepacker depacker;
    QSignalSpy requests(&depacker, &RtcpDepacker::packetsRequested);
    QSignalSpy keyFrames(&depacker, &RtcpDepacker::keyframeRequested);
    depacker.depack(datagram);
    // One signal carries the whole list, however many packets it names. The count is checked
    // before first() is used, which needs a non-empty spy.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().first().value<QList<uint16_t>>(), requested);
    QCOMPARE(keyFrames.count(), 0);
}

void tst_Rtcp::keyFrameRequests()
{
    RtcpDepacker depacker;
    QSignalSpy keyFrames(&depacker, &RtcpDepacker::keyframeRequested);
    QSignalSpy requests(&depacker, &RtcpDepacker::packetsRequested);
    // Everything up to the command number; the four bytes appended below are that number and three
    // reserved bytes.
    const QByteArray fir = hex("84ce0004aaaaaaaabbbbbbbbcccccccc");
    // 255 is where the reader starts: a first FIR that carries it is a repeat.
    depacker.depack(fir + hex("ff000000"));
    QCOMPARE(keyFrames.count(), 0);
    // 0 differs from the starting 255 and asks once; the same number again is taken as a repeat.
    // RtcpEnpacker also begins at 0, so its first request is acted on.
    depacker.depack(fir + hex("00000000"));
    depacker.depack(fir + hex("00000000"));
    QCOMPARE(keyFrames.count(), 1);
    depacker.depack(fir + hex("01000000"));
    QCOMPARE(keyFrames.count(), 2);
    // A PLI always asks, and nothing behind its feedback header is read.
    const QByteArray pli = hex("81ce0002aaaaaaaabbbbbbbb");
    // PLI carries no command number, so two identical ones count twice: 2 + 2 = 4.
    depacker.depack(pli);
    depacker.depack(pli);
    QCOMPARE(keyFrames.count(), 4);
    // Other feedback kinds are ignored.
    depacker.depack(hex("83ce0002aaaaaaaabbbbbbbb"));
    // The bytes behind the feedback header would be a valid entry for packet 1000, but sub-type 3
    // is not a NACK, so nothing is requested.
    depacker.depack(hex("83cd0003aaaaaaaabbbbbbbb03e80000"));
    QCOMPARE(keyFrames.count(), 4);
    QCOMPARE(requests.count(), 0);
}

void tst_Rtcp::shortDatagramsAreErrors_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // The code travels as int, which needs no meta-type of its own in the data table.
    QTest::addColumn<int>("code");
    QTest::newRow("handshake byte") << hex("7f") << int(RtcpDepacker::DataTooShort);
    QTest::newRow("three bytes") << hex("81cd00") << int(RtcpDepacker::DataTooShort);
    // The length is honest here: 1 * 4 + 4 = 8 bytes. It is still an error, because feedback needs
    // 12 bytes for the header and two SSRCs.
    QTest::newRow("8-byte PSFB") << hex("81ce0001aaaaaaaa") << int(RtcpDepacker::FeedbackTooShort);
    QTest::newRow("11-byte RTPFB") << hex("81cd0002aaaaaaaabbbbbb") << int(RtcpDepacker::FeedbackTooShort);
}

void tst_Rtcp::shortDatagramsAreErrors()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, code);
    RtcpDepacker depacker;
    QSignalSpy errors(&depacker, &RtcpDepacker::error);
    QSignalSpy keyFrames(&depacker, &RtcpDepacker::keyframeRequested);
    QSignalSpy requests(&depacker, &RtcpDepacker::packetsRequested);
    depacker.depack(datagram);
    // One error for the datagram, and no request may come out of it besides.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(int(errors.first().first().value<RtcpDepacker::ErrorCode>()), code);
    QCOMPARE(keyFrames.count() + requests.count(), 0);
}

void tst_Rtcp::hostileDatagramsNeverReadPastTheirEnd()
{
    // Lengths that announce more than the datagram holds, zero lengths, stray bytes at the
    // end: the reader walks them all without reading past the datagram, and a whole FIR at
    // the front is still acted on.
    RtcpDepacker depacker;
    QSignalSpy keyFrames(&depacker, &RtcpDepacker::keyframeRequested);
    QSignalSpy requests(&depacker, &RtcpDepacker::packetsRequested);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NACK entry"));
    // The FIR fills the first 20 bytes and counts because 5 is not the starting 255. The NACK
    // behind it announces 262144 bytes with six left.
    depacker.depack(hex("84ce0004aaaaaaaabbbbbbbbcccccccc05000000") + hex("81cdffff00") + hex("80"));
    QCOMPARE(keyFrames.count(), 1);
    // A NACK or FIR whose entry is cut off asks for nothing (it is not read as packet 0).
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NACK entry"));
    // A zero length still advances the reader by four bytes, so the two empty packets cannot hold
    // it in place. The NACK then announces 16 bytes but ends after 12, just where its entry should
    // begin.
    depacker.depack(hex("80c80000") + hex("80c80000") + hex("81cd0003aaaaaaaabbbbbbbb"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FIR packet"));
    // The FIR entry has seven of its eight bytes. Number 7 would be new after 5, so a count that
    // stays at 1 shows that the cut entry was not used.
    depacker.depack(hex("84ce0004aaaaaaaabbbbbbbb070000"));
    QCOMPARE(requests.count(), 0);
    QCOMPARE(keyFrames.count(), 1);
}

QTEST_GUILESS_MAIN(tst_Rtcp)
#include "tst_rtcp.moc"
