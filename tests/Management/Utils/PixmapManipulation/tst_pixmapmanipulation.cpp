/*
 * Tests the pixmap helpers for cropping, scaling, rounding, ratio conversion and blur, and the
 * chaining class that reads a picture from bytes, a file or a pixmap. Inputs are generated so that
 * the expected pixels can be worked out by hand. Sizes read from a pixmap are device pixels. Equal
 * cache keys are used as proof that the same pixmap came back without being repainted. Tests that
 * depend on the application's ratio set it through a guard, since it is global.
 */
#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/PixmapManipulator.h"

namespace {

// A picture whose pixel (x, y) has red x and green y, so a crop tells where it came from.
QPixmap coordinatePixmap(int width, int height)
{
    // Coordinates are stored in 8-bit channels, so the picture must not be wider or higher than
    // 256 pixels to stay unambiguous.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return QPixmap::fromImage(image);
}

QPixmap filled(int width, int height, const QColor& color, qreal ratio = 1.0)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    // Only labels the pixmap; width and height remain device pixels. filled(64, 64, c, 2.0) has 64
    // x 64 pixels and covers 32 x 32 logical ones.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Restores the application's ratio after a test that changes it.
struct RatioGuard
{
    // Later tests expect a ratio of 1.0, which the destructor sets even if a check fails halfway.
    explicit RatioGuard(double ratio) { AppUtils::Image::setDevicePixelRatio(ratio); }
    ~RatioGuard() { AppUtils::Image::setDevicePixelRatio(1.0); }
};

} // namespace

