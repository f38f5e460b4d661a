// The bilinear scaler of the video tiles against libyuv's own I420Scale: the same bytes in every
// plane, for the sizes the conference grid asks for, libyuv's special ratios (left to libyuv),
// odd sizes, padded rows and a sweep of random sizes; and which sizes it filters itself.

#include "AV/WebRtc/BilinearScale.h"

#include <libyuv/cpu_id.h>
#include <libyuv/scale.h>

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using namespace AV;

namespace {

/// An I420 picture in planes of its own, each row @p padding bytes longer than the picture.
struct Picture
{
    // Both chroma planes take half the size rounded up, and every row gets the padding. A 641 x
    // 479 picture with padding 3 has luma rows of 644 bytes, chroma rows of 321 + 3 = 324 bytes
    // and 240 chroma rows.
    Picture(const QSize& size, int padding = 0)
        : size(size)
        , strideY(size.width() + padding)
        , strideC((size.width() + 1) / 2 + padding)
        , y(size_t(strideY * size.height()))
        , u(size_t(strideC * ((size.height() + 1) / 2)))
        , v(u.size())
    {
    }
    // The constructor relies on this declaration order: the size and strides are initialised
    // before the vectors sized from them, and u before v, which copies its length.
    QSize size;
    int strideY;
    int strideC;
    std::vector<uchar> y;
    std::vector<uchar> u;
    std::vector<uchar> v;

    // These views point into the vectors, so they hold only while the picture lives and its
    // vectors are not resized. U and V share one stride.
    I420Planes planes() const { return { y.data(), strideY, u.data(), strideC, v.data(), strideC }; }
    I420TargetPlanes target() { return { y.data(), strideY, u.data(), strideC, v.data(), strideC }; }
};

/// Noise, or (@p smooth) gradients with a little noise: the filters' rounding shows in both.
void fill(Picture& picture, quint32 seed, bool smooth)
{
    // A fixed seed gives the same picture on every run, so a difference found once can be found
    // again.
    QRandomGenerator random(seed);
    // The padding is filled along with the pixels, since the loop runs over whole strides. A
    // smooth byte at column 10, row 2 with shift 85 is 30 + 4 + 85 = 119, plus 0 to 3 of noise.
    // The mask wraps the ramp from 255 to 0, so even the smooth picture has some hard edges.
    auto plane = [&](std::vector<uchar>& bytes, int stride, int shift) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const int column = int(i) % stride;
            const int row = int(i) / stride;
            bytes[i] = smooth ? uchar((column * 3 + row * 2 + shift + int(random.bounded(4))) & 0xff)
                              : uchar(random.bounded(256));
        }
    };
    // The shifts set the three gradients apart, so planes mixed up by a scaler would not match.
    plane(picture.y, picture.strideY, 0);
    plane(picture.u, picture.strideC, 85);
    plane(picture.v, picture.strideC, 170);
}

/// The first byte where the two pictures' visible parts differ, or an empty string.
QString firstDifference(const Picture& ours, const Picture& theirs)
{
    const int chromaWidth = (ours.size.width() + 1) / 2;
    const int chromaHeight = (ours.size.height() + 1) / 2;
    // One stride serves both buffers, so the two pictures must have been made with the same size
    // and padding, as compare() does.
    struct Plane
    {
        const char* name;
        const std::vector<uchar>& a;
        const std::vector<uchar>& b;
        int stride;
        int width;
        int height;
    };
    const Plane planes[] = { { "Y", ours.y, theirs.y, ours.strideY, ours.size.width(), ours.size.height() },
        { "U", ours.u, theirs.u, ours.strideC, chromaWidth, chromaHeight },
        { "V", ours.v, theirs.v, ours.strideC, chromaWidth, chromaHeight } };
    for (const Plane& plane : planes) {
        for (int row = 0; row < plane.height; ++row) {
            for (int column = 0; column < plane.width; ++column) {
                // Columns stop at the plane's width, so whatever a scaler leaves in the padding is
                // not compared.
                const size_t at = size_t(row * plane.stride + column);
                if (plane.a[at] != plane.b[at]) {
                    return QStringLiteral("%1 (%2, %3): %4, libyuv %5")
                        .arg(QLatin1String(plane.name))
                        .arg(column)
                        .arg(row)
                        .arg(plane.a[at])
                        .arg(plane.b[at]);
                }
            }
        }
    }
    return QString();
}

