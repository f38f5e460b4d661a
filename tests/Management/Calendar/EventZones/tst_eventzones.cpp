// An event's own time zone: a start read with a "tzid" (a Tokyo or New York meeting) keeps that
// zone in the record, is written back in it, recurs at that zone's wall clock, matches its
// removed and changed occurrences on that zone's days, and survives a change of its title
// through the server. The application's zone is Berlin and the system's New York, so that a
// time taken in the wrong zone shows.

#include "CalendarClientRun.h"
#include "CalendarTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Calendar/FreeBusyData.h"
#include "Transactions/ReportScriptMessages.h"
#include "Utils/DateUtils.h"

#include <XimssTestServer/CalendarStore.h>
#include <XimssTestServer/ServerState.h>

#include <libical/ical.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>

using namespace Kestrune::Calendars;
using CalendarTestSupport::iCalendarText;
using CalendarTestSupport::readEvent;

namespace {

const QByteArray Berlin = "Europe/Berlin";
const QString Main = QStringLiteral("Calendar");

QString wrap(const QString& vevent)
{
    return QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                          "method=\"PUBLISH\"><vevent organizer=\"yes\"><uid>zone-1@example.test</uid>"
                          "<organizer CN=\"Alice\">alice@example.test</organizer><summary>Meeting</summary>%1"
                          "</vevent></vCalendar></iCalendar>")
        .arg(vevent);
}

QDateTime utc(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

/// The child @p name of the event's written "vevent", as text.
QString writtenElement(const CalendarEvent& event, const char* name)
{
    XMLNode top = XMLNode::createXMLTopNode("top");
    event.applyToICalendarXML(top);
    const XMLNode vevent = top.getChildNode("iCalendar").getChildNode("vCalendar").getChildNode("vevent");
    const XMLNode element = vevent.getChildNode(name);
    return element.isEmpty() ? QString() : XmlNodeUtils::toXmlString(element, false);
}

/// The start of each occurrence in the application's zone, "yyyy-MM-dd HH:mm".
QStringList shownStarts(const QVector<QSharedPointer<CalendarEvent>>& occurrences)
{
    QStringList starts;
    for (const auto& occurrence : occurrences) {
        starts << AppUtils::Date::ConvertToLocalTimeZone(occurrence->dateStart())
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return starts;
}

/// libical's occurrences of @p rrule from @p start (a wall-clock time of @p zone), less the days
/// (of that zone) in @p skippedDays, whose start falls on a day from @p from to @p to in the
/// application's zone: each start in that zone, "yyyy-MM-dd HH:mm".
QStringList libicalStarts(const char* rrule, const char* start, const char* zone, const QVector<QDate>& skippedDays,
    const QDate& from, const QDate& to)
{
    const QTimeZone shown(Berlin);
    const QTimeZone own(zone);
    icaltimezone* icalZone = icaltimezone_get_builtin_timezone(zone);
    icaltimetype dtstart = icaltime_from_string(start);
    dtstart = icaltime_set_timezone(&dtstart, icalZone);
    QStringList starts;
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalrecurrencetype_from_string(rrule), dtstart);
    for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(iterator)) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, icalZone), Qt::UTC);
        const QDateTime inShown = moment.toTimeZone(shown);
        if (inShown.date() > to) {
            break;
        }
        if (inShown.date() >= from && !skippedDays.contains(moment.toTimeZone(own).date())) {
            starts << inShown.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
    }
    icalrecur_iterator_free(iterator);
    return starts;
}

} // namespace

class TestEventZones : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString serverCopy(const QString& eventUid)
    {
        QString raw;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(Main)->messages) {
                if (message.raw.contains(eventUid.toUtf8())) {
                    raw = QString::fromUtf8(message.raw);
                }
            }
        });
        return raw;
    }

