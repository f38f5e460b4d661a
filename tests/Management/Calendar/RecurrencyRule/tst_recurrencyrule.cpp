/*
 * Tests how a recurrence rule turns into an XML element and back, and which day is its last once a
 * start day is set. The XML tests compare serialised text, so what the rule leaves out counts as
 * much as what it writes. The last-day tests set the start first and then ask for the until date,
 * with a null date standing for an open end. Slots ending in _data fill the rows that Qt Test
 * feeds, row by row, to the slot of the same name. Walking the iterator day by day serves as the
 * reference for the directly computed last day.
 */
#include "Calendar/RecurrenceIterator.h"
#include "Calendar/RecurrencyRule.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QtTest/QtTest>

#include <limits>

using namespace Kestrune::Calendars;

namespace {

// The rule hangs its element below the node it is given, so a throwaway top node is needed and its
// child 0 is the rule itself.
QString ruleText(const RecurrencyRule& rule)
{
    XMLNode top = XMLNode::createXMLTopNode("top");
    rule.applyToXML(top);
    return XmlNodeUtils::toXmlString(top.getChildNode(0), false);
}

/// The count-th day of @p rule, walked day by day.
QDate walkedLastDay(const RecurrencyRule& rule)
{
    RecurrenceIterator days(rule);
    QDate last;
    // An invalid date marks the end of the walk. If the first call already gives one, the result
    // stays a null QDate.
    for (QDate day = days.next(); day.isValid(); day = days.next()) {
        last = day;
    }
    return last;
}

// The rule starts with values that all differ from the defaults, so anything fromXML fails to
// reset, such as the interval of 7 or the until day in 2030, shows up in the text written
// afterwards.
RecurrencyRule readRule(const char* xml)
{
    RecurrencyRule rule(RecurrencyRule::YEARLY, Friday, 7, 7, QDate(2030, 1, 1));
    rule.fromXML(XMLNode::parseString(xml));
    return rule;
}

} // namespace

// Needed for RecurrencyRule as a test data column. The macro has to stand outside any namespace,
// with the full type name, and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Kestrune::Calendars::RecurrencyRule)

class TestRecurrencyRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOnlyWhatDiffersFromTheDefaults()
    {
        // Frequency and week start are written even at their defaults, while interval 1, count 0
        // and a null until day leave no attribute.
        QCOMPARE(ruleText(RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 0, QDate())),
            QStringLiteral("<xrule freq=\"DAILY\" wkst=\"MO\"/>"));

        RecurrencyRule rule(RecurrencyRule::MONTHLY, Sunday, 2, 10, QDate(2024, 3, 31));
        rule.addByMonth(3);
        rule.addByMonthDay(15);
        // Adding the same month day again has no effect: the expected text holds a single 15.
        rule.addByMonthDay(15);
        rule.addByDay(ByDay(Sunday, -1));
        rule.addByDay(ByDay(Monday, 0));
        // A default ByDay has no weekday to name and comes out as an empty element with week -1. A
        // week of 0, as with Monday above, writes no week attribute.
        rule.addByDay(ByDay());
        QCOMPARE(ruleText(rule),
            QStringLiteral("<xrule freq=\"MONTHLY\" wkst=\"SU\" interval=\"2\" count=\"10\" until=\"20240331\">"
                           "<BYMONTH>3</BYMONTH><BYMONTHDAY>15</BYMONTHDAY><BYDAY week=\"-1\">SU</BYDAY>"
                           "<BYDAY>MO</BYDAY><BYDAY week=\"-1\"/></xrule>"));
    }

    void roundTripsThroughItsElement()
    {
        RecurrencyRule rule(RecurrencyRule::YEARLY, Wednesday, 3, 0, QDate(2031, 12, 24));
        rule.addByMonth(2);
        rule.addByMonth(11);
        rule.addByDay(ByDay(Thursday, 4));
        XMLNode top = XMLNode::createXMLTopNode("top");
        rule.applyToXML(top);
        RecurrencyRule back;
        back.fromXML(top.getChildNode(0));
        QVERIFY(back == rule);
    }

    // The second column is the rule written out again after reading, so a row shows both what was
    // understood and what fell back to a default.
    void readsLeniently_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("written");

        // The starting values from readRule must go as well: a foreign element leaves a default
        // rule, not the previous one.
        QTest::newRow("another element clears the rule") << "<rule freq=\"WEEKLY\"/>"
                                                         << "<xrule freq=\"DAILY\" wkst=\"MO\"/>";
        QTest::newRow("lower-case words keep the defaults") << "<xrule freq=\"weekly\" wkst=\"mo\"/>"
                                                            << "<xrule freq=\"DAILY\" wkst=\"MO\"/>";
        QTest::newRow("until with a time") << "<xrule freq=\"WEEKLY\" until=\"20240331T120000Z\"/>"
                                           << "<xrule freq=\"WEEKLY\" wkst=\"MO\" until=\"20240331\"/>";
        QTest::newRow("until with dashes") << "<xrule freq=\"WEEKLY\" until=\"2024-03-31\"/>"
                                           << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        // UNTIL is a day, or a UTC moment whose day counts; any other form sets no limit.
        QTest::newRow("until at the first second of the day")
            << "<xrule freq=\"WEEKLY\" until=\"20241231T000000Z\"/>"
            << "<xrule freq=\"WEEKLY\" wkst=\"MO\" until=\"20241231\"/>";
        // 02:30 on this day does not exist where clocks jump from 02:00 to 03:00. The Z makes it
        // UTC, so reading it as local time could lose the limit.
        QTest::newRow("until in a skipped hour of some zones")
            << "<xrule freq=\"WEEKLY\" until=\"20240331T023000Z\"/>"
            << "<xrule freq=\"WEEKLY\" wkst=\"MO\" until=\"20240331\"/>";
        QTest::newRow("until of a leap day") << "<xrule freq=\"WEEKLY\" until=\"20240229\"/>"
                                             << "<xrule freq=\"WEEKLY\" wkst=\"MO\" until=\"20240229\"/>";
        QTest::newRow("until without its Z") << "<xrule freq=\"WEEKLY\" until=\"20240331T120000\"/>"
                                             << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        QTest::newRow("until of an impossible day") << "<xrule freq=\"WEEKLY\" until=\"20230229\"/>"
                                                    << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        // Hour 25 spoils the whole value; the valid day in front of it is not kept.
        QTest::newRow("until of an impossible time") << "<xrule freq=\"WEEKLY\" until=\"20240331T250000Z\"/>"
                                                     << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        // The value has eight characters, just like a plain day, so a check of the length alone
        // would let it through.
        QTest::newRow("until with a sign in the year") << "<xrule freq=\"WEEKLY\" until=\"-0240331\"/>"
                                                       << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        // QDate has no year 0, so this gives no valid day.
        QTest::newRow("until of year 0") << "<xrule freq=\"WEEKLY\" until=\"00000101\"/>"
                                         << "<xrule freq=\"WEEKLY\" wkst=\"MO\"/>";
        // Leading digits count and the rest is dropped: "3rd" gives 3, while "x" gives 0, which
        // means no count and is not written.
        QTest::newRow("numbers that are not") << "<xrule count=\"x\" interval=\"3rd\"/>"
                                              << "<xrule freq=\"DAILY\" wkst=\"MO\" interval=\"3\"/>";
        // Repeated months are kept, repeated weekdays are merged and an empty BYMONTH adds
        // nothing. The unknown name "Tue" loses its week 2 as well and becomes the default ByDay.
        QTest::newRow("repeated values")
            << "<xrule><BYMONTH>2</BYMONTH><BYMONTH>2</BYMONTH><BYMONTH/><BYDAY>TU</BYDAY><BYDAY>TU</BYDAY>"
               "<BYDAY week=\"2\">Tue</BYDAY></xrule>"
            << "<xrule freq=\"DAILY\" wkst=\"MO\"><BYMONTH>2</BYMONTH><BYMONTH>2</BYMONTH><BYDAY>TU</BYDAY>"
               "<BYDAY week=\"-1\"/></xrule>";
    }

    void readsLeniently()
    {
        QFETCH(QString, xml);
        QFETCH(QString, written);
        QCOMPARE(ruleText(readRule(xml.toUtf8().constData())), written);
    }

    void lastDay_data()
    {
        QTest::addColumn<RecurrencyRule>("rule");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("last");

        // Five days from 1 March would end on 5 March; the given until day cuts that short.
        QTest::newRow("until wins") << RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 5, QDate(2024, 3, 2))
                                    << QDate(2024, 3, 1) << QDate(2024, 3, 2);
        QTest::newRow("no count, no until")
            << RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 0, QDate()) << QDate(2024, 3, 1) << QDate();
        // The days are 1, 3, 5, 7 and 9 March.
        QTest::newRow("daily every other day")
            << RecurrencyRule(RecurrencyRule::DAILY, Monday, 2, 5, QDate()) << QDate(2024, 3, 1) << QDate(2024, 3, 9);
        // February has no 31st and uses up none of the count, so the second day is 31 March.
        RecurrencyRule monthEnd(RecurrencyRule::MONTHLY, Monday, 1, 2, QDate());
        monthEnd.addByMonthDay(31);
        QTest::newRow("the 31st skips short months") << monthEnd << QDate(2024, 1, 31) << QDate(2024, 3, 31);
        // Steps of 14 days: 4 and 18 March, then 1, 15 and 29 April.
        RecurrencyRule fortnightly(RecurrencyRule::WEEKLY, Monday, 2, 5, QDate());
        fortnightly.addByDay(ByDay(Monday, 0));
        QTest::newRow("fortnightly five times") << fortnightly << QDate(2024, 3, 4) << QDate(2024, 4, 29);
        // The count is of days, not weeks: two end on Wednesday the 6th, and four run 4, 6, 8 and
        // 11 March.
        RecurrencyRule threeDays(RecurrencyRule::WEEKLY, Monday, 1, 2, QDate());
        threeDays.addByDay(ByDay(Monday, 0));
        threeDays.addByDay(ByDay(Wednesday, 0));
        threeDays.addByDay(ByDay(Friday, 0));
        QTest::newRow("weekly twice") << threeDays << QDate(2024, 3, 4) << QDate(2024, 3, 6);
        // The row above holds its own copy of the rule, so changing the count here affects only
        // the next row.
        threeDays.setCount(4);
        QTest::newRow("weekly four times") << threeDays << QDate(2024, 3, 4) << QDate(2024, 3, 11);
        // 6 March 2024 is a Wednesday, so the days are 6, 13 and 20 March.
        RecurrencyRule noDays(RecurrencyRule::WEEKLY, Monday, 1, 3, QDate());
        QTest::newRow("weekly without days takes the start's day") << noDays << QDate(2024, 3, 6) << QDate(2024, 3, 20);
        RecurrencyRule leap(RecurrencyRule::YEARLY, Monday, 1, 2, QDate());
        leap.addByMonth(2);
        leap.addByMonthDay(29);
        QTest::newRow("29 February") << leap << QDate(2024, 2, 29) << QDate(2028, 2, 29);
        QTest::newRow("count 0 is no count")
            << RecurrencyRule(RecurrencyRule::WEEKLY, Monday, 1, 0, QDate()) << QDate(2024, 3, 6) << QDate();
    }

    void lastDay()
    {
        QFETCH(RecurrencyRule, rule);
        QFETCH(QDate, start);
        QFETCH(QDate, last);
        // The count runs from the start day, so the start must be set before the last day is asked
        // for.
        rule.setDateStart(start);
        QCOMPARE(rule.getUntil(), last);
    }

    // Rules without BY parts get their last day from a formula; it is the day the walk gives,
    // month ends, leap days, week starts and the calendar's last year included.
    void theFormulaGivesTheWalksLastDay()
    {
        // The last three starts probe the end of the calendar: many runs from 9990 and 9999 are
        // cut off there, and a start in the year 10000 lies past it.
        const QDate starts[]
            = { QDate(2024, 1, 15), QDate(2024, 1, 28), QDate(2024, 1, 31), QDate(2024, 2, 28), QDate(2023, 12, 31),
                  QDate(2024, 2, 29), QDate(2024, 3, 10), QDate(9990, 5, 10), QDate(9999, 12, 30), QDate(10000, 1, 2) };
        int compared = 0;
        for (auto freq :
            { RecurrencyRule::DAILY, RecurrencyRule::WEEKLY, RecurrencyRule::MONTHLY, RecurrencyRule::YEARLY }) {
            for (WeekDay weekStart : { Monday, Sunday, Thursday }) {
                for (int interval : { 0, 1, 2, 3, 5 }) {
                    for (int count : { 1, 2, 3, 7, 13, 60, 367, 1500 }) {
                        for (const QDate& start : starts) {
                            RecurrencyRule rule(freq, weekStart, interval, count, QDate());
                            rule.setDateStart(start);
                            const QDate walked = walkedLastDay(rule);
                            // Skips only where the rule reports no last day although the walk went
                            // on for about 199 years. A missing day after a shorter walk still
                            // fails below. With no walked day daysTo gives 0, so that case is
                            // compared too and both dates must be null.
                            if (!rule.getUntil().isValid() && start.daysTo(walked) > 199 * 365) {
                                continue; // walked past its bounds: open-ended
                            }
                            // The loops have no row names, so the message has to carry the whole
                            // combination.
                            QVERIFY2(rule.getUntil() == walked,
                                qPrintable(
                                    QStringLiteral("%1 every %2 from %3, %4 times, week start %5: %6, walked %7")
                                        .arg(int(freq))
                                        .arg(interval)
                                        .arg(start.toString(Qt::ISODate))
                                        .arg(count)
                                        .arg(int(weekStart))
                                        .arg(rule.getUntil().toString(Qt::ISODate), walked.toString(Qt::ISODate))));
                            ++compared;
                        }
                    }
                }
            }
        }
        // The loops make 4 * 3 * 5 * 8 * 10 = 4800 combinations. This floor keeps the skip above
        // from quietly emptying the test.
        QVERIFY(compared > 3000);
    }

    // A count of 2^31 - 1 from the server: the last day is known at once, not after a walk to
    // the year 9999 (seconds per event on the thread that stores and shows events). A rule with
    // BY parts counts as open-ended once the walk passes its bounds.
    void aHugeCountEndsAtOnce_data()
    {
        QTest::addColumn<RecurrencyRule>("rule");
        QTest::addColumn<QDate>("last");

        const int huge = std::numeric_limits<int>::max();
        QTest::newRow("daily") << RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, huge, QDate())
                               << QDate(9999, 12, 31);
        // The next step after 28 December would be 2 January 10000, past the last year.
        QTest::newRow("every fifth day") << RecurrencyRule(RecurrencyRule::DAILY, Monday, 5, huge, QDate())
                                         << QDate(9999, 12, 28);
        // 31 December 9999 is a Friday; its week began on Monday the 27th.
        QTest::newRow("weekly from a Wednesday")
            << RecurrencyRule(RecurrencyRule::WEEKLY, Monday, 1, huge, QDate()) << QDate(9999, 12, 29);
        QTest::newRow("monthly") << RecurrencyRule(RecurrencyRule::MONTHLY, Monday, 1, huge, QDate())
                                 << QDate(9999, 12, 6);
        QTest::newRow("yearly") << RecurrencyRule(RecurrencyRule::YEARLY, Monday, 1, huge, QDate())
                                << QDate(9999, 3, 6);
        // A BY part rules out the formula, so the expected result is a null date, not the last
        // Monday of 9999.
        RecurrencyRule mondays(RecurrencyRule::DAILY, Monday, 1, huge, QDate());
        mondays.addByDay(ByDay(Monday, 0));
        QTest::newRow("daily on Mondays") << mondays << QDate();
        RecurrencyRule lastDays(RecurrencyRule::MONTHLY, Monday, 1, huge, QDate());
        lastDays.addByMonthDay(-1);
        QTest::newRow("the last day of each month") << lastDays << QDate();
        // This day comes at most once in four years, so a limit on the number of days found would
        // not by itself keep the walk short.
        RecurrencyRule rare(RecurrencyRule::YEARLY, Monday, 1, huge, QDate());
        rare.addByMonth(2);
        rare.addByMonthDay(29);
        QTest::newRow("29 February") << rare << QDate();
    }

    void aHugeCountEndsAtOnce()
    {
        QFETCH(RecurrencyRule, rule);
        QFETCH(QDate, last);
        // A Wednesday. The expected days of the rows above depend on this start: the 6th of the
        // month, 6 March, and the weekday of the weekly rule.
        rule.setDateStart(QDate(2024, 3, 6));
        QElapsedTimer timer;
        timer.start();
        const QDate until = rule.getUntil();
        // A generous bound, not a measure: the walk took seconds, the formula microseconds.
        QVERIFY2(timer.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(until, last);
    }

    void aRuleThatGivesNoDayEnds()
    {
        // 30 February does not exist, and neither a count nor an until day ends the rule. The
        // iterator has to give up by itself; otherwise next() would search without end.
        RecurrencyRule never(RecurrencyRule::YEARLY, Monday, 1, 0, QDate());
        never.addByMonth(2);
        never.addByMonthDay(30);
        never.setDateStart(QDate(2024, 1, 1));
        RecurrenceIterator days(never);
        QVERIFY(!days.next().isValid());
    }

    void aBrokenIntervalWalksEveryUnit()
    {
        // An interval of 0 acts as 1, giving 1, 2 and 3 March. Taken literally, a step of 0 would
        // never leave the first day.
        RecurrencyRule rule(RecurrencyRule::DAILY, Monday, 0, 3, QDate());
        rule.setDateStart(QDate(2024, 3, 1));
        QCOMPARE(rule.getUntil(), QDate(2024, 3, 3));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecurrencyRule)
#include "tst_recurrencyrule.moc"
