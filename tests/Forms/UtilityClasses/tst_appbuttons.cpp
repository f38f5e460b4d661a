// Application buttons with their pending indicator, the dot indicators, the
// check-mark menu row and the round transfer indicator.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/CheckButton.h"
#include "Forms/UtilityClasses/DotProgress.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QStyleOptionToolButton>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;
using namespace ControlsTest;

namespace {

const Glyph Star = Glyph(0xF005);

// Source-over mixing on an opaque ground: each channel is over * a + under * (1 - a). White at
// alpha 0.5 on black gives 0.5 per channel. The result is opaque.
QColor blend(const QColor& over, const QColor& under)
{
    const qreal a = over.alphaF();
    return QColor::fromRgbF(over.redF() * a + under.redF() * (1 - a), over.greenF() * a + under.greenF() * (1 - a),
        over.blueF() * a + under.blueF() * (1 - a));
}

/// Whether the column range [x0, x1) holds any ink.
bool inkInColumns(const QImage& image, int x0, int x1)
{
    // The range is clipped to the image, and an empty one counts as no ink. Callers rely on this:
    // with a margin of 0 they ask for columns 0 to -1 and get false.
    for (int x = qMax(0, x0); x < qMin(image.width(), x1); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

/// The check-mark row's label drawn by its style alone, on a transparent 200 by 30 image.
QImage drawCheckLabel(CheckButton& button, const QString& text, QStyle::State state)
{
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, 200, 30);
    option.text = text;
    // Replaces the state that initFrom copied from the button, so only the caller's flags and
    // State_Enabled reach the style.
    option.state = state | QStyle::State_Enabled;
    option.palette.setColor(QPalette::ButtonText, Qt::red);
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Just the label element is drawn, without the button's panel, so the column checks look at
    // text and glyph alone.
    button.style()->drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, &button);
    return image;
}

// The gap of 60 accepts an antialiased pixel that is still mostly red but rejects an even mix:
// (160, 0, 95) passes with a difference of 65, (128, 0, 128) passes neither this nor bluer.
bool redder(const QColor& c)
{
    return c.red() > c.blue() + 60;
}

bool bluer(const QColor& c)
{
    return c.blue() > c.red() + 60;
}

} // namespace

class AppButtonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    // Walks one button through text only, text with glyph, glyph only and pending. The text part
    // is measured with the button's own font, so the expected widths do not depend on which font
    // is installed.
    void minimumSizeFollowsTextAndGlyph()
    {
        AppButton button;
        button.setText(QStringLiteral("Send"));
        const int advance = button.fontMetrics().horizontalAdvance(QStringLiteral("Send"));
        // Text alone adds 16 pixels to its advance. With a glyph the addition becomes 8 + 18 + 12
        // = 38.
        QCOMPARE(button.minimumSizeHint(), QSize(advance + 16, 28));
        button.setIcon(Star);
        QCOMPARE(button.minimumSizeHint(), QSize(advance + 8 + 18 + 12, 28));
        button.setText(QString());
        // A lone glyph takes 8 + 18 + 8 = 34, which matches the 18 pixel icon box at x = 8 used
        // when the glyph is painted.
        QCOMPARE(button.minimumSizeHint(), QSize(34, 28));
        QCOMPARE(button.sizeHint(), button.minimumSizeHint());
        button.setPending(true);
        // Pending must not change the size, or the surrounding layout would jump when a request
        // starts.
        QCOMPARE(button.minimumSizeHint(), QSize(34, 28));
    }

    // A repeated setPending(true) replaces the indicator instead of adding another, so a pointer
    // from pendingIndicator must not be kept across that call.
    void pendingPlacesOneIndicatorInTheIconBox()
    {
        QWidget window;
        auto* button = new AppButton(&window);
        button->setIcon(Star);
        button->setGeometry(0, 0, 34, 28);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));

        button->setPending(true);
        QPointer<DotProgressCircular> first = button->pendingIndicator();
        button->setPending(true);
        QVERIFY(button->isPending());
        QCOMPARE(button->findChildren<DotProgressCircular*>().size(), 1);
        // The first indicator is already gone here without an event loop having run, so it was
        // deleted directly.
        QVERIFY(first.isNull());
        // Grabbing paints the button synchronously; the indicator's geometry is read only after
        // that.
        button->grab();
        // 19 is what a radius of 8 and a dot diameter of 3 give: 2 * 8 + 3.
        QCOMPARE(button->pendingIndicator()->size(), QSize(19, 19));
        QCOMPARE(button->pendingIndicator()->pos(), QPoint(8, 4));
        QCOMPARE(button->pendingIndicator()->maximumValue(), 8);
        QCOMPARE(button->pendingIndicator()->inactiveColor(), QColor(Qt::white));
        QCOMPARE(button->pendingIndicator()->activeColor().alpha(), 0);

        button->setPending(false);
        QVERIFY(!button->isPending());
        QVERIFY(button->findChildren<DotProgressCircular*>().isEmpty());
        // Ending a pending state that is not active must be harmless.
        button->setPending(false);
        QVERIFY(!button->isPending());
    }

    void aCheckedButtonDrawsItsGlyphSolid()
    {
        QWidget window;
        auto* button = new AppButton(&window);
        button->setCheckable(true);
        button->setGeometry(0, 0, 34, 28);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        // Taken before the icon is set, so it holds the bare button that the expected pictures are
        // painted on.
        const QImage background = button->grab().toImage();
        button->setIcon(Star);

        // Paints the glyph on a copy of the bare button. The copy detaches when the painter opens
        // on it, so the background stays clean for the second call.
        auto expected = [&](Style style) {
            QImage image = background;
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            LibFontAwesome::Paint(
                painter, button->palette().color(QPalette::Text), QRect(8, 5, 18, 18), style, Star, 14);
            return image;
        };
        QCOMPARE(button->grab().toImage(), expected(Style::Light));
        button->setChecked(true);
        // The expected picture still uses the unchecked background, so checking the button may
        // change the glyph's style and nothing else.
        QCOMPARE(button->grab().toImage(), expected(Style::Solid));
    }

    // Compares the button's fill with the theme before and after disabling. The disabled colour
    // may be translucent, so the expected value is mixed with the window colour behind the button.
    void aDisabledPrimaryButtonTakesTheDisabledColours()
    {
        const QString sheet = ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css"));
        QWidget window;
        window.setStyleSheet(sheet);
        window.resize(200, 60);
        auto* button = new PrimaryButton(&window);
        button->setText(QStringLiteral("Save"));
        button->setGeometry(10, 10, 120, 28);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        const ThemeManager* theme = ThemeManager::instance();
        // Window point (110, 24) is 100 across and 14 down inside the 120 by 28 button: half-way
        // down, toward its right end.
        QVERIFY(near(window.grab().toImage().pixelColor(110, 24), theme->color(ColorName::Accent), 4));
        button->setEnabled(false);
        // Point (5, 5) lies outside the button, which starts at (10, 10), and so shows the bare
        // window.
        const QColor under = window.grab().toImage().pixelColor(5, 5);
        const QColor shown = window.grab().toImage().pixelColor(110, 24);
        const QColor expected = blend(theme->color(ColorName::TxtAlt10), under);
        QVERIFY2(near(shown, expected, 4), qPrintable(shown.name() + QLatin1Char(' ') + expected.name()));
    }

    void dotIndicatorsHaveTheirSizes()
    {
        DotProgressCircular circular;
        circular.setRadius(8);
        circular.setDiameter(3);
        circular.setMaximumValue(8);
        // Dot centres span twice the radius and half a dot sticks out on each side: 2 * 8 + 3 =
        // 19.
        QCOMPARE(circular.sizeHint(), QSize(19, 19));
        QVERIFY(circular.hasHeightForWidth());

        DotProgressLinear linear;
        QCOMPARE(linear.sizeHint(), QSize(16, 4));
        DotProgressLine line;
        QCOMPARE(line.sizeHint(), QSize(16, 16));
        QCOMPARE(line.spacing(), 1);
        QVector<qreal> xs;
        for (const QRectF& bar : line.bars())
            xs << bar.x();
        // Six bars start 2.6 apart, from 0 to 5 * 2.6 = 13, so most of them begin between whole
        // pixels.
        const QVector<qreal> expected { 0, 2.6, 5.2, 7.8, 10.4, 13.0 };
        QCOMPARE(xs.size(), expected.size());
        // qFuzzyCompare is unreliable when a value is 0, as the first bar's is, so both sides are
        // shifted by 1.
        for (int i = 0; i < xs.size(); ++i)
            QVERIFY(qFuzzyCompare(1 + xs.at(i), 1 + expected.at(i)));
    }

    // A full cycle is the number of steps times the time per step, so changing either one has to
    // update the animation's duration.
    void animationCyclesLastCountTimesTheDotDuration()
    {
        DotProgressCircular circular;
        QCOMPARE(circular.animation()->duration(), 750);
        circular.setMaximumValue(8);
        // At 250 ms a dot, 8 dots take 2000 ms; the initial 750 ms corresponds to 3 dots.
        QCOMPARE(circular.animation()->duration(), 2000);
        QCOMPARE(circular.animation()->state(), QAbstractAnimation::Running);
        // A loop count of -1 makes a Qt animation repeat until it is stopped.
        QCOMPARE(circular.animation()->loopCount(), -1);
        DotProgressLine line;
        // Seven steps for six bars: during the extra one, step 6, no bar is lit. At 150 ms a step
        // the cycle takes 1050 ms.
        QCOMPARE(line.maximumValue(), 7);
        QCOMPARE(line.animation()->duration(), 1050);
        DotBlinking blinking;
        QCOMPARE(blinking.animation()->duration(), 500);
        blinking.setDuration(300);
        // Blinking has two phases, so 300 ms each makes 600 ms.
        QCOMPARE(blinking.animation()->duration(), 600);
        blinking.setEasingCurve(QEasingCurve::InOutQuad);
        QCOMPARE(blinking.animation()->easingCurve().type(), QEasingCurve::InOutQuad);
    }

    void theAnimationStepsTheHighlightedDot()
    {
        DotProgressLinear linear;
        QSignalSpy steps(linear.animation(), &QVariantAnimation::valueChanged);
        QVERIFY(steps.wait(2000));
        // The first valueChanged may still carry dot 0, so the highlight is polled until it has
        // moved on.
        QTRY_VERIFY_WITH_TIMEOUT(linear.currentValue() != 0, 2000);
    }

    void theCircularHighlightTravelsClockwiseFromTheRight()
    {
        DotProgressCircular circular;
        circular.animation()->stop();
        circular.setRadius(8);
        circular.setDiameter(3);
        circular.setMaximumValue(8);
        // Stopped again after the setters, so that no animation tick can overwrite the value set
        // by hand below.
        circular.animation()->stop();
        circular.resize(circular.sizeHint());
        circular.setActiveColor(Qt::red);
        circular.setInactiveColor(Qt::blue);
        circular.setCurrentValue(2);
        const QImage image = circular.grab().toImage();
        // In the 19 by 19 image the centre is at 9.5 and the dots lie 8 away from it. Dot 2 of 8
        // is a quarter turn from the right, at (9.5, 17.5), which falls in pixel (9, 17).
        QVERIFY(redder(image.pixelColor(9, 17))); // dot 2, below the centre
        QVERIFY(bluer(image.pixelColor(17, 9))); // dot 0, at the right
        QVERIFY(bluer(image.pixelColor(1, 9))); // dot 4, at the left
        QVERIFY(bluer(image.pixelColor(9, 1))); // dot 6, at the top
    }

    // The lit bars are the current one and its direct neighbours, cut off at the ends: 0 lights
    // bars 0 and 1, and 5 lights bars 4 and 5.
    void theLevelMeterLightsTheCurrentBarAndItsNeighbours_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QVector<bool>>("lit");
        QTest::newRow("first") << 0 << QVector<bool> { true, true, false, false, false, false };
        QTest::newRow("middle") << 2 << QVector<bool> { false, true, true, true, false, false };
        QTest::newRow("last") << 5 << QVector<bool> { false, false, false, false, true, true };
        // Step 6 lights nothing, although bar 5 would be its neighbour. It has to be handled apart
        // from the neighbour rule.
        QTest::newRow("pause step") << 6 << QVector<bool> { false, false, false, false, false, false };
    }

    void theLevelMeterLightsTheCurrentBarAndItsNeighbours()
    {
        QFETCH(int, current);
        QFETCH(QVector<bool>, lit);
        DotProgressLine line;
        // A running animation would replace the current value before the grab.
        line.animation()->stop();
        line.resize(16, 16);
        line.setActiveColor(Qt::red);
        line.setInactiveColor(Qt::blue);
        line.setCurrentValue(current);
        const QImage image = line.grab().toImage();
        // The bar positions rounded up, for example 2.6 to 3 and 7.8 to 8, which gives the first
        // pixel column that does not begin before its bar.
        const int columns[] = { 0, 3, 6, 8, 11, 13 };
        for (int bar = 0; bar < 6; ++bar) {
            const QColor c = image.pixelColor(columns[bar], 8);
            QVERIFY2(lit.at(bar) ? redder(c) : bluer(c), qPrintable(QStringLiteral("bar %1").arg(bar)));
        }
    }

    void checkedRowShowsTheCheckMarkAtTheRightEnd_data()
    {
        QTest::addColumn<int>("margin");
        QTest::newRow("no margin") << 0;
        QTest::newRow("margin 6") << 6;
    }

    void checkedRowShowsTheCheckMarkAtTheRightEnd()
    {
        QFETCH(int, margin);
        CheckButton button;
        button.setMargin(margin);
        const QImage checked = drawCheckLabel(button, QStringLiteral("Today"), QStyle::State_On);
        // The glyph has a 16 pixel slot that ends at the margin. With margin 6 it begins at 200 -
        // 16 - 6 = 178, and columns 194 to 199 stay empty.
        const int glyphLeft = 200 - 16 - margin;
        QVERIFY(inkInColumns(checked, glyphLeft, glyphLeft + 16));
        QVERIFY(!inkInColumns(checked, glyphLeft + 16, 200));
        QVERIFY(inkInColumns(checked, margin, margin + 30));
        // One column of antialiasing may fall before the margin.
        QVERIFY(!inkInColumns(checked, 0, margin - 1));

        const QImage unchecked = drawCheckLabel(button, QStringLiteral("Today"), {});
        QVERIFY(!inkInColumns(unchecked, glyphLeft, 200));
        QVERIFY(inkInColumns(unchecked, margin, margin + 30));

        // Pressing shows the mark as well, even though State_On is not set.
        const QImage pressed = drawCheckLabel(button, QStringLiteral("Today"), QStyle::State_Sunken);
        QVERIFY(inkInColumns(pressed, glyphLeft, glyphLeft + 16));
    }

    void aRowWithoutTextShowsALoneCentredGlyph()
    {
        CheckButton button;
        const QImage image = drawCheckLabel(button, QString(), {});
        // The 16 pixel slot is centred: (200 - 16) / 2 = 92, so it ends before column 108. The
        // glyph appears here although the row is not checked.
        QVERIFY(inkInColumns(image, 92, 108));
        QVERIFY(!inkInColumns(image, 0, 92));
        QVERIFY(!inkInColumns(image, 108, 200));
    }

    void setMarginReplacesTheStyle()
    {
        CheckButton button;
        QPointer<QStyle> first = button.style();
        button.setMargin(4);
        // A widget does not own the style set on it, so the button has to dispose of the old one
        // itself. Pointers taken from style() are stale after setMargin.
        QVERIFY(first.isNull());
        QVERIFY(qobject_cast<CheckButtonProxy*>(button.style()));
    }

    void theRingSweepsClockwiseWithProgress_data()
    {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("sweep");
        // Qt counts angles counter-clockwise, so a clockwise sweep is negative: 250 / 1000 * 360 =
        // 90 becomes -90.
        QTest::newRow("quarter") << qint64(1000) << qint64(250) << -90;
        QTest::newRow("full") << qint64(1000) << qint64(1000) << -360;
        // A maximum of 0, as before the total is known, must give an empty sweep and not a
        // division by zero.
        QTest::newRow("no maximum") << qint64(0) << qint64(10) << 0;
        // Both numbers exceed or approach the limits of 32-bit arithmetic once multiplied by 360;
        // the quarter must still come out as -90.
        QTest::newRow("large files") << qint64(8000000000) << qint64(2000000000) << -90;
    }

    void theRingSweepsClockwiseWithProgress()
    {
        QFETCH(qint64, maximum);
        QFETCH(qint64, value);
        QFETCH(int, sweep);
        CircularProgressBar bar;
        bar.setMaximum(maximum);
        bar.setValue(value);
        QCOMPARE(bar.sweepDegrees(), sweep);
        QCOMPARE(bar.size(), QSize(48, 48));
        // Holds for the row with no sweep too, so something is drawn even without progress.
        QVERIFY(hasInk(bar.grab().toImage()));
    }

    void aReleaseOverTheBarClicksWhenClicksAreAccepted()
    {
        QWidget window;
        auto* bar = new CircularProgressBar(&window);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QSignalSpy clicked(bar, &CircularProgressBar::clicked);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(24, 24));
        QCOMPARE(clicked.size(), 1);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(24, 24));
        // (60, 60) is outside the 48 by 48 bar: a press that is dragged off and released there
        // does not count as a click.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(clicked.size(), 1);
        bar->setAcceptClicks(false);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(24, 24));
        QCOMPARE(clicked.size(), 1);
    }
};

QTEST_MAIN(AppButtonsTest)
#include "tst_appbuttons.moc"
