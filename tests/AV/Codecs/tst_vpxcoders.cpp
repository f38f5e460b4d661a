// The VP8 coders over libvpx: the test pattern survives a round trip (PSNR above 30 dB and
// its numbers readable), key frames at the start and on request, the encoder's threads,
// odd sizes, and what is refused: short frames, cut or oversized coded frames, other codecs.

#include "AV/Camera/TestPattern.h"
#include "AV/Codecs/VpxCoders.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace AV;

namespace {

// Peak signal-to-noise ratio in dB over all bytes, Y and chroma alike. Frames of different size
// and empty frames give 0, which fails every threshold used here.
double psnr(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty()) {
        return 0;
    }
    double sum = 0;
    for (int i = 0; i < a.size(); ++i) {
        const double difference = double(uchar(a[i])) - double(uchar(b[i]));
        sum += difference * difference;
    }
    const double mse = sum / a.size();
    // Identical frames would divide by zero and get 99 instead. The 30 dB the tests ask for
    // correspond to a mean squared error of about 65, or some 8 levels a byte.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The lowest bit of a VP8 frame's first byte is 0 for a key frame and 1 for a frame that depends
// on earlier ones.
bool isKeyFrame(const QByteArray& vp8)
{
    return !vp8.isEmpty() && !(vp8.at(0) & 1);
}

} // namespace

class tst_VpxCoders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void patternSurvivesRoundTrip();
    void keyFramesAtStartAndOnRequest();
    void threadCounts_data();
    void threadCounts();
    void aCallsEncoderUsesOneThreadAndResilientFrames();
    void oddSizesDecodeToRoundedUpChroma();
    void shortFramesAreRefused();
    void cutFramesAreErrors();
    void oversizedKeyFramesAreRefusedBeforeDecoding();
    void otherCodecsGiveInvalidCoders();
};

void tst_VpxCoders::patternSurvivesRoundTrip()
{
    const QSize size(640, 480);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    VpxDecoder decoder(Codec::vp8);
    QVERIFY(encoder.isValid());
    QVERIFY(decoder.isValid());
    QByteArray lastDecoded;
    // Everything is in one thread, so the connections are direct: encode() calls the decoder,
    // which fills lastDecoded before encode() returns.
    connect(&encoder, &IVideoEncoder::encoded, &decoder, &IVideoDecoder::decode);
    connect(&decoder, &IVideoDecoder::decoded, this, [&lastDecoded](const QByteArray& frame) { lastDecoded = frame; });
    // Starts at the highest value psnr() gives, so the first frame with any loss replaces it.
    double worst = 99;
    for (quint32 number = 0; number < 30; ++number) {
        // Number and time differ for every frame, the time running from 1000 to 1957, so a picture
        // that was repeated or came late is noticed.
        const QByteArray frame = TestPattern::i420(size, number, 1000 + number * 33);
        // Without this a frame that gave no output would be compared with the picture before it,
        // and the size check would pass.
        lastDecoded.clear();
        encoder.encode(frame);
        QCOMPARE(lastDecoded.size(), frame.size());
        worst = qMin(worst, psnr(frame, lastDecoded));
        quint32 readNumber = 0;
        quint32 readTime = 0;
        // The number and the time are read from the decoded picture itself, so they have to
        // survive the lossy coding.
        QVERIFY(TestPattern::read(lastDecoded, size, &readNumber, &readTime));
        QCOMPARE(readNumber, number);
        QCOMPARE(readTime, 1000 + number * 33);
    }
    // The worst of the 30 frames decides, so good frames cannot make up for a bad one.
    QVERIFY2(worst > 30, qPrintable(QString::number(worst)));
}

