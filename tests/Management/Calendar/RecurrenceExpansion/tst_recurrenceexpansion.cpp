/*
 * Checks the expansion of recurring events into single occurrences against independent
 * calculations. A table of rules is expanded twice from the same text, by ExpandOccurrences() and
 * by libical's iterator, and the two lists must agree in content and order. The later tests work
 * out the expected moments with QDateTime and QTimeZone, across a year of clock changes, and also
 * compare the view rows of GenerateReccurentItems() with the expanded events. The zone comes from
 * the shared "TimeZone" setting, so a test that needs a particular zone has to write it before it
 * expands anything.
 */
#include "CalendarTestSupport.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/EventRecurrencyHelpers.h"

#include <libical/ical.h>

#include <QtTest/QtTest>

using namespace Kestrune::Calendars;

namespace {

/// The moment of a wall-clock time in a zone as iCalendar takes it: a time the zone skips
/// with the offset the zone had at the start of that day, before its change.
QDateTime wallClockOf(const QDate& day, const QTime& time, const QTimeZone& zone)
{
    // Relies on QDateTime being invalid for a wall-clock time that the zone skips.
    const QDateTime moment(day, time, zone);
    if (moment.isValid()) {
        return moment;
    }
    // Midnight comes before the change, so its offset is the old one. Berlin skips 02:30 on 31
    // March 2024: midnight has +1 hour, which makes 02:30 the moment 01:30Z, and the zone then
    // shows that as 03:30 summer time.
    const int before = QDateTime(day, QTime(0, 0), zone).offsetFromUtc();
    return QDateTime(day, time, Qt::UTC).addSecs(-before).toTimeZone(zone);
}

// One row of the table: a rule in its iCalendar text, the master and the period. Each row
// is expanded by us and, from the same text, by libical.
struct Case
{
    // Becomes the tag of the data row, so it should be unique to tell failures apart.
    const char* name;
    const char* rrule; // UNTIL as a day: yyyyMMdd
    const char* start; // yyyyMMddThhmmss (timed, in the zone) or yyyyMMdd (all-day)
    int length; // minutes for timed events, days for all-day ones
    const char* from;
    const char* to;
    const char* zone = "Europe/Moscow";
    const char* exdates = ""; // days, comma-separated
    const char* moved = ""; // exceptions: "yyyyMMdd>yyyyMMddThhmmss", comma-separated
};

// The period takes in both its first and its last day. Intervals count from the master's start and
// not from the period: every 3rd day from 22 January gives 25, 28 and 31 January, so the first
// occurrence in the February period is the 3rd. A new row has to give at least one occurrence, or
// agreesWithLibical() fails it.
const Case Cases[] = {
    { "daily", "FREQ=DAILY", "20240110T093000", 60, "20240201", "20240229" },
    { "daily every 2nd day", "FREQ=DAILY;INTERVAL=2", "20240111T093000", 60, "20240201", "20240229" },
    { "daily every 3rd day, started 10 days before", "FREQ=DAILY;INTERVAL=3", "20240122T093000", 60, "20240201",
        "20240229" },
    { "daily every 4th day", "FREQ=DAILY;INTERVAL=4", "20231230T233000", 90, "20240201", "20240310" },
    { "daily with a count", "FREQ=DAILY;INTERVAL=3;COUNT=4", "20240128T080000", 30, "20240201", "20240229" },
    { "weekly on Monday and Thursday", "FREQ=WEEKLY;BYDAY=MO,TH", "20240101T100000", 60, "20240108", "20240114" },
    { "fortnightly from mid-week", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR", "20240110T100000", 60, "20240201",
        "20240331" },
    { "every 3rd week", "FREQ=WEEKLY;INTERVAL=3;BYDAY=TU", "20240102T070000", 45, "20240301", "20240630" },
    { "every 4th weekend", "FREQ=WEEKLY;INTERVAL=4;BYDAY=SA,SU", "20240106T120000", 120, "20240201", "20240531" },
    { "fortnightly, weeks from Sunday", "FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=SU,SA", "20240107T090000", 60, "20240115",
        "20240315" },
    { "fortnightly five times", "FREQ=WEEKLY;INTERVAL=2;COUNT=5;BYDAY=MO", "20240304T090000", 60, "20240301",
        "20240630" },
    { "weekly until mid-week", "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20240214", "20240101T100000", 60, "20240201",
        "20240229" },
    { "monthly on the 20th, period from mid-month", "FREQ=MONTHLY;BYMONTHDAY=20", "20240110T100000", 60, "20240315",
        "20240430" },
    { "monthly on the 31st", "FREQ=MONTHLY;BYMONTHDAY=31", "20240131T100000", 60, "20240201", "20241231" },
    { "monthly on the last day", "FREQ=MONTHLY;BYMONTHDAY=-1", "20240131T100000", 60, "20240201", "20241231" },
    { "monthly on the start's day", "FREQ=MONTHLY", "20240130T100000", 60, "20240201", "20240630" },
    { "every 2nd month on the second Tuesday", "FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU", "20240109T100000", 60, "20240301",
        "20241231" },
    { "monthly on the last Friday", "FREQ=MONTHLY;BYDAY=-1FR", "20240126T170000", 60, "20240215", "20240815" },
    { "monthly on the first Monday and third Wednesday", "FREQ=MONTHLY;BYDAY=1MO,3WE", "20240101T100000", 60,
        "20240201", "20240531" },
    { "every 3rd month until", "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=5;UNTIL=20241005", "20240105T100000", 60, "20240101",
        "20251231" },
    { "every 4th month five times", "FREQ=MONTHLY;INTERVAL=4;BYMONTHDAY=12;COUNT=5", "20240112T100000", 60, "20240101",
        "20261231" },
    { "yearly on 29 February", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "20240229T100000", 60, "20250101", "20331231" },
    { "yearly on the start's day", "FREQ=YEARLY", "20200315T100000", 60, "20240101", "20281231" },
    { "every 2nd year on the last Sunday of March", "FREQ=YEARLY;INTERVAL=2;BYMONTH=3;BYDAY=-1SU", "20240331T100000",
        60, "20240101", "20321231" },
    { "yearly three times", "FREQ=YEARLY;COUNT=3;BYMONTH=6;BYMONTHDAY=1", "20240601T100000", 60, "20240101",
        "20301231" },
    { "weekly with removed and moved occurrences", "FREQ=WEEKLY;BYDAY=TU,TH", "20240102T100000", 60, "20240201",
        "20240229", "Europe/Moscow", "20240206,20240222", "20240208>20240209T150000,20240101>20240102T090000" },
    { "all-day every 3rd day over two days", "FREQ=DAILY;INTERVAL=3", "20240125", 2, "20240201", "20240229" },
    { "all-day weekly until", "FREQ=WEEKLY;BYDAY=FR;UNTIL=20240322", "20240105", 1, "20240201", "20240430" },
    { "all-day monthly with a removed day", "FREQ=MONTHLY;BYMONTHDAY=1", "20240101", 1, "20240101", "20240630",
        "Europe/Moscow", "20240401" },
    { "across a change to summer time", "FREQ=WEEKLY;BYDAY=MO", "20240304T090000", 60, "20240301", "20240430",
        "Europe/Berlin" },
    { "across a change to winter time, daily", "FREQ=DAILY;INTERVAL=2", "20241020T083000", 30, "20241025", "20241110",
        "America/Los_Angeles" },
    { "a long event reaching into the period", "FREQ=WEEKLY;BYDAY=FR", "20240105T180000", 3 * 24 * 60, "20240211",
        "20240225" },
};

// Text that is not a date gives an invalid QDate, which ruleOf() uses for a rule without UNTIL.
QDate day(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

// The first eight characters are the day, and index 9 skips the "T": "20240110T093000" gives 10
// January and 09:30:00.
QDateTime wallClock(const QString& text, const QTimeZone& zone)
{
    return QDateTime(day(text.left(8)), QTime::fromString(text.mid(9), QStringLiteral("HHmmss")), zone);
}

// Our rule from the iCalendar text of a row.
RecurrencyRule ruleOf(const QString& rrule)
{
    // A FREQ outside these four would not be reported: value() then returns a default-constructed
    // Freq. Extend the map before adding a row with another frequency.
    static const QHash<QString, RecurrencyRule::Freq> frequencies
        = { { QStringLiteral("DAILY"), RecurrencyRule::DAILY }, { QStringLiteral("WEEKLY"), RecurrencyRule::WEEKLY },
              { QStringLiteral("MONTHLY"), RecurrencyRule::MONTHLY },
              { QStringLiteral("YEARLY"), RecurrencyRule::YEARLY } };
    QHash<QString, QString> parts;
    for (const QString& part : rrule.split(QLatin1Char(';'))) {
        // Splits at the first "=", so "BYDAY=MO,TH" is kept under BYDAY as "MO,TH". A part given
        // twice would keep its last value.
        parts.insert(part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
    }
    // Parts missing from the text get their defaults here: weeks from Monday, an interval of 1, a
    // count of 0 for no limit, and an invalid date for no end.
    RecurrencyRule rule(frequencies.value(parts.value(QStringLiteral("FREQ"))),
        parts.contains(QStringLiteral("WKST")) ? WeekDayFromCode(parts.value(QStringLiteral("WKST"))) : Monday,
        parts.value(QStringLiteral("INTERVAL"), QStringLiteral("1")).toInt(),
        parts.value(QStringLiteral("COUNT"), QStringLiteral("0")).toInt(), day(parts.value(QStringLiteral("UNTIL"))));
    // Skipping empty parts matters when BYMONTH is absent: the split would otherwise give one
    // empty string, and toInt() would add month 0. The two loops below rely on the same.
    for (const QString& month : parts.value(QStringLiteral("BYMONTH")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        rule.addByMonth(month.toInt());
    }
    for (const QString& monthDay :
        parts.value(QStringLiteral("BYMONTHDAY")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        rule.addByMonthDay(monthDay.toInt());
    }
    for (const QString& byDay : parts.value(QStringLiteral("BYDAY")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The last two letters are the weekday and what precedes them is the position: "-1FR"
        // gives Friday and -1, "2TU" gives Tuesday and 2. A plain "MO" leaves nothing to convert,
        // so its position is 0, meaning every Monday.
        rule.addByDay(ByDay(WeekDayFromCode(byDay.right(2)), byDay.chopped(2).toInt()));
    }
    return rule;
}

// Builds the event that both expansions share, with its rule, removed days and exceptions, so a
// difference in the results cannot come from different input.
QSharedPointer<CalendarEvent> masterOf(const Case& row, const QTimeZone& zone)
{
    const QString start = QString::fromLatin1(row.start);
    // Eight characters are a bare day, which marks the row as all-day. libicalExpansion() uses the
    // same test.
    const bool allDay = start.size() == 8;
    auto master = QSharedPointer<CalendarEvent>::create();
    // occurrencesAreCopiesAtTheMastersTime() expects these ids and the calendar name on the moved
    // occurrence.
    master->setIid(12);
    master->setUid(340);
    master->setCalendarName(QStringLiteral("Calendar"));
    master->setSummary(QString::fromLatin1(row.name));
    if (allDay) {
        master->setIsAllDay(true);
        master->setDateStart(QDateTime(day(start), QTime(0, 0), zone));
        // The end is exclusive: a start on 25 January with a length of 2 ends at midnight on the
        // 27th and covers the 25th and 26th.
        master->setDateEndReal(QDateTime(day(start).addDays(row.length), QTime(0, 0), zone));
    } else {
        master->setDateStart(wallClock(start, zone));
        master->setDateEnd(wallClock(start, zone).addSecs(row.length * 60));
    }
    master->setRecurrenceRule(ruleOf(QString::fromLatin1(row.rrule)));
    // Needed besides the rule, since ExpandOccurrences() refuses an event without this flag.
    master->setRecurrent(true);
    QVector<QDate> removed;
    for (const QString& text : QString::fromLatin1(row.exdates).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        removed.append(day(text));
    }
    master->setRemovedExceptions(removed);
    for (const QString& text : QString::fromLatin1(row.moved).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto exception = QSharedPointer<CalendarEvent>::create();
        exception->copyFromParentEvent(*master);
        // Set after the copy, so that the exception is a single event whatever the copy took over
        // from the master.
        exception->setRecurrent(false);
        // The day before the ">" is joined with the master's time of day: "20240208" and "T100000"
        // name the slot of 8 February at 10:00. That is the occurrence the exception replaces, and
        // the text after the ">" is where it goes.
        const QDateTime original = wallClock(text.left(8) + start.mid(8), zone);
        exception->setRecurrenceId(original);
        exception->setDateStart(wallClock(text.section(QLatin1Char('>'), 1), zone));
        // A moved occurrence keeps the length of the series.
        exception->setDateEnd(exception->dateStart().addSecs(row.length * 60));
        master->addException(exception);
    }
    return master;
}

QString occurrenceText(const CalendarEvent& event)
{
    // Timed occurrences are written in UTC, so two starts with the same wall clock but different
    // offsets give different texts. All-day ones have just their date.
    return event.isAllDay() ? event.dateStart().date().toString(Qt::ISODate)
                            : event.dateStart().toUTC().toString(Qt::ISODate);
}

// The same period by libical's iterator: occurrences whose days meet the period, less the
// removed and replaced days, then the exceptions that meet the period.
QStringList libicalExpansion(const Case& row, const CalendarEvent& master, const QTimeZone& zone)
{
    const QString start = QString::fromLatin1(row.start);
    const bool allDay = start.size() == 8;
    QString rrule = QString::fromLatin1(row.rrule);
    // In the row that ends mid-week, UNTIL=20240214 becomes 20240214T235959, which keeps the
    // Wednesday occurrence at 10:00 on that day.
    if (!allDay) {
        // A day as UNTIL means the whole day for a timed event.
        rrule.replace(QRegularExpression(QStringLiteral("UNTIL=(\\d{8})")), QStringLiteral("UNTIL=\\1T235959"));
    }
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rrule.toLatin1().constData());
    // The zone belongs to libical and is not freed here.
    icaltimezone* icalZone = icaltimezone_get_builtin_timezone(row.zone);
    icaltimetype dtstart = icaltime_from_string(row.start);
    if (!allDay) {
        // Attaches the zone without shifting the clock time, so 09:30 stays 09:30 in that zone.
        dtstart = icaltime_set_timezone(&dtstart, icalZone);
    }
    const QDate from = day(QString::fromLatin1(row.from));
    const QDate to = day(QString::fromLatin1(row.to));
    // Days from the first to the last day of an all-day occurrence: a length of 2 gives 1, so a
    // start on the 25th ends on the 26th.
    const qint64 span = allDay ? row.length - 1 : 0;
    // A replaced occurrence is left out like a removed one, by its original day. In the row with
    // both, 6 and 22 February are removed and 8 February is replaced, so the iterator's results
    // for all three are dropped.
    QVector<QDate> skipped = master.removedExceptions();
    for (const auto& exception : master.exceptions()) {
        skipped.append(exception->recurrenceId().toTimeZone(zone).date());
    }

    QStringList texts;
    icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, dtstart);
    // A rule with COUNT or UNTIL ends with a null time. One without either never does, and stops
    // at the break below once it has passed the period.
    for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(iterator)) {
        QDate first;
        QDate last;
        QString text;
        if (allDay) {
            // An all-day occurrence is built from its date fields alone, since a conversion
            // through a zone could move it to a neighbouring day.
            first = QDate(t.year, t.month, t.day);
            last = first.addDays(span);
            text = first.toString(Qt::ISODate);
        } else {
            const QDateTime startUtc = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, icalZone), Qt::UTC);
            first = startUtc.toTimeZone(zone).date();
            // The end counts as well, so an occurrence that began before the period can still meet
            // it. The long row starts on Friday 9 February at 18:00 and lasts three days, until
            // the 12th, and so belongs to the period that begins on the 11th.
            last = startUtc.addSecs(row.length * 60).toTimeZone(zone).date();
            text = startUtc.toString(Qt::ISODate);
        }
        // The iterator gives occurrences in ascending order, so nothing after this one can meet
        // the period.
        if (first > to) {
            break;
        }
        if (last >= from && !skipped.contains(first)) {
            texts << text;
        }
    }
    icalrecur_iterator_free(iterator);
    // Exceptions are judged by the days they were moved to, not by their original days, and come
    // after the regular occurrences. The move to 9 February at 15:00 is thus listed last, while
    // the one to 2 January is outside the February period.
    for (const auto& exception : master.exceptions()) {
        const QDate first = exception->dateStart().toTimeZone(zone).date();
        const QDate last = exception->dateEnd().toTimeZone(zone).date();
        if (first <= to && last >= from) {
            texts << occurrenceText(*exception);
        }
    }
    return texts;
}

} // namespace

