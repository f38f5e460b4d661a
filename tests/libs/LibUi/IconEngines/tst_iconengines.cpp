/*
 * Checks how icon engines turn a mode into a colour and a picture, and how button icons and
 * context menu icons use them. Most tests paint onto a transparent 40 by 40 canvas and compare the
 * result with a reference: a glyph drawn directly, a single pixel, or the bounds of what was
 * painted. Widget icon modes and Qt's own icon modes are different sets, so several tests follow
 * the mapping between them. The font resources are set up once before the first test, as the glyph
 * tests need them.
 */
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ButtonIcon.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/ContextMenuSvgIconEngine.h>
#include <LibUi/FontAwesomeIconEngine.h>
#include <LibUi/SvgIconEngine.h>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;
using LibUi::IconMode;

// Lets the mode be stored in a QVariant, which the data columns and QFETCH rely on.
Q_DECLARE_METATYPE(QIcon::Mode)

namespace {

// The five colours differ, so an engine that picks the wrong mode yields a different image.
const QHash<IconMode, QColor> kColors {
    { IconMode::Normal, QColor(10, 10, 200) },
    { IconMode::Hovered, QColor(20, 200, 20) },
    { IconMode::Pressed, QColor(200, 20, 20) },
    { IconMode::Checked, QColor(200, 200, 20) },
    { IconMode::Disabled, QColor(90, 90, 90) },
};

// A 24 x 12 SVG: a filled rectangle covering it all, in a colour of its own.
const QByteArray kWideSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12' viewBox='0 0 24 12'>"
                            "<rect x='0' y='0' width='24' height='12' fill='#00ff00'/></svg>";

// The fill is needed because a new QImage holds uninitialised pixels, which would spoil
// comparisons of whole images.
QImage canvas(int size = 40)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

template <typename Paint>
QImage painted(Paint paint, int size = 40)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    paint(painter);
    // Ends painting before the image is returned, so nothing is still drawing on it.
    painter.end();
    return image;
}

// The reference picture for glyph tests. Its rectangle and the size 24 must match what those tests
// pass to the engine, or the images differ.
QImage directGlyph(Style style, Glyph glyph, const QColor& color)
{
    return painted([&](QPainter& p) { LibFontAwesome::Paint(p, color, QRect(0, 0, 40, 40), style, glyph, 24); });
}

