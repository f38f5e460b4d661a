// The frame conversions of call video: libyuv's BT.601 studio-swing values for pure colours,
// round trips, the stack's own BGR32 arithmetic beside libyuv's, odd sizes, and input that
// is shorter than its resolution (refused, never read past).

#include "AV/Codecs/FrameConverter.h"
#include "AV/Codecs/VpxCoders.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include <QtTest>

#include <initializer_list>

using namespace AV;

namespace {

QByteArray filled(int pixels, const QByteArray& pixel)
{
    QByteArray frame;
    frame.reserve(pixels * pixel.size());
    for (int i = 0; i < pixels; ++i) {
        frame += pixel;
    }
    return frame;
}

// The length comes from the list, so a zero byte, such as the fourth one of a BGR32 pixel, is kept
// and does not end the array.
QByteArray bytes(std::initializer_list<char> values)
{
    return QByteArray(values.begin(), int(values.size()));
}

QByteArray randomFrame(int bytes, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QByteArray frame(bytes, '\0');
    for (char& byte : frame) {
        byte = char(random.bounded(256));
    }
    return frame;
}

int maxDifference(const QByteArray& a, const QByteArray& b)
{
    // Two bytes differ by at most 255, so starting at 256 for unequal sizes fails whatever
    // tolerance a test uses.
    int worst = a.size() == b.size() ? 0 : 256;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        // char may be signed: without the uchar casts 0xff and 0x01 would count as 2 apart and not
        // 254.
        worst = qMax(worst, qAbs(int(uchar(a[i])) - int(uchar(b[i]))));
    }
    return worst;
}

} // namespace

class tst_FrameConverter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test function, so the platform is installed before
    // any converter is used.
    void initTestCase() { installWebRtcVideoPlatform(); }
    void pureColours_data();
    void pureColours();
    void roundTripsStayClose();
    void yuyvToI420();
    void ownBgr32ArithmeticMatchesLibyuv();
    void verticalFlip();
    void oddSizesUseRoundedUpChroma();
    void shortInputIsRefused();
};

void tst_FrameConverter::pureColours_data()
{
    // Both columns hold three bytes, in the order R, G, B and Y, U, V. Black and white share the
    // neutral chroma 0x80 and differ in Y alone, 16 against 235.
    QTest::addColumn<QByteArray>("rgb");
    QTest::addColumn<QByteArray>("yuv");
    // libyuv's BT.601 limited range.
    QTest::newRow("black") << QByteArray::fromHex("000000") << QByteArray::fromHex("108080");
    QTest::newRow("white") << QByteArray::fromHex("ffffff") << QByteArray::fromHex("eb8080");
    QTest::newRow("red") << QByteArray::fromHex("ff0000") << QByteArray::fromHex("525aef");
    QTest::newRow("green") << QByteArray::fromHex("00ff00") << QByteArray::fromHex("903622");
    QTest::newRow("blue") << QByteArray::fromHex("0000ff") << QByteArray::fromHex("29ef6e");
}

void tst_FrameConverter::pureColours()
{
    QFETCH(QByteArray, rgb);
    QFETCH(QByteArray, yuv);
    FrameConverter converter;
    // Eight pixels make 8 bytes of Y and, with one chroma sample for each 2 x 2 block, 2 of U and
    // 2 of V, 12 in all.
    converter.setResolution(QSize(4, 2));
    QByteArray i420;
    converter.rgb24ToYuv420(filled(8, rgb), i420);
    QCOMPARE(i420.size(), 12);
    // The planes follow one another as Y, U, V. One colour throughout means that averaging chroma
    // over a block changes nothing, so the values must match exactly. Hex strings make a mismatch
    // readable.
    QCOMPARE(i420.toHex(), QByteArray(QByteArray(8, yuv[0]) + QByteArray(2, yuv[1]) + QByteArray(2, yuv[2])).toHex());

    // BGR32 with the stack's own arithmetic gives the same values for pure colours.
    QByteArray bgr;
    for (int i = 0; i < 8; ++i) {
        // BGR32 stores the colours in reverse order, followed by a fourth byte that carries no
        // colour.
        bgr += bytes({ rgb[2], rgb[1], rgb[0], '\0' });
    }
    QByteArray own;
    converter.bgr32ToYuv420(bgr, own);
    // The two ways of calculating may round differently, so one level of difference is accepted.
    QVERIFY2(maxDifference(own, i420) <= 1, own.toHex().constData());
}

void tst_FrameConverter::roundTripsStayClose()
{
    FrameConverter converter;
    const QSize size(64, 48);
    converter.setResolution(size);
    // A smooth picture (chroma subsampling loses detail, not levels).
    QByteArray rgb;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red runs from 40 to 166 and green from 60 to 154 while blue stays at 120. Neighbours
            // differ by two levels at most and nothing comes near 0 or 255, so clipping plays no
            // part in the result.
            rgb += bytes({ char(40 + x * 2), char(60 + y * 2), char(120) });
        }
    }
    QByteArray i420;
    QByteArray back;
    converter.rgb24ToYuv420(rgb, i420);
    converter.yuv420ToRgb24(i420, back);
    QCOMPARE(back.size(), rgb.size());
    // Eight levels leave room for the averaged chroma and for rounding to the limited range and
    // back.
    QVERIFY2(maxDifference(rgb, back) <= 8, QByteArray::number(maxDifference(rgb, back)).constData());
}