void tst_VpxCoders::keyFramesAtStartAndOnRequest()
{
    const QSize size(320, 240);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    QSignalSpy encoded(&encoder, &IVideoEncoder::encoded);
    // The first frame is a key frame without any request, and the encoder reports it in the same
    // way as a requested one.
    QTest::ignoreMessage(QtInfoMsg, "VPX encoder generate key frame");
    encoder.encode(TestPattern::i420(size, 0, 0));
    encoder.encode(TestPattern::i420(size, 1, 0));
    // The request only marks the next frame. Its message is announced after this call and has to
    // come from the encode() that follows.
    encoder.generateKeyframe();
    QTest::ignoreMessage(QtInfoMsg, "VPX encoder generate key frame");
    encoder.encode(TestPattern::i420(size, 2, 0));
    encoder.encode(TestPattern::i420(size, 3, 0));
    QCOMPARE(encoded.count(), 4);
    QList<bool> keys;
    for (const auto& arguments : encoded) {
        keys.append(isKeyFrame(arguments.first().toByteArray()));
    }
    // The request holds for one frame: frame 2 is a key frame and frame 3 depends on earlier ones
    // again.
    QCOMPARE(keys, (QList<bool> { true, false, true, false }));
}

void tst_VpxCoders::threadCounts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("hardware");
    // Size and hardware threads both count: 1280 x 720 gets a second thread on 8 but not on 4, and
    // 640 x 480 stays at one even on 16.
    QTest::addColumn<unsigned>("threads");
    // A call's 640 x 480 on a large machine: a second thread only spun waiting for the first
    QTest::newRow("640x480 on 16") << QSize(640, 480) << 16 << 1u;
    QTest::newRow("640x360 on 4") << QSize(640, 360) << 4 << 1u;
    QTest::newRow("1280x720 on 8") << QSize(1280, 720) << 8 << 2u;
    QTest::newRow("1280x720 on 4") << QSize(1280, 720) << 4 << 1u;
    // The largest picture still gets a single thread where the hardware has no more.
    QTest::newRow("4096x4096 on 1") << QSize(4096, 4096) << 1 << 1u;
}

void tst_VpxCoders::threadCounts()
{
    QFETCH(QSize, size);
    QFETCH(int, hardware);
    QFETCH(unsigned, threads);
    // The hardware count is passed in, so the result does not depend on the machine that runs the
    // test.
    QCOMPARE(VpxEncoder::threadCount(size, hardware), threads);
}

void tst_VpxCoders::aCallsEncoderUsesOneThreadAndResilientFrames()
{
    const VpxEncoder encoder(Codec::vp8, QSize(640, 480), 1200000);
    QVERIFY(encoder.isValid());
    // One thread is what threadCounts() expects for this size even on 16 hardware threads.
    QCOMPARE(encoder.threads(), 1u);
    QVERIFY(encoder.isErrorResilient());
}

void tst_VpxCoders::oddSizesDecodeToRoundedUpChroma()
{
    const QSize size(641, 361);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    VpxDecoder decoder(Codec::vp8);
    QVERIFY(encoder.isValid());
    QSignalSpy decoded(&decoder, &IVideoDecoder::decoded);
    connect(&encoder, &IVideoEncoder::encoded, &decoder, &IVideoDecoder::decode);
    // A frame of exactly the packed odd size: the encoder pads it, never reads past it.
    const QByteArray frame(i420FrameSize(size), char(100));
    // The chroma planes are (641 + 1) / 2 by (361 + 1) / 2, or 321 x 181, which makes 231401 + 2 *
    // 58101 = 347603 bytes.
    QCOMPARE(frame.size(), 641 * 361 + 2 * (321 * 181));
    encoder.encode(frame);
    QCOMPARE(decoded.count(), 1);
    const QByteArray output = decoded.first().first().toByteArray();
    // The decoder gives back the packed odd size, without the padding added for coding.
    QCOMPARE(output.size(), 641 * 361 + 2 * (321 * 181));
    QVERIFY(psnr(frame, output) > 30);
}

void tst_VpxCoders::shortFramesAreRefused()
{
    const QSize size(320, 240);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    QSignalSpy encoded(&encoder, &IVideoEncoder::encoded);
    QSignalSpy errors(&encoder, &IVideoEncoder::error);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refuses a frame of 115199 bytes"));
    // A 320 x 240 frame takes 115200 bytes. One byte less must give an error and no packet.
    encoder.encode(QByteArray(i420FrameSize(size) - 1, '\0'));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(encoded.count(), 0);
    // Encoders above the largest size are never set up.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("refuses the resolution"));
    // 4098 x 64 has fewer pixels than 640 x 480, so it is the length of a side that is limited and
    // not the area.
    VpxEncoder huge(Codec::vp8, QSize(4098, 64), 1200000);
    QVERIFY(!huge.isValid());
    // 4096 itself is still allowed.
    VpxEncoder largest(Codec::vp8, QSize(4096, 16), 1200000);
    QVERIFY(largest.isValid());
}