// Grows a rectangle around pixels that are more than half opaque, so faint antialiased edges do
// not widen it. An empty image gives a null rectangle.
QRect opaqueBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestIconEngines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    void colorForModeHasNoFallBack()
    {
        LibUi::FontAwesomeIconEngine engine({ { IconMode::Normal, Qt::red } });
        QCOMPARE(engine.colorForMode(IconMode::Normal), QColor(Qt::red));
        // A mode missing from the table gives an invalid colour rather than the normal one.
        QVERIFY(!engine.colorForMode(IconMode::Hovered).isValid());
        // The hash is the mode's value, 3 for Checked, combined with the seed: 3 ^ 5 = 6.
        QCOMPARE(LibUi::qHash(IconMode::Checked, 5u), 3u ^ 5u);
    }

    void glyphEngineSwitchesOnlyWhenChecked_data()
    {
        QTest::addColumn<IconMode>("mode");
        QTest::addColumn<bool>("solidOnChecked");
        QTest::addColumn<Style>("style");
        QTest::addColumn<Glyph>("glyph");
        // The solid flag is on here, yet the regular style is expected: outside the checked mode
        // it has no effect.
        QTest::newRow("normal") << IconMode::Normal << true << Style::Regular << Glyph::Bell;
        QTest::newRow("hovered") << IconMode::Hovered << true << Style::Regular << Glyph::Bell;
        // With the flag off, checking swaps the glyph from Bell to Star but keeps the regular
        // style.
        QTest::newRow("checked") << IconMode::Checked << false << Style::Regular << Glyph::Star;
        QTest::newRow("checked, solid") << IconMode::Checked << true << Style::Solid << Glyph::Star;
    }

    void glyphEngineSwitchesOnlyWhenChecked()
    {
        QFETCH(IconMode, mode);
        QFETCH(bool, solidOnChecked);
        QFETCH(Style, style);
        QFETCH(Glyph, glyph);
        LibUi::FontAwesomeIconEngine engine(kColors);
        // Bell is drawn in the other modes, Star when checked.
        engine.setGlyph(Style::Regular, Glyph::Bell, Glyph::Star);
        engine.setUseSolidStyleOnChecked(solidOnChecked);
        const QImage image = painted([&](QPainter& p) { engine.paint(p, QRect(0, 0, 40, 40), mode, 24); });
        QCOMPARE(image, directGlyph(style, glyph, kColors.value(mode)));
    }

    void glyphEngineWithOneGlyph()
    {
        LibUi::FontAwesomeIconEngine engine(Style::Solid, Glyph::User, kColors);
        // Given a single glyph, the engine uses it for the checked mode too.
        QCOMPARE(engine.checkedGlyph(), Glyph::User);
        const QImage checked
            = painted([&](QPainter& p) { engine.paint(p, QRect(0, 0, 40, 40), IconMode::Checked, 24); });
        QCOMPARE(checked, directGlyph(Style::Solid, Glyph::User, kColors.value(IconMode::Checked)));
    }

    void buttonIconContent()
    {
        LibUi::ButtonIcon icon;
        QVERIFY(icon.isNull());
        icon.setIcon(LibFontAwesome::ConstructIcon(Style::Solid, Glyph::User, Qt::red));
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.icon().isNull());
        icon.reset();
        QVERIFY(icon.isNull());
        // The icon takes ownership of the engine. From here on it counts as filled although its
        // QIcon is null.
        icon.setIconEngine(std::make_unique<LibUi::FontAwesomeIconEngine>(Style::Solid, Glyph::User, kColors));
        QVERIFY(!icon.isNull());
        QVERIFY(icon.iconEngine());
        QVERIFY(icon.icon().isNull());
        // Replacing the engine with a QIcon drops the engine.
        icon.setIcon(QIcon());
        QVERIFY(!icon.iconEngine());

        // An icon with neither an engine nor a QIcon leaves the canvas untouched.
        const QImage empty
            = painted([&](QPainter& p) { LibUi::ButtonIcon().paint(p, QRect(0, 0, 40, 40), IconMode::Normal, 24); });
        QCOMPARE(empty, canvas());
    }

    void buttonIconWithAnEngineDelegates()
    {
        const LibUi::ButtonIcon icon(
            std::make_unique<LibUi::FontAwesomeIconEngine>(Style::Solid, Glyph::User, kColors));
        const QImage image = painted([&](QPainter& p) { icon.paint(p, QRect(0, 0, 40, 40), IconMode::Pressed, 24); });
        QCOMPARE(image, directGlyph(Style::Solid, Glyph::User, kColors.value(IconMode::Pressed)));
    }

    void buttonIconMapsModesForAQIcon()
    {
        QIcon qicon;
        // Plain squares of 20 by 20, one colour per Qt mode, so a single pixel tells which pixmap
        // was chosen.
        auto solid = [](const QColor& color) {
            QPixmap pixmap(20, 20);
            pixmap.fill(color);
            return pixmap;
        };
        qicon.addPixmap(solid(Qt::red), QIcon::Normal);
        qicon.addPixmap(solid(Qt::green), QIcon::Active);
        qicon.addPixmap(solid(Qt::blue), QIcon::Selected);
        qicon.addPixmap(solid(Qt::gray), QIcon::Disabled);
        const LibUi::ButtonIcon icon(qicon);

        // The pixmap covers 10 to 29 in both directions, so the pixel at (20, 20) is inside it.
        auto centre = [&icon](IconMode mode) {
            return painted([&](QPainter& p) { icon.paint(p, QRect(0, 0, 40, 40), mode, 99); }).pixelColor(20, 20);
        };
        QCOMPARE(centre(IconMode::Normal), QColor(Qt::red));
        QCOMPARE(centre(IconMode::Hovered), QColor(Qt::green));
        // QIcon has no pressed mode, so pressed shares the active pixmap with hovered.
        QCOMPARE(centre(IconMode::Pressed), QColor(Qt::green));
        QCOMPARE(centre(IconMode::Checked), QColor(Qt::blue));
        QCOMPARE(centre(IconMode::Disabled), QColor(Qt::gray));
        // Centred in the rectangle, at the icon's own size (the size argument is unused).
        const QImage image = painted([&](QPainter& p) { icon.paint(p, QRect(0, 0, 40, 40), IconMode::Normal, 99); });
        // (40 - 20) / 2 = 10 on both axes.
        QCOMPARE(opaqueBounds(image), QRect(10, 10, 20, 20));
    }

    void svgIsRecolouredAndCentredAtItsAspect()
    {
        const LibUi::SvgIconEngine engine(kWideSvg, kColors);
        const QImage image = painted([&](QPainter& p) { engine.paint(p, QRect(0, 0, 40, 40), IconMode::Hovered, 16); });
        // 24 x 12 at size 16: 32 x 16, centred in 40 x 40 at (19 - 15, 19 - 7).
        QCOMPARE(opaqueBounds(image), QRect(4, 12, 32, 16));
        // The file's own green fill is replaced by the colour for the mode.
        QCOMPARE(image.pixelColor(20, 20), kColors.value(IconMode::Hovered));
    }

    void svgFromAMissingFilePaintsNothing()
    {
        // Has to be set up before the engine is built, as the constructor prints the message. The
        // test also fails if the message does not appear.
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression(QStringLiteral("^Failed to open file \"/no/such.svg\" due to ")));
        const LibUi::SvgIconEngine engine(QStringLiteral("/no/such.svg"), kColors);
        QVERIFY(engine.svg().isEmpty());
        const QImage image = painted([&](QPainter& p) { engine.paint(p, QRect(0, 0, 40, 40), IconMode::Normal, 16); });
        QCOMPARE(image, canvas());
    }

    void contextMenuColours()
    {
        const QHash<IconMode, QColor> colors = LibUi::ContextMenuIconColorsForIconEngine();
        const LibUi::ColorPalette& palette = LibUi::GetPalette();
        QCOMPARE(colors.value(IconMode::Normal), palette.txtAlt);
        QCOMPARE(colors.value(IconMode::Hovered), palette.txtAlt);
        QCOMPARE(colors.value(IconMode::Disabled), palette.txtAlt);
        QCOMPARE(colors.value(IconMode::Pressed), palette.fgSelected);
        // The engines have no fall back colour, so a context menu icon has no colour of its own
        // for the checked mode.
        QVERIFY(!colors.contains(IconMode::Checked));
    }

    void contextMenuSvgIconMapsQtModes_data()
    {
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QColor>("color");
        const LibUi::ColorPalette& palette = LibUi::GetPalette();
        QTest::newRow("normal") << QIcon::Normal << palette.txtAlt;
        QTest::newRow("active draws like normal") << QIcon::Active << palette.txtAlt;
        // Selected is the mode Qt uses for a highlighted menu entry, so it takes the pressed
        // colour.
        QTest::newRow("selected draws pressed") << QIcon::Selected << palette.fgSelected;
        QTest::newRow("disabled") << QIcon::Disabled << palette.txtAlt;
    }

    void contextMenuSvgIconMapsQtModes()
    {
        QFETCH(QIcon::Mode, mode);
        QFETCH(QColor, color);
        const QIcon icon = LibUi::MakeContextMenuIconFromSvg(kWideSvg);
        const QIcon copy = QIcon(icon); // a detached copy paints the same (clone)
        for (const QIcon& which : { icon, copy }) {
            QImage image = canvas();
            // An opaque black ground gives the pixel beside the picture a known colour to compare
            // with.
            image.fill(Qt::black);
            QPainter painter(&image);
            // The height of 16 limits the picture to 32 by 16, covering x from 4 to 35. So x = 20
            // is on it and x = 2 is beside it.
            which.paint(&painter, QRect(0, 0, 40, 16), Qt::AlignCenter, mode);
            painter.end();
            // A 32 x 16 picture centred in 40 x 16.
            QCOMPARE(image.pixelColor(20, 8), color);
            QCOMPARE(image.pixelColor(2, 8), QColor(Qt::black));
        }
    }

    void contextMenuGlyphIcons()
    {
        const QImage normal = LibUi::MakeContextMenuIcon(Glyph::User).pixmap(QSize(24, 24)).toImage();
        // Spells out the defaults of the one-argument call: light style and the muted palette
        // colour.
        const QImage direct
            = LibFontAwesome::Rasterize(Style::Light, Glyph::User, LibUi::GetPalette().txtAlt, 24).toImage();
        // Images in different formats do not compare equal, so both are converted first.
        QCOMPARE(normal.convertToFormat(QImage::Format_ARGB32), direct.convertToFormat(QImage::Format_ARGB32));

        // Qt's selected mode draws white.
        const QIcon icon = LibUi::MakeContextMenuIcon(Style::Solid, Glyph::User, Qt::blue);
        QImage image = canvas(24);
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, 24, 24), Qt::AlignCenter, QIcon::Selected);
        painter.end();
        // This pixel has to be fully covered by the glyph, as a blended edge pixel would not be
        // pure white. The blue passed in must not show.
        QCOMPARE(image.pixelColor(12, 6), QColor(Qt::white));
    }
};

QTEST_MAIN(TestIconEngines)
#include "tst_iconengines.moc"