void tst_FrameConverter::yuyvToI420()
{
    FrameConverter converter;
    // The input packs two pixels into four bytes, so 4 x 2 pixels take 16 bytes, 8 to a row.
    converter.setResolution(QSize(4, 2));
    // Y0 U Y1 V: rows of 10, 20, 30, 40 with U 100 / 110 and V 200 / 210 on the two rows.
    const QByteArray yuyv = QByteArray::fromHex("0a641ec8"
                                                "1e6e28d2"
                                                "0a641ec8"
                                                "1e6e28d2");
    QByteArray i420;
    converter.yuv422ToYuv420(yuyv, i420);
    // Y is copied as it is, 10 30 30 40 on each row. The input already has one U and one V for two
    // pixels across, so only the two rows have to be joined. They are equal, which leaves U at 100
    // and 110 and V at 200 and 210.
    QCOMPARE(i420,
        QByteArray::fromHex("0a1e1e28"
                            "0a1e1e28"
                            "646e"
                            "c8d2"));
}

void tst_FrameConverter::ownBgr32ArithmeticMatchesLibyuv()
{
    FrameConverter converter;
    const QSize size(32, 16);
    converter.setResolution(size);
    const QByteArray bgr = randomFrame(size.width() * size.height() * 4, 86);
    QByteArray rgb;
    for (int i = 0; i < bgr.size(); i += 4) {
        // The same pixels in R, G, B order and without the fourth byte, so both conversions start
        // from identical colours.
        rgb += bytes({ bgr[i + 2], bgr[i + 1], bgr[i] });
    }
    QByteArray reference;
    QByteArray own;
    converter.rgb24ToYuv420(rgb, reference);
    converter.bgr32ToYuv420(bgr, own);
    // Random neighbours make each chroma sample the mean of four unrelated colours, so rounding
    // shows here more than with a single colour, and two levels are accepted.
    QVERIFY2(maxDifference(own, reference) <= 2, QByteArray::number(maxDifference(own, reference)).constData());
    // Black and white 2 x 2 give the studio-swing ends.
    converter.setResolution(QSize(2, 2));
    converter.bgr32ToYuv420(QByteArray(16, '\0'), own);
    // Four Y of 16, then one U and one V of 128.
    QCOMPARE(own, QByteArray::fromHex("101010108080"));
    converter.bgr32ToYuv420(QByteArray(16, '\xff'), own);
    // Y rises to 235 while chroma stays neutral. The fourth byte of each pixel is 0xff here and 0
    // for black, and it does not count towards the colour.
    QCOMPARE(own, QByteArray::fromHex("ebebebeb8080"));
}

void tst_FrameConverter::verticalFlip()
{
    FrameConverter converter;
    // With three rows the middle one has to stay in its place while the outer two change over.
    converter.setResolution(QSize(2, 3));
    QByteArray flipped;
    // 18 bytes for six pixels are three bytes a pixel, so a row is 6 bytes long.
    converter.rgbVerticalFlip(QByteArray("aaaaaabbbbbbcccccc"), flipped);
    QCOMPARE(flipped, QByteArray("ccccccbbbbbbaaaaaa"));
    // The resolution is unchanged and only the input has grown, to 24 bytes. The converter has to
    // take the bytes per pixel from the input's size, here 8 bytes a row.
    converter.rgbVerticalFlip(QByteArray("aaaaaaaabbbbbbbbcccccccc"), flipped); // four bytes a pixel
    QCOMPARE(flipped, QByteArray("ccccccccbbbbbbbbaaaaaaaa"));
}

void tst_FrameConverter::oddSizesUseRoundedUpChroma()
{
    FrameConverter converter;
    const QSize size(5, 3);
    converter.setResolution(size);
    QByteArray i420;
    converter.rgb24ToYuv420(filled(15, QByteArray::fromHex("ff0000")), i420);
    // Half of 5 x 3 rounded up is 3 x 2, so U and V take 6 bytes each and the frame 15 + 12 = 27.
    QCOMPARE(i420.size(), 15 + 2 * 3 * 2);
    QCOMPARE(i420.toHex(), QByteArray(QByteArray(15, 0x52) + QByteArray(6, 0x5a) + QByteArray(6, char(0xef))).toHex());
    QByteArray rgb;
    converter.yuv420ToRgb24(i420, rgb);
    // 5 x 3 pixels of three bytes, with no padding at the end of a row.
    QCOMPARE(rgb.size(), 45);
}

void tst_FrameConverter::shortInputIsRefused()
{
    FrameConverter converter;
    converter.setResolution(QSize(64, 48));
    QByteArray output;
    // Qt Test fails the function if an announced message never comes, so each of these lines also
    // checks that the conversion after it was refused.
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    // One byte short of the 9216 that 64 x 48 pixels need.
    converter.rgb24ToYuv420(QByteArray(64 * 48 * 3 - 1, '\0'), output);
    // The output still gets the size of a whole frame, 3072 + 2 * 768 = 4608 bytes, although
    // nothing was converted.
    QCOMPARE(output.size(), i420FrameSize(QSize(64, 48)));
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    converter.yuv422ToYuv420(QByteArray(10, '\0'), output);
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    // This is the Y plane alone, 3072 of 4608 bytes; the chroma planes are absent.
    converter.yuv420ToRgb24(QByteArray(64 * 48, '\0'), output);
    QCOMPARE(output.size(), 64 * 48 * 3);
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    // 9216 bytes would be a full RGB24 frame, but BGR32 needs 12288.
    converter.bgr32ToYuv420(QByteArray(64 * 48 * 3, '\0'), output);
    // Sizes above the stack's largest are refused before anything is allocated for them.
    converter.setResolution(QSize(8192, 8192));
    QTest::ignoreMessage(QtWarningMsg, "Frame conversion failed!");
    // The output for this size would take 8192 * 8192 * 3 = 201326592 bytes.
    converter.yuv420ToRgb24(QByteArray(16, '\0'), output);
}

QTEST_GUILESS_MAIN(tst_FrameConverter)
#include "tst_frameconverter.moc"
