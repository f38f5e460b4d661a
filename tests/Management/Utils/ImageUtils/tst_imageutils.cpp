/*
 * Draws icons, badges and avatars with the image helpers and checks the results by size and by
 * single pixels. Plain one-colour pixmaps serve as input, so a sample tells whether a spot was
 * painted, cleared or left alone. Sample points are chosen from the geometry, usually one on each
 * side of an edge. The device pixel ratio is global state shared by the helpers: tests run at 1.0
 * unless a RatioGuard changes it for their scope.
 */
#include <QtCore/QMimeDatabase>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <LibFontAwesome/FontAwesome.h>

#include "Transactions/PeerStatus.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

using LibFontAwesome::Glyph;
namespace Image = AppUtils::Image;

namespace {

QImage imageOf(const QPixmap& pixmap)
{
    // A fixed format with plain, not premultiplied, alpha makes samples comparable with ordinary
    // colours. Coordinates in the image are device pixels, whatever ratio the pixmap carries.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QPixmap filled(int size, const QColor& color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
}

// Compares the three colour channels and ignores alpha. The tolerance absorbs rounding when
// colours are blended, where one half of 255 may come out as 127 or 128.
bool sameRgb(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Cleared, allowing for the antialiased edge of a neighbouring shape.
bool isClear(QRgb pixel)
{
    // 16 of 255 is about six percent opacity.
    return qAlpha(pixel) < 16;
}

// Sets the global ratio for one scope. The destructor also runs when a failed QCOMPARE returns
// early, so a failure does not spill into later tests. It restores 1.0 and not the previous value,
// so guards must not be nested.
struct RatioGuard
{
    explicit RatioGuard(double ratio) { Image::setDevicePixelRatio(ratio); }
    ~RatioGuard() { Image::setDevicePixelRatio(1.0); }
};

} // namespace

class TestImageUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QtTest runs this slot before the others, so the icon library is initialised before a
        // glyph is asked for.
        LibFontAwesome::InitializeResources();
        // This is the ratio the guards return to; the pixel positions in the tests without a guard
        // rely on it.
        QCOMPARE(Image::devicePixelRatio(), 1.0);
    }

    void extensionToCodeColor_data()
    {
        QTest::addColumn<QString>("fileName");
        // The values in this column need the u suffix, because QtTest requires the type of a value
        // to match its column exactly.
        QTest::addColumn<uint>("codepoint");
        QTest::addColumn<QColor>("color");
        // The suffix is matched without regard to case.
        QTest::newRow("upper-case pdf") << QStringLiteral("Report.PDF") << 0xF1C1u << QColor(QStringLiteral("#FF655E"));
        QTest::newRow("docx") << QStringLiteral("letter.docx") << 0xF1C2u << QColor(QStringLiteral("#91B6FF"));
        QTest::newRow("ods") << QStringLiteral("sheet.ods") << 0xF1C3u << QColor(QStringLiteral("#55C988"));
        QTest::newRow("pptx") << QStringLiteral("deck.pptx") << 0xF1C4u << QColor(QStringLiteral("#F96900"));
        QTest::newRow("txt") << QStringLiteral("notes.txt") << 0xF15Cu << QColor(QStringLiteral("#91B6FF"));
        QTest::newRow("mp4") << QStringLiteral("clip.mp4") << 0xF1C8u << QColor(QStringLiteral("#007AFF"));
        QTest::newRow("jpg") << QStringLiteral("photo.jpg") << 0xF1C5u << QColor(QStringLiteral("#007AFF"));
        QTest::newRow("mp3") << QStringLiteral("song.mp3") << 0xF1C7u << QColor(QStringLiteral("#F3B600"));
        QTest::newRow("tar.gz") << QStringLiteral("backup.tar.gz") << 0xF1C6u << QColor(QStringLiteral("#5F6D74"));
        QTest::newRow("cpp") << QStringLiteral("main.cpp") << 0xF1C9u << QColor(QStringLiteral("#3591FF"));
        QTest::newRow("vcf") << QStringLiteral("card.vcf") << 0xF65Cu << QColor(QStringLiteral("#91B6FF"));
        QTest::newRow("eml: the theme's txt-alt")
            << QStringLiteral("mail.eml") << 0xF0E0u << QColor(QStringLiteral("#5F6D74"));
        // An unknown suffix and a missing one share the same fallback glyph and colour.
        QTest::newRow("unknown suffix") << QStringLiteral("data.qwzx") << 0xF15Bu << QColor(QStringLiteral("#007AFF"));
        QTest::newRow("no suffix") << QStringLiteral("README") << 0xF15Bu << QColor(QStringLiteral("#007AFF"));
    }

    void extensionToCodeColor()
    {
        QFETCH(QString, fileName);
        QFETCH(uint, codepoint);
        QFETCH(QColor, color);
        const auto result = Image::extensionToCodeColor(fileName);
        QCOMPARE(LibFontAwesome::GlyphToCodepoint(result.first), codepoint);
        QCOMPARE(result.second, color);
    }

    void filenameToIconColour()
    {
        // The number of pixels painted exactly in the colour.
        auto pixelsIn = [](const QIcon& icon, const QColor& color) {
            // The canvas starts transparent, so pixels the icon does not touch cannot match an
            // opaque colour.
            QImage canvas(32, 32, QImage::Format_ARGB32);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            icon.paint(&painter, QRect(0, 0, 32, 32));
            // Painting must be finished before the pixels are read.
            painter.end();
            int count = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    count += canvas.pixelColor(x, y) == color ? 1 : 0;
            return count;
        };
        const QColor pdf(QStringLiteral("#FF655E"));
        // An invalid colour means that the colour of the suffix is used. Antialiased edge pixels
        // do not match exactly, so the bound of 100 is far below the 1024 pixels of the canvas.
        QVERIFY(pixelsIn(Image::filenameToIcon(QStringLiteral("a.pdf"), QColor()), pdf) > 100);
        const QIcon green = Image::filenameToIcon(QStringLiteral("a.pdf"), QColor(Qt::green));
        QVERIFY(pixelsIn(green, QColor(Qt::green)) > 100);
        // A given colour must replace the suffix colour completely, not be drawn over it.
        QCOMPARE(pixelsIn(green, pdf), 0);
    }

    void imageForExtention_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }

    void imageForExtention()
    {
        QFETCH(double, ratio);
        // The guard has to exist before the badge is drawn, since the helper takes no ratio of its
        // own.
        RatioGuard guard(ratio);
        const QPixmap badge = Image::imageForExtention(QStringLiteral("archive.tar.gz"));
        // The logical size stays 48, so at ratio 2 the pixmap has 96 device pixels on a side.
        QCOMPARE(badge.size(), QSize(48, 48) * ratio);
        QCOMPARE(badge.devicePixelRatio(), ratio);
        const QImage image = imageOf(badge);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corner
        // The sample lies near the top edge in the middle, given in logical pixels and scaled by
        // the ratio. The colour is the one the suffix table expects for gz.
        QCOMPARE(image.pixelColor(int(24 * ratio), int(3 * ratio)), QColor(QStringLiteral("#5F6D74")));
        int light = 0;
        // The badge colour has a lightness of about 105 and transparent pixels have 0, so a pixel
        // above 200 must belong to the text.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        QVERIFY(light > 10); // the suffix text in white
    }

    void drawCircle()
    {
        const QImage odd = imageOf(Image::drawCircle(Qt::red, 9));
        QCOMPARE(odd.size(), QSize(9, 9));
        QCOMPARE(odd.pixelColor(4, 4), QColor(Qt::red));
        // An odd size is rounded down to an even diameter: in a 9-pixel pixmap the circle covers
        // columns 0 to 7 and column 8 stays empty.
        QCOMPARE(qAlpha(odd.pixel(8, 4)), 0); // an 8-pixel circle at the top-left
        QCOMPARE(qAlpha(odd.pixel(0, 0)), 0);

        // The guard begins here so that the checks above run at ratio 1.
        RatioGuard guard(2.0);
        const QPixmap doubled = Image::drawCircle(Qt::red, 10);
        QCOMPARE(doubled.size(), QSize(20, 20));
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        QCOMPARE(imageOf(doubled).pixelColor(10, 10), QColor(Qt::red));
    }

    void statusDotOverAvatar_data()
    {
        // The presence statuses themselves, so that the painter's numbering
        // cannot drift from theirs.
        using XIMSS::PeerStatus;
        QTest::addColumn<PeerStatus>("status");
        QTest::addColumn<QColor>("dot");
        const QColor red(QStringLiteral("#FF0000"));
        const QColor amber(QStringLiteral("#FFBB00"));
        QTest::newRow("online") << PeerStatus::Online << QColor(QStringLiteral("#8ADC2E"));
        QTest::newRow("dnd") << PeerStatus::Dnd << red;
        QTest::newRow("on-phone") << PeerStatus::OnPhone << red;
        QTest::newRow("busy") << PeerStatus::Busy << red;
        QTest::newRow("in-meeting") << PeerStatus::InMeeting << red;
        QTest::newRow("be-back") << PeerStatus::BeBack << amber;
        QTest::newRow("out-lunch") << PeerStatus::OutLunch << amber;
        QTest::newRow("away") << PeerStatus::Away << amber;
    }

    void statusDotOverAvatar()
    {
        QFETCH(XIMSS::PeerStatus, status);
        // The ring ends at 34 + 6 = 40, which is exactly the edge of the avatar.
        QFETCH(QColor, dot);
        // A 40-pixel avatar: centre 34, dot radius 4, ring radius 6.
        const QImage image = imageOf(Image::drawStatusOverAvatar(filled(40, Qt::blue), status));
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(image.pixelColor(34, 34), dot);
        // 5 pixels from the centre lies between the dot's radius of 4 and the ring's 6, so the
        // avatar must be erased there.
        QVERIFY(isClear(image.pixel(34 + 5, 34))); // the transparent ring
        QVERIFY(isClear(image.pixel(34, 34 - 5)));
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::blue));
        // 8 pixels from the centre is outside the ring, so the avatar must be untouched.
        QCOMPARE(image.pixelColor(34 - 8, 34), QColor(Qt::blue));
    }

    void offlineAndMobileLeaveTheAvatar_data()
    {
        QTest::addColumn<XIMSS::PeerStatus>("status");
        QTest::newRow("offline") << XIMSS::PeerStatus::Offline;
        QTest::newRow("mobile") << XIMSS::PeerStatus::Mobile;
        QTest::newRow("null") << XIMSS::PeerStatus::Null;
        // A number outside the named statuses must be handled like a status without a dot.
        QTest::newRow("unknown") << XIMSS::PeerStatus(42);
    }

    void offlineAndMobileLeaveTheAvatar()
    {
        QFETCH(XIMSS::PeerStatus, status);
        const QPixmap avatar = filled(40, Qt::blue);
        // Equal cache keys mean that both pixmaps share the same data. Painting on a copy, even
        // without a visible change, would give it a new key.
        QCOMPARE(Image::drawStatusOverAvatar(avatar, status).cacheKey(), avatar.cacheKey());
    }

    void iconOverBigIcon()
    {
        // The small icon starts at 32 - 16 = 16 and the cleared area two pixels earlier, which
        // leaves a transparent gap between the two.
        const QImage image = imageOf(Image::drawIconOverBigIcon(filled(32, Qt::blue), filled(16, Qt::red)));
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red)); // the small icon at (16, 16)
        QCOMPARE(qAlpha(image.pixel(15, 20)), 0); // the cleared area from 32 - 18 = 14
        QCOMPARE(qAlpha(image.pixel(14, 14)), 0);
        // This is the last pixel before the cleared area on the diagonal, so it proves that the
        // clearing does not start too early.
        QCOMPARE(image.pixelColor(13, 13), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(30, 5), QColor(Qt::blue));
    }

    void sharedStatusBadge()
    {
        const QImage image = imageOf(Image::drawSharedStatus(filled(30, Qt::blue), Qt::red));
        QCOMPARE(image.size(), QSize(30, 30));
        // An 18-pixel badge in the bottom-right corner on a 20-pixel cleared square.
        QCOMPARE(qAlpha(image.pixel(10, 11)), 0);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::blue));
        QVERIFY(sameRgb(image.pixelColor(22, 22), Qt::red));
    }

    void transparentEllipse()
    {
        const QImage image = imageOf(Image::drawTransparentEllipse(filled(20, Qt::blue), QPointF(10, 10), 5));
        QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
        // This pixel touches the rim at radius 5, where antialiasing may leave a trace, so it is
        // tested with isClear and not for exact zero.
        QVERIFY(isClear(image.pixel(14, 10)));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::blue));
    }

    void glyphBadgeOverAvatar()
    {
        const QImage image = imageOf(Image::drawIconOverAvatar(filled(40, Qt::blue), Glyph::Bell, Qt::red));
        // The result is always this size for the 40-pixel avatar used here, so the samples below
        // are in the enlarged coordinates and not in those of the input.
        QCOMPARE(image.size(), QSize(256, 256));
        QCOMPARE(image.pixelColor(40, 40), QColor(Qt::blue));
        QVERIFY(isClear(image.pixel(165, 170))); // inside the cleared circle, outside the bell
        QCOMPARE(image.pixelColor(204, 190), QColor(Qt::red));
    }

    void opacityAvatar()
    {
        QPixmap avatar(20, 20);
        avatar.fill(Qt::transparent);
        {
            // The inner block destroys the painter before the pixmap is handed on; a pixmap should
            // not be used elsewhere while a painter is still active on it.
            QPainter painter(&avatar);
            painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
        }
        const QImage image = imageOf(Image::drawOpacityAvatar(avatar, Qt::white, 0.5));
        // Half white over red keeps red at 255 and raises green and blue from 0 to 127.5, which is
        // rounded.
        QVERIFY(sameRgb(image.pixelColor(10, 10), QColor(255, 128, 128)));
        QCOMPARE(qAlpha(image.pixel(10, 10)), 255);
        // The overlay must follow the shape of the avatar: where the avatar is transparent, no
        // white may appear.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    }

    void drawPixmapScalesIntoTheRectangle()
    {
        // The rectangle covers pixels 2 to 11. The 4-pixel source has to be enlarged to reach its
        // last pixel, which the next check samples.
        const QImage image = imageOf(Image::drawPixmap(filled(20, Qt::blue), filled(4, Qt::red), QRect(2, 2, 10, 10)));
        QCOMPARE(image.pixelColor(11, 11), QColor(Qt::red));
        QCOMPARE(image.pixelColor(13, 13), QColor(Qt::blue));
    }

    void busyStatusSwatch()
    {
        const QImage image = imageOf(Image::busyStatusIcon(QSize(18, 18), Qt::yellow, Qt::black));
        QCOMPARE(image.size(), QSize(18, 18));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixelColor(9, 9), QColor(Qt::yellow));
        // Yellow has a lightness of 127, and mixing in the black border lowers it. An exact colour
        // cannot be expected on an antialiased edge.
        QVERIFY(image.pixelColor(1, 9).lightness() < QColor(Qt::yellow).lightness()); // the dark border
    }

    void roundGlyphImage()
    {
        // The disc colour contains no red, so the red value checked near the top shows how much
        // the sheen lightens it.
        const QImage image
            = imageOf(Image::imageFromIcon(Glyph::User, LibFontAwesome::Style::Solid, QColor(0, 0, 200)));
        QCOMPARE(image.size(), QSize(256, 256));
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0); // a circle
        QCOMPARE(image.pixelColor(128, 250), QColor(0, 0, 200)); // below the sheen
        QCOMPARE(image.pixelColor(128, 90), QColor(Qt::white)); // the glyph's head
        // The sheen brightens the top.
        QVERIFY(image.pixelColor(128, 6).red() > 60);
    }

    void joinPixmapsCentresTheLowerOne()
    {
        RatioGuard guard(2.0);
        const QPixmap joined = Image::joinPixmaps(filled(16, Qt::red), filled(32, Qt::blue));
        QCOMPARE(joined.devicePixelRatio(), 2.0);
        // The logical widths 16 and 32 are doubled to 32 and 64 device pixels and placed side by
        // side without a gap. The taller icon sets the height.
        QCOMPARE(joined.size(), QSize(32 + 64, 64));
        const QImage image = imageOf(joined);
        // The 16-pixel icon, 32 device pixels after upscaling, sits 8 logical (16 device) pixels down.
        QCOMPARE(qAlpha(image.pixel(10, 15)), 0);
        QCOMPARE(image.pixelColor(10, 16), QColor(Qt::red));
        // The red icon covers rows 16 to 47, so this check and the next one sit on both sides of
        // its lower edge.
        QCOMPARE(image.pixelColor(10, 47), QColor(Qt::red));
        QCOMPARE(qAlpha(image.pixel(10, 48)), 0);
        // The right icon is as tall as the result and so starts at row 0. Column 40 is past the 32
        // columns of the left one.
        QCOMPARE(image.pixelColor(40, 0), QColor(Qt::blue));
    }

    void waitLoadingBars_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<ColorName>("role");
        // The role column names the theme colour expected for each state of the selected flag.
        QTest::newRow("normal") << false << ColorName::TxtAlt10;
        QTest::newRow("selected") << true << ColorName::FgSelected;
    }

    void waitLoadingBars()
    {
        QFETCH(bool, selected);
        QFETCH(ColorName, role);
        const QImage image = imageOf(Image::drawWaitLoadingPixmap(100, selected));
        QCOMPARE(image.size(), QSize(100, 28));
        // The expected colour comes from the active theme, so the test holds no fixed colour
        // value.
        const QColor expected = ThemeManager::instance()->color(role);
        QCOMPARE(qAlpha(image.pixel(20, 7)), expected.alpha());
        // Column 45 is past the first bar but would still be within the second, so it tells the
        // two widths apart.
        QCOMPARE(qAlpha(image.pixel(45, 7)), 0); // the first bar is 40 wide
        QCOMPARE(qAlpha(image.pixel(70, 19)), expected.alpha()); // the second 80
        QCOMPARE(qAlpha(image.pixel(85, 19)), 0);
        // Row 13 lies between the bars, which must not touch.
        QCOMPARE(qAlpha(image.pixel(20, 13)), 0);
    }

    void splashScreenKeepsTheBackgroundSize()
    {
        // The version is set for the whole process and stays in place after this slot.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        const QPixmap background(QStringLiteral(":/Resources/Images/Splash.png"));
        // Without this check a missing resource would give a null pixmap of size 0 by 0, and the
        // size comparison below could pass without testing anything.
        QVERIFY(!background.isNull());
        const QPixmap splash = Image::splashScreenPixmap(background);
        QCOMPARE(splash.size(), background.size());
        // Both images have the same format, so this compares their pixels.
        QVERIFY(imageOf(splash) != imageOf(background)); // the text is drawn
        QVERIFY(!QPixmap(QStringLiteral(":/Resources/Images/Logos/maerlune.png")).isNull());
    }
};

// QPixmap needs a GUI application object, so the guiless main macro would not do here.
QTEST_MAIN(TestImageUtils)
#include "tst_imageutils.moc"
