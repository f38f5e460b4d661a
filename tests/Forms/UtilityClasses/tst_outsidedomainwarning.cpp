// The outside-domain banner: its text, the close button's signal and its painting in
// the theme's colours, also after a theme change.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

// Selects the theme by its name, since the theme manager takes an index. A name that is not in the
// list leaves the current theme as it was.
void useTheme(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i)
        if (schemes.at(i).name() == name)
            themes->setCurrentTheme(i);
}

} // namespace

// Each test builds its own banner. The theme is shared by the whole application, so cleanup() sets
// it back.
class TestOutsideDomainWarning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(true); }
    // Runs after each test and each data row, also after a failure, so the "Space" row does not
    // colour what follows.
    void cleanup() { useTheme(QStringLiteral("Light")); }

    // Checks the fixed look without showing the banner. The bold word is a span, so the label must
    // be rich text. The margins read left 20, top 8, right 16, bottom 8.
    void showsTheWarningText()
    {
        WarningOutsideAddressDomainWidget banner;
        QLabel* text = banner.textLabel();
        QCOMPARE(text->textFormat(), Qt::RichText);
        QVERIFY(text->text().contains(QStringLiteral("<span style=\"font-weight: 700\">Attention.</span>")));
        QVERIFY(text->text().endsWith(
            QStringLiteral("Some addresses are outside your domain. Make sure the people you want are listed.")));
        QCOMPARE(text->font().pixelSize(), 12);
        QCOMPARE(banner.closeButton()->size(), QSize(20, 20));
        QCOMPARE(banner.layout()->contentsMargins(), QMargins(20, 8, 16, 8));
    }

    // In a narrow pane the text wraps onto more lines instead of asking for more width than
    // the pane has, so none of it is cut.
    void theTextWrapsInANarrowPane()
    {
        QWidget pane;
        auto* layout = new QVBoxLayout(&pane);
        // Without margins the banner gets the pane's full 300 pixels. The stretch below takes the
        // spare height, so the text's height is not merely leftover space.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* banner = new WarningOutsideAddressDomainWidget(&pane);
        layout->addWidget(banner);
        layout->addStretch();
        pane.resize(300, 200);
        pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
        // A layout does not go below a child's minimum hint. Margins of 20 and 16 and the 20 wide
        // button leave at most 244 pixels for the text, so it has to wrap.
        QVERIFY(banner->minimumSizeHint().width() <= 300);
        QCOMPARE(banner->width(), 300);
        QLabel* text = banner->textLabel();
        QVERIFY(text->geometry().right() < banner->closeButton()->geometry().left());
        QVERIFY2(text->height() > text->fontMetrics().height() * 2,
            qPrintable(QStringLiteral("height %1").arg(text->height())));
    }

    // The banner only reports the click, once, and does not hide itself. That is left to whoever
    // receives the signal.
    void closeButtonReportsAndStaysVisible()
    {
        WarningOutsideAddressDomainWidget banner;
        banner.resize(600, 40);
        banner.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&banner));
        QSignalSpy closed(&banner, &WarningOutsideAddressDomainWidget::closed);
        // The middle of the 20 x 20 button.
        QTest::mouseClick(banner.closeButton(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(closed.count(), 1);
        QVERIFY(banner.isVisible());
    }

    void paintsBackgroundAndBottomLineInCurrentTheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Space";
    }
    void paintsBackgroundAndBottomLineInCurrentTheme()
    {
        QFETCH(QString, theme);
        WarningOutsideAddressDomainWidget banner;
        banner.resize(600, 40);
        banner.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&banner));
        // Changed after the banner is built: the next paint takes the new colours.
        useTheme(theme);
        const QImage image = banner.grab().toImage();
        ThemeManager* themes = ThemeManager::instance();
        // The theme's colours may be translucent: they lie over the window background.
        const QColor window = banner.palette().color(QPalette::Window);
        // Blends a translucent colour over an opaque one: 0.8 with alpha 0.5 over 0.2 gives 0.5 *
        // 0.8 + 0.5 * 0.2 = 0.5.
        const auto over = [](const QColor& colour, const QColor& below) {
            const qreal a = colour.alphaF();
            return QColor::fromRgbF(a * colour.redF() + (1 - a) * below.redF(),
                a * colour.greenF() + (1 - a) * below.greenF(), a * colour.blueF() + (1 - a) * below.blueF());
        };
        const QColor expectedFill = over(themes->color(ColorName::CalendarYellow), window);
        // Row 2 lies within the top margin of 8, so neither text nor button covers the fill there.
        const QColor fill = image.pixelColor(300, 2);
        QVERIFY2(ControlsTest::near(fill, expectedFill, 3), qPrintable(fill.name()));
        // The last row of the picture holds the line. It is painted over the fill, so its expected
        // colour is blended with expectedFill and not with the window colour.
        const QColor line = image.pixelColor(300, image.height() - 1);
        QVERIFY2(
            ControlsTest::near(line, over(themes->color(ColorName::FgLine), expectedFill), 3), qPrintable(line.name()));
    }
};

QTEST_MAIN(TestOutsideDomainWarning)
#include "tst_outsidedomainwarning.moc"