/// Both scalers from @p source to @p target; the first difference, or an empty string.
QString compare(const Picture& source, const QSize& target, int padding)
{
    Picture ours(target, padding);
    Picture theirs(target, padding);
    // Different filling, so a byte left unwritten by either shows.
    std::fill(ours.y.begin(), ours.y.end(), uchar(1));
    // The other picture keeps the zeros its vectors start with: a pixel that neither scaler writes
    // reads 1 here and 0 there.
    std::fill(ours.u.begin(), ours.u.end(), uchar(1));
    std::fill(ours.v.begin(), ours.v.end(), uchar(1));
    // A refusal comes back as text, so callers that expect an empty string fail on it instead of
    // comparing untouched planes.
    if (!scaleI420Bilinear(source.planes(), source.size, ours.target(), target)) {
        return QStringLiteral("refused");
    }
    const I420Planes from = source.planes();
    if (libyuv::I420Scale(from.y, from.strideY, from.u, from.strideU, from.v, from.strideV, source.size.width(),
            source.size.height(), theirs.y.data(), theirs.strideY, theirs.u.data(), theirs.strideC, theirs.v.data(),
            theirs.strideC, target.width(), target.height(), libyuv::kFilterBilinear)
        != 0) {
        return QStringLiteral("libyuv refused");
    }
    return firstDifference(ours, theirs);
}

// TestCpuFlag returns the masked flag bits, not a bool, hence the comparison with 0.
bool hasAvx2()
{
    return libyuv::TestCpuFlag(libyuv::kCpuHasAVX2) != 0;
}

} // namespace

// Matching bytes alone would not show a scaler that hands every plane to libyuv, so which planes
// it filters itself has a test of its own. Qt Test runs each _data slot first and then the slot of
// that name once per row.
class tst_BilinearScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameBytesAsLibyuv_data();
    void sameBytesAsLibyuv();
    void sameBytesAsLibyuvForRandomSizes();
    void filtersTheGridsTilesItself_data();
    void filtersTheGridsTilesItself();
    void refusesWhatLibyuvRefuses();
};

void tst_BilinearScale::sameBytesAsLibyuv_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("padding");
    struct Case
    {
        const char* name;
        QSize source;
        QSize target;
        int padding;
    };
    // Each row also scales the chroma at its own rounded-up size: 2 x 64 to 1 x 33 makes the
    // chroma go from 1 x 32 to 1 x 17, a single column.
    const Case cases[] = {
        { "VGA into a tile of three at 1280 x 800", { 640, 480 }, { 626, 470 }, 0 },
        { "VGA into a tile of three at 1024 x 768", { 640, 480 }, { 497, 373 }, 0 },
        { "VGA, crop of a wide tile", { 640, 360 }, { 601, 338 }, 0 },
        { "VGA, decoder rows padded", { 640, 480 }, { 611, 459 }, 32 },
        { "VGA to just over half", { 640, 480 }, { 330, 250 }, 0 },
        { "VGA to just under half", { 640, 480 }, { 310, 230 }, 0 },
        { "VGA to a strip thumbnail", { 640, 480 }, { 160, 120 }, 0 },
        { "VGA to three quarters", { 640, 480 }, { 480, 360 }, 0 },
        { "VGA to a half", { 640, 480 }, { 320, 240 }, 0 },
        { "VGA to three eighths", { 640, 480 }, { 240, 180 }, 0 },
        { "VGA to a third of its height", { 640, 480 }, { 500, 160 }, 0 },
        { "VGA, width kept", { 640, 480 }, { 640, 400 }, 0 },
        { "VGA, height kept", { 640, 480 }, { 600, 480 }, 0 },
        { "VGA, unchanged", { 640, 480 }, { 640, 480 }, 0 },
        { "VGA made larger", { 640, 480 }, { 800, 600 }, 0 },
        { "VGA wider, lower", { 640, 480 }, { 700, 300 }, 0 },
        { "VGA to one pixel", { 640, 480 }, { 1, 1 }, 0 },
        { "odd source and target", { 641, 479 }, { 501, 333 }, 3 },
        { "HD into a large tile", { 1280, 720 }, { 903, 507 }, 0 },
        { "two pixels wide", { 2, 64 }, { 1, 33 }, 0 },
        { "narrow and tall", { 37, 300 }, { 29, 201 }, 0 },
        { "a row of one group and a bit", { 12, 10 }, { 9, 7 }, 0 },
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.source << c.target << c.padding;
    }
}

