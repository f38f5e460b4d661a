/*
 * Drives the date filter panel through its buttons and date fields and checks what comes out:
 * range(), the signals rangeChanged and textChanged, and the text and style of an attached tool
 * button. A chosen period runs from 00:00:00 of its first day to 23:59:59 of its last, while a
 * null range is what the panel reports once the choice is undone or the dates contradict each
 * other. The tests reach the child widgets by object name, so those names are part of what they
 * depend on. Signal spies are created just before the step whose signals they count.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

// Returns null when no tool button has that object name, and the callers use the result unchecked,
// so a renamed button shows up as a crash rather than a failed comparison.
QToolButton* button(ContextMenuFilteringEmailByDates& menu, const char* name)
{
    return menu.findChild<QToolButton*>(QLatin1String(name));
}

// Both days are included: 3 May to 17 May ends at 17 May 23:59:59, not at midnight of the 18th.
// The tests compare with exactly these times.
QDateTimeRange fullDays(const QDate& begin, const QDate& end)
{
    return QDateTimeRange(QDateTime(begin, QTime(0, 0, 0)), QDateTime(end, QTime(23, 59, 59)));
}

} // namespace

class TestDateFilterMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newPanelHoldsTodayWithoutAChoice()
    {
        // A null range still leaves today in range(), yet no period counts as chosen: no button is
        // checked and the begin field is disabled.
        ContextMenuFilteringEmailByDates menu { QDateTimeRange() };
        const QDate today = QDate::currentDate();
        QCOMPARE(menu.range().begin(), fullDays(today, today).begin());
        QCOMPARE(menu.range().end(), fullDays(today, today).end());
        QVERIFY(!menu.findChild<QDateEdit*>(QStringLiteral("dateEditBegin"))->isEnabled());
        for (QToolButton* b : menu.findChildren<QToolButton*>())
            QVERIFY(!b->isChecked());
    }

    void fixedPeriodsEndToday_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << "checkBtnForToday" << today << "For Today";
        // Seven days back plus today spans eight calendar days: on 31 March the period begins on
        // 24 March.
        QTest::newRow("week reaches seven days back") << "checkBtnDuringWeek" << today.addDays(-7) << "During Week";
        // addMonths() falls back to the last valid day of the target month: 31 March 2024 gives 29
        // February 2024.
        QTest::newRow("month clamps to the shorter month") << "checkBtnPerMonth" << today.addMonths(-1) << "Per Month";
    }

    void fixedPeriodsEndToday()
    {
        QFETCH(QString, buttonName);
        QFETCH(QDate, begin);
        QFETCH(QString, text);
        ContextMenuFilteringEmailByDates menu { QDateTimeRange() };
        menu.show();
        QSignalSpy ranges(&menu, &ContextMenuFilteringEmailByDates::rangeChanged);
        QSignalSpy texts(&menu, &ContextMenuFilteringEmailByDates::textChanged);
        // The byte array made by toLatin1() lives until the end of this whole statement, so the
        // pointer stays valid during the lookup.
        QTest::mouseClick(button(menu, buttonName.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(ranges.count(), 1);
        const auto range = ranges.at(0).at(0).value<QDateTimeRange>();
        QCOMPARE(range.begin(), QDateTime(begin, QTime(0, 0, 0)));
        QCOMPARE(range.end(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.at(0).at(0).toString(), text);
    }

    void checkingAnotherPeriodUnchecksTheFirstQuietly()
    {
        ContextMenuFilteringEmailByDates menu { QDateTimeRange() };
        menu.show();
        // Clicked before the spies exist, so that they count only what the second click causes.
        QTest::mouseClick(button(menu, "checkBtnForToday"), Qt::LeftButton);
        QSignalSpy ranges(&menu, &ContextMenuFilteringEmailByDates::rangeChanged);
        QSignalSpy texts(&menu, &ContextMenuFilteringEmailByDates::textChanged);
        QTest::mouseClick(button(menu, "checkBtnPerMonth"), Qt::LeftButton);
        QVERIFY(!button(menu, "checkBtnForToday")->isChecked());
        // Two buttons change state here but one signal of each kind arrives: unchecking the first
        // button must not report an empty period in between.
        QCOMPARE(ranges.count(), 1);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("Per Month"));
    }

    void uncheckingClearsThePeriod()
    {
        // Declared before the menu and so destroyed after it; the menu never outlives the button
        // it updates.
        QToolButton dateButton;
        dateButton.setText(QStringLiteral("x"));
        std::unique_ptr<ContextMenuFilteringEmailByDates> menu(
            ContextMenuFilteringEmailByDates::createContextMenu(&dateButton, QDateTimeRange()));
        menu->show();
        QTest::mouseClick(button(*menu, "checkBtnBetweenDates"), Qt::LeftButton);
        QCOMPARE(dateButton.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QSignalSpy ranges(menu.get(), &ContextMenuFilteringEmailByDates::rangeChanged);
        // The second click on the same button unchecks it. That reports a null range, empties the
        // button's text and leaves only its icon.
        QTest::mouseClick(button(*menu, "checkBtnBetweenDates"), Qt::LeftButton);
        QCOMPARE(ranges.count(), 1);
        QVERIFY(ranges.at(0).at(0).value<QDateTimeRange>().begin().isNull());
        QVERIFY(dateButton.text().isEmpty());
        QCOMPARE(dateButton.toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void freePeriodFollowsTheDateFields()
    {
        ContextMenuFilteringEmailByDates menu { QDateTimeRange() };
        menu.show();
        QTest::mouseClick(button(menu, "checkBtnBetweenDates"), Qt::LeftButton);
        auto* begin = menu.findChild<QDateEdit*>(QStringLiteral("dateEditBegin"));
        auto* end = menu.findChild<QDateEdit*>(QStringLiteral("dateEditEnd"));
        QVERIFY(begin->isEnabled());
        QSignalSpy texts(&menu, &ContextMenuFilteringEmailByDates::textChanged);
        // Until the next line the end field still holds its former date, so a signal may carry a
        // passing state. That is why the checks below look at the last signal and not at the
        // count.
        begin->setDate(QDate(2024, 5, 3));
        end->setDate(QDate(2024, 5, 17));
        QCOMPARE(texts.last().at(0).toString(), QStringLiteral("03.05 - 17.05"));
        QCOMPARE(menu.range().end(), QDateTime(QDate(2024, 5, 17), QTime(23, 59, 59)));

        // The begin is still 3 May, so an end on 1 May comes before it. The panel then gives no
        // period at all and does not swap the dates.
        end->setDate(QDate(2024, 5, 1));
        QVERIFY(texts.last().at(0).toString().isEmpty());
        QVERIFY(menu.range().begin().isNull());
    }

    void initialRangeChecksItsPeriod()
    {
        // A fixed day makes the lengths predictable: 25 to 31 March is recognised as the week,
        // while 28 to 31 March fits no fixed period and becomes the free one.
        const QDate today(2024, 3, 31);
        ContextMenuFilteringEmailByDates week { fullDays(today.addDays(-6), today) };
        QVERIFY(button(week, "checkBtnDuringWeek")->isChecked());
        ContextMenuFilteringEmailByDates free { fullDays(today.addDays(-3), today) };
        QVERIFY(button(free, "checkBtnBetweenDates")->isChecked());
        QVERIFY(free.findChild<QDateEdit*>(QStringLiteral("dateEditBegin"))->isEnabled());
    }

    void dateFieldsShowTheWholeDateOfTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("day month name year") << "C";
        QTest::newRow("day month year with slashes") << "en_GB";
        QTest::newRow("month day year") << "en_US";
        QTest::newRow("dotted") << "de_DE";
        QTest::newRow("long month names") << "pt_BR";
    }
    void dateFieldsShowTheWholeDateOfTheLocale()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale copies the current default, which is put back at the end
        // because the setting holds for the whole process.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        {
            // The panel is built after the new default is set, and the scope destroys it before
            // the old one returns. September and December with two-digit days give long texts
            // where month names are written out.
            ContextMenuFilteringEmailByDates menu { fullDays(QDate(2026, 9, 28), QDate(2026, 12, 28)) };
            menu.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
            for (const char* name : { "dateEditBegin", "dateEditEnd" }) {
                auto* edit = menu.findChild<QDateEdit*>(QLatin1String(name));
                // The date edit's inner line edit is measured, since the edit's own width also
                // includes its frame and buttons.
                auto* field = edit->findChild<QLineEdit*>();
                QVERIFY(field);
                const int needed = field->fontMetrics().horizontalAdvance(edit->text());
                QVERIFY2(field->width() >= needed,
                    qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, the field has %4")
                                   .arg(QLatin1String(name), edit->text())
                                   .arg(needed)
                                   .arg(field->width())));
            }
        }
        QLocale::setDefault(previous);
    }

    void rangeTextWritesBothEnds()
    {
        QCOMPARE(fullDays(QDate(2024, 5, 3), QDate(2024, 5, 17)).toString(QStringLiteral("dd.MM")),
            QStringLiteral("03.05 - 17.05"));
        // A null QDateTime formats as an empty string, so only the separator is left.
        QCOMPARE(QDateTimeRange().toString(QStringLiteral("dd.MM")), QStringLiteral(" - "));
    }
};

QTEST_MAIN(TestDateFilterMenu)
#include "tst_datefiltermenu.moc"
