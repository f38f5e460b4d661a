/*
 * Checks that LibFontAwesome draws its glyphs from the embedded fonts and falls back sensibly
 * between styles, mostly by comparing rendered pixels, since a missing glyph still produces a
 * picture. initTestCase() registers the fonts, and the later tests build on that. They rasterise
 * glyphs or paint them on transparent canvases, then compare images, sizes and covered areas with
 * the help of PixelCount.h. One test also reads the source tree below MAERLUNE_TEST_DATA_DIR to
 * collect the glyph numbers in use.
 */
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <LibFontAwesome/DuotoneGlyphIndex.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/IconBuilder.h>
#include <LibFontAwesome/IconEngine.h>

#include "PixelCount.h"

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

class TestFontAwesome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    void fontsComeFromResources()
    {
        const QStringList files = QDir(QStringLiteral(":/resources/")).entryList(QDir::Files);
        // Pins the number of embedded fonts; adding or dropping one means changing this count.
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QVERIFY2(file.endsWith(QLatin1String(".ttf")) || file.endsWith(QLatin1String(".otf")), qPrintable(file));

        const QString family = LibFontAwesome::FontFamily(Style::Solid);
        QVERIFY(!family.isEmpty());
        QVERIFY(QFontDatabase().families().contains(family));
        // The font really resolves to the registered family.
        QCOMPARE(QFontInfo(LibFontAwesome::SolidFont(16)).family(), family);
        // Regular is compared with the family of Solid because both share one family name and
        // differ in weight. The name alone therefore cannot show which file is drawn;
        // solidAndRegularAreDifferentFiles() checks that by pixels.
        QCOMPARE(QFontInfo(LibFontAwesome::RegularFont(16)).family(), family);
    }

    // Style sheets and QML name the icon font by the commercial edition's family; it resolves
    // to the embedded font whatever that is called (the talk feed's glyphs drew as boxes unless
    // the chat page had set this up first).
    void theCommercialFamilyNameResolvesToTheEmbeddedFont()
    {
        const QString family = LibFontAwesome::FontFamily(Style::Solid);
        QFont named(QStringLiteral("Font Awesome 6 Pro"));
        named.setPixelSize(16);
        // QFontInfo reports the font that was actually matched, whereas QFont::family() would only
        // repeat the name asked for.
        QCOMPARE(QFontInfo(named).family(), family);
    }

    void secondInitializationRegistersNothing()
    {
        // Counts are taken before and after the repeated call, because registering a font again
        // could add styles or families to the database.
        const QString family = LibFontAwesome::FontFamily(Style::Regular);
        const int styles = QFontDatabase().styles(family).size();
        const int families = QFontDatabase().families().size();
        LibFontAwesome::InitializeResources();
        QCOMPARE(QFontDatabase().styles(family).size(), styles);
        QCOMPARE(QFontDatabase().families().size(), families);
    }

    void stylesFallBackToTheNearestEmbedded_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<Style>("drawnAs");
        QTest::newRow("thin") << Style::Thin << Style::Regular;
        QTest::newRow("light") << Style::Light << Style::Regular;
        QTest::newRow("regular") << Style::Regular << Style::Regular;
        QTest::newRow("solid") << Style::Solid << Style::Solid;
        QTest::newRow("duotone") << Style::Duotone << Style::Solid;
    }

    void stylesFallBackToTheNearestEmbedded()
    {
        QFETCH(Style, style);
        QFETCH(Style, drawnAs);
        QCOMPARE(LibFontAwesome::StyleFallback(style), drawnAs);
        // The fallback is what the font database really draws: same pixels.
        const QImage drawn = LibFontAwesome::Rasterize(drawnAs, Glyph::User, Qt::black, 32).toImage();
        // Duotone is replaced by Solid before drawing, since Rasterize() has a separate path for
        // it that gives a null pixmap when layer data is missing. The other styles are passed as
        // they are, so their fallback happens inside the library.
        const QImage asked
            = LibFontAwesome::Rasterize(style == Style::Duotone ? Style::Solid : style, Glyph::User, Qt::black, 32)
                  .toImage();
        QCOMPARE(asked, drawn);
    }

    void solidAndRegularAreDifferentFiles()
    {
        // The regular user icon is an outline: far fewer covered pixels.
        const int solid = CountOpaquePixels(LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 64));
        const int regular = CountOpaquePixels(LibFontAwesome::RasterizeRegular(Glyph::User, Qt::black, 64));
        // Asks for a margin of a quarter, so small differences in rendering cannot satisfy it:
        // with 400 regular pixels, solid needs more than 500.
        QVERIFY2(regular > 0 && solid > regular + regular / 4,
            qPrintable(QStringLiteral("solid %1 regular %2").arg(solid).arg(regular)));
        QCOMPARE(LibFontAwesome::FontFromStyle(Style::Solid, 20).weight(), int(QFont::Bold));
        // A value outside the enumeration gets the Regular font.
        QCOMPARE(LibFontAwesome::FontFromStyle(Style(42), 20), LibFontAwesome::RegularFont(20));
        QCOMPARE(LibFontAwesome::RegularFont(20).pixelSize(), 20);
        QVERIFY(!LibFontAwesome::LightFont(20).italic());
    }

    void glyphsMissingFromRegularAreDrawnInSolid_data()
    {
        QTest::addColumn<Style>("style");
        QTest::newRow("regular") << Style::Regular;
        QTest::newRow("light") << Style::Light;
        QTest::newRow("thin") << Style::Thin;
    }

    void glyphsMissingFromRegularAreDrawnInSolid()
    {
        // The free Regular file has no reply, check or xmark glyphs: without
        // a fallback they come out as the system's missing-glyph box.
        QFETCH(Style, style);
        for (Glyph glyph : { Glyph::Reply, Glyph::Xmark }) {
            const QImage drawn = LibFontAwesome::Rasterize(style, glyph, Qt::black, 32).toImage();
            const QImage solid = LibFontAwesome::RasterizeSolid(glyph, Qt::black, 32).toImage();
            QCOMPARE(drawn, solid);
            // The width must follow the same fallback as the drawing; otherwise a layout would
            // reserve space for a different glyph.
            QCOMPARE(LibFontAwesome::GlyphWidth(style, glyph, 32), LibFontAwesome::GlyphWidth(Style::Solid, glyph, 32));
        }
        // A glyph the Regular file has keeps its own outline.
        QVERIFY(LibFontAwesome::Rasterize(style, Glyph::User, Qt::black, 32).toImage()
            != LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 32).toImage());
    }

    // Every glyph the tree names by number is drawn from the free fonts: the full edition's
    // own glyphs come out as their nearest free glyph, never as the missing-glyph box.
    void everyGlyphTheTreeNamesIsDrawn()
    {
        // U+FFFE is a noncharacter, for which fonts carry no glyph, so this picture is the
        // missing-glyph box to compare with.
        const QImage missing = LibFontAwesome::RasterizeSolid(Glyph(0xFFFE), Qt::black, 32).toImage();
        // Finds glyphs written as numbers with exactly four hex digits, such as Glyph(0xF87A),
        // which is stored as 63610. Named ones such as Glyph::User are not collected.
        const QRegularExpression named(QStringLiteral("Glyph\\(0x([0-9A-Fa-f]{4})\\)"));
        // A set, so a glyph used in many places is drawn once.
        QSet<uint> codes;
        for (const char* folder : { "Forms", "Application", "libs", "tools", "SDK" }) {
            QDirIterator files(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + QLatin1String(folder), { "*.cpp", "*.h" },
                QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                auto matches = named.globalMatch(QString::fromUtf8(file.readAll()));
                while (matches.hasNext())
                    codes.insert(matches.next().captured(1).toUInt(nullptr, 16));
            }
        }
        // With a wrong path the loops find nothing and the check below would pass on an empty set;
        // this lower bound prevents that.
        QVERIFY2(codes.size() > 50, "the tree's sources were not found");
        QStringList boxes;
        for (uint code : qAsConst(codes)) {
            const QImage drawn = LibFontAwesome::RasterizeSolid(Glyph(code), Qt::black, 32).toImage();
            // Two ways to fail: the glyph came out as the box, or nothing visible was drawn.
            if (drawn == missing || CountOpaquePixels(QPixmap::fromImage(drawn)) == 0)
                boxes << QStringLiteral("0x%1").arg(code, 4, 16, QLatin1Char('0'));
        }
        QCOMPARE(boxes, QStringList());
        // A glyph of the full edition takes its free neighbour's outline.
        QCOMPARE(LibFontAwesome::RasterizeSolid(Glyph(0xF87A), Qt::black, 32).toImage(),
            LibFontAwesome::RasterizeSolid(Glyph(0xF3CD), Qt::black, 32).toImage());
    }

    void glyphPaintsItsColourOffscreen()
    {
        // The three channels differ, so swapped red and blue would show in the comparison below.
        const QPixmap pixmap = LibFontAwesome::RasterizeSolid(Glyph::User, QColor(0x12, 0x34, 0xff), 32);
        QCOMPARE(pixmap.size(), QSize(32, 32));
        // The raster is measured in plain pixels, whatever the scale of the screen.
        QCOMPARE(pixmap.devicePixelRatio(), 1.0);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(CountOpaquePixels(pixmap) > 100);
        // The centre of the head is fully covered in the pen colour; the corners are empty.
        QCOMPARE(image.pixelColor(16, 8), QColor(0x12, 0x34, 0xff));
        // An empty corner also rules out a missing-glyph box or a filled background that happens
        // to cover the centre.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(31, 0)), 0);
    }

    void rasterWidthFollowsTheAdvance()
    {
        // The user glyph is narrower than an em: a square raster.
        QVERIFY(LibFontAwesome::GlyphWidth(Style::Solid, Glyph::User, 20) < 20);
        QCOMPARE(LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 20).size(), QSize(20, 20));
        // The users glyph is wider than an em: the raster widens to its rounded-up advance.
        const int width = LibFontAwesome::GlyphWidth(Style::Solid, Glyph::Users, 20);
        // The advance must exceed the pixel size here, or the next comparison would not exercise
        // the widening.
        QVERIFY(width > 20);
        QCOMPARE(LibFontAwesome::RasterizeSolid(Glyph::Users, Qt::black, 20).size(), QSize(width, 20));
        // A QSize gives only the height as the pixel size.
        QCOMPARE(LibFontAwesome::Rasterize(Style::Solid, Glyph::User, Qt::black, QSize(40, 16)).size(), QSize(16, 16));
        // A size of zero yields a null pixmap, so callers can test for it with isNull().
        QVERIFY(LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 0).isNull());
    }

    void paintCentresWithoutScaling_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("larger rectangle") << QRect(10, 10, 40, 40);
        QTest::newRow("smaller rectangle") << QRect(24, 24, 8, 8);
    }

    void paintCentresWithoutScaling()
    {
        QFETCH(QRect, target);
        const QImage raster = LibFontAwesome::RasterizeSolid(Glyph::User, Qt::black, 20).toImage();
        // The glyph does not fill its raster, so its bounds are measured here and later shifted to
        // the expected place.
        const QRect glyphBounds = OpaqueBounds(raster);

        QImage canvas(60, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // An opacity other than the default of 1.0, so that a painter state left changed or reset
        // would be noticed.
        painter.setOpacity(0.75);
        LibFontAwesome::Paint(painter, Qt::black, target, Style::Solid, Glyph::User, 20);
        QCOMPARE(painter.opacity(), 0.75); // state restored
        painter.end();

        // The 20-pixel raster sits centred on the target's centre whatever the target's size.
        const QPoint rasterOrigin(target.left() + (target.width() - 20) / 2, target.top() + (target.height() - 20) / 2);
        // For the larger target the origin is 10 + (40 - 20) / 2 = 20, for the smaller 24 + (8 -
        // 20) / 2 = 18. The raster then reaches beyond the small target, so it is neither shrunk
        // nor clipped.
        QCOMPARE(OpaqueBounds(canvas, 60), glyphBounds.translated(rasterOrigin));
    }

    void duotoneWithoutDataTakesTheNullPath()
    {
        const Glyph duotone = Glyph(0xF890);
        // Being listed among the duotone glyphs is not enough to be drawn: this one is listed and
        // still has no layer data.
        QVERIFY(LibFontAwesome::DuotoneGlyphs().contains(duotone));
        QTest::ignoreMessage(QtDebugMsg, "Glyph 0xf890 doesnt have Duotone data!");
        QTest::ignoreMessage(QtDebugMsg, "You need to update 'duotone-glyphs.txt' and rerun generation script.");
        QVERIFY(LibFontAwesome::Rasterize(Style::Duotone, duotone, Qt::black, 32).isNull());

        // An announcement covers one occurrence of a message, so the painting call needs its own
        // pair.
        QTest::ignoreMessage(QtDebugMsg, "Glyph 0xf007 doesnt have Duotone data!");
        QTest::ignoreMessage(QtDebugMsg, "You need to update 'duotone-glyphs.txt' and rerun generation script.");
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        LibFontAwesome::PaintDuotone(painter, Qt::black, QRect(0, 0, 40, 40), Glyph::User, 32, 1.0f);
        painter.end();
        // Threshold 0 counts even the faintest pixel, so null bounds mean that the canvas was left
        // untouched.
        QVERIFY(OpaqueBounds(canvas, 0).isNull());
    }

    void iconEngineDrawsWhiteWhenSelected()
    {
        const QColor blue(0, 0, 255);
        QIcon icon = LibFontAwesome::ConstructIcon(Style::Solid, Glyph::User, blue);
        QVERIFY(!icon.isNull());

        // Paints through QIcon::paint(), which hands the mode to the engine, and samples a point
        // inside the user glyph's head at 32 pixels, the same one as in
        // glyphPaintsItsColourOffscreen().
        auto paintedCentre = [&icon](QIcon::Mode mode) {
            QImage canvas(32, 32, QImage::Format_ARGB32);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            icon.paint(&painter, QRect(0, 0, 32, 32), Qt::AlignCenter, mode);
            painter.end();
            return canvas.pixelColor(16, 8);
        };
        QCOMPARE(paintedCentre(QIcon::Normal), blue);
        QCOMPARE(paintedCentre(QIcon::Selected), QColor(Qt::white));

        // pixmap() keeps the engine's colour in every mode.
        const QImage selected
            = icon.pixmap(QSize(32, 32), QIcon::Selected).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(selected.size(), QSize(32, 32));
        QCOMPARE(selected.pixelColor(16, 8), blue);

        // A copy that detaches clones the engine with the same values.
        QIcon copy = icon;
        // Copies of a QIcon share one engine until they detach; without this call the comparison
        // would look at the same engine twice.
        copy.detach();
        const QImage cloned = copy.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(cloned, icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void iconBuilderAddsOnePixmapPerModeAndState()
    {
        // As with Rasterize(), only the height of the size counts, so these pixmaps are 18 pixels
        // high. The finished chain converts to a QIcon.
        const QIcon icon = LibFontAwesome::IconBuilder(QSize(40, 18))
                               .addSolid(Glyph::User, Qt::red)
                               .addRegular(Glyph::User, Qt::green, QIcon::Active)
                               .add(Style::Solid, Glyph::Bell, Qt::blue, QIcon::Normal, QIcon::On);
        // A single size is listed, because the bell was added for the On state and the green glyph
        // for the Active mode.
        QCOMPARE(icon.availableSizes(QIcon::Normal, QIcon::Off), QList<QSize> { QSize(18, 18) });
        const QImage active
            = icon.pixmap(QSize(18, 18), QIcon::Active).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage normal
            = icon.pixmap(QSize(18, 18), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        // The head's centre at 32 pixels, (16, 8), scaled to 18 pixels: 16 * 18 / 32 = 9 and 8 *
        // 18 / 32 = 4.5, cut to 4.
        QCOMPARE(normal.pixelColor(9, 4), QColor(Qt::red));
        // Had the Active pixmap not been stored under its own mode, QIcon would derive one from
        // the Normal pixmap.
        QVERIFY(active != normal);
        QCOMPARE(LibFontAwesome::IconBuilder(12).pixelSize(), 12);
    }

    void glyphIsAMetaType()
    {
        const QVariant value = QVariant::fromValue(Glyph::Bell);
        // The registered name has to include the namespace, since Qt looks up metatypes by that
        // exact text.
        QCOMPARE(QString::fromLatin1(value.typeName()), QStringLiteral("LibFontAwesome::Glyph"));
        QCOMPARE(value.value<Glyph>(), Glyph::Bell);
        QCOMPARE(LibFontAwesome::GlyphToCodepoint(Glyph::Bell), 0xF0F3u);
    }
};

QTEST_MAIN(TestFontAwesome)
#include "tst_fontawesome.moc"
