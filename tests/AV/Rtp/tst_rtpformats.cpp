// The RTP packet formats: the fixed header as written and read, the VP8 payload descriptor
// and the VP8 frame start, with the short and hostile inputs a datagram can carry.

#include "AV/Rtp/RtpHeader.h"
#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

#include <QtTest>

using namespace AV;

// Checks the byte layouts of the RTP header, the VP8 payload descriptor and the VP8 frame start
// against hand-written hex, in both directions where a writer is tested. Qt Test runs each
// function ending in _data first and then its partner once per row, so the column names and types
// there must match the QFETCH lines. The short inputs check a common rule: a parser given too few
// bytes still returns an object, with neutral values or marked invalid, and a size it reports may
// exceed the bytes that were given.
class tst_RtpFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerIsWrittenBigEndianAndReadsBack();
    void shortDatagramsGiveTheNeutralHeader_data();
    void shortDatagramsGiveTheNeutralHeader();
    void csrcWordsAreReadOnlyInsideTheDatagram_data();
    void csrcWordsAreReadOnlyInsideTheDatagram();
    void largestDatagramIsRead();
    void vp8Descriptors_data();
    void vp8Descriptors();
    void vp8DescriptorWriterKeepsWhatItsFlagsAnnounce();
    void vp8FrameStarts_data();
    void vp8FrameStarts();
};

void tst_RtpFormats::headerIsWrittenBigEndianAndReadsBack()
{
    const RtpHeader header(true, 96, 65535, 258, 1);
    // 0x80 is version 2 with no CSRC words, and 0xe0 is the marker bit 0x80 plus 96 (0x60). 258 is
    // 0x0102, whose unequal bytes would show a swapped order.
    QCOMPARE(header.toByteArray().toHex(' '), QByteArray("80 e0 ff ff 00 00 01 02 00 00 00 01"));
    const RtpHeader read = RtpHeader::fromByteArray(header.toByteArray());
    QCOMPARE(read, header);
    QCOMPARE(read.version(), 2);
    QVERIFY(read.isMarked());
    QCOMPARE(read.payloadType(), 96);
    QCOMPARE(read.sequenceNumber(), quint16(65535));
    QCOMPARE(read.timestamp(), 258u);
    QCOMPARE(read.ssrc(), 1u);
    QCOMPARE(read.size(), 12);
    // A payload type above 127 cannot reach the marker bit.
    QVERIFY(!RtpHeader(false, 200, 0, 0, 0).isMarked());
}

void tst_RtpFormats::shortDatagramsGiveTheNeutralHeader_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("empty") << QByteArray();
    // Bytes of 0xff would read as version 3, marked and payload type 127, so any value taken from
    // a short datagram would show.
    QTest::newRow("one byte") << QByteArray(1, '\xff');
    QTest::newRow("eleven bytes") << QByteArray(11, '\xff');
}

void tst_RtpFormats::shortDatagramsGiveTheNeutralHeader()
{
    QFETCH(QByteArray, datagram);
    const RtpHeader header = RtpHeader::fromByteArray(datagram);
    QCOMPARE(header, RtpHeader());
    QCOMPARE(header.version(), 2);
    QVERIFY(!header.isMarked());
    QCOMPARE(header.payloadType(), 0);
    QCOMPARE(header.size(), 12);
}

void tst_RtpFormats::csrcWordsAreReadOnlyInsideTheDatagram_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVector<quint32>>("csrc");
    // The low four bits of 0x82 announce two CSRC words, so the header takes 12 + 2 * 4 = 20
    // bytes.
    const QByteArray fixed = QByteArray::fromHex("8260000100000002000000030000000a0000000b");
    QTest::newRow("two words") << fixed << 20 << QVector<quint32> { 10, 11 };
    // The size stays what the first byte announces, while the list holds just the words that are
    // there in full.
    QTest::newRow("one word missing") << fixed.left(16) << 20 << QVector<quint32> { 10 };
    // Fifteen words make 12 + 15 * 4 = 72 bytes, but a single byte follows the fixed part, too
    // little for one word.
    QTest::newRow("fifteen announced, none there")
        << QByteArray::fromHex("8f600001000000020000000300") << 72 << QVector<quint32> {};
}

void tst_RtpFormats::csrcWordsAreReadOnlyInsideTheDatagram()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, size);
    QFETCH(QVector<quint32>, csrc);
    const RtpHeader header = RtpHeader::fromByteArray(datagram);
    QCOMPARE(header.size(), size);
    QCOMPARE(header.csrc(), csrc);
    // The writer puts out the fixed part alone; CSRC words that were read are not written back.
    QCOMPARE(header.toByteArray().size(), 12);
}

void tst_RtpFormats::largestDatagramIsRead()
{
    QByteArray datagram = RtpHeader(false, 0, 7, 8, 9).toByteArray();
    // 65507 is the largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of UDP
    // header.
    datagram.append(QByteArray(65507 - datagram.size(), '\x55'));
    const RtpHeader header = RtpHeader::fromByteArray(datagram);
    QCOMPARE(header.sequenceNumber(), quint16(7));
    QCOMPARE(header.size(), 12);
}

