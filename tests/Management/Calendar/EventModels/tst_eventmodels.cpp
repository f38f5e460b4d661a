// The event list behind the calendar views, its view range, the day, month and list proxies
// and the aggregate model, with events made in memory, and the model's take-over of the
// events stored in a real "calendar" database. Tests run with the application's zone
// (Moscow) different from the system zone (New York).

#include "CalendarTestSupport.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/EventDayProxyModel.h"
#include "Calendar/Models/EventListProxyModel.h"
#include "Calendar/Models/EventModel.h"
#include "Calendar/Models/EventMonthProxyModel.h"
#include "Calendar/RecurrencyRule.h"
#include "Database/SqliteCipherDriver.h"
#include "Types/Mail/Mailbox.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Kestrune::Calendars;
using EventPointer = QSharedPointer<CalendarEvent>;

namespace {

const QString Main = QStringLiteral("Calendar");

QDateTime at(const QString& text)
{
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
        QTime::fromString(text.mid(11), QStringLiteral("HH:mm")), CalendarTestSupport::applicationZone());
}

EventPointer timedEvent(
    int iid, const QString& summary, const QString& start, const QString& end, const QString& calendar = Main)
{
    auto event = EventPointer::create();
    event->setIid(iid);
    event->setSummary(summary);
    event->setCalendarName(calendar);
    event->setDateStart(at(start));
    event->setDateEnd(at(end));
    return event;
}

EventPointer allDayEvent(int iid, const QString& summary, const QDate& first, int days, const QString& calendar = Main)
{
    auto event = EventPointer::create();
    event->setIid(iid);
    event->setSummary(summary);
    event->setCalendarName(calendar);
    event->setIsAllDay(true);
    event->setDateStart(QDateTime(first, QTime(0, 0), Qt::UTC));
    event->setDateEndReal(QDateTime(first.addDays(days), QTime(0, 0), Qt::UTC));
    return event;
}

EventPointer weekly(int iid, const QString& summary, const QString& start, const QDate& until = QDate(), int count = 0)
{
    auto event = timedEvent(iid, summary, start, at(start).addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    event->setRecurrenceRule(RecurrencyRule(RecurrencyRule::WEEKLY, Monday, 1, count, until));
    event->setRecurrent(true);
    return event;
}

/// The summaries and shown start days of a proxy's rows, in its order.
QString rowsOf(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto* item = model.index(row, 0).data(EventModel::ItemRole).value<CalendarEventItem*>();
        rows << QStringLiteral("%1@%2").arg(item->event()->summary(),
            CalendarEventItem::shownStartDate(*item->event()).toString(QStringLiteral("MM-dd")));
    }
    return rows.join(QLatin1Char(' '));
}

/// Every row of the model as "summary@day of its shown start", in row order.
QString allRows(const EventModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const CalendarEvent& event = *model.item(row)->event();
        rows << QStringLiteral("%1@%2").arg(
            event.summary(), CalendarEventItem::shownStartDate(event).toString(QStringLiteral("yyyy-MM-dd")));
    }
    return rows.join(QLatin1Char(' '));
}

/// A "calendar" database in a temporary folder, on the layer's driver, with the events given
/// stored as the calendar reader stores them (their details made from their fields).
struct StoredCalendar
{
    explicit StoredCalendar(const QVector<EventPointer>& events)
    {
        SqliteCipherDriver::registerDriver();
        database = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), connection);
        database.setDatabaseName(dir.filePath(QStringLiteral("calendar.db")));
        if (!database.open() || !CalendarEventDbProvider(database).prepare()) {
            return;
        }
        for (const auto& event : events) {
            event->setIid(-1);
            event->applyDetails();
        }
        ok = CalendarEventDbProvider(database).insert(events);
    }
    ~StoredCalendar()
    {
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
    bool run(const QString& sql) const { return QSqlQuery(database).exec(sql); }

    const QString connection = QStringLiteral("stored-events");
    QTemporaryDir dir;
    QSqlDatabase database;
    bool ok = false;
};

/// Events around the first view range of 15 May 2024 (25 March to 7 July 2024), at its
/// edges and beyond them on both sides, in two calendars.
QVector<EventPointer> eventsAroundMay()
{
    QVector<EventPointer> events {
        timedEvent(
            0, QStringLiteral("long-ago"), QStringLiteral("2023-01-10 09:00"), QStringLiteral("2023-01-10 10:00")),
        timedEvent(0, QStringLiteral("inside"), QStringLiteral("2024-05-15 09:00"), QStringLiteral("2024-05-15 10:00")),
        timedEvent(
            0, QStringLiteral("last-day"), QStringLiteral("2024-07-07 23:30"), QStringLiteral("2024-07-08 00:30")),
        timedEvent(
            0, QStringLiteral("day-after"), QStringLiteral("2024-07-08 09:00"), QStringLiteral("2024-07-08 10:00")),
        timedEvent(
            0, QStringLiteral("day-before"), QStringLiteral("2024-03-24 09:00"), QStringLiteral("2024-03-24 10:00")),
        allDayEvent(0, QStringLiteral("all-day-before"), QDate(2024, 3, 24), 1),
        allDayEvent(0, QStringLiteral("all-day-first"), QDate(2024, 3, 25), 1),
        timedEvent(0, QStringLiteral("work"), QStringLiteral("2024-05-16 09:00"), QStringLiteral("2024-05-16 10:00"),
            QStringLiteral("Work")),
        timedEvent(
            0, QStringLiteral("next-year"), QStringLiteral("2025-06-02 09:00"), QStringLiteral("2025-06-02 10:00")),
        weekly(0, QStringLiteral("open-series"), QStringLiteral("2023-06-05 10:00")),
        weekly(0, QStringLiteral("ended-series"), QStringLiteral("2024-01-01 10:00"), QDate(2024, 3, 20)),
        weekly(0, QStringLiteral("counted-series"), QStringLiteral("2024-07-01 10:00"), QDate(), 3),
    };
    // Stored as a UTC moment on the day before the range, shown on its first day in Moscow
    // (01:30 on 25 March): the stored date alone would miss the range.
    auto late = timedEvent(
        0, QStringLiteral("utc-evening"), QStringLiteral("2024-03-25 01:30"), QStringLiteral("2024-03-25 02:30"));
    late->setDateStart(late->dateStart().toUTC());
    late->setDateEnd(late->dateEnd().toUTC());
    events.append(late);
    return events;
}