class TestRecurrenceExpansion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CalendarTestSupport::useTestZones(); }
    // Runs after each test function and each data row, as the tests overwrite the shared zone
    // setting.
    void cleanup() { CalendarTestSupport::useTestZones(); }

    void agreesWithLibical_data()
    {
        QTest::addColumn<int>("index");
        // Just the index goes through the test data, so Case needs no registration as a meta type.
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            QTest::newRow(Cases[i].name) << i;
        }
    }

    void agreesWithLibical()
    {
        QFETCH(int, index);
        const Case& row = Cases[index];
        // ExpandOccurrences() gets no zone as an argument below, so the setting has to name the
        // row's zone first.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray(row.zone));
        const QTimeZone zone(row.zone);
        const auto master = masterOf(row, zone);
        const QStringList expected = libicalExpansion(row, *master, zone);

        QStringList produced;
        const auto occurrences
            = ExpandOccurrences(master, day(QString::fromLatin1(row.from)), day(QString::fromLatin1(row.to)));
        for (const auto& occurrence : occurrences) {
            produced << occurrenceText(*occurrence);
        }
        // Without this, a mistyped row could pass by comparing two empty lists.
        QVERIFY2(!expected.isEmpty(), "a row that expands to nothing shows nothing");
        // Joined into one text, the lists are compared in order and a failure prints them instead
        // of just the first differing element.
        QCOMPARE(produced.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    }

    void occurrencesAreCopiesAtTheMastersTime()
    {
        // Monday 8 January at 10:00 in Moscow is 07:00Z. The occurrence of Thursday the 11th is
        // replaced by one on Friday the 12th at 15:00, so the week still has two.
        const Case row { "weekly", "FREQ=WEEKLY;BYDAY=MO,TH", "20240101T100000", 60, "20240108", "20240114",
            "Europe/Moscow", "", "20240111>20240112T150000" };
        const auto master = masterOf(row, CalendarTestSupport::applicationZone());
        // The changed state and the id of -1 are set on purpose: the checks at the end show that
        // the moved occurrence comes back synced and with the master's id 12. As it is the
        // master's own object, the expansion writes to the master's exception.
        master->setObjectState(Kestrune::Environment::osChanged);
        master->exceptions().at(0)->setIid(-1);
        const auto occurrences = ExpandOccurrences(master, QDate(2024, 1, 8), QDate(2024, 1, 14));
        QCOMPARE(occurrences.size(), 2);

        const auto& monday = occurrences.at(0);
        QCOMPARE(monday->dateStart(), QDateTime(QDate(2024, 1, 8), QTime(7, 0), Qt::UTC));
        QCOMPARE(monday->dateEnd(), QDateTime(QDate(2024, 1, 8), QTime(8, 0), Qt::UTC));
        QCOMPARE(monday->recurrenceId(), monday->dateStart());
        QCOMPARE(monday->summary(), master->summary());
        QVERIFY(monday->exceptions().isEmpty());
        // Compares the pointers: a regular occurrence is an object of its own, so changing it
        // leaves the master alone.
        QVERIFY(monday != master);

        // The exception instance is the master's own, in step, with the master's ids.
        const auto& moved = occurrences.at(1);
        QVERIFY(moved == master->exceptions().at(0));
        QCOMPARE(moved->getObjectState(), int(Kestrune::Environment::osSynced));
        QCOMPARE(moved->iid(), 12);
        QCOMPARE(moved->uid(), 340);
        QCOMPARE(moved->calendarName(), QStringLiteral("Calendar"));
    }

    void dailyStartsKeepTheirWallClockThroughTheYear_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QTime>("time");
        // In 2024 Berlin skips 02:30 on 31 March and has it twice on 27 October. In Los Angeles
        // 01:15 occurs twice on 3 November.
        QTest::newRow("Berlin, in the hour the changes skip and repeat") << QByteArray("Europe/Berlin") << QTime(2, 30);
        QTest::newRow("Berlin, just before midnight") << QByteArray("Europe/Berlin") << QTime(23, 45);
        QTest::newRow("Los Angeles, early morning") << QByteArray("America/Los_Angeles") << QTime(1, 15);
        QTest::newRow("Moscow, no changes") << QByteArray("Europe/Moscow") << QTime(9, 0);
    }

    // Each start is the moment its wall-clock time names in the zone, worked out alone,
    // whatever days were worked out before it (the same days in another zone, first).
    void dailyStartsKeepTheirWallClockThroughTheYear()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QTime, time);
        const QTimeZone named(zone);
        // The Los Angeles pass comes first so that a result remembered by day, without regard to
        // its zone, would show up as a wrong moment in the second pass.
        for (const QByteArray& id : { QByteArray("America/Los_Angeles"), zone }) {
            ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), id);
            const QTimeZone appZone(id);
            auto master = QSharedPointer<CalendarEvent>::create();
            master->setIid(7);
            master->setRecurrent(true);
            // The start is named in the row's zone but stored in the application's, and the series
            // then recurs at the clock time it has there. 02:30 in Berlin is 17:30 on 31 December
            // in Los Angeles, so that pass expects 17:30 each day.
            master->setDateStart(QDateTime(QDate(2024, 1, 1), time, named).toTimeZone(appZone));
            master->setDateEndReal(master->dateStart().addSecs(90 * 60));
            RecurrencyRule rule;
            rule.setFrequency(RecurrencyRule::DAILY);
            master->setRecurrenceRule(rule);
            const auto occurrences = ExpandOccurrences(master, QDate(2024, 1, 1), QDate(2024, 12, 31), ShownZone());
            // 2024 is a leap year, and none of the rows has an occurrence that reaches into 1
            // January from the day before.
            QCOMPARE(occurrences.size(), 366);
            const QTime wall = master->dateStart().time();
            for (const auto& occurrence : occurrences) {
                // Also the day a change skips the wall-clock time has its occurrence.
                QVERIFY(occurrence->dateStart().isValid());
                const QDate day = occurrence->dateStart().date();
                const QDateTime expected = wallClockOf(day, wall, appZone);
                QCOMPARE(occurrence->dateStart(), expected);
                // QDateTime compares moments, so an occurrence given in UTC would pass the line
                // above. The offset tells the two apart.
                QCOMPARE(occurrence->dateStart().offsetFromUtc(), expected.offsetFromUtc());
                // The length is elapsed time: 90 minutes after the start, also when the clocks
                // change in between.
                QCOMPARE(occurrence->dateEnd(), expected.addSecs(90 * 60));
            }
        }
    }

    void anOccurrenceRowShowsTheDaysAndTimesOfTheEventItMakes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("minutes"); // the length; days for an all-day series
        QTest::newRow("Berlin, in the hour the changes skip and repeat")
            << QByteArray("Europe/Berlin") << false << QTime(2, 30) << 90;
        // Ends exactly at 00:00 of the next day, the edge case for the last day shown.
        QTest::newRow("Berlin, until midnight") << QByteArray("Europe/Berlin") << false << QTime(23, 30) << 30;
        QTest::newRow("Berlin, across midnight") << QByteArray("Europe/Berlin") << false << QTime(23, 0) << 120;
        // 26 hours from 01:15 end at 03:15 on the following day.
        QTest::newRow("Los Angeles, over two days")
            << QByteArray("America/Los_Angeles") << false << QTime(1, 15) << 26 * 60;
        QTest::newRow("Moscow, no changes") << QByteArray("Europe/Moscow") << false << QTime(9, 0) << 60;
        QTest::newRow("all day, one day") << QByteArray("Europe/Berlin") << true << QTime(0, 0) << 1;
        QTest::newRow("all day, three days") << QByteArray("America/Los_Angeles") << true << QTime(0, 0) << 3;
    }

    // A row of the views keeps an occurrence's times and days without its event, and makes
    // the event only when asked for it: what the row shows before must be what that event
    // gives, and the event the one ExpandOccurrences() gives, through a year of changes.
    void anOccurrenceRowShowsTheDaysAndTimesOfTheEventItMakes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, allDay);
        QFETCH(QTime, time);
        QFETCH(int, minutes);
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), zone);
        const QTimeZone appZone(zone);
        auto master = QSharedPointer<CalendarEvent>::create();
        master->setIid(8);
        master->setSummary(QStringLiteral("daily"));
        master->setRecurrent(true);
        if (allDay) {
            master->setIsAllDay(true);
            master->setDateStart(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
            // The end is exclusive, so a length of 3 gives 4 January and covers the 1st to the
            // 3rd. All-day times are midnights in UTC here, whatever the application's zone.
            master->setDateEndReal(QDateTime(QDate(2024, 1, 1 + minutes), QTime(0, 0), Qt::UTC));
        } else {
            master->setDateStart(QDateTime(QDate(2024, 1, 1), time, appZone));
            master->setDateEndReal(master->dateStart().addSecs(minutes * 60));
        }
        RecurrencyRule rule;
        rule.setFrequency(RecurrencyRule::DAILY);
        master->setRecurrenceRule(rule);

        const QDate from(2024, 1, 1);
        const QDate to(2024, 12, 31);
        const auto events = ExpandOccurrences(master, from, to, ShownZone());
        // The items are made without a parent, so the test owns them and deletes them at the end.
        const QVector<CalendarEventItem*> items = GenerateReccurentItems(master, nullptr, from, to, ShownZone());
        QCOMPARE(items.size(), events.size());
        QVERIFY(items.size() >= 366);
        for (int i = 0; i < items.size(); ++i) {
            CalendarEventItem* item = items.at(i);
            // These values have to be read before the first call of event(), which makes the
            // event. Read afterwards, they could come from that event and would no longer show
            // what the row knows by itself.
            const QDate first = item->shownFirstDay();
            const QDate last = item->shownLastDay();
            const qint64 start = item->startMsecs();
            const bool itemAllDay = item->isAllDay();
            const qint64 days = item->durationInDays();
            QCOMPARE(item->eventFields()->summary(), QStringLiteral("daily"));

            const auto event = item->event();
            const auto expected = events.at(i);
            QVERIFY(first.isValid());
            QVERIFY(event != master);
            QCOMPARE(item->parentEvent(), master);
            QCOMPARE(event->dateStart(), expected->dateStart());
            // Equal moments can still differ in their time spec or offset, and with them in the
            // day shown, so both are compared as well.
            QCOMPARE(event->dateStart().timeSpec(), expected->dateStart().timeSpec());
            QCOMPARE(event->dateStart().offsetFromUtc(), expected->dateStart().offsetFromUtc());
            QCOMPARE(event->dateEndReal(), expected->dateEndReal());
            QCOMPARE(event->recurrenceId(), expected->recurrenceId());
            QVERIFY(event->exceptions().isEmpty());
            QCOMPARE(item->event(), event); // made once

            QCOMPARE(first, CalendarEventItem::shownStartDate(*event));
            QCOMPARE(last, CalendarEventItem::shownEndDate(*event));
            QCOMPARE(start, event->dateStart().toMSecsSinceEpoch());
            QCOMPARE(itemAllDay, event->isAllDay());
            QCOMPARE(days, CalendarEventItem::DurationInDays(first, last));
            // All-day series are left out, as their times are UTC midnights and not wall-clock
            // times in the application's zone.
            if (!allDay) {
                QCOMPARE(event->dateStart(), wallClockOf(first, time, appZone));
            }
        }
        qDeleteAll(items);
    }

    // A series started in Tokyo recurs at its Tokyo wall-clock time, also when the
    // application's zone changes its clocks, and is shown on the days of that zone on which
    // each occurrence falls (07:00 in Tokyo is the evening before in Berlin).
    void aSeriesInAZoneOfItsOwnKeepsItsWallClockThere()
    {
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Europe/Berlin"));
        const QTimeZone berlin("Europe/Berlin");
        const QTimeZone tokyo("Asia/Tokyo");
        auto master = QSharedPointer<CalendarEvent>::create();
        master->setIid(9);
        master->setRecurrent(true);
        // The event keeps Tokyo as its zone; its times are moments in the application's zone.
        master->setTimeZoneId(QStringLiteral("Asia/Tokyo"));
        // 07:00 in Tokyo on 1 February is stored as 23:00 on 31 January in Berlin. Without the
        // zone id set above, the series would have 23:00 in Berlin as its clock time.
        master->setDateStart(QDateTime(QDate(2024, 2, 1), QTime(7, 0), tokyo).toTimeZone(berlin));
        master->setDateEndReal(master->dateStart().addSecs(30 * 60));
        RecurrencyRule rule;
        rule.setFrequency(RecurrencyRule::DAILY);
        master->setRecurrenceRule(rule);

        const QDate from(2024, 3, 25);
        const QDate to(2024, 4, 5);
        QStringList expected;
        // The loop runs over Tokyo days with two to spare at each end, as the day shown in Berlin
        // can be an earlier one; the test on the shown day then cuts the list to the period. Up to
        // 30 March an occurrence falls at 23:00 on the day before. The Tokyo start of 1 April is
        // 22:00Z on 31 March, which is 00:00 on 1 April in summer time, so 31 March shows none.
        for (QDate day = from.addDays(-2); day <= to.addDays(2); day = day.addDays(1)) {
            const QDateTime start(day, QTime(7, 0), tokyo);
            const QDate shown = start.toTimeZone(berlin).date();
            if (shown >= from && shown <= to) {
                expected << start.toTimeZone(berlin).toString(Qt::ISODate) + QLatin1Char('@')
                        + shown.toString(Qt::ISODate);
            }
        }
        QStringList events;
        for (const auto& occurrence : ExpandOccurrences(master, from, to, ShownZone())) {
            // The zone of the series decides when it recurs, but the occurrences come back in the
            // application's zone.
            QCOMPARE(occurrence->dateStart().timeZone(), berlin);
            events << occurrence->dateStart().toString(Qt::ISODate) + QLatin1Char('@')
                    + CalendarEventItem::shownStartDate(*occurrence).toString(Qt::ISODate);
        }
        QCOMPARE(events, expected);
        QStringList rows;
        const QVector<CalendarEventItem*> items = GenerateReccurentItems(master, nullptr, from, to, ShownZone());
        for (CalendarEventItem* item : items) {
            rows << item->event()->dateStart().toString(Qt::ISODate) + QLatin1Char('@')
                    + item->shownFirstDay().toString(Qt::ISODate);
        }
        qDeleteAll(items);
        // The rows have to match the same list as the events, in both their moment and the day
        // they are shown on.
        QCOMPARE(rows, expected);
    }

    void anEventThatDoesNotRecurGivesNothing()
    {
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setIid(5);
        event->setDateStart(QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
        // The warning names the event by its iid, so the text depends on the 5 set above.
        QTest::ignoreMessage(QtWarningMsg, "Event {iid: 5} isn't recurrent.");
        QVERIFY(ExpandOccurrences(event, QDate(2024, 1, 1), QDate(2024, 1, 31)).isEmpty());

        event->setRecurrent(true);
        // With the flag set but no valid start, the result is empty too.
        event->setDateStart(QDateTime());
        QVERIFY(ExpandOccurrences(event, QDate(2024, 1, 1), QDate(2024, 1, 31)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecurrenceExpansion)
#include "tst_recurrenceexpansion.moc"
