// The leave prompt: with and without "Finish the conference", what Leave, Cancel and the cross
// say, and its look under the application style sheet in both themes.

#include "../../Support/WindowWaits.h"
#include "Conference/Widgets/LeaveConferenceWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// Drives the prompt as a user would: child widgets are found by object name and clicked, and
// QSignalSpy objects count what leaveClicked and cancelClicked report. Functions ending in _data
// supply rows, and the test of the same name runs once per row on a prompt built anew. Each test
// shows the prompt and waits for it to be exposed before it clicks or grabs. The theme test also
// changes the ThemeManager instance, which is shared by the whole process, so the theme has to be
// set before the prompt is built.
class tst_LeaveConferenceWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, so the resources are in place before
    // any prompt is built.
    void initTestCase() { LibFontAwesome::InitializeResources(); }
    void leaveSaysWhetherToFinishTheConference_data();
    void leaveSaysWhetherToFinishTheConference();
    void cancelAndTheCrossOnlyCancel();
    void itIsDrawnOnTheThemesMediumBackground_data();
    void itIsDrawnOnTheThemesMediumBackground();
};

void tst_LeaveConferenceWidget::leaveSaysWhetherToFinishTheConference_data()
{
    QTest::addColumn<bool>("canDestroy");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("withDestroy");
    // There is no participant row with a tick: with canDestroy false the box is hidden and offers
    // nothing to click.
    QTest::newRow("participant") << false << false << false;
    QTest::newRow("owner, not ticked") << true << false << false;
    QTest::newRow("owner, ticked") << true << true << true;
}

void tst_LeaveConferenceWidget::leaveSaysWhetherToFinishTheConference()
{
    QFETCH(bool, canDestroy);
    QFETCH(bool, tick);
    QFETCH(bool, withDestroy);
    LeaveConferenceWidget prompt(canDestroy);
    prompt.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&prompt));
    // The same size is expected with and without the box, so hiding it must not shrink the prompt.
    QCOMPARE(prompt.size(), QSize(364, 141));
    QCOMPARE(prompt.findChild<QLabel*>("lbQuestion")->text(), QStringLiteral("Leave the conference?"));
    auto* box = prompt.findChild<LibUi::Checkbox*>("cbDestroyConference");
    // The box exists in every row and is merely hidden for a participant, which is why its text
    // can be checked there too.
    QVERIFY(box);
    QCOMPARE(box->isVisible(), canDestroy);
    QCOMPARE(box->text(), QStringLiteral("Finish the conference"));
    QVERIFY(!box->isChecked());
    if (tick) {
        // The click lands 8 px from the left edge at half height, not in the centre, where
        // mouseClick aims by default.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
    }
    // Both spies start after the tick, so they record just what the Leave button causes.
    QSignalSpy leave(&prompt, &LeaveConferenceWidget::leaveClicked);
    QSignalSpy cancel(&prompt, &LeaveConferenceWidget::cancelClicked);
    auto* leaveButton = prompt.findChild<PrimaryButton*>("tbLeave");
    QCOMPARE(leaveButton->text(), QStringLiteral("Leave"));
    QTest::mouseClick(leaveButton, Qt::LeftButton);
    QCOMPARE(leave.size(), 1);
    // The signal's first argument carries the box's state: true for "owner, ticked", false for the
    // other two rows.
    QCOMPARE(leave.first().first().toBool(), withDestroy);
    QCOMPARE(cancel.size(), 0);
}

// Both buttons are pressed on one prompt, so their signals add up in the same spy: one from Cancel
// and one from the cross make 2, while leaveClicked stays at 0.
void tst_LeaveConferenceWidget::cancelAndTheCrossOnlyCancel()
{
    LeaveConferenceWidget prompt(true);
    prompt.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&prompt));
    QSignalSpy leave(&prompt, &LeaveConferenceWidget::leaveClicked);
    QSignalSpy cancel(&prompt, &LeaveConferenceWidget::cancelClicked);
    auto* cancelButton = prompt.findChild<MainButton*>("tbCancel");
    QCOMPARE(cancelButton->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    auto* cross = prompt.findChild<ToolBarButton*>("tbClose");
    QCOMPARE(cross->size(), QSize(24, 24));
    QTest::mouseClick(cross, Qt::LeftButton);
    QCOMPARE(cancel.size(), 2);
    QCOMPARE(leave.size(), 0);
}

void tst_LeaveConferenceWidget::itIsDrawnOnTheThemesMediumBackground_data()
{
    // The column holds an index, not a name, because both setCurrentTheme() and themes().at() take
    // one.
    QTest::addColumn<int>("theme");
    for (int i = 0; i < ThemeManager::instance()->themes().size(); ++i) {
        QTest::newRow(qPrintable(ThemeManager::instance()->themes().at(i).name())) << i;
    }
}

void tst_LeaveConferenceWidget::itIsDrawnOnTheThemesMediumBackground()
{
    QFETCH(int, theme);
    ThemeManager* themes = ThemeManager::instance();
    themes->setCurrentTheme(theme);
    ThemePalette::applyCurrentThemeToKit();
    LeaveConferenceWidget prompt(true);
    prompt.setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    prompt.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&prompt));
    // The sample point is x = 182 (half of 364), y = 6. Both colours go through rgb(), which
    // leaves the alpha value out of the comparison.
    const QImage image = prompt.grab().toImage();
    // Inside the rounded corner, away from every child.
    QCOMPARE(image.pixelColor(prompt.width() / 2, 6).rgb(), themes->color(ColorName::BgMedium).rgb());
    const QString dir = QString::fromLocal8Bit(qgetenv("MAERLUNE_SCREENSHOT_DIR"));
    // Screenshots are saved just when the variable names a folder; a theme called Light gives
    // leave-conference-light.png. The result of save() does not affect the test.
    if (!dir.isEmpty()) {
        image.save(dir + QStringLiteral("/leave-conference-%1.png").arg(themes->themes().at(theme).name().toLower()));
    }
}

QTEST_MAIN(tst_LeaveConferenceWidget)
#include "tst_leaveconferencewidget.moc"