class TestPixmapManipulation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cropCenter_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("side");
        // The origin is 19, not (100 - 60) / 2 = 20: the integer centre of columns 0 to 99 is 49,
        // and 49 - 30 = 19. The tall row is the same with the axes swapped.
        QTest::newRow("wide") << QSize(100, 60) << QPoint(19, 0) << 60;
        QTest::newRow("tall") << QSize(60, 100) << QPoint(0, 19) << 60;
        QTest::newRow("square") << QSize(50, 50) << QPoint(0, 0) << 50;
    }

    void cropCenter()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, origin);
        QFETCH(int, side);
        const QImage cropped = imageOf(PixmapManipulation::CropCenter(coordinatePixmap(size.width(), size.height())));
        QCOMPARE(cropped.size(), QSize(side, side));
        // The top left pixel of the crop carries its source coordinates, red for x and green for
        // y.
        QCOMPARE(qRed(cropped.pixel(0, 0)), origin.x());
        QCOMPARE(qGreen(cropped.pixel(0, 0)), origin.y());
    }

    void scaleKeepsAspectAndRatio_data()
    {
        QTest::addColumn<QSize>("device");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("expected");
        // The result fits inside the target with its proportions kept: 200 x 100 is limited by the
        // width, giving 50 x 25.
        QTest::newRow("ratio 1") << QSize(200, 100) << 1.0 << QSize(50, 50) << QSize(50, 25);
        // The target is in logical pixels. At ratio 2, 50 x 50 means 100 x 100 device pixels, and
        // the picture becomes 100 x 50.
        QTest::newRow("ratio 2") << QSize(200, 100) << 2.0 << QSize(50, 50) << QSize(100, 50);
        // Scaling also enlarges: the height goes from 20 to 40, and the width follows from 10 to
        // 20.
        QTest::newRow("up") << QSize(10, 20) << 1.0 << QSize(40, 40) << QSize(20, 40);
    }

    void scaleKeepsAspectAndRatio()
    {
        QFETCH(QSize, device);
        QFETCH(qreal, ratio);
        QFETCH(QSize, target);
        QFETCH(QSize, expected);
        const QPixmap scaled
            = PixmapManipulation::Scale(filled(device.width(), device.height(), Qt::red, ratio), target);
        QCOMPARE(scaled.size(), expected);
        QCOMPARE(scaled.devicePixelRatio(), ratio);
        // A null pixmap gives a null pixmap back, whatever the target.
        QVERIFY(PixmapManipulation::Scale(QPixmap(), target).isNull());
    }

    void scaleDownAndUpOnlyWhenNeeded()
    {
        const QPixmap pixmap = filled(40, 20, Qt::red);
        // A pixmap of exactly the target size already fits, so it is returned as it is.
        QCOMPARE(PixmapManipulation::ScaleDownTo(pixmap, QSize(40, 20)).cacheKey(), pixmap.cacheKey());
        QCOMPARE(PixmapManipulation::ScaleDownTo(pixmap, QSize(20, 20)).size(), QSize(20, 10));
        // 40 x 20 already covers 30 x 10, so nothing is enlarged. In the next check the width
        // limits the growth: 40 to 80 doubles the height to 40.
        QCOMPARE(PixmapManipulation::ScaleUpTo(pixmap, QSize(30, 10)).cacheKey(), pixmap.cacheKey());
        QCOMPARE(PixmapManipulation::ScaleUpTo(pixmap, QSize(80, 80)).size(), QSize(80, 40));
    }

    void roundUserCornersMakesACircle()
    {
        const QImage round = imageOf(PixmapManipulation::RoundUserCorners(filled(64, 64, Qt::blue)));
        QCOMPARE(round.size(), QSize(64, 64));
        QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(round.pixel(63, 63)), 0);
        // The centre of this pixel is 26.5 away from the middle on both axes, about 37.5 in a
        // straight line. A rounded square with small corners would still be opaque here.
        QCOMPARE(qAlpha(round.pixel(5, 5)), 0); // outside a circle of radius 32
        QCOMPARE(round.pixelColor(32, 32), QColor(Qt::blue));
        QCOMPARE(round.pixelColor(32, 2), QColor(Qt::blue)); // the circle reaches the edge
    }

    void roundGroupCornersLeavesABorder()
    {
        const QImage round = imageOf(PixmapManipulation::RoundGroupCorners(filled(64, 64, Qt::blue)));
        // Inset 2, radius 4: a 2-pixel transparent border around a rounded square.
        QCOMPARE(qAlpha(round.pixel(1, 32)), 0);
        // With an inset of 2 the last painted row is 61, so 62 is transparent and 60 is filled.
        QCOMPARE(qAlpha(round.pixel(32, 62)), 0);
        QCOMPARE(round.pixelColor(3, 32), QColor(Qt::blue));
        QCOMPARE(round.pixelColor(32, 60), QColor(Qt::blue));
        // The corner arc has its centre at (6, 6). The pixel's own centre, (2.5, 2.5), is about
        // 4.9 away and so outside the radius of 4, while (5, 5) is well inside.
        QCOMPARE(qAlpha(round.pixel(2, 2)), 0); // the rounded corner
        QCOMPARE(round.pixelColor(5, 5), QColor(Qt::blue));
    }

    void roundCornersAtHighRatio()
    {
        // The rounding must keep both the 64 device pixels and the ratio label; losing the label
        // would double the size on screen.
        const QPixmap rounded = PixmapManipulation::RoundCorners(filled(64, 64, Qt::blue, 2.0), 8);
        QCOMPARE(rounded.size(), QSize(64, 64));
        QCOMPARE(rounded.devicePixelRatio(), 2.0);
        const QImage image = imageOf(rounded);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // The middle of the top row is filled: unlike the group shape, this one has no border.
        QCOMPARE(image.pixelColor(32, 0), QColor(Qt::blue));
    }

    void cropAvatars()
    {
        // 120 x 80 isn't square, so the result is 40 x 40 only if the crop comes before the
        // scaling; scaling alone would keep the proportions.
        const QPixmap user = PixmapManipulation::CropUserAvatar(filled(120, 80, Qt::green), QSize(40, 40));
        QCOMPARE(user.size(), QSize(40, 40));
        QCOMPARE(qAlpha(imageOf(user).pixel(0, 0)), 0);
        const QPixmap group = PixmapManipulation::CropGroupAvatar(filled(80, 120, Qt::green), QSize(52, 52));
        QCOMPARE(group.size(), QSize(52, 52));
        QCOMPARE(qAlpha(imageOf(group).pixel(1, 26)), 0); // inset 52 / 26 = 2
    }

    void ratioConversions()
    {
        RatioGuard guard(2.0);
        const QPixmap plain = filled(16, 16, Qt::red);

        const QPixmap up = PixmapManipulation::Upscale(plain);
        // Twice the device pixels at ratio 2, so the logical size stays 16 x 16.
        QCOMPARE(up.size(), QSize(32, 32));
        QCOMPARE(up.devicePixelRatio(), 2.0);
        // Already at the application's ratio: the same pixmap.
        QCOMPARE(PixmapManipulation::Upscale(up).cacheKey(), up.cacheKey());

        // Here the pixels are untouched and just the label changes, so the picture now covers 8 x
        // 8 logical pixels.
        const QPixmap relabelled = PixmapManipulation::UpscaleWithoutResize(plain);
        QCOMPARE(relabelled.size(), QSize(16, 16));
        QCOMPARE(relabelled.devicePixelRatio(), 2.0);

        // The reverse of Upscale: 200 device pixels at ratio 2 are 100 logical ones, and become
        // 100 pixels at ratio 1. A pixmap already at ratio 1 comes back unchanged.
        const QPixmap down = PixmapManipulation::Downscale(filled(200, 200, Qt::red, 2.0));
        QCOMPARE(down.size(), QSize(100, 100));
        QCOMPARE(down.devicePixelRatio(), 1.0);
        QCOMPARE(PixmapManipulation::Downscale(plain).cacheKey(), plain.cacheKey());
    }

    void blurFollowsTheKernel()
    {
        // One white pixel on black: 255 * 4 / 16 = 63 across, then 63 * 4 / 16 = 15 down.
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setPixel(10, 10, qRgb(255, 255, 255));
        // The expected values follow weights 1 2 3 4 3 2 1, whose sum is 16, applied across and
        // then down. Each pass rounds down by itself, so the order of the divisions matters: (10,
        // 10) gives 15.
        const QImage blurred = imageOf(PixmapManipulation::ApplyBlur(QPixmap::fromImage(image)));
        QCOMPARE(blurred.size(), QSize(20, 20));
        QCOMPARE(qRed(blurred.pixel(10, 10)), 15);
        QCOMPARE(qRed(blurred.pixel(11, 10)), 47 * 4 / 16); // 255 * 3 / 16 = 47 across
        // Two rows below, the weight is 2: 63 * 2 / 16 = 7.
        QCOMPARE(qRed(blurred.pixel(10, 12)), 63 * 2 / 16);
        // Three columns away is the outermost weight, 1: 255 / 16 = 15 across, then 15 * 4 / 16 =
        // 3 down. At four columns the kernel no longer reaches the white pixel.
        QCOMPARE(qRed(blurred.pixel(13, 10)), 15 * 4 / 16);
        QCOMPARE(qRed(blurred.pixel(14, 10)), 0);
        QCOMPARE(qRed(blurred.pixel(10, 14)), 0);
        QCOMPARE(qAlpha(blurred.pixel(10, 10)), 255);
    }

    void blurOfAUniformPictureIsUniform()
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(QColor(12, 200, 99));
        // Every pixel is compared, borders included. If the weights near an edge didn't add up to
        // the full 16, the border would come out darker.
        const QImage blurred = imageOf(PixmapManipulation::ApplyBlur(QPixmap::fromImage(image)));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(blurred.pixel(x, y), qRgb(12, 200, 99));
    }

    void blurOfAnImageWithAlphaFadesIntoAMargin()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0, 0, 255));
        image.setPixel(39, 39, qRgba(0, 0, 0, 0)); // keeps the alpha channel through the pixmap
        const QImage blurred = imageOf(PixmapManipulation::ApplyBlur(QPixmap::fromImage(image)));
        QCOMPARE(qAlpha(blurred.pixel(0, 0)), 0);
        // Three pixels in from the left edge the picture is partly transparent, in the middle of
        // the fade that starts from nothing at the corner.
        QVERIFY(qAlpha(blurred.pixel(3, 20)) > 0 && qAlpha(blurred.pixel(3, 20)) < 255);
        QCOMPARE(blurred.pixelColor(20, 20), QColor(0, 0, 255));
    }

    void smallPicturesAreNotBlurred()
    {
        // The height of 100 would be enough; the width of 7 alone keeps this picture from being
        // blurred. The white pixel must keep its value and must not spill into its neighbour.
        QImage image(7, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setPixel(3, 50, qRgb(255, 255, 255));
        const QImage result = imageOf(PixmapManipulation::ApplyBlur(QPixmap::fromImage(image)));
        QCOMPARE(result.pixel(3, 50), qRgb(255, 255, 255));
        QCOMPARE(result.pixel(4, 50), qRgb(0, 0, 0));
        QVERIFY(PixmapManipulation::ApplyBlur(QPixmap()).isNull());
    }

    void manipulatorReadsAndChains()
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(coordinatePixmap(30, 20).save(&buffer, "PNG"));

        // Steps run in the order written: 30 x 20 is cropped to 20 x 20, scaled to 10 x 10 and
        // then rounded. Assigning to a QPixmap ends the chain without a call to finish().
        const QPixmap avatar = PixmapManipulator(png).CropCenter().Scale(QSize(10, 10)).RoundUserCorners();
        QCOMPARE(avatar.size(), QSize(10, 10));
        QCOMPARE(qAlpha(imageOf(avatar).pixel(0, 0)), 0);

        // Bytes that aren't a picture and a file that doesn't exist both end in a null pixmap, so
        // callers have to check isNull().
        QVERIFY(PixmapManipulator(QByteArray("not a picture")).finish().isNull());
        QVERIFY(PixmapManipulator(QStringLiteral("/no/such/file.png")).finish().isNull());
        const QPixmap held = filled(8, 8, Qt::red);
        // With no steps and the ratio at 1, the pixmap passes through as it was given.
        QCOMPARE(PixmapManipulator(held).finish().cacheKey(), held.cacheKey());
    }

    void manipulatorAppliesExifOrientationAndRatio()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rotated.jpg"));
        QImageWriter writer(path, "jpeg");
        // The option depends on the installed JPEG plugin, so its absence skips the test and
        // doesn't fail it.
        if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
            QSKIP("The JPEG writer cannot record an orientation");
        // The pixels are stored as 40 x 20 with a note to rotate them; a reader that ignored the
        // note would return an unrotated picture.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(writer.write(image));

        // The application's ratio is raised before the manipulator reads the file, because reading
        // applies it.
        RatioGuard guard(2.0);
        const QPixmap read = PixmapManipulator(path);
        // Rotated to 20 x 40, then upscaled to the application's ratio.
        QCOMPARE(read.devicePixelRatio(), 2.0);
        // Device pixels: 20 x 40 after the rotation, doubled by the ratio.
        QCOMPARE(read.size(), QSize(40, 80));
    }
};

// QPixmap needs a GUI application object, so a guiless main would not do here.
QTEST_MAIN(TestPixmapManipulation)
#include "tst_pixmapmanipulation.moc"