void tst_RtpFormats::vp8Descriptors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("start");
    QTest::addColumn<int>("pictureId");
    QTest::newRow("start of a reference frame") << QByteArray::fromHex("10") << 1 << true << true << 0;
    QTest::newRow("non-reference frame") << QByteArray::fromHex("20") << 1 << false << false << 0;
    // The top bit of 0x85 announces a second ID byte; without it the value is 0x05 << 8 | 0x12 =
    // 0x0512.
    QTest::newRow("15-bit picture ID") << QByteArray::fromHex("90808512") << 4 << true << true << 0x0512;
    QTest::newRow("7-bit picture ID") << QByteArray::fromHex("908005") << 3 << true << true << 5;
    // The key index shares its byte with the TID, so that byte is present when either flag is set.
    QTest::newRow("key index without TID") << QByteArray::fromHex("801007") << 3 << true << false << 0;
    QTest::newRow("every extension") << QByteArray::fromHex("80f0812233c5") << 6 << true << false << 0x0122;
    // All four extensions are announced and none follows. The size counts one byte for each, 1 + 1
    // + 4 = 5 with a short picture ID, and so exceeds the two bytes given.
    QTest::newRow("flags announce more than given") << QByteArray::fromHex("80f0") << 5 << true << false << 0;
}

void tst_RtpFormats::vp8Descriptors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(bool, reference);
    QFETCH(bool, start);
    QFETCH(int, pictureId);
    const Vp8Header header = Vp8Header::fromByteArray(bytes);
    QCOMPARE(header.size(), size);
    QCOMPARE(header.isReferenceFrame(), reference);
    QCOMPARE(header.isStartPartition(), start);
    QCOMPARE(header.pictureId(), pictureId);

    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than RTP-Vp8 packet!");
    // Even an empty input gives a size of 1, the mandatory first byte.
    QCOMPARE(Vp8Header::fromByteArray(QByteArray()).size(), 1);
}

void tst_RtpFormats::vp8DescriptorWriterKeepsWhatItsFlagsAnnounce()
{
    // 0x33 is 0x20 for a non-reference frame, 0x10 for the start and 3 for the partition.
    QCOMPARE(Vp8Header(false, true, 3).toByteArray().toHex(), QByteArray("33"));
    // The partition has three bits, so 9 (binary 1001) is cut to 1 and cannot spill into the
    // flags.
    QCOMPARE(Vp8Header(true, false, 9).toByteArray().toHex(), QByteArray("01"));
    const QByteArray every = QByteArray::fromHex("80f0812233c5");
    const Vp8Header header = Vp8Header::fromByteArray(every);
    QCOMPARE(header.toByteArray(), every);
    QCOMPARE(header.tl0PictureIndex(), 0x33);
    // The last byte, 0xc5, is binary 11 0 00101: TID 3 in the top two bits, key index 5 in the low
    // five.
    QCOMPARE(header.tid(), 3);
    QCOMPARE(header.keyIndex(), 5);
}

void tst_RtpFormats::vp8FrameStarts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("key");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // After the three-byte tag and the start code 9d 01 2a come the sizes, low byte first: 80 02
    // is 0x0280 = 640 and e0 01 is 0x01e0 = 480.
    QTest::newRow("key frame 640x480") << QByteArray::fromHex("1002009d012a8002e001") << true << true << 640 << 480;
    QTest::newRow("wrong start code") << QByteArray::fromHex("1002009d012b8002e001") << false << false << 0 << 0;
    QTest::newRow("key frame cut short") << QByteArray::fromHex("1002009d01") << false << false << 0 << 0;
    QTest::newRow("zero tag") << QByteArray::fromHex("000000") << false << false << 0 << 0;
    // The set low bit marks an inter frame, which carries no size, hence the zeros.
    QTest::newRow("inter frame") << QByteArray::fromHex("010000") << true << false << 0 << 0;
}

void tst_RtpFormats::vp8FrameStarts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(bool, key);
    QFETCH(int, width);
    QFETCH(int, height);
    const Vp8PayloadHeader header = Vp8PayloadHeader::fromByteArray(bytes);
    QCOMPARE(header.isValid(), valid);
    QCOMPARE(header.isKeyFrame(), key);
    QCOMPARE(header.width(), width);
    QCOMPARE(header.height(), height);
    if (key) {
        // The tag bytes 10 02 00 give 0x000210; its bits from 5 up are the size, 0x210 >> 5 = 16,
        // and bit 4 is the show flag.
        QCOMPARE(header.size(), 16);
        QVERIFY(header.hasShowFrame());
        QCOMPARE(header.horizontalScale(), 0);
    }
    QTest::ignoreMessage(QtWarningMsg, "Input data ' data ' is less than Vpx payload header!");
    // Two bytes are less than the three-byte tag, so each row fails here whatever it holds.
    QVERIFY(!Vp8PayloadHeader::fromByteArray(bytes.left(2)).isValid());
}

QTEST_GUILESS_MAIN(tst_RtpFormats)
#include "tst_rtpformats.moc"