private Q_SLOTS:
    void initTestCase()
    {
        CalendarTestSupport::useTestZones();
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), Berlin);
        CalendarsManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("zone-accounts"));
        QVERIFY(m_accounts->ok);
    }

    // Each form of time read and written again: a time with a zone comes back as it was
    // written, zone and wall clock; UTC and all-day times as they were; a floating time is
    // the application's wall clock and goes back in UTC.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("written");

        const QString tokyo = QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260310T090000</dtstart>"
                                             "<dtend tzid=\"Asia/Tokyo\">20260310T100000</dtend>");
        QTest::newRow("Tokyo") << tokyo << "Asia/Tokyo" << utc(2026, 3, 10, 0) << tokyo;
        // New York has changed to summer time on 8 March, Berlin has not yet.
        const QString newYork = QStringLiteral("<dtstart tzid=\"America/New_York\">20260310T090000</dtstart>"
                                               "<dtend tzid=\"America/New_York\">20260310T093000</dtend>");
        QTest::newRow("New York") << newYork << "America/New_York" << utc(2026, 3, 10, 13) << newYork;
        const QString offset = QStringLiteral("<dtstart tzid=\"(+0530) Kolkata\">20260310T090000</dtstart>"
                                              "<dtend tzid=\"(+0530) Kolkata\">20260310T100000</dtend>");
        QTest::newRow("a server's offset zone") << offset << "(+0530) Kolkata" << utc(2026, 3, 10, 3, 30) << offset;
        const QString inUtc = QStringLiteral("<dtstart>20260310T090000Z</dtstart><dtend>20260310T100000Z</dtend>");
        QTest::newRow("UTC") << inUtc << QString() << utc(2026, 3, 10, 9) << inUtc;
        QTest::newRow("floating") << QStringLiteral("<dtstart>20260310T090000</dtstart><dtend>20260310T100000</dtend>")
                                  << QString() << utc(2026, 3, 10, 8)
                                  << QStringLiteral(
                                         "<dtstart>20260310T080000Z</dtstart><dtend>20260310T090000Z</dtend>");
        const QString allDay
            = QStringLiteral("<dtstart value=\"DATE\">20260310</dtstart><dtend value=\"DATE\">20260312</dtend>");
        QTest::newRow("all-day") << allDay << QString() << utc(2026, 3, 10, 0) << allDay;
        // A zone that only the object's own "vtimezone" defines is read at its offset; the writer
        // writes no such blocks, so the time goes back in UTC.
        QTest::newRow("a zone of the object's own block")
            << QStringLiteral("<dtstart tzid=\"Custom\">20260310T090000</dtstart>"
                              "<dtend tzid=\"Custom\">20260310T100000</dtend>")
            << QString() << utc(2026, 3, 10, 6)
            << QStringLiteral("<dtstart>20260310T060000Z</dtstart><dtend>20260310T070000Z</dtend>");
    }
    void roundTrips()
    {
        QFETCH(QString, times);
        QFETCH(QString, zone);
        QFETCH(QDateTime, start);
        QFETCH(QString, written);
        const QString block = QStringLiteral(
            "<vtimezone><tzid>Custom</tzid><standard><tzoffsetto>+0300</tzoffsetto></standard></vtimezone>");
        QString xml = wrap(times);
        xml.replace(QStringLiteral("<vevent"), block + QStringLiteral("<vevent"));

        bool ok = false;
        const auto event = readEvent(xml, &ok);
        QVERIFY(ok);
        QCOMPARE(event->timeZoneId(), zone);
        QCOMPARE(event->timeZone().isValid(), !zone.isEmpty());
        QCOMPARE(event->dateStart().toUTC(), start);
        QCOMPARE(writtenElement(*event, "dtstart") + writtenElement(*event, "dtend"), written);

        // The stored form (the "Details" of the events table) gives the same event back.
        event->applyDetails();
        CalendarEvent restored;
        restored.setDetails(event->details());
        QCOMPARE(restored.timeZoneId(), zone);
        QCOMPARE(restored.dateStart(), event->dateStart());
        QCOMPARE(restored.dateEnd(), event->dateEnd());
        QCOMPARE(iCalendarText(restored), iCalendarText(*event));
    }

    // The views, the alarms and the free/busy periods see the moment; the record keeps the zone
    // and shows the time of day on that zone's clock.
    void aTokyoStartIsShownAtItsMomentAndKeptOnTokyosClock()
    {
        const auto event = readEvent(wrap(QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260310T090000</dtstart><dtend "
                                                         "tzid=\"Asia/Tokyo\">20260310T100000</dtend>")));
        event->setAlarm(Alarm(900));
        QCOMPARE(event->dateStartInOwnZone().time(), QTime(9, 0));
        QCOMPARE(event->dateStartInOwnZone().timeZone().id(), QByteArray("Asia/Tokyo"));
        // 09:00 in Tokyo is 01:00 in Berlin.
        QCOMPARE(CalendarEventItem::toQmlDate(event->dateStart(), false), QDateTime(QDate(2026, 3, 10), QTime(1, 0)));
        QCOMPARE(CalendarEventItem::shownDate(event->dateStart(), false), QDate(2026, 3, 10));
        QCOMPARE(event->alarmDateTime().toUTC(), utc(2026, 3, 9, 23, 45));
        // A start moved in the application's zone (the composer's fields, a drag in the views)
        // is written on Tokyo's clock: 02:00 Berlin is 10:00 Tokyo.
        event->setDateStart(AppUtils::Date::ConvertFromWallClock(QDate(2026, 3, 10), QTime(2, 0)));
        QCOMPARE(writtenElement(*event, "dtstart"),
            QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260310T100000</dtstart>"));
        // A copy keeps the zone; setting none writes UTC.
        CalendarEvent copy(*event);
        QCOMPARE(copy.timeZoneId(), QStringLiteral("Asia/Tokyo"));
        copy.setTimeZoneId(QString());
        QCOMPARE(writtenElement(copy, "dtstart"), QStringLiteral("<dtstart>20260310T010000Z</dtstart>"));
    }

    // A weekly 09:00 New York meeting stays at 09:00 New York time: seen from Berlin it is at
    // 15:00, and at 14:00 in the three weeks New York is on summer time and Berlin is not yet.
    void aNewYorkMeetingRecursOnNewYorksClockSeenFromBerlin()
    {
        const auto master
            = readEvent(wrap(QStringLiteral("<dtstart tzid=\"America/New_York\">20260202T090000</dtstart>"
                                            "<dtend tzid=\"America/New_York\">20260202T100000</dtend><xrule "
                                            "freq=\"WEEKLY\"><BYDAY>MO</BYDAY></xrule>")));
        const QDate from(2026, 3, 1);
        const QDate to(2026, 4, 5);
        const auto occurrences = ExpandOccurrences(master, from, to, ShownZone());
        const QStringList expected { "2026-03-02 15:00", "2026-03-09 14:00", "2026-03-16 14:00", "2026-03-23 14:00",
            "2026-03-30 15:00" };
        QCOMPARE(shownStarts(occurrences), expected);
        QCOMPARE(libicalStarts("FREQ=WEEKLY;BYDAY=MO", "20260202T090000", "America/New_York", {}, from, to), expected);
        for (const auto& occurrence : occurrences) {
            QCOMPARE(occurrence->dateStart().secsTo(occurrence->dateEnd()), 3600);
            QCOMPARE(occurrence->recurrenceId(), occurrence->dateStart());
            QCOMPARE(occurrence->dateStartInOwnZone().time(), QTime(9, 0));
        }
        // The alarms use the same expansion.
        QCOMPARE(shownStarts(ExpandOccurrences(master, QDate(2026, 3, 9), QDate(2026, 3, 9))),
            QStringList { "2026-03-09 14:00" });
    }

    // The last day of a series kept in its own zone (the "Until" the events table keeps for
    // its range queries) is the day Berlin shows the last start on: 21:00 on a Monday in New
    // York is the Tuesday in Berlin.
    void theLastDayIsTheDayTheApplicationZoneShowsTheLastStartOn()
    {
        const auto master
            = readEvent(wrap(QStringLiteral("<dtstart tzid=\"America/New_York\">20260302T210000</dtstart>"
                                            "<dtend tzid=\"America/New_York\">20260302T220000</dtend>"
                                            "<xrule freq=\"WEEKLY\" count=\"3\"><BYDAY>MO</BYDAY></xrule>")));
        QCOMPARE(shownStarts(ExpandOccurrences(master, QDate(2026, 3, 1), QDate(2026, 3, 31), ShownZone())),
            (QStringList { "2026-03-03 03:00", "2026-03-10 02:00", "2026-03-17 02:00" }));
        QCOMPARE(master->until(), QDate(2026, 3, 17));
    }

    // A daily 07:00 Tokyo meeting is at 23:00 the day before in Berlin until Berlin changes to
    // summer time, then at 00:00 on Tokyo's own day. Its removed day (EXDATE) and its changed
    // occurrence (RECURRENCE-ID) name Tokyo's days, whatever day they are in Berlin.
    void removedAndChangedOccurrencesMatchOnTheEventsOwnDays_data()
    {
        QTest::addColumn<QString>("exdate");
        QTest::addColumn<QString>("recurrenceId");
        QTest::newRow("in Tokyo's zone") << "<exdate tzid=\"Asia/Tokyo\">20260402T070000</exdate>"
                                         << "<recurrenceId tzid=\"Asia/Tokyo\">20260331T070000</recurrenceId>";
        QTest::newRow("in UTC") << "<exdate>20260401T220000Z</exdate>"
                                << "<recurrenceId>20260330T220000Z</recurrenceId>";
    }
    void removedAndChangedOccurrencesMatchOnTheEventsOwnDays()
    {
        QFETCH(QString, exdate);
        QFETCH(QString, recurrenceId);
        const QString master = wrap(QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260325T070000</dtstart>"
                                                   "<dtend tzid=\"Asia/Tokyo\">20260325T073000</dtend>"
                                                   "<xrule freq=\"DAILY\"/>")
            + exdate);
        const QString exception = wrap(QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260331T120000</dtstart>"
                                                      "<dtend tzid=\"Asia/Tokyo\">20260331T123000</dtend>")
            + recurrenceId);
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setDetails(QStringLiteral("<EMail><MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" "
                                         "subtype=\"calendar\">%1</MIME><MIME type=\"message\" subtype=\"rfc822\">"
                                         "<MIME type=\"text\" subtype=\"calendar\">%2</MIME></MIME></MIME></EMail>")
                              .arg(master, exception));
        QCOMPARE(event->timeZoneId(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(event->removedExceptions(), QVector<QDate> { QDate(2026, 4, 2) });
        QCOMPARE(event->exceptions().size(), 1);

        const QDate from(2026, 3, 28);
        const QDate to(2026, 4, 4);
        QStringList expected = libicalStarts(
            "FREQ=DAILY", "20260325T070000", "Asia/Tokyo", { QDate(2026, 4, 2), QDate(2026, 3, 31) }, from, to);
        QCOMPARE(expected,
            (QStringList {
                "2026-03-28 23:00", "2026-03-30 00:00", "2026-04-01 00:00", "2026-04-03 00:00", "2026-04-04 00:00" }));
        // The changed occurrence: 12:00 in Tokyo is 05:00 in Berlin.
        expected << "2026-03-31 05:00";
        QCOMPARE(shownStarts(ExpandOccurrences(event, from, to, ShownZone())), expected);
    }

    // A change of the title only, sent through the server and read back, leaves the zone and
    // the wall clock of the start as they were; the server's free/busy answer has its moment.
    void aTitleChangeKeepsTheZoneThroughTheServer()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        const QString start = QStringLiteral("<dtstart tzid=\"Asia/Tokyo\">20260310T090000</dtstart>");
        const QString end = QStringLiteral("<dtend tzid=\"Asia/Tokyo\">20260310T100000</dtend>");
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            if (!alice->mail.find(Main)) {
                XimssTest::Mailbox calendar;
                calendar.name = Main;
                calendar.mailboxClass = QStringLiteral("IPF.Appointment");
                alice->mail.mailboxes.insert(Main, calendar);
            }
            XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                wrap(start + end + QStringLiteral("<busystatus>BUSY</busystatus>")), 0);
        });
        const QString eventUid = QStringLiteral("zone-1@example.test");
        {
            CalendarClientRun client(m_server, *m_accounts);
            QVERIFY(client.manager);
            QVERIFY(client.signInAndRead(Main));
            const auto event = CalendarEventDbProvider(client.manager->getDbEngine()).eventBy(eventUid);
            QVERIFY(event);
            QCOMPARE(event->timeZoneId(), QStringLiteral("Asia/Tokyo"));
            QCOMPARE(event->dateStart().toUTC(), utc(2026, 3, 10, 0));

            event->setSummary(QStringLiteral("Renamed"));
            auto* update = client.manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString());
            QVERIFY(update);
            QSignalSpy finished(update, &AbstractCommand::finished);
            update->exec();
            QVERIFY(finished.count() > 0 || finished.wait(10000));
            QTRY_VERIFY_WITH_TIMEOUT(serverCopy(eventUid).contains(QLatin1String("Renamed")), 10000);
            const QString stored = serverCopy(eventUid);
            QVERIFY2(stored.contains(start) && stored.contains(end), qPrintable(stored));

            // The server reads the stored times in their zone: busy from 00:00 to 01:00 UTC.
            QList<FreeBusy> periods;
            // The answers and the end come on the account's worker; the end is told last.
            std::atomic<bool> done { false };
            client.agent->startTransaction(new tran_FreeBusyRead(
                QStringLiteral("alice@example.test"), utc(2026, 3, 9, 0), utc(2026, 3, 11, 0),
                [&periods](QSharedPointer<InMsg_FreeBusyData> message) {
                    periods
                        += FreeBusyData::fromXml(XmlNodeUtils::toXmlString(message->rawXml(), true), QTimeZone::utc())
                               .freeBusy();
                },
                client.manager, [&done](Transaction*) { done = true; }));
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
            QCOMPARE(periods.size(), 1);
            QCOMPARE(periods.first().start(), utc(2026, 3, 10, 0));
            QCOMPARE(periods.first().end(), utc(2026, 3, 10, 1));
        }
        // A new run reads the changed event back with its zone.
        CalendarClientRun again(m_server, *m_accounts);
        QVERIFY(again.signInAndRead(Main));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const auto event = CalendarEventDbProvider(again.manager->getDbEngine()).eventBy(eventUid);
                return event && event->summary() == QLatin1String("Renamed");
            }(),
            10000);
        const auto event = CalendarEventDbProvider(again.manager->getDbEngine()).eventBy(eventUid);
        QCOMPARE(event->timeZoneId(), QStringLiteral("Asia/Tokyo"));
        QCOMPARE(event->dateStart().toUTC(), utc(2026, 3, 10, 0));
        QCOMPARE(writtenElement(*event, "dtstart"), start);
    }
};

QTEST_GUILESS_MAIN(TestEventZones)
#include "tst_eventzones.moc"
