// Underlined tab buttons with their counter badge, the on/off switch and the
// profile row button.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/UnderlinedButton.h"

#include <QtTest/QtTest>

using namespace ControlsTest;

namespace {

// Paints the tab buttons, the switch and the profile row into images and looks for known colours
// in chosen areas, next to checks of size hints, signals and tool tips. Colours link setup to
// check: tabColours() gives a button a palette with a single red entry, and anyPixel() with
// isRed() searches the grabbed image for it. Widths are compared with font metrics or with a plain
// button, so the font in use may differ. setUpApplication() has to run before the widgets are
// made, which initTestCase() sees to.
bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    // QRect's bottom() and right() are inclusive, hence <=: a bar of height 4 at y 20 gives rows
    // 20 to 23. Points outside the image are skipped, not read.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && test(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isRed(const QColor& c)
{
    // The limits leave room for antialiased edges. Qt::gray (160, 160, 164) gets over the red
    // limit but fails on green, as white does.
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

Palette tabColours()
{
    Palette palette;
    // Only (0, 0) is red, so red in a grab shows that this entry was used. The blue and white
    // entries are alike for both first keys.
    palette.addColor(0, 0, Qt::red);
    palette.addColor(1, 0, Qt::gray);
    palette.addColor(0, 3, Qt::blue);
    palette.addColor(1, 3, Qt::blue);
    palette.addColor(0, 2, Qt::white);
    palette.addColor(1, 2, Qt::white);
    return palette;
}

} // namespace

class UnderlinedButtonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void paletteLooksUpTwoKeysWithAFallback()
    {
        Palette palette;
        palette.addColor(0, 2, Qt::red);
        palette.addColor(0, 2, Qt::green);
        // Adding a colour under the same two keys replaces the earlier one.
        QCOMPARE(palette.color(0, 2), QColor(Qt::green));
        QCOMPARE(palette.color(0, 3, Qt::blue), QColor(Qt::blue));
        QCOMPARE(palette.color(1, 2, Qt::blue), QColor(Qt::blue));
        QVERIFY(!palette.color(1, 0).isValid());
    }

    void onlyTheCheckedButtonHasTheBar()
    {
        UnderlinedButton button;
        button.setCheckable(true);
        button.setText(QStringLiteral("Chats"));
        button.resize(button.sizeHint());
        const QFontMetrics metrics(button.font());
        QCOMPARE(button.sizeHint(),
            QSize(metrics.size(Qt::TextSingleLine, QStringLiteral("Chats")).width(), metrics.height() + 8));
        const QRect barArea(0, button.height() - 4, button.width(), 4);

        // Without colours the text pen is invalid and there is no bar.
        QImage image = button.grab().toImage();
        QVERIFY(!anyPixel(image, barArea, isRed));

        // The palette shows at the next paint, not before.
        button.setPalette(tabColours());
        button.setChecked(true);
        image = button.grab().toImage();
        QVERIFY(anyPixel(image, barArea, isRed));
        // The text above the bar takes the checked colour too, not the bar alone.
        QVERIFY(anyPixel(image, QRect(0, 0, button.width(), button.height() - 4), isRed));
        button.setChecked(false);
        QVERIFY(!anyPixel(button.grab().toImage(), barArea, isRed));
    }

    void theCounterWidensTheButtonAndShowsItsBadge()
    {
        UnderlinedCounterButton button;
        button.setText(QStringLiteral("Unread"));
        button.setPalette(tabColours());
        UnderlinedButton plain;
        plain.setText(QStringLiteral("Unread"));
        // With no count set there is no badge, and the button is as large as a plain one.
        QCOMPARE(button.sizeHint(), plain.sizeHint());

        button.setCount(12);
        QFont small = button.font();
        small.setPixelSize(10);
        const int digits = QFontMetrics(small).horizontalAdvance(QStringLiteral("12"));
        QCOMPARE(button.counterSizeHint(), QSize(digits + 12, 16));
        // The badge is digits + 12 wide and adds a gap of 4: digits of 11 pixels give a badge of
        // 23 and a button 27 wider.
        QCOMPARE(button.sizeHint().width(), plain.sizeHint().width() + digits + 16);
        QCOMPARE(button.minimumSize(), button.sizeHint());

        button.resize(button.sizeHint());
        const QImage image = button.grab().toImage();
        // Passes the text and the gap, then goes 3 pixels into the badge, to meet its background
        // and not a digit.
        const QColor middle = image.pixelColor(plain.sizeHint().width() + 4 + 3, 10);
        QVERIFY(middle.blue() > 150 && middle.red() < 100);
        button.setCount(0);
        QCOMPARE(button.sizeHint(), plain.sizeHint());
    }

