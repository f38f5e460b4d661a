/*
 * Checks that RecurrencyWidget turns a recurrence rule into editor fields and back without
 * changing it. Rules go in through setRule() or by setting the fields, and what rule() returns is
 * compared in its XML form. The small helpers find the fields by name, so the tests depend on the
 * object names and the "field" properties of the form. Each test builds its own widget. The font
 * resources are loaded once before them, and the locale test puts the process-wide default back at
 * its end.
 */
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"

#include "Types/Xml/XmlNodeUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>

#include <QComboBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace Kestrune::Calendars;

namespace {

/// The rule's "xrule" element, the form the server stores.
QString xrule(const RecurrencyRule& rule)
{
    // applyToXML() adds the rule as a child of the node it gets, so a throwaway parent is needed
    // and its first child is the rule. Comparing text gives a readable difference on failure.
    XMLNode top = XMLNode::createXMLTopNode("top");
    rule.applyToXML(top);
    return XmlNodeUtils::toXmlString(top.getChildNode(0), false);
}

// Finds a spin box by its "field" property or, failing that, by its object name. The result is
// null when neither matches, and the tests use it unchecked, so the names must follow the form.
QSpinBox* field(const RecurrencyWidget& widget, const char* name)
{
    for (QSpinBox* box : widget.findChildren<QSpinBox*>()) {
        if (box->property("field").toString() == QLatin1String(name) || box->objectName() == QLatin1String(name)) {
            return box;
        }
    }
    return nullptr;
}

/// The check boxes of a page, Monday first.
QList<LibUi::Checkbox*> days(const RecurrencyWidget& widget, const char* page)
{
    // A page that is not found gives an empty list. The Monday-first order comes from the order of
    // the child widgets, so position 0 is Monday and 6 is Sunday.
    auto* holder = widget.findChild<QWidget*>(QString::fromLatin1(page));
    return holder ? holder->findChildren<LibUi::Checkbox*>() : QList<LibUi::Checkbox*>();
}

// The 0 is the occurrence count. Together with the default null date it makes a rule without an
// end.
RecurrencyRule rule(RecurrencyRule::Freq frequency, int interval, const QDate& until = QDate())
{
    return RecurrencyRule(frequency, Monday, interval, 0, until);
}

} // namespace

// Lets the test table carry whole rules as a column.
Q_DECLARE_METATYPE(Kestrune::Calendars::RecurrencyRule)

class TestRecurrencyWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LibFontAwesome::InitializeResources(); }

    // Not repeating is a valid answer, so the widget has no recurrence and is still valid, and the
    // end date can't be edited.
    void aFreshWidgetDoesNotRepeat()
    {
        RecurrencyWidget widget;
        QVERIFY(!widget.hasRecurrence());
        QVERIFY(widget.isValidRecurrence());
        QVERIFY(widget.endDate().isNull());
        QVERIFY(!widget.findChild<QDateEdit*>(QStringLiteral("dateEditEndBy"))->isEnabled());
    }

    // Every kind of rule the editor offers goes in with setRule() and comes out of rule()
    // unchanged (the server's "xrule" form compared), with the entry it selects.
    void everyRuleKindRoundTrips_data()
    {
        QTest::addColumn<RecurrencyRule>("input");
        QTest::addColumn<int>("frequency");
        RecurrencyRule weekly = rule(RecurrencyRule::WEEKLY, 2);
        // Position 0 means the plain weekday in each week. The monthly rules below use 2 for the
        // second such day of the month and -1 for the last.
        weekly.addByDay(ByDay(Monday, 0));
        weekly.addByDay(ByDay(Friday, 0));
        weekly.addByDay(ByDay(Sunday, 0));
        RecurrencyRule monthly = rule(RecurrencyRule::MONTHLY, 3, QDate(2025, 6, 30));
        monthly.addByMonthDay(31);
        RecurrencyRule lastFriday = rule(RecurrencyRule::MONTHLY, 1);
        lastFriday.addByDay(ByDay(Friday, -1));
        RecurrencyRule secondTuesdayThursday = rule(RecurrencyRule::MONTHLY, 2);
        secondTuesdayThursday.addByDay(ByDay(Tuesday, 2));
        secondTuesdayThursday.addByDay(ByDay(Thursday, 2));
        RecurrencyRule yearly = rule(RecurrencyRule::YEARLY, 1);
        yearly.addByMonthDay(29);
        yearly.addByMonth(2);
        RecurrencyRule yearlyDecember = rule(RecurrencyRule::YEARLY, 4, QDate(2040, 1, 1));
        yearlyDecember.addByMonthDay(31);
        yearlyDecember.addByMonth(12);
        QTest::newRow("daily every 3 days") << rule(RecurrencyRule::DAILY, 3) << int(RecurrencyWidget::Daily);
        QTest::newRow("daily with an end")
            << rule(RecurrencyRule::DAILY, 1, QDate(2024, 12, 24)) << int(RecurrencyWidget::Daily);
        QTest::newRow("weekly on three days") << weekly << int(RecurrencyWidget::Weekly);
        QTest::newRow("monthly on the 31st with an end") << monthly << int(RecurrencyWidget::Montly);
        QTest::newRow("monthly on the last Friday") << lastFriday << int(RecurrencyWidget::MonthlyByWeekDay);
        QTest::newRow("monthly on the second Tuesday and Thursday")
            << secondTuesdayThursday << int(RecurrencyWidget::MonthlyByWeekDay);
        QTest::newRow("yearly on 29 February") << yearly << int(RecurrencyWidget::Yearly);
        QTest::newRow("yearly on 31 December every 4 years") << yearlyDecember << int(RecurrencyWidget::Yearly);
    }
    void everyRuleKindRoundTrips()
    {
        QFETCH(RecurrencyRule, input);
        QFETCH(int, frequency);
        RecurrencyWidget widget;
        // setRule() fills several fields, yet listeners must hear of one change, not one for each
        // field.
        QSignalSpy changed(&widget, &RecurrencyWidget::recurrencyChanged);
        widget.setRule(input);
        QCOMPARE(widget.frequencyBox()->currentIndex(), frequency);
        QCOMPARE(changed.size(), 1);
        QVERIFY(widget.hasRecurrence());
        QVERIFY(widget.isValidRecurrence());
        // For a rule without an end both sides are null dates.
        QCOMPARE(widget.endDate(), input.getUntil());
        QCOMPARE(xrule(widget.rule()), xrule(input));
    }

    void aWeeklyRuleNeedsADay()
    {
        RecurrencyWidget widget;
        // Choosing Weekly ticks no day by itself, so the rule is incomplete until a box is
        // checked.
        widget.frequencyBox()->setCurrentIndex(RecurrencyWidget::Weekly);
        QVERIFY(!widget.isValidRecurrence());
        field(widget, "weekly_leWeek")->setValue(2);
        // The last of the Monday-first boxes is Sunday.
        days(widget, "pageRecurrencyWeekly").last()->setChecked(true);
        QVERIFY(widget.isValidRecurrence());
        RecurrencyRule expected = rule(RecurrencyRule::WEEKLY, 2);
        expected.addByDay(ByDay(Sunday, 0));
        QCOMPARE(xrule(widget.rule()), xrule(expected));
    }

    void aCountGivesTheEndDateAndRuleKeepsOnlyTheEnd()
    {
        RecurrencyWidget widget;
        RecurrencyRule counted(RecurrencyRule::DAILY, Monday, 1, 5, QDate());
        // The end is counted from the start date: five daily occurrences from 1 March fall on the
        // 1st, 2nd, 3rd, 4th and 5th.
        counted.setDateStart(QDate(2024, 3, 1));
        widget.setRule(counted);
        QCOMPARE(widget.endDate(), QDate(2024, 3, 5));
        // The count has been replaced by the end date, so it must not come back beside it.
        QCOMPARE(widget.rule().getCount(), 0);
        QCOMPARE(widget.rule().storedUntil(), QDate(2024, 3, 5));
        RecurrencyWidget open;
        open.setRule(rule(RecurrencyRule::DAILY, 1));
        QVERIFY(open.endDate().isNull());
    }

    // The day's limit follows the month, and February keeps its 29th whatever the current
    // year, so that a yearly rule on 29 February is not moved to the 28th when it is edited.
    void theMonthLimitsTheYearlyDay()
    {
        RecurrencyWidget widget;
        widget.frequencyBox()->setCurrentIndex(RecurrencyWidget::Yearly);
        auto* month = widget.findChild<QComboBox*>(QStringLiteral("yearly_comboMonth"));
        QSpinBox* day = field(widget, "yearly_leDay");
        day->setValue(31);
        // Combo box indexes start at 0, so 3 is April. Its limit of 30 pulls the 31 down with it,
        // and index 1 below is February.
        month->setCurrentIndex(3);
        QCOMPARE(day->maximum(), 30);
        QCOMPARE(day->value(), 30);
        month->setCurrentIndex(1);
        QCOMPARE(day->maximum(), 29);
    }

    void anInvalidWeekDayIsLoggedAndSkipped()
    {
        RecurrencyWidget widget;
        RecurrencyRule broken = rule(RecurrencyRule::WEEKLY, 1);
        broken.addByDay(ByDay(NoDay, 0));
        broken.addByDay(ByDay(Wednesday, 0));
        // Has to be announced before setRule() logs it. The test also fails if the message does
        // not arrive.
        QTest::ignoreMessage(QtCriticalMsg, "Invalid 'WeekDay' value!");
        widget.setRule(broken);
        const QList<LibUi::Checkbox*> boxes = days(widget, "pageRecurrencyWeekly");
        QStringList checked;
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes.at(i)->isChecked()) {
                checked << QString::number(i);
            }
        }
        // Position 2 is Wednesday, the valid day that came after the bad one.
        QCOMPARE(checked, QStringList { QStringLiteral("2") });
    }

    void theDefaultDayMovesOnlyHiddenDayFields()
    {
        RecurrencyWidget widget;
        // The widget must be shown, because the default day skips fields the user can see. Without
        // this the monthly field would count as hidden too.
        widget.show();
        widget.frequencyBox()->setCurrentIndex(RecurrencyWidget::Montly);
        field(widget, "monthly_leDay")->setValue(3);
        widget.setDefaultDay(QDate(2024, 7, 20));
        QCOMPARE(field(widget, "monthly_leDay")->value(), 3);
        // The yearly page is not the current one, so it takes the 20th and July. The month is read
        // from the item's data, which counts from 1, unlike the index.
        QCOMPARE(field(widget, "yearly_leDay")->value(), 20);
        QCOMPARE(widget.findChild<QComboBox*>(QStringLiteral("yearly_comboMonth"))->currentData().toInt(), 7);
    }

    // The end date reads as the composer's start and end fields beside it do ("02/02/2027"),
    // not in the locale's short form ("2/2/27").
    void theEndDateIsWrittenAsTheComposersDates()
    {
        // Set before the widget is built, since a widget takes the default locale at that moment.
        // This locale's short date form differs from the expected text, which makes the comparison
        // meaningful.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RecurrencyWidget widget;
        widget.show();
        widget.frequencyBox()->setCurrentIndex(RecurrencyWidget::Daily);
        auto* end = widget.findChild<QDateEdit*>(QStringLiteral("dateEditEndBy"));
        end->setDate(QDate(2027, 2, 2));
        QCOMPARE(end->text(), QStringLiteral("02/02/2027"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(TestRecurrencyWidget)
#include "tst_recurrencywidget.moc"