void tst_VpxCoders::cutFramesAreErrors()
{
    const QSize size(320, 240);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    QByteArray keyFrame;
    connect(&encoder, &IVideoEncoder::encoded, this, [&keyFrame](const QByteArray& frame) { keyFrame = frame; });
    encoder.encode(TestPattern::i420(size, 0, 0));
    // Makes sure that even the longest cut below, 20 bytes, really shortens the frame.
    QVERIFY(keyFrame.size() > 100);
    // 0 is no data at all, 3 the frame tag alone, 9 one byte short of the 10-byte key frame
    // header, and 20 a whole header with its picture data cut off.
    for (const int length : { 0, 3, 9, 20 }) {
        // Each length gets a new decoder, so one failure cannot influence the next case.
        VpxDecoder decoder(Codec::vp8);
        QSignalSpy decoded(&decoder, &IVideoDecoder::decoded);
        QSignalSpy errors(&decoder, &IVideoDecoder::error);
        decoder.decode(keyFrame.left(length));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(decoded.count(), 0);
    }
}

void tst_VpxCoders::oversizedKeyFramesAreRefusedBeforeDecoding()
{
    const QSize size(320, 240);
    VpxEncoder encoder(Codec::vp8, size, 1200000);
    QByteArray keyFrame;
    connect(&encoder, &IVideoEncoder::encoded, this, [&keyFrame](const QByteArray& frame) { keyFrame = frame; });
    encoder.encode(TestPattern::i420(size, 0, 0));
    QVERIFY(keyFrame.size() > 10);
    // The key frame header: 3 bytes of frame tag, the start code, then 14-bit width and
    // height (little-endian).
    QCOMPARE(keyFrame.mid(3, 3), QByteArray::fromHex("9d012a"));
    // The change is made to a copy, because the intact key frame is needed again at the end.
    QByteArray huge = keyFrame;
    // Bytes 6 and 7 hold the width, low byte first: 0x00 and 0x20 make 0x2000, or 8192. The height
    // and the picture data stay as they were.
    huge[6] = char(0x00);
    huge[7] = char(0x20); // width 8192
    VpxDecoder decoder(Codec::vp8);
    QSignalSpy decoded(&decoder, &IVideoDecoder::decoded);
    QSignalSpy errors(&decoder, &IVideoDecoder::error);
    decoder.decode(huge);
    QCOMPARE(errors.count(), 1);
    // The text names the width, which shows that the size was the reason and not damaged data.
    QVERIFY(errors.first().at(1).toString().contains("8192"));
    QCOMPARE(decoded.count(), 0);
    // After the refusal the same decoder still decodes a good key frame.
    decoder.decode(keyFrame);
    QCOMPARE(decoded.count(), 1);
}

void tst_VpxCoders::otherCodecsGiveInvalidCoders()
{
    // VP9 gives invalid coders as well; for Opus a critical message is required on top of that.
    VpxEncoder vp9Encoder(Codec::vp9, QSize(320, 240), 1200000);
    QVERIFY(!vp9Encoder.isValid());
    VpxDecoder vp9Decoder(Codec::vp9);
    QVERIFY(!vp9Decoder.isValid());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("VpxEncoder only supports vp8 and vp9 codecs!"));
    VpxEncoder opusEncoder(Codec::opus, QSize(320, 240), 1200000);
    QVERIFY(!opusEncoder.isValid());
    QSignalSpy encoded(&opusEncoder, &IVideoEncoder::encoded);
    // 115200 bytes are a complete frame for this size, so the invalid encoder is the only reason
    // that nothing is sent.
    opusEncoder.encode(QByteArray(320 * 240 * 3 / 2, '\0'));
    QCOMPARE(encoded.count(), 0);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("VpxDecoder only supports vp8 and vp9 codecs!"));
    VpxDecoder opusDecoder(Codec::opus);
    QVERIFY(!opusDecoder.isValid());
}

QTEST_GUILESS_MAIN(tst_VpxCoders)
#include "tst_vpxcoders.moc"
