// Icon tool buttons: the state machine of the base, the glyph buttons and label,
// the toolbar flavours and the SVG buttons with their recolouring.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SvgIconButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include <QtTest/QtTest>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;
using namespace ControlsTest;

namespace {

// Two different glyphs, so that a copied one can be told from a replaced one.
const Glyph Star = Glyph(0xF005);
const Glyph Heart = Glyph(0xF004);

/// Which state's icon the button shows now (-1: none of them).
int shownState(AbstractIconToolButton& button)
{
    // Copies of a QIcon share their cache key, so equal keys mean the same icon and no pixels need
    // comparing. If two states held the same icon, the lower one would be reported.
    const qint64 key = button.icon().cacheKey();
    // Counts on Normal being the first state and Checked the last, without gaps. A state added
    // outside this range would not be looked at.
    for (int state = AbstractIconToolButton::Normal; state <= AbstractIconToolButton::Checked; ++state) {
        const QIcon icon = button.getIcon(AbstractIconToolButton::IconState(state));
        // Null icons share one key. Without the null test a button that shows nothing would match
        // the first state that was never set.
        if (!icon.isNull() && icon.cacheKey() == key)
            return state;
    }
    return -1;
}

// Draws the icon for one mode and state and gives the colour found in it. The size is the icon
// size most tests set, so the glyph is sampled as it was made.
QColor inkOfIcon(const QIcon& icon, QIcon::Mode mode, QIcon::State state = QIcon::Off)
{
    return inkOf(icon.pixmap(QSize(20, 20), mode, state).toImage());
}

/// A shown button inside a window, so that enter, press and release reach it.
struct Fixture
{
    Fixture()
    {
        window.resize(200, 100);
        button = new QFontIconButton(&window);
        button->setIconSize(QSize(20, 20));
        button->setGeometry(10, 10, 40, 40);
        window.show();
        // A failed wait marks the test as failed but returns from this constructor only, and the
        // test body still runs. The button is created before it, so its pointer is valid even
        // then.
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
    }
    // Owns the button as its child, so nothing has to be deleted by hand.
    QWidget window;
    QFontIconButton* button = nullptr;
};

// Plays the pointer coming in without moving the real one. The attribute is what underMouse()
// reads, so it is set before the event is handled and a button asking for it gets the matching
// answer.
void enter(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, true);
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(widget, &event);
}

// The counterpart of enter(): the attribute is cleared first, so a button that picks its icon
// while handling the event already counts as left.
void leave(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Fill and stroke have different colours and stand on one line, so a recolouring that handles only
// the first colour of a line is noticed.
const QByteArray oneLineSvg = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" "
                                                "height=\"24\"><rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" "
                                                "fill=\"#ff0000\" stroke=\"#00ff00\" stroke-width=\"2\"/></svg>");

} // namespace

class IconButtonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void aButtonWithOnlyANormalIconKeepsItThroughEveryState()
    {
        Fixture f;
        // Checkable, so that the release below also leads into the checked state and all four
        // states are passed through.
        f.button->setCheckable(true);
        f.button->setIcon(Star);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
        enter(f.button);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
        QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.button->isChecked());
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
        // The normal icon stands in when the button is shown; it is not copied into the empty
        // states. They stay null and can still be told from states that were set.
        QVERIFY(f.button->getIcon(AbstractIconToolButton::Hover).isNull());
    }

    void hoverPressAndReleaseSwapTheStateIcons()
    {
        Fixture f;
        f.button->setIcon(Star);
        // The colour setters come after setIcon(), because they build their state from the normal
        // one and find nothing to copy before it.
        f.button->setHoverIconColor(Qt::red);
        f.button->setPressedIconColor(Qt::blue);
        enter(f.button);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Hover));
        QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Pressed));
        // The pointer is still over the button after the release, so the hover icon comes back and
        // not the one at rest.
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Hover));
        leave(f.button);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
    }

    void pressInsideReleaseOutsideEndsAtRest()
    {
        Fixture f;
        f.button->setIcon(Star);
        f.button->setHoverIconColor(Qt::red);
        f.button->setPressedIconColor(Qt::blue);
        QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Pressed));
        // The position is in the button's own coordinates, so 100, 100 lies outside its 40 by 40.
        // No pointer is over it at the end, hence the normal icon and not the hover one.
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Normal));
    }

    void aCheckedButtonShowsItsCheckedIconAndNeverTheHoverOne()
    {
        Fixture f;
        f.button->setCheckable(true);
        f.button->setIcon(Star);
        f.button->setHoverIconColor(Qt::red);
        f.button->setCheckedIcon(Heart);
        // Checking from code has to swap the icon as well, without any mouse event.
        f.button->setChecked(true);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Checked));
        // Although a hover icon exists, checked wins over hover for as long as the button is
        // checked.
        enter(f.button);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Checked));
        // A release without a press before it is no click, so the button stays checked and must
        // not fall back to another icon.
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        leave(f.button);
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Checked));
        // A click unchecks it: the button is under the mouse, so the hover icon follows.
        enter(f.button);
        QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f.button->isChecked());
        QCOMPARE(shownState(*f.button), int(AbstractIconToolButton::Hover));
    }

    void hoverColourCopiesTheNormalGlyphAndLeavesTheNormalColour()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        button.setIcon(Star, QColor(Qt::green), Style::Solid);
        // Builds the hover state as a copy of the normal one and changes its colour only, so glyph
        // and style carry over while the normal state stays green.
        button.setHoverIconColor(QColor(Qt::red));
        // The settings come back as the base type; glyph, style and colour are known only to the
        // font button's own settings, hence the cast.
        auto* hover
            = dynamic_cast<QFontIconButton::IconSettings*>(button.iconSettingsByDefault(AbstractIconToolButton::Hover));
        QVERIFY(hover);
        QCOMPARE(hover->iconCode(), Star);
        QCOMPARE(hover->iconFont(), Style::Solid);
        QVERIFY(near(inkOfIcon(button.getIcon(AbstractIconToolButton::Hover), QIcon::Normal), Qt::red));
        QVERIFY(near(inkOfIcon(button.getIcon(AbstractIconToolButton::Normal), QIcon::Normal), Qt::green));
    }

    void setHoverIconWithAGlyphStartsFromTheDefaultsNotTheNormalState()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        button.setIcon(Star, QColor(Qt::green), Style::Solid);
        // Unlike the colour setter, giving a glyph starts a fresh state. The green of the normal
        // state is not taken over, and the colour is the palette's text colour.
        button.setHoverIcon(Heart);
        const QColor text = button.palette().color(QPalette::Active, QPalette::Text);
        QVERIFY(near(inkOfIcon(button.getIcon(AbstractIconToolButton::Hover), QIcon::Normal), text));
    }

    void defaultColoursFollowThePaletteUntilAColourIsSet()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        QPalette palette = button.palette();
        // Each role gets a colour of its own, so the ink shows which palette entry a mode was
        // drawn from.
        palette.setColor(QPalette::Active, QPalette::Text, QColor(10, 20, 200));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 200, 10));
        palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 200, 10));
        button.setPalette(palette);
        button.setIcon(Star);
        // Normal takes the active text colour, Disabled the disabled one, and both Active and
        // Selected the highlighted text.
        const QIcon icon = button.getIcon(AbstractIconToolButton::Normal);
        QVERIFY(near(inkOfIcon(icon, QIcon::Normal), QColor(10, 20, 200)));
        QVERIFY(near(inkOfIcon(icon, QIcon::Disabled), QColor(200, 200, 10)));
        QVERIFY(near(inkOfIcon(icon, QIcon::Active), QColor(10, 200, 10)));
        QVERIFY(near(inkOfIcon(icon, QIcon::Selected), QColor(10, 200, 10)));

        button.setIconColor(QColor(Qt::red));
        const QIcon coloured = button.getIcon(AbstractIconToolButton::Normal);
        // A colour set by hand replaces the palette in all four modes, so such a button no longer
        // looks different when disabled.
        for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected })
            QVERIFY(near(inkOfIcon(coloured, mode), Qt::red));
    }

    void theGlyphStyleFollowsTheFontWeightUntilAStyleIsSet_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<Style>("expected");
        // The styles sit one step below the weights: a normal font gives Light, and only a bold
        // one gives Solid.
        QTest::newRow("normal") << int(QFont::Normal) << Style::Light;
        QTest::newRow("demi-bold") << int(QFont::DemiBold) << Style::Regular;
        QTest::newRow("bold") << int(QFont::Bold) << Style::Solid;
    }

    void theGlyphStyleFollowsTheFontWeightUntilAStyleIsSet()
    {
        QFETCH(int, weight);
        QFETCH(Style, expected);
        // One button is given the style outright, the other derives it from its font. Both are
        // drawn in black at the same size, so the images can differ only through the style.
        QFontIconButton reference;
        reference.setIconSize(QSize(20, 20));
        reference.setIcon(Star, QColor(Qt::black), expected);
        QFontIconButton derived;
        derived.setIconSize(QSize(20, 20));
        QFont font = derived.font();
        font.setWeight(weight);
        // The font is set before the icon, so its weight is known when the style is derived.
        derived.setFont(font);
        derived.setIcon(Star);
        derived.setIconColor(QColor(Qt::black));
        QCOMPARE(derived.getIcon(AbstractIconToolButton::Normal).pixmap(QSize(20, 20)).toImage(),
            reference.getIcon(AbstractIconToolButton::Normal).pixmap(QSize(20, 20)).toImage());
    }

    void setIconWithStyleKeepsAnExplicitColour()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        button.setIcon(Star, QColor(Qt::red), Style::Light);
        // This overload names no colour and leaves the red one in place. The colour also goes on
        // counting as set by hand, so the palette does not take over again.
        button.setIcon(Heart, Style::Solid);
        auto* normal = dynamic_cast<QFontIconButton::IconSettings*>(
            button.iconSettingsByDefault(AbstractIconToolButton::Normal));
        QCOMPARE(normal->iconCode(), Heart);
        QCOMPARE(normal->iconFont(), Style::Solid);
        QCOMPARE(normal->iconColor(), QColor(Qt::red));
        QVERIFY(!normal->isDefaultColor());
    }

    void colourOrStyleBeforeTheNormalStateIsReportedAndChangesNothing()
    {
        QFontIconButton button;
        // Each call covers a single message, and one setter reports twice, so two are announced
        // before each setter. An announced message that does not come fails the test. The (?s)
        // lets the dot match line breaks, as the report may span several lines.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("(?s)Assertion Failed!.*bIconSettings"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("(?s)Assertion Failed!.*bIconSettings"));
        button.setHoverIconColor(Qt::red);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("(?s)Assertion Failed!.*bIconSettings"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("(?s)Assertion Failed!.*bIconSettings"));
        button.setPressedIconFont(Style::Solid);
        // The refused setters leave no half-made state behind: the states have no icon and neither
        // has the button.
        QVERIFY(button.getIcon(AbstractIconToolButton::Hover).isNull());
        QVERIFY(button.getIcon(AbstractIconToolButton::Pressed).isNull());
        QVERIFY(button.icon().isNull());
    }

    void anIconSizeChangeShowsOnlyAfterTheNextSetter()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        button.setIcon(Star);
        const qint64 before = button.getIcon(AbstractIconToolButton::Normal).cacheKey();
        // A new size alone does not redraw the glyph, as the unchanged cache key shows. Set the
        // size before the icon, or call another setter afterwards, which draws at the new size.
        button.setIconSize(QSize(32, 32));
        QCOMPARE(button.getIcon(AbstractIconToolButton::Normal).cacheKey(), before);
        button.setIconColor(QColor(Qt::red));
        QVERIFY(button.getIcon(AbstractIconToolButton::Normal).cacheKey() != before);
    }

    void glyphPixmapsAreMadeAtTheDevicePixelRatio()
    {
        QFontIconButton button;
        button.setIconSize(QSize(20, 20));
        button.setIcon(Star);
        const QIcon icon = button.getIcon(AbstractIconToolButton::Normal);
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(!sizes.isEmpty());
        // The glyph is drawn in device pixels: an icon of 20 at a ratio of 1.5 has to give a
        // pixmap of 30, otherwise it would be scaled up and blurred.
        const qreal ratio = qApp->devicePixelRatio();
        QCOMPARE(sizes.first(), QSize(qRound(20 * ratio), qRound(20 * ratio)));
    }

    void theLabelDrawsInThePaletteColourOfItsEnabledState()
    {
        QFontIconLabel label;
        label.resize(20, 20);
        QPalette palette = label.palette();
        // Active and Inactive get the same colour, since the label is never shown and the test
        // must not depend on which of the two groups applies.
        palette.setColor(QPalette::Active, QPalette::Text, QColor(10, 20, 200));
        palette.setColor(QPalette::Inactive, QPalette::Text, QColor(10, 20, 200));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 200, 10));
        label.setPalette(palette);
        QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
        label.setIcon(Star, Style::Solid);
        QVERIFY(near(inkOf(label.pixmap(Qt::ReturnByValue).toImage()), QColor(10, 20, 200)));
        // Disabling redraws the label by itself, with no setter called in between.
        label.setEnabled(false);
        QVERIFY(near(inkOf(label.pixmap(Qt::ReturnByValue).toImage()), QColor(200, 200, 10)));
        // The label is still disabled here, so this also shows that a colour set by hand outranks
        // the disabled text colour.
        label.setIconStyle(QColor(Qt::red), Style::Solid);
        QVERIFY(near(inkOf(label.pixmap(Qt::ReturnByValue).toImage()), Qt::red));
    }

    void toolBarButtonUsesTheAccentOnHoverPressAndCheck()
    {
        ToolBarButton button;
        button.setIconSize(QSize(20, 20));
        // One call fills all the states: the toolbar button makes hover, pressed and checked from
        // the glyph given here and colours them with the accent.
        button.setIcon(Star);
        const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
        // The checked icon is read with QIcon::On, the state Qt asks for when it draws a checked
        // button; the others are read with Off.
        for (auto state :
            { AbstractIconToolButton::Hover, AbstractIconToolButton::Pressed, AbstractIconToolButton::Checked })
            QVERIFY(near(inkOfIcon(button.getIcon(state), QIcon::Normal,
                             state == AbstractIconToolButton::Checked ? QIcon::On : QIcon::Off),
                accent));
        // The cast is used without a test, so the state must have been created before, here by
        // setIcon().
        auto font = [&button](AbstractIconToolButton::IconState state) {
            return dynamic_cast<QFontIconButton::IconSettings*>(button.iconSettingsByDefault(state))->iconFont();
        };
        // Hover differs from rest in colour only, while pressed and checked also change to the
        // filled style.
        QCOMPARE(font(AbstractIconToolButton::Hover), Style::Light);
        QCOMPARE(font(AbstractIconToolButton::Pressed), Style::Solid);
        QCOMPARE(font(AbstractIconToolButton::Checked), Style::Solid);

        // A second glyph reaches the rest state only: the others were copied once.
        button.setIcon(Heart);
        auto glyph = [&button](AbstractIconToolButton::IconState state) {
            return dynamic_cast<QFontIconButton::IconSettings*>(button.iconSettingsByDefault(state))->iconCode();
        };
        QCOMPARE(glyph(AbstractIconToolButton::Normal), Heart);
        QCOMPARE(glyph(AbstractIconToolButton::Hover), Star);
        QCOMPARE(glyph(AbstractIconToolButton::Pressed), Star);
    }

    void recolouringTouchesOnlyHashColourValues_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        // The alpha of 128 cannot be written in a six-digit colour, so it goes into an opacity
        // attribute of its own beside each colour: 128 / 255 = 0.501961.
        QTest::newRow("one line, fill and stroke")
            << oneLineSvg
            << QByteArray(oneLineSvg)
                   .replace("fill=\"#ff0000\"", "fill=\"#0000ff\" fill-opacity=\"0.501961\"")
                   .replace("stroke=\"#00ff00\"", "stroke=\"#0000ff\" stroke-opacity=\"0.501961\"");
        // Only values that start with a hash are colours to replace. The gradient reference has
        // its hash inside url(), and giving it or "none" a colour would paint what should stay
        // open.
        const QByteArray named = "<svg><path fill=\"none\" stroke=\"red\" d=\"M0 0\"/><rect fill=\"url(#g)\"/></svg>";
        QTest::newRow("named, none and gradients stay") << named << named;
        // Old and new colour are the same and occur twice. A search and replace over the whole
        // text for each match would add the opacity more than once; each attribute must get
        // exactly one.
        const QByteArray same = "<svg><rect fill=\"#0000ff\"/><rect fill=\"#0000ff\"/></svg>";
        QTest::newRow("a colour repeated, already the new one")
            << same
            << QByteArray("<svg><rect fill=\"#0000ff\" fill-opacity=\"0.501961\"/>"
                          "<rect fill=\"#0000ff\" fill-opacity=\"0.501961\"/></svg>");
        // Matches on separate lines are all replaced, and the line breaks stay as they are.
        const QByteArray lines = "<svg>\n<path fill=\"#111111\"/>\n<path fill=\"#222222\"/>\n</svg>";
        QTest::newRow("one attribute per line")
            << lines
            << QByteArray("<svg>\n<path fill=\"#0000ff\" fill-opacity=\"0.501961\"/>\n"
                          "<path fill=\"#0000ff\" fill-opacity=\"0.501961\"/>\n</svg>");
    }

    void recolouringTouchesOnlyHashColourValues()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        const QByteArray recoloured = UtilityClasses::RecolorSvg(svg, QColor(0, 0, 255, 128));
        QCOMPARE(recoloured, expected);
    }

    void svgButtonsRecolourEveryStateAndTakeTheDocumentSize()
    {
        ToolBarSvgIconButton button;
        button.setIcon(oneLineSvg);
        // No size was set, so the 24 by 24 comes from the document's own width and height.
        QCOMPARE(button.iconSize(), QSize(24, 24));
        const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
        const QImage hover = button.getIcon(AbstractIconToolButton::Hover).pixmap(QSize(24, 24)).toImage();
        // The document is red and green, so finding the accent here proves that the colours were
        // replaced for this state and not just drawn as they are.
        QVERIFY(near(inkOf(hover), accent));
        const QColor text = button.palette().color(QPalette::Active, QPalette::Text);
        QVERIFY(near(inkOf(button.getIcon(AbstractIconToolButton::Normal).pixmap(QSize(24, 24)).toImage()), text));
    }

    void aMultiElementDocumentIsRecolouredWhole()
    {
        const QByteArray svg = QByteArrayLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
            "<rect x=\"2\" y=\"3\" width=\"16\" height=\"4\" rx=\"1\" fill=\"#000000\"/>"
            "<path d=\"M3 8h14v8H3z\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/></svg>");
        QWidget window;
        QPalette palette = window.palette();
        // Black text makes the target colour equal to the one already in the document. Set without
        // a group, it applies to active, inactive and disabled alike, and the button takes it over
        // from its window.
        palette.setColor(QPalette::Text, Qt::black);
        window.setPalette(palette);
        auto* button = new ToolBarSvgIconButton(&window);
        button->setAutoRaise(true);
        button->setIcon(svg);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        const QColor text = button->palette().color(QPalette::Active, QPalette::Text);
        // The document already holds the colour it is recoloured to: each attribute still gets one opacity.
        QCOMPARE(UtilityClasses::RecolorSvg(svg, Qt::black).count("fill-opacity"), 1);
        // Checked before the colour, so that a document which no longer renders shows up as an
        // empty picture and not as a wrong colour.
        QVERIFY(hasInk(button->icon().pixmap(QSize(20, 20)).toImage()));
        // The message names the colour that was found, as the bare condition would not tell it.
        QVERIFY2(near(inkOf(button->icon().pixmap(QSize(20, 20)).toImage()), text),
            qPrintable(inkOf(button->icon().pixmap(QSize(20, 20)).toImage()).name()));
        QCOMPARE(shownState(*button), int(AbstractIconToolButton::Normal));
    }

    void svgLabelShowsTheDocumentAtItsDefaultLogicalSize()
    {
        SvgLabel label;
        label.setSvg(oneLineSvg);
        const QPixmap pixmap = label.pixmap(Qt::ReturnByValue);
        QVERIFY(!pixmap.isNull());
        // The pixmap's size is in device pixels; divided by the ratio it gives the logical size,
        // which stays 24 by 24 on every screen.
        QCOMPARE(pixmap.size() / pixmap.devicePixelRatio(), QSize(24, 24));
        // The label does not recolour, so the document's own colours remain. Either one is
        // accepted, because the ink may be taken from the fill or from the stroke.
        QVERIFY(near(inkOf(pixmap.toImage()), Qt::red, 40) || near(inkOf(pixmap.toImage()), Qt::green, 40));
    }
};

QTEST_MAIN(IconButtonsTest)
#include "tst_iconbuttons.moc"