/// The first of @p events with that summary (null when none has it).
EventPointer named(const QVector<EventPointer>& events, const QString& summary)
{
    for (const auto& event : events) {
        if (event->summary() == summary) {
            return event;
        }
    }
    return EventPointer();
}

/// The events around May and, one every two hours from 20 March to late September 2024, 3,000
/// more: about 1,300 of them in the first range of 15 May, enough for it to be read on a worker,
/// and as many in the two months after it.
QVector<EventPointer> manyEventsFromMarch()
{
    QVector<EventPointer> events = eventsAroundMay();
    const QDateTime first = at(QStringLiteral("2024-03-20 08:00"));
    for (int i = 0; i < 3000; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 2 * 3600);
        events.append(
            timedEvent(0, QStringLiteral("busy-%1").arg(i), start.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                start.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    }
    return events;
}

} // namespace

class TestEventModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CalendarTestSupport::useTestZones(); }

    void durationsCountTheDaysTouched_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("msecs");
        QTest::newRow("within one day") << "2024-05-15 09:00"
                                        << "2024-05-15 10:00" << qint64(1) << qint64(3600000);
        QTest::newRow("across midnight") << "2024-05-15 23:00"
                                         << "2024-05-16 01:00" << qint64(2) << qint64(7200000);
        QTest::newRow("Monday to Wednesday") << "2024-05-13 09:00"
                                             << "2024-05-15 09:00" << qint64(3) << qint64(2 * 86400000);
        QTest::newRow("ending at midnight stays on its day") << "2024-05-15 22:00"
                                                             << "2024-05-16 00:00" << qint64(1) << qint64(7200000);
        QTest::newRow("end before start") << "2024-05-15 09:00"
                                          << "2024-05-13 09:00" << qint64(0) << qint64(-2 * 86400000);
    }
    void durationsCountTheDaysTouched()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, days);
        QFETCH(qint64, msecs);
        const CalendarEventItem item(nullptr, timedEvent(1, QStringLiteral("e"), start, end));
        QCOMPARE(item.durationInDays(), days);
        QCOMPARE(item.duretionInMsec(), msecs);
    }

    void aTimeIsShownOnTheDayOfTheApplicationZone()
    {
        // 02:30 in Moscow is still the evening before in New York, the system zone.
        auto event = timedEvent(
            1, QStringLiteral("early"), QStringLiteral("2024-05-15 02:30"), QStringLiteral("2024-05-15 03:30"));
        QCOMPARE(CalendarEventItem::shownStartDate(*event), QDate(2024, 5, 15));
        const QDateTime shown = CalendarEventItem::toQmlDate(event->dateStart(), false);
        QCOMPARE(shown.timeSpec(), Qt::LocalTime);
        QCOMPARE(shown.date(), QDate(2024, 5, 15));
        QCOMPARE(shown.time(), QTime(2, 30));
        QCOMPARE(AppUtils::Date::ConvertFromQmlDate(shown), event->dateStart());
    }

    void rolesDescribeTheRow()
    {
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEventsViewRange(QDate(2024, 5, 15));
        auto event = timedEvent(
            7, QStringLiteral("Review"), QStringLiteral("2024-05-15 09:30"), QStringLiteral("2024-05-15 10:30"));
        event->setLocation(QStringLiteral("Room 4"));
        event->setAttendees(AttendeeCollection {
            Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob"))),
            Attendee(Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString())) });
        model.addCalendarEvent(event);
        model.addCalendarEvent(allDayEvent(8, QStringLiteral("Holiday"), QDate(2024, 5, 16), 2));
        QCOMPARE(model.count(), 2);

        const QVariantMap row = model.get(0);
        QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Review"));
        QCOMPARE(row.value(QStringLiteral("dLocation")).toString(), QStringLiteral("Room 4"));
        QCOMPARE(
            row.value(QStringLiteral("attendees")).toString(), QStringLiteral("bob@example.test,carol@example.test"));
        QCOMPARE(row.value(QStringLiteral("dBegin")).toDateTime().time(), QTime(9, 30));
        QCOMPARE(row.value(QStringLiteral("duration")).toLongLong(), qint64(1));
        // Wall-clock minutes of the shown day: 09:30 and 10:30; an all-day end counts its days.
        QCOMPARE(row.value(QStringLiteral("beginMinute")).toInt(), 9 * 60 + 30);
        QCOMPARE(row.value(QStringLiteral("endMinute")).toInt(), 10 * 60 + 30);
        QCOMPARE(model.get(1).value(QStringLiteral("beginMinute")).toInt(), 0);
        QCOMPARE(model.get(1).value(QStringLiteral("endMinute")).toInt(), 2 * 24 * 60);
        QCOMPARE(model.get(1).value(QStringLiteral("attendees")).toString(), QString());
        QCOMPARE(model.get(1).value(QStringLiteral("duration")).toLongLong(), qint64(2));
        QCOMPARE(model.get(1).value(QStringLiteral("dEnd")).toDateTime().date(), QDate(2024, 5, 17));
        QVERIFY(model.get(0).value(QStringLiteral("pointer")) != model.get(1).value(QStringLiteral("pointer")));
        QCOMPARE(model.get(0).value(QStringLiteral("pointer")), model.get(0).value(QStringLiteral("pointer")));

        const QVariantMap beyond = model.get(5);
        QCOMPARE(beyond.size(), 18);
        for (const QVariant& value : beyond) {
            QVERIFY(!value.isValid());
        }
    }

    void aRecurringEventHasOneRowPerOccurrenceAndGoesWhole()
    {
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEventsViewRange(QDate(2024, 5, 15));
        auto series = weekly(3, QStringLiteral("Standup"), QStringLiteral("2024-05-06 10:00"), QDate(), 5);
        model.addCalendarEvent(timedEvent(
            1, QStringLiteral("before"), QStringLiteral("2024-05-01 09:00"), QStringLiteral("2024-05-01 10:00")));
        model.addCalendarEvent(series);
        model.addCalendarEvent(timedEvent(
            2, QStringLiteral("after"), QStringLiteral("2024-05-02 09:00"), QStringLiteral("2024-05-02 10:00")));
        QCOMPARE(model.eventRows(series), (QList<int> { 5, 4, 3, 2, 1 }));
        QCOMPARE(model.item(1)->parentEvent(), series);

        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.deleteEvent(series);
        QCOMPARE(removed.size(), 5);
        QCOMPARE(removed.first().at(1).toInt(), 5);
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.eventRows(model.item(1)->event()), QList<int> { 1 });
    }

    // A daily series counted 2^31 - 1 times, as a server may send it: its rows are the days of
    // the view range, made at once (its last day was walked to the year 9999 for seconds, for
    // every such event added).
    void aSeriesCountedWithoutEndIsShownAtOnce()
    {
        EventModel model(nullptr);
        model.setEventsViewRange(QDate(2024, 5, 15));
        auto series = weekly(3, QStringLiteral("Forever"), QStringLiteral("2024-05-06 10:00"), QDate(), 2147483647);
        RecurrencyRule daily = series->recurrenceRule();
        daily.setFrequency(RecurrencyRule::DAILY);
        series->setRecurrenceRule(daily);
        QElapsedTimer timer;
        timer.start();
        model.addCalendarEvent(series);
        // A generous bound, not a measure.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        // 6 May to 7 July, the end of the view range.
        QCOMPARE(model.eventRows(series).size(), 63);
    }

    void anAllDaySeriesShowsEachOccurrenceOnItsOwnDay()
    {
        EventModel model(nullptr);
        model.setEventsViewRange(QDate(2024, 1, 10));
        auto series = allDayEvent(4, QStringLiteral("daily"), QDate(2024, 1, 2), 1);
        series->setRecurrenceRule(RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 3, QDate()));
        series->setRecurrent(true);
        model.addCalendarEvent(series);
        EventMonthProxyModel cell;
        cell.setSourceModel(&model);
        cell.setDate(QDate(2024, 1, 3));
        QCOMPARE(rowsOf(cell), QStringLiteral("daily@01-03"));
        QCOMPARE(model.item(0)->durationInDays(), qint64(1));
    }

    void changesReachTheRowsOfTheirEvent()
    {
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEventsViewRange(QDate(2024, 5, 15));
        auto single = timedEvent(
            1, QStringLiteral("single"), QStringLiteral("2024-05-15 09:00"), QStringLiteral("2024-05-15 10:00"));
        auto series = weekly(2, QStringLiteral("series"), QStringLiteral("2024-05-06 10:00"), QDate(), 3);
        model.addCalendarEvent(single);
        model.addCalendarEvent(series);
        model.addCalendarEvent(timedEvent(
            3, QStringLiteral("last"), QStringLiteral("2024-05-20 09:00"), QStringLiteral("2024-05-20 10:00")));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // A plain event keeps its row and takes the new object.
        auto renamed = QSharedPointer<CalendarEvent>::create(*single);
        renamed->setSummary(QStringLiteral("renamed"));
        model.updateCalendarEvent(renamed);
        QCOMPARE(model.item(0)->event(), renamed);
        QCOMPARE(changed.size(), 1);

        // A recurring one is expanded afresh at the end, with its new rule.
        auto longer = QSharedPointer<CalendarEvent>::create(*series);
        longer->setRecurrenceRule(RecurrencyRule(RecurrencyRule::WEEKLY, Monday, 1, 4, QDate()));
        model.updateCalendarEvent(longer);
        QCOMPARE(model.count(), 6);
        QCOMPARE(model.eventRows(longer), (QList<int> { 5, 4, 3, 2 }));
        QCOMPARE(model.item(1)->event()->summary(), QStringLiteral("last"));

        // A new uid reaches every occurrence and its master, without a change signal.
        changed.clear();
        longer->setUid(99);
        model.updateCalendarEventUid(longer);
        QVERIFY(changed.isEmpty());
        for (int row : model.eventRows(longer)) {
            QCOMPARE(model.item(row)->event()->uid(), 99);
            QCOMPARE(model.item(row)->parentEvent()->uid(), 99);
        }
        longer->setObjectState(Kestrune::Environment::osChanged);
        model.updateCalendarEventState(longer);
        QCOMPARE(model.item(2)->event()->getObjectState(), int(Kestrune::Environment::osChanged));
        QCOMPARE(changed.size(), 4);

        // An event without rows changes nothing.
        changed.clear();
        model.updateCalendarEvent(timedEvent(
            50, QStringLiteral("unknown"), QStringLiteral("2024-05-15 09:00"), QStringLiteral("2024-05-15 10:00")));
        QVERIFY(changed.isEmpty());
        QCOMPARE(model.count(), 6);
    }

    void aRenamedCalendarTakesItsRowsAlong()
    {
        EventModel model(nullptr);
        model.setEventsViewRange(QDate(2024, 5, 15));
        model.addCalendarEvent(timedEvent(1, QStringLiteral("a"), QStringLiteral("2024-05-15 09:00"),
            QStringLiteral("2024-05-15 10:00"), QStringLiteral("Work")));
        model.addCalendarEvent(
            timedEvent(2, QStringLiteral("b"), QStringLiteral("2024-05-15 11:00"), QStringLiteral("2024-05-15 12:00")));
        model.onCalendarRename(
            QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Office")), QStringLiteral("Work"));
        model.deleteEventsByCalendar(QStringLiteral("Work"));
        QCOMPARE(model.count(), 2);
        model.deleteEventsByCalendar(QStringLiteral("Office"));
        QCOMPARE(rowsOf(model), QStringLiteral("b@05-15"));
        // A removed calendar's events do not come back with a rebuilt range.
        model.setEventsViewRange(QDate(2025, 1, 10));
        model.setEventsViewRange(QDate(2024, 5, 15));
        QCOMPARE(rowsOf(model), QStringLiteral("b@05-15"));
    }

    void theViewRangeCoversWholeWeeksAroundTheShownMonth()
    {
        EventModel model(nullptr);
        QCOMPARE(model.roundBeginByWeek(QDate(2024, 4, 10)), QDate(2024, 3, 25)); // 1 April is a Monday
        QCOMPARE(model.roundBeginByWeek(QDate(2024, 9, 10)), QDate(2024, 8, 26)); // 1 September is a Sunday
        QCOMPARE(model.roundEndByWeek(QDate(2024, 6, 1)), QDate(2024, 7, 7));

        model.setEventsViewRange(QDate(2024, 5, 15));
        QCOMPARE(model.viewRange().begin(), QDate(2024, 3, 25));
        QCOMPARE(model.viewRange().end(), QDate(2024, 7, 7));
        model.updateEventsViewRange(true);
        QCOMPARE(model.viewRange().begin(), QDate(2024, 1, 29));
        model.updateEventsViewRange(false);
        QCOMPARE(model.viewRange().end(), QDate(2024, 9, 8));
    }

    void rowsFollowTheViewRange()
    {
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto series = weekly(1, QStringLiteral("weekly"), QStringLiteral("2024-01-01 10:00"));
        auto across = timedEvent(
            2, QStringLiteral("across"), QStringLiteral("2024-07-06 09:00"), QStringLiteral("2024-07-09 09:00"));
        auto later = timedEvent(
            3, QStringLiteral("later"), QStringLiteral("2024-08-01 09:00"), QStringLiteral("2024-08-01 10:00"));
        model.addCalendarEvent(series);
        model.addCalendarEvent(across);
        model.addCalendarEvent(later);
        QCOMPARE(model.count(), 0); // no range yet

        model.setEventsViewRange(QDate(2024, 5, 15)); // 25 March to 7 July
        QCOMPARE(model.eventRows(series).size(), 15);
        QCOMPARE(model.eventRows(across).size(), 1); // its end lies beyond the range
        QVERIFY(model.eventRows(later).isEmpty());

        // A date whose week on either side is covered keeps the rows as they are.
        QSignalSpy reset(&model, &QAbstractItemModel::rowsRemoved);
        model.setEventsViewRange(QDate(2024, 6, 20));
        QVERIFY(reset.isEmpty());

        model.updateEventsViewRange(false); // up to 8 September
        QCOMPARE(model.eventRows(series).size(), 24);
        QCOMPARE(model.eventRows(across).size(), 1);
        QCOMPARE(model.eventRows(later).size(), 1);

        // Far away: everything is made anew, nothing is lost.
        model.setEventsViewRange(QDate(2025, 3, 1));
        QVERIFY(model.eventRows(later).isEmpty());
        model.setEventsViewRange(QDate(2024, 8, 1));
        QCOMPARE(model.eventRows(later).size(), 1);
    }

    void theDayProxiesSplitAndOrderADay()
    {
        EventModel model(nullptr);
        model.setEventsViewRange(QDate(2024, 5, 15));
        const QDate day(2024, 5, 15);
        model.addCalendarEvent(timedEvent(
            1, QStringLiteral("night"), QStringLiteral("2024-05-15 23:00"), QStringLiteral("2024-05-16 01:00")));
        model.addCalendarEvent(allDayEvent(2, QStringLiteral("three"), day.addDays(-1), 3));
        model.addCalendarEvent(allDayEvent(3, QStringLiteral("two"), day, 2));
        model.addCalendarEvent(allDayEvent(4, QStringLiteral("twin"), day, 2));
        model.addCalendarEvent(timedEvent(
            5, QStringLiteral("late"), QStringLiteral("2024-05-15 14:30"), QStringLiteral("2024-05-15 15:00")));
        model.addCalendarEvent(timedEvent(
            6, QStringLiteral("early"), QStringLiteral("2024-05-15 08:00"), QStringLiteral("2024-05-15 09:00")));
        model.addCalendarEvent(timedEvent(
            7, QStringLiteral("midnight"), QStringLiteral("2024-05-16 00:00"), QStringLiteral("2024-05-16 00:30")));

        EventDayProxyModel strip(EventDayProxyModel::AllDay);
        strip.setSourceModel(&model);
        strip.setDate(day);
        strip.sort(0, Qt::DescendingOrder);
        QAbstractItemModelTester stripTester(&strip, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowsOf(strip), QStringLiteral("three@05-14 twin@05-15 two@05-15 night@05-15"));

        EventDayProxyModel timedArea(EventDayProxyModel::Period);
        timedArea.setSourceModel(&model);
        timedArea.setDate(day);
        timedArea.sort(0, Qt::DescendingOrder);
        QCOMPARE(rowsOf(timedArea), QStringLiteral("late@05-15 early@05-15"));
        timedArea.setDate(day.addDays(1));
        QCOMPARE(rowsOf(timedArea), QStringLiteral("midnight@05-16"));

        EventMonthProxyModel cell;
        cell.setSourceModel(&model);
        cell.setDate(day);
        cell.sort(0, Qt::DescendingOrder);
        QCOMPARE(rowsOf(cell), QStringLiteral("three@05-14 two@05-15 twin@05-15 night@05-15 early@05-15 late@05-15"));
    }

    void theAgendaListOrdersByDayThenAllDayThenTime()
    {
        EventModel model(nullptr);
        model.setEventsViewRange(QDate(2024, 5, 15));
        const QDate day(2024, 5, 15);
        model.addCalendarEvent(timedEvent(
            1, QStringLiteral("next"), QStringLiteral("2024-05-16 00:00"), QStringLiteral("2024-05-16 00:30")));
        model.addCalendarEvent(timedEvent(
            2, QStringLiteral("afternoon"), QStringLiteral("2024-05-15 14:30"), QStringLiteral("2024-05-15 15:00")));
        model.addCalendarEvent(allDayEvent(3, QStringLiteral("alpha"), day, 1));
        model.addCalendarEvent(timedEvent(
            4, QStringLiteral("morning"), QStringLiteral("2024-05-15 08:00"), QStringLiteral("2024-05-15 09:00")));
        model.addCalendarEvent(allDayEvent(5, QStringLiteral("Zeta"), day, 1));

        EventListProxyModel list;
        list.setSourceModel(&model);
        list.sort(0, Qt::DescendingOrder);
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowsOf(list), QStringLiteral("Zeta@05-15 alpha@05-15 morning@05-15 afternoon@05-15 next@05-16"));
        QCOMPARE(list.findIndex(QDateTime(QDate(2024, 5, 16), QTime(0, 0))), 4);
        QCOMPARE(list.findIndex(QDateTime(QDate(2024, 6, 1), QTime(0, 0))), 4);

        list.setSearchText(QStringLiteral("MORN"), EventProxyModelBase::FindSummary);
        QCOMPARE(rowsOf(list), QStringLiteral("morning@05-15"));
        list.setSearchText(QStringLiteral("morn"), EventProxyModelBase::FindDescription);
        QCOMPARE(rowsOf(list), QString());
    }

    void theAggregateShowsTickedCalendarsThroughOneProxyPerDay()
    {
        EventModel model(nullptr);
        CalendarAggregateModel aggregate;
        aggregate.setSourceModel(&model);
        QSignalSpy range(&aggregate, &CalendarAggregateModel::viewRangeUpdated);
        aggregate.setViewRange(QDate(2024, 5, 15));
        QCOMPARE(range.size(), 1);
        QCOMPARE(aggregate.viewRange(), QStringLiteral("March 2024 - July 2024"));
        model.addCalendarEvent(timedEvent(1, QStringLiteral("work"), QStringLiteral("2024-05-15 09:00"),
            QStringLiteral("2024-05-15 10:00"), QStringLiteral("Work")));
        model.addCalendarEvent(timedEvent(
            2, QStringLiteral("home"), QStringLiteral("2024-05-15 11:00"), QStringLiteral("2024-05-15 12:00")));

        EventProxyModelBase* morning = aggregate.mountViewEvents(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        QCOMPARE(morning->count(), 0); // nothing is ticked yet
        QCOMPARE(aggregate.mountViewEvents(QDateTime(QDate(2024, 5, 15), QTime(18, 0))), morning);
        QVERIFY(aggregate.weekViewAllDayEvents(QDateTime(QDate(2024, 5, 15), QTime(9, 0)))
            != aggregate.weekViewPeriodEvents(QDateTime(QDate(2024, 5, 15), QTime(9, 0))));

        aggregate.setVisibleCalendars({ Main });
        QCOMPARE(rowsOf(*morning), QStringLiteral("home@05-15"));
        aggregate.setVisibleCalendars({ Main, QStringLiteral("Work") });
        QCOMPARE(rowsOf(*morning), QStringLiteral("work@05-15 home@05-15"));
        QCOMPARE(rowsOf(*aggregate.listView()), QStringLiteral("work@05-15 home@05-15"));

        QSignalSpy shown(&aggregate, &CalendarAggregateModel::showCalendarEvent);
        aggregate.receiveFromMounthQmlList(QDateTime(QDate(2024, 5, 15), QTime(0, 0)), 1);
        aggregate.receiveFromQmlList(7);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().value<CalendarEventItem*>()->event()->summary(), QStringLiteral("home"));

        aggregate.receiveFromPeriodQmlListLastSelectedItem(QDateTime(QDate(2024, 5, 15), QTime(0, 0)), 0);
        QCOMPARE(aggregate.selectedEventItem()->event()->summary(), QStringLiteral("work"));
        aggregate.receiveFromQmlListLastSelectedItem(-1);
        QVERIFY(!aggregate.selectedEventItem());

        aggregate.updateViewRange(true);
        QCOMPARE(range.size(), 2);
        QCOMPARE(aggregate.viewRangeBegin(), QDate(2024, 1, 29));

        // A new source drops the day proxies.
        QSignalSpy gone(morning, &QObject::destroyed);
        aggregate.setSourceModel(&model);
        QCOMPARE(gone.size(), 1);
    }

    /// The month's day proxies keep the days of the list's rows between their passes: a row
    /// added, changed to another day, moved in place by a drop or removed still lands on the
    /// days it is shown on now.
    void theDaysFollowEveryChangeOfTheirRows()
    {
        EventModel model(nullptr);
        CalendarAggregateModel aggregate;
        aggregate.setSourceModel(&model);
        aggregate.setViewRange(QDate(2024, 5, 15));
        aggregate.setVisibleCalendars({ Main });
        const auto day
            = [&aggregate](int d) { return aggregate.mountViewEvents(QDateTime(QDate(2024, 5, d), QTime(0, 0))); };
        EventProxyModelBase* fifteenth = day(15);
        EventProxyModelBase* sixteenth = day(16);
        QAbstractItemModelTester tester(fifteenth, QAbstractItemModelTester::FailureReportingMode::QtTest);

        const auto review = timedEvent(
            1, QStringLiteral("review"), QStringLiteral("2024-05-15 09:00"), QStringLiteral("2024-05-15 10:00"));
        model.addCalendarEvent(review);
        const auto lunch = timedEvent(
            2, QStringLiteral("lunch"), QStringLiteral("2024-05-15 12:00"), QStringLiteral("2024-05-15 13:00"));
        model.addCalendarEvent(lunch);
        QCOMPARE(rowsOf(*fifteenth), QStringLiteral("review@05-15 lunch@05-15"));
        QCOMPARE(rowsOf(*sixteenth), QString());

        // The calendar core sends the review again, a day later.
        model.updateCalendarEvent(timedEvent(
            1, QStringLiteral("review"), QStringLiteral("2024-05-16 09:00"), QStringLiteral("2024-05-16 10:00")));
        QCOMPARE(rowsOf(*fifteenth), QStringLiteral("lunch@05-15"));
        QCOMPARE(rowsOf(*sixteenth), QStringLiteral("review@05-16"));

        // A drop moves the lunch on the page, in place: the day it left shows it no more at
        // once, the day it went to when the calendar core has stored it.
        QObject::connect(&aggregate, &CalendarAggregateModel::eventDateChange,
            [](CalendarEventItem* item, bool, const QDateTime& begin, const QDateTime& end) {
                item->event()->setDateStart(begin);
                item->event()->setDateEnd(end);
            });
        aggregate.updateMounthEventDateTime(QDateTime(QDate(2024, 5, 15), QTime(0, 0)), 0, false,
            QDateTime(QDate(2024, 5, 16), QTime(12, 0)), QDateTime(QDate(2024, 5, 16), QTime(13, 0)));
        QCOMPARE(rowsOf(*fifteenth), QString());
        model.updateCalendarEvent(lunch);
        QCOMPARE(rowsOf(*sixteenth), QStringLiteral("review@05-16 lunch@05-16"));

        model.deleteEvent(review);
        QCOMPARE(rowsOf(*sixteenth), QStringLiteral("lunch@05-16"));
        // A calendar unticked and ticked again rebuilds the list beneath the days.
        aggregate.setVisibleCalendars({});
        QCOMPARE(rowsOf(*sixteenth), QString());
        aggregate.setVisibleCalendars({ Main });
        QCOMPARE(rowsOf(*sixteenth), QStringLiteral("lunch@05-16"));
    }

    void aDropIsTakenBackToTheApplicationZone_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("expected"); // "-" when nothing changed
        const QDate day(2024, 5, 15);
        QTest::newRow("unchanged") << false << QDateTime(day, QTime(9, 30)) << QDateTime(day, QTime(10, 30))
                                   << QStringLiteral("-");
        QTest::newRow("one hour later") << false << QDateTime(day, QTime(10, 30)) << QDateTime(day, QTime(11, 30))
                                        << QStringLiteral("2024-05-15T07:30:00Z 2024-05-15T08:30:00Z");
        QTest::newRow("made all-day") << true << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(0, 0))
                                      << QStringLiteral("2024-05-15T00:00:00Z 2024-05-15T00:00:00Z");
    }
    void aDropIsTakenBackToTheApplicationZone()
    {
        QFETCH(bool, allDay);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, expected);
        EventModel model(nullptr);
        CalendarAggregateModel aggregate;
        aggregate.setSourceModel(&model);
        aggregate.setViewRange(QDate(2024, 5, 15));
        aggregate.setVisibleCalendars({ Main });
        model.addCalendarEvent(timedEvent(
            1, QStringLiteral("moved"), QStringLiteral("2024-05-15 09:30"), QStringLiteral("2024-05-15 10:30")));
        QSignalSpy changed(&aggregate, &CalendarAggregateModel::eventDateChange);
        // The view hands back what it was given: the wall-clock time of the application's zone.
        aggregate.updatePeriodEventDateTime(QDateTime(QDate(2024, 5, 15), QTime(0, 0)), 0, allDay, begin, end);
        if (expected == QLatin1String("-")) {
            QVERIFY(changed.isEmpty());
            return;
        }
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(1).toBool(), allDay);
        QCOMPARE(CalendarTestSupport::utcText(changed.first().at(2).toDateTime()) + QLatin1Char(' ')
                + CalendarTestSupport::utcText(changed.first().at(3).toDateTime()),
            expected);
    }

    // The model takes the stored events in without reading them whole; whatever the ranges
    // asked of it, its rows are those of a model handed every stored event at once, as the
    // factory did before: the same rows, in the same order.
    void storedEventsGiveTheRowsOfEventsReadAtOnce()
    {
        StoredCalendar stored(eventsAroundMay());
        QVERIFY(stored.ok);
        EventModel reference(nullptr);
        const auto events = CalendarEventDbProvider(stored.database).select();
        QCOMPARE(events.size(), 13);
        for (const auto& event : events) {
            reference.addCalendarEvent(event);
        }
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.takeStoredEvents(stored.database));
        QCOMPARE(model.count(), 0);

        const auto sameRows = [&](const std::function<void(EventModel&)>& step) {
            step(reference);
            step(model);
            return allRows(model) == allRows(reference);
        };
        QVERIFY(sameRows([](EventModel& m) { m.setEventsViewRange(QDate(2024, 5, 15)); }));
        const QString first = allRows(model);
        for (const char* const shown : { "inside@2024-05-15", "last-day@2024-07-07", "all-day-first@2024-03-25",
                 "utc-evening@2024-03-25", "work@2024-05-16", "open-series@2024-07-01", "counted-series@2024-07-01" }) {
            QVERIFY2(first.contains(QLatin1String(shown)), shown);
        }
        for (const char* const hidden : { "long-ago", "day-after", "day-before", "all-day-before", "next-year",
                 "ended-series", "counted-series@2024-07-08" }) {
            QVERIFY2(!first.contains(QLatin1String(hidden)), hidden);
        }
        QVERIFY(sameRows([](EventModel& m) { m.updateEventsViewRange(true); }));
        QVERIFY(allRows(model).contains(QLatin1String("ended-series@2024-03-18")));
        QVERIFY(sameRows([](EventModel& m) { m.updateEventsViewRange(false); }));
        QVERIFY(allRows(model).contains(QLatin1String("counted-series@2024-07-15")));
        QVERIFY(sameRows([](EventModel& m) { m.setEventsViewRange(QDate(2023, 1, 15)); }));
        QVERIFY(allRows(model).contains(QLatin1String("long-ago@2023-01-10")));
        QVERIFY(sameRows([](EventModel& m) { m.setEventsViewRange(QDate(2025, 6, 1)); }));
        QVERIFY(allRows(model).contains(QLatin1String("next-year@2025-06-02")));
        QVERIFY(sameRows([](EventModel& m) { m.setEventsViewRange(QDate(2024, 5, 15)); }));
        // Back where it began: the same rows (a rebuilt range lists them in another order).
        const auto sorted = [](const QString& rows) {
            QStringList list = rows.split(QLatin1Char(' '));
            list.sort();
            return list;
        };
        QCOMPARE(sorted(allRows(model)), sorted(first));
    }

    // A range that needs many stored events has them read on a worker, in slices beside each
    // other, each on a connection of its own: the rows come when the read is done, and are
    // still those of the events read at once.
    void manyStoredEventsGiveTheRowsOfEventsReadAtOnce()
    {
        StoredCalendar stored(manyEventsFromMarch());
        QVERIFY(stored.ok);
        EventModel reference(nullptr);
        for (const auto& event : CalendarEventDbProvider(stored.database).select()) {
            reference.addCalendarEvent(event);
        }
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.takeStoredEvents(stored.database));
        QSignalSpy placed(&model, &EventModel::storedEventsPlaced);
        model.setEventsViewRange(QDate(2024, 5, 15));
        reference.setEventsViewRange(QDate(2024, 5, 15));
        // The range is set at once; its rows wait for the worker.
        QVERIFY(model.isReading());
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.viewRange().begin(), reference.viewRange().begin());
        QVERIFY(placed.wait(10000));
        QVERIFY(!model.isReading());
        QCOMPARE(allRows(model), allRows(reference));
        QVERIFY(model.count() > 1000);
        const std::function<void(EventModel&)> steps[] = {
            [](EventModel& m) { m.updateEventsViewRange(false); },
            [](EventModel& m) { m.setEventsViewRange(QDate(2023, 1, 15)); },
            [](EventModel& m) { m.setEventsViewRange(QDate(2024, 6, 1)); },
        };
        for (const auto& step : steps) {
            step(reference);
            step(model);
            QTRY_VERIFY(!model.isReading());
            QCOMPARE(allRows(model), allRows(reference));
        }
        // The slices' connections are gone with their reads.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }

    // What the model is told while a read runs on a worker (changed, removed and added events,
    // a renamed calendar, the range grown and moved, which starts a read of its own) is applied
    // after the read's rows, in the order told: the rows are those of a model told the same at
    // once. A model deleted while its read runs drops the read.
    void whatTheModelIsToldWhileItReadsFollowsTheRead()
    {
        StoredCalendar stored(manyEventsFromMarch());
        QVERIFY(stored.ok);
        const auto events = CalendarEventDbProvider(stored.database).select();
        const auto find = [&events](const QString& summary) {
            return QSharedPointer<CalendarEvent>::create(*named(events, summary));
        };
        EventModel reference(nullptr);
        for (const auto& event : events) {
            reference.addCalendarEvent(QSharedPointer<CalendarEvent>::create(*event));
        }
        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.takeStoredEvents(stored.database));
        auto renamed = find(QStringLiteral("busy-100"));
        renamed->setSummary(QStringLiteral("busy-100-renamed"));
        const EventPointer removed = find(QStringLiteral("busy-200"));
        const EventPointer added = timedEvent(
            100000, QStringLiteral("added"), QStringLiteral("2024-05-20 09:00"), QStringLiteral("2024-05-20 10:00"));
        const std::function<void(EventModel&)> steps[] = {
            [](EventModel& m) { m.setEventsViewRange(QDate(2024, 5, 15)); },
            [&](EventModel& m) { m.updateCalendarEvent(QSharedPointer<CalendarEvent>::create(*renamed)); },
            [&](EventModel& m) { m.deleteEvent(removed); },
            [&](EventModel& m) { m.addCalendarEvent(QSharedPointer<CalendarEvent>::create(*added)); },
            [](EventModel& m) {
                m.onCalendarRename(
                    QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Office")), QStringLiteral("Work"));
            },
            [](EventModel& m) { m.updateEventsViewRange(true); },
            [](EventModel& m) { m.setEventsViewRange(QDate(2024, 8, 20)); },
            [](EventModel& m) { m.deleteEventsByCalendar(QStringLiteral("Office")); },
            [](EventModel& m) { m.setEventsViewRange(QDate(2024, 5, 15)); },
        };
        for (const auto& step : steps) {
            step(reference);
            step(model);
        }
        QVERIFY(model.isReading());
        QTRY_VERIFY(!model.isReading());
        QCOMPARE(allRows(model), allRows(reference));
        const QString rows = allRows(model);
        QVERIFY(rows.contains(QLatin1String("busy-100-renamed@2024-03-28")));
        QVERIFY(!rows.contains(QLatin1String("busy-200@")));
        QVERIFY(rows.contains(QLatin1String("added@2024-05-20")));
        QVERIFY(!rows.contains(QLatin1String("work@")));

        auto gone = std::make_unique<EventModel>(nullptr);
        QVERIFY(gone->takeStoredEvents(stored.database));
        gone->setEventsViewRange(QDate(2024, 5, 15));
        QVERIFY(gone->isReading());
        gone.reset();
        // The worker ends on its own and leaves no connection behind.
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), 1);
        QTest::qWait(50); // its hand-over, had it reached the deleted model, would have run by now
    }

    // The table's light read on a worker: a range set and an event announced while it runs wait
    // for it, and the rows are those of the read done here; a table that cannot be read is
    // logged and nothing is taken.
    void storedEventsTakenInOnAWorkerGiveTheSameRows()
    {
        StoredCalendar stored(eventsAroundMay());
        QVERIFY(stored.ok);
        const EventPointer announced = timedEvent(100000, QStringLiteral("announced"),
            QStringLiteral("2024-05-20 09:00"), QStringLiteral("2024-05-20 10:00"));
        EventModel reference(nullptr);
        QVERIFY(reference.takeStoredEvents(stored.database));
        reference.setEventsViewRange(QDate(2024, 5, 15));
        reference.addCalendarEvent(QSharedPointer<CalendarEvent>::create(*announced));

        EventModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy placed(&model, &EventModel::storedEventsPlaced);
        model.takeStoredEventsApart(stored.database);
        QVERIFY(model.isReading());
        model.setEventsViewRange(QDate(2024, 5, 15));
        model.addCalendarEvent(QSharedPointer<CalendarEvent>::create(*announced));
        QCOMPARE(model.count(), 0);
        QVERIFY(placed.wait(10000));
        QVERIFY(!model.isReading());
        QCOMPARE(allRows(model), allRows(reference));
        QVERIFY(allRows(model).contains(QLatin1String("inside@2024-05-15")));
        model.updateEventsViewRange(true);
        reference.updateEventsViewRange(true);
        QCOMPARE(allRows(model), allRows(reference));
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);

        QVERIFY(stored.run(QStringLiteral("DROP TABLE Events")));
        EventModel failed(nullptr);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar events could not be read")));
        failed.takeStoredEventsApart(stored.database);
        QTRY_VERIFY(!failed.isReading());
        failed.setEventsViewRange(QDate(2024, 5, 15));
        QCOMPARE(failed.count(), 0);
    }

    // What the model is told of an event before it reads its row wins over the row; a row that
    // has gone by the time a range needs it shows nothing; a table that cannot be read is a
    // failure with nothing taken.
    void storedEventsNotReadYetFollowWhatTheModelIsTold()
    {
        StoredCalendar stored(eventsAroundMay());
        QVERIFY(stored.ok);
        const auto stored1 = CalendarEventDbProvider(stored.database).select();
        const auto find = [&stored1](const QString& summary) { return named(stored1, summary); };
        EventModel model(nullptr);
        QVERIFY(model.takeStoredEvents(stored.database));
        model.setEventsViewRange(QDate(2024, 5, 15));

        // Announced while its row is unread: the announced version is the one shown.
        auto renamed = QSharedPointer<CalendarEvent>::create(*find(QStringLiteral("long-ago")));
        renamed->setSummary(QStringLiteral("long-ago-renamed"));
        model.updateCalendarEvent(renamed);
        // Removed while unread, alone or with its calendar: never shown.
        model.deleteEvent(find(QStringLiteral("next-year")));
        model.deleteEventsByCalendar(QStringLiteral("Work"));
        // Announced anew (stored again) while unread: one row, the new one.
        auto moved = QSharedPointer<CalendarEvent>::create(*find(QStringLiteral("day-after")));
        moved->setSummary(QStringLiteral("day-after-again"));
        model.addCalendarEvent(moved);
        // Gone from the table without a word.
        QVERIFY(stored.run(QStringLiteral("DELETE FROM Events WHERE Summary = 'ended-series'")));

        model.setEventsViewRange(QDate(2023, 1, 15));
        QCOMPARE(allRows(model).count(QStringLiteral("long-ago")), 1);
        QVERIFY(allRows(model).contains(QLatin1String("long-ago-renamed@2023-01-10")));
        model.setEventsViewRange(QDate(2025, 6, 1));
        QVERIFY(!allRows(model).contains(QLatin1String("next-year")));
        model.setEventsViewRange(QDate(2024, 5, 15));
        QVERIFY(!allRows(model).contains(QLatin1String("work")));
        model.updateEventsViewRange(true);
        model.updateEventsViewRange(false);
        const QString rows = allRows(model);
        QVERIFY(!rows.contains(QLatin1String("ended-series")));
        QCOMPARE(rows.count(QStringLiteral("day-after")), 1);
        QVERIFY(rows.contains(QLatin1String("day-after-again@2024-07-08")));

        QVERIFY(stored.run(QStringLiteral("DROP TABLE Events")));
        EventModel failed(nullptr);
        QVERIFY(!failed.takeStoredEvents(stored.database));
        failed.setEventsViewRange(QDate(2024, 5, 15));
        QCOMPARE(failed.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEventModels)
#include "tst_eventmodels.moc"
