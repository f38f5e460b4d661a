// An .ics file imported from the calendar page keeps the zone of its times as an event read
// from the server does: a Tokyo or New York start keeps that zone (named directly, by a
// Windows name or through the file's own VTIMEZONE), recurs on that zone's clock and loses
// its EXDATEs on that zone's days; UTC, floating, all-day times and a zone no known name
// matches keep none. Each case is a small file read as the import reads it; a series is
// checked against libical's own expansion of the same file. The application's zone is
// Berlin and the system's New York, so that a time taken in the wrong zone shows.

#include "CalendarTestSupport.h"
#include "LibicalWrapper.h"

#include "Calendar/CalendarEvent.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"

#include <libical/ical.h>

#include <QTest>

using namespace Kestrune::Calendars;

namespace {

const QByteArray Berlin = "Europe/Berlin";

QString fixture(const char* name)
{
    return QStringLiteral(MAERLUNE_ICS_FIXTURES "/") + QLatin1String(name);
}

/// The events of the file, read as the calendar page's Import reads it.
QVector<QSharedPointer<CalendarEvent>> imported(const QString& path)
{
    const QByteArray bytes = AppUtils::FileSystem::rawFileContent(path);
    return bytes.isEmpty() ? QVector<QSharedPointer<CalendarEvent>>() : LibicalWrapper(bytes).events();
}

QString shown(const QDateTime& moment)
{
    return moment.toTimeZone(QTimeZone(Berlin)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

/// libical's occurrences of the file's first event (its rule less its EXDATEs) that start on a
/// day from @p from to @p to in Berlin, each start in Berlin.
QStringList libicalStarts(const QString& path, const QDate& from, const QDate& to)
{
    const QByteArray bytes = AppUtils::FileSystem::rawFileContent(path);
    icalcomponent* root = icalparser_parse_string(bytes.constData());
    if (!root) {
        return {};
    }
    icalcomponent* vevent = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    QStringList starts;
    // A day either side: the range is Berlin's, libical's is UTC.
    const icaltimetype start = icaltime_from_day_of_year(from.addDays(-1).dayOfYear(), from.year());
    const icaltimetype end = icaltime_from_day_of_year(to.addDays(2).dayOfYear(), to.year());
    icalcomponent_foreach_recurrence(
        vevent, start, end,
        [](icalcomponent*, icaltime_span* span, void* data) {
            static_cast<QStringList*>(data)->append(shown(QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC)));
        },
        &starts);
    icalcomponent_free(root);
    QStringList inRange;
    for (const QString& text : qAsConst(starts)) {
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        if (day >= from && day <= to && !inRange.contains(text)) {
            inRange << text;
        }
    }
    return inRange;
}

} // namespace

class tst_IcsZones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        CalendarTestSupport::useTestZones();
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), Berlin);
    }

    void theStartKeepsItsZone_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("start");
        // The start on the clock of the event's own zone (the application's when it has none).
        QTest::addColumn<QTime>("ownClock");
        QTest::addColumn<bool>("allDay");

        const auto utc = [](int d, int h) { return QDateTime(QDate(2026, 3, d), QTime(h, 0), Qt::UTC); };
        const QDateTime february2(QDate(2026, 2, 2), QTime(14, 0), Qt::UTC);
        QTest::newRow("Tokyo") << fixture("tokyo-single.ics") << "Asia/Tokyo" << utc(10, 0) << QTime(9, 0) << false;
        QTest::newRow("New York by its Windows name and the file's own zone")
            << fixture("newyork-weekly-windows-name.ics") << "America/New_York" << february2 << QTime(9, 0) << false;
        QTest::newRow("New York by a prefixed id of the file's own zone")
            << fixture("newyork-weekly-prefixed.ics") << "America/New_York" << february2 << QTime(9, 0) << false;
        QTest::newRow("UTC") << fixture("utc.ics") << QString() << utc(10, 9) << QTime(10, 0) << false;
        QTest::newRow("floating is Berlin's clock")
            << fixture("floating.ics") << QString() << utc(10, 8) << QTime(9, 0) << false;
        QTest::newRow("all-day") << fixture("all-day.ics") << QString() << utc(10, 0) << QTime(0, 0) << true;
        // A zone only the file defines, under a name no known zone has: read at its offset,
        // kept as the moment.
        QTest::newRow("a zone of the file no known name matches")
            << fixture("unknown-own-zone.ics") << QString() << utc(10, 6) << QTime(7, 0) << false;
    }
    void theStartKeepsItsZone()
    {
        QFETCH(QString, file);
        QFETCH(QString, zone);
        QFETCH(QDateTime, start);
        QFETCH(QTime, ownClock);
        QFETCH(bool, allDay);
        const auto events = imported(file);
        QCOMPARE(events.size(), 1);
        const auto& event = events.first();
        QCOMPARE(event->timeZoneId(), zone);
        QCOMPARE(event->timeZone().isValid(), !zone.isEmpty());
        QCOMPARE(event->isAllDay(), allDay);
        QCOMPARE(event->dateStart().toUTC(), start);
        QCOMPARE(event->dateStartInOwnZone().time(), ownClock);
    }

    // A weekly 09:00 New York series is at 15:00 in Berlin, at 14:00 in the weeks only New York
    // is on summer time, and its EXDATE (16 March, on New York's clock) is gone. A daily 07:00
    // Tokyo series is at 23:00 the day before in Berlin until Berlin changes to summer time;
    // its EXDATEs name Tokyo's days (27 March on Tokyo's clock, 28 March in UTC), whatever day
    // they are in Berlin.
    void aSeriesRecursOnItsZonesClock_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");

        const QStringList newYork { "2026-03-02 15:00", "2026-03-09 14:00", "2026-03-23 14:00", "2026-03-30 15:00" };
        QTest::newRow("New York by its Windows name")
            << fixture("newyork-weekly-windows-name.ics") << QDate(2026, 3, 1) << QDate(2026, 4, 5) << newYork;
        QTest::newRow("New York by a prefixed id")
            << fixture("newyork-weekly-prefixed.ics") << QDate(2026, 3, 1) << QDate(2026, 4, 5) << newYork;
        QTest::newRow("Tokyo with removed days")
            << fixture("tokyo-daily-exdate.ics") << QDate(2026, 3, 24) << QDate(2026, 3, 31)
            << QStringList { "2026-03-24 23:00", "2026-03-25 23:00", "2026-03-28 23:00", "2026-03-30 00:00",
                   "2026-03-31 00:00" };
    }
    void aSeriesRecursOnItsZonesClock()
    {
        QFETCH(QString, file);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        QCOMPARE(libicalStarts(file, from, to), expected);
        const auto events = imported(file);
        QCOMPARE(events.size(), 1);
        QStringList starts;
        for (const auto& occurrence : ExpandOccurrences(events.first(), from, to, ShownZone())) {
            starts << shown(occurrence->dateStart());
        }
        QCOMPARE(starts, expected);
    }

    // A changed occurrence of the file (its RECURRENCE-ID on Tokyo's clock) keeps the zone
    // too and takes the place of the occurrence of Tokyo's 27 March, which is 26 March in Berlin.
    void aChangedOccurrenceReplacesItsDayOfTheZone()
    {
        const auto events = imported(fixture("tokyo-daily-changed.ics"));
        QCOMPARE(events.size(), 1);
        const auto exceptions = events.first()->exceptions();
        QCOMPARE(exceptions.size(), 1);
        QCOMPARE(exceptions.first()->timeZoneId(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(exceptions.first()->recurrenceId().toUTC(), QDateTime(QDate(2026, 3, 26), QTime(22, 0), Qt::UTC));
        QStringList starts;
        for (const auto& occurrence :
            ExpandOccurrences(events.first(), QDate(2026, 3, 24), QDate(2026, 3, 31), ShownZone())) {
            starts << shown(occurrence->dateStart());
        }
        starts.sort();
        QCOMPARE(starts,
            (QStringList {
                "2026-03-24 23:00", "2026-03-25 23:00", "2026-03-27 04:00", "2026-03-27 23:00", "2026-03-28 23:00" }));
    }
};

QTEST_GUILESS_MAIN(tst_IcsZones)
#include "tst_icszones.moc"