    void theSwitchFlipsOnClickAndReportsOnce()
    {
        QWidget window;
        auto* switcher = new Switcher(&window);
        switcher->resize(36, 18);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QSignalSpy toggled(switcher, &Switcher::toggled);
        QVERIFY(!switcher->isChecked());
        switcher->setChecked(true);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first().first().toBool(), true);
        QCOMPARE(switcher->toolTip(), QStringLiteral("Using custom setting"));
        // Setting the state it already has must not emit again, so the count stays at 1.
        switcher->setChecked(true);
        QCOMPARE(toggled.size(), 1);

        QTest::mouseClick(switcher, Qt::LeftButton, {}, QPoint(30, 9));
        QVERIFY(!switcher->isChecked());
        QCOMPARE(toggled.size(), 2);
        QCOMPARE(switcher->toolTip(), QStringLiteral("Using default setting"));
        // The first click was near the right end, this one is near the left: a click flips the
        // switch wherever it lands, it does not pick a side.
        QTest::mouseClick(switcher, Qt::LeftButton, {}, QPoint(3, 9));
        QVERIFY(switcher->isChecked());
        QTest::mouseClick(switcher, Qt::RightButton, {}, QPoint(3, 9));
        QVERIFY(switcher->isChecked());
    }

    void theSwitchGrooveTakesTheAccentWhenOn()
    {
        QWidget window;
        window.setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        auto* switcher = new Switcher(&window);
        switcher->setGeometry(0, 0, 36, 18);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
        QVERIFY(!near(switcher->grab().toImage().pixelColor(4, 9), accent, 6));
        switcher->setChecked(true);
        // Grabbed straight after setChecked() with no event loop between, so the accent must be
        // there at the first paint.
        QVERIFY(near(switcher->grab().toImage().pixelColor(4, 9), accent, 6));
    }

    void theProfileRowPlacesAndElidesItsText()
    {
        ProfileWidgetButton button(QStringLiteral("A rather long account name that cannot fit"));
        button.resize(160, 32);
        button.setContentsMargins(0, 0, 0, 0);
        button.setIconSize(ProfileWidgetButton::Left, 20, 16);
        button.setTextMargin(14, 4);
        // The icon column of 20 and the left text margin of 14 put the text at 34.
        QCOMPARE(button.textRect().left(), 34);
        // On the right, 20 for the icon and 4 for the margin are taken off: 160 - 34 - 20 - 4
        // leaves 102.
        QCOMPARE(button.textRect().width(), 160 - 34 - 20 - 4);
        button.setIcon(ProfileWidgetButton::Left, LibFontAwesome::Glyph(0xF007), LibFontAwesome::Style::Solid);
        button.setIcon(ProfileWidgetButton::Right, LibFontAwesome::Glyph(0xF054), LibFontAwesome::Style::Solid);
        button.setIconColor(ProfileWidgetButton::Right, Qt::red);
        const QImage image = button.grab().toImage();
        QVERIFY(anyPixel(image, QRect(140, 0, 20, 32), isRed));
        // Only the right icon is red, so red left of x 140 would mean that its colour or its place
        // had spread to the rest of the row.
        QVERIFY(!anyPixel(image, QRect(0, 0, 140, 32), isRed));
        button.setHovered(true);
        // The hover background may be blended, so either a colour roughly like Accent20 or a plain
        // difference from the earlier grab at the same point is enough.
        QVERIFY(
            near(button.grab().toImage().pixelColor(100, 1), ThemeManager::instance()->color(ColorName::Accent20), 40)
            || button.grab().toImage().pixelColor(100, 1) != image.pixelColor(100, 1));
    }
};

QTEST_MAIN(UnderlinedButtonsTest)
#include "tst_underlinedbuttons.moc"
