// The grid of the fifteen calendar colours and its menu action.

#include "../../Support/WindowWaits.h"
#include "Calendar/CalendarsManager.h"
#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"

#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// Checks a colour picker's state through its widgets: which boxes are checked, what index it
// reports and how often it emits colorChanged. Each test builds its own picker, so none depends on
// an index left by another. The first three use the picker directly, and the last reaches it
// through an action in an open menu.
class TestCalendarColorPicker : public QObject
{
    Q_OBJECT

    static QString checkedBoxes(const QWidget& picker)
    {
        // Collects every checked box, not just the first, so comparing the result with a single
        // name also proves that no other box is checked.
        QStringList names;
        for (QCheckBox* box : picker.findChildren<QCheckBox*>()) {
            if (box->isChecked()) {
                names << box->objectName();
            }
        }
        return names.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void aNewPickerHasTheFirstColour()
    {
        CalendarColorPickerWidget picker;
        QCOMPARE(picker.index(), 0);
        QCOMPARE(checkedBoxes(picker), QStringLiteral("calendarColor0"));
        QCOMPARE(picker.findChildren<QCheckBox*>().size(), 15);
        QVERIFY(picker.findChild<QCheckBox*>(QStringLiteral("calendarColor14"))
                    ->styleSheet()
                    .contains(CalendarsManager::GetCalendarStrColor(14)));
    }

    void settingAnIndexChecksItsBoxSilently()
    {
        CalendarColorPickerWidget picker;
        // The spy must exist before setIndex, or a signal emitted during that call would go
        // uncounted.
        QSignalSpy changed(&picker, &CalendarColorPickerWidget::colorChanged);
        picker.setIndex(7);
        QCOMPARE(checkedBoxes(picker), QStringLiteral("calendarColor7"));
        QCOMPARE(picker.index(), 7);
        QCOMPARE(changed.size(), 0);
    }

    void clickingABoxPicksItsColourOnce()
    {
        CalendarColorPickerWidget picker;
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        QSignalSpy changed(&picker, &CalendarColorPickerWidget::colorChanged);
        QTest::mouseClick(picker.findChild<QCheckBox*>(QStringLiteral("calendarColor12")), Qt::LeftButton);
        // Box 0 starts checked, so this click also unchecks it; that second change must not add a
        // signal.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 12);
        QCOMPARE(checkedBoxes(picker), QStringLiteral("calendarColor12"));
    }

    void theMenuActionsPickerFollowsItsIndex()
    {
        QMenu menu;
        // Declared after its parent menu so that it is destroyed first; otherwise the menu would
        // delete an object on the stack.
        ColorPickerWidgetAction action(&menu);
        menu.addAction(&action);
        menu.popup(QPoint(10, 10));
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
        auto* shown = menu.findChild<CalendarColorPickerWidget*>();
        QVERIFY(shown);
        // isVisible() is false for any child of a hidden window, so this means something only once
        // the menu is showing.
        QVERIFY(!shown->findChild<QWidget*>(QStringLiteral("label"))->isVisible());
        action.setIndex(3);
        QCOMPARE(checkedBoxes(*shown), QStringLiteral("calendarColor3"));
        QSignalSpy changed(&action, &ColorPickerWidgetAction::colorChanged);
        QTest::mouseClick(shown->findChild<QCheckBox*>(QStringLiteral("calendarColor5")), Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 5);
        menu.close();
    }
};

QTEST_MAIN(TestCalendarColorPicker)
#include "tst_calendarcolorpicker.moc"