void tst_BilinearScale::sameBytesAsLibyuv()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(int, padding);
    for (const bool smooth : { false, true }) {
        Picture picture(source, padding);
        fill(picture, quint32(source.width() * 7 + target.width()), smooth);
        const QString difference = compare(picture, target, padding);
        // QVERIFY2 returns from the slot on failure, so a difference in the noise picture ends the
        // row before the smooth one is tried.
        QVERIFY2(difference.isEmpty(),
            qPrintable(QStringLiteral("%1 picture: %2").arg(QLatin1String(smooth ? "smooth" : "noise"), difference)));
    }
}

void tst_BilinearScale::sameBytesAsLibyuvForRandomSizes()
{
    // Mostly made smaller (what is filtered here), some larger; every width's tail of groups.
    QRandomGenerator random(91);
    for (int round = 0; round < 3000; ++round) {
        // Sources run from 2 x 2 to 151 x 121.
        const QSize source(2 + int(random.bounded(150)), 2 + int(random.bounded(120)));
        const bool larger = random.bounded(8) == 0;
        // One round in eight draws the target without regard to the source, up to 300 x 240, so it
        // may be larger in one direction and smaller in the other. The other rounds stay within
        // the source, and can equal its width or height.
        const QSize target = larger
            ? QSize(1 + int(random.bounded(300)), 1 + int(random.bounded(240)))
            : QSize(1 + int(random.bounded(source.width())), 1 + int(random.bounded(source.height())));
        // Rows are padded by 0, 5 or 10 bytes, in source and target alike.
        const int padding = int(random.bounded(3)) * 5;
        Picture picture(source, padding);
        // The round seeds a generator separate from the one drawing sizes, so changing the filling
        // leaves the sequence of sizes as it is. Even rounds are smooth, odd ones noise.
        fill(picture, quint32(round), round % 2 == 0);
        const QString difference = compare(picture, target, padding);
        QVERIFY2(difference.isEmpty(),
            qPrintable(QStringLiteral("%1x%2 to %3x%4: %5")
                           .arg(source.width())
                           .arg(source.height())
                           .arg(target.width())
                           .arg(target.height())
                           .arg(difference)));
    }
}

// Sizes here are those of a single plane, not of a picture: the chroma row is the 640 x 480 to 626
// x 470 case halved to 320 x 240 and 313 x 235.
void tst_BilinearScale::filtersTheGridsTilesItself_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("itself");
    QTest::newRow("luma into a tile of three") << QSize(640, 480) << QSize(626, 470) << true;
    QTest::newRow("chroma into a tile of three") << QSize(320, 240) << QSize(313, 235) << true;
    QTest::newRow("just over half") << QSize(640, 480) << QSize(330, 250) << true;
    QTest::newRow("too far down for one load a group") << QSize(640, 480) << QSize(200, 150) << false;
    QTest::newRow("three quarters (libyuv's own)") << QSize(640, 480) << QSize(480, 360) << false;
    QTest::newRow("a half (libyuv's own)") << QSize(640, 480) << QSize(320, 240) << false;
    QTest::newRow("width kept (libyuv's own)") << QSize(640, 480) << QSize(640, 400) << false;
    QTest::newRow("larger (libyuv's own)") << QSize(640, 480) << QSize(800, 600) << false;
}

void tst_BilinearScale::filtersTheGridsTilesItself()
{
    // Without AVX2 the rows that expect true could not pass, so every row is skipped.
    if (!hasAvx2()) {
        QSKIP("No AVX2 here: every plane is left to libyuv");
    }
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(bool, itself);
    QCOMPARE(scalesPlaneItself(source, target), itself);
}

void tst_BilinearScale::refusesWhatLibyuvRefuses()
{
    // Each call below spoils one argument and keeps the others usable, so the refusal can be
    // traced to that argument.
    Picture picture(QSize(64, 48));
    Picture out(QSize(32, 24));
    QVERIFY(!scaleI420Bilinear(picture.planes(), QSize(0, 48), out.target(), out.size));
    QVERIFY(!scaleI420Bilinear(picture.planes(), picture.size, out.target(), QSize(32, 0)));
    QVERIFY(!scaleI420Bilinear(
        { nullptr, 64, picture.u.data(), 32, picture.v.data(), 32 }, picture.size, out.target(), out.size));
    // The luma plane holds 64 x 48 = 3072 bytes while the stated size would need 80000, so the
    // refusal has to come before any pixel is read.
    QVERIFY(!scaleI420Bilinear(picture.planes(), QSize(40000, 2), out.target(), out.size));
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_BilinearScale)
#include "tst_bilinearscale.moc"
