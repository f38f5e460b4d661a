/*
 * Checks how a CalendarEvent is written as iCalendar XML and read back. Events built in memory go
 * through iCalendarText(), and XML fragments completed by wrap() go through readEvent(); the
 * results are compared as text, as single fields or through dump(). The round-trip tests join both
 * directions. The expected UTC times rest on shared state, the zones set once by useTestZones(),
 * so a test that changes the application's zone has to put it back.
 */
#include "CalendarTestSupport.h"

#include "Calendar/CalendarEvent.h"

#include "Utils/DateUtils.h"

#include <QtTest/QtTest>

using namespace Kestrune::Calendars;
using CalendarTestSupport::dump;
using CalendarTestSupport::iCalendarText;
using CalendarTestSupport::readEvent;
using Kestrune::Mail::Address;

namespace {

// Fixed in UTC whatever the test zones are; an omitted hour and minute mean midnight, so utc(2024,
// 4, 20, 12) is 12:00 UTC.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

QDateTime inApplicationZone(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), CalendarTestSupport::applicationZone());
}

// The text in before lands inside vCalendar ahead of the vevent, where a time zone definition
// belongs. Both parts go in through one arg() call, so a "%1" or "%2" inside a fragment is not
// replaced in its turn.
QString wrap(const QString& vevent, const QString& before = QString())
{
    return QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                          "method=\"REQUEST\">%1<vevent>%2</vevent></vCalendar></iCalendar>")
        .arg(before, vevent);
}

// Makes a new object on each call, so a data row can change its event without touching another
// row's. Only the uid and the times are set; everything else keeps its default.
QSharedPointer<CalendarEvent> timedEvent()
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setEventUid(QStringLiteral("ev-1@example.com"));
    event->setDateStart(inApplicationZone(2024, 5, 1, 9, 30));
    event->setDateEnd(inApplicationZone(2024, 5, 1, 10, 30));
    return event;
}

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot without
// that ending runs once for each row.
class TestEventICalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the other slots and their data functions, which already build times in the
    // application's zone.
    void initTestCase() { CalendarTestSupport::useTestZones(); }

    void aPlainEventIsWrittenInItsFixedForm()
    {
        auto event = timedEvent();
        event->setMethod(REQUEST);
        event->setSummary(QStringLiteral("Planning"));
        // Zero counts as a set sequence and is written. An event that never got one leaves the
        // element out, while the busy status and the empty organizer are written even when unset.
        event->setSequence(0);
        QCOMPARE(iCalendarText(*event),
            QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                           "prodid=\"MaerluneQt\" method=\"REQUEST\"><vevent><uid>ev-1@example.com</uid>"
                           "<dtstart>20240501T063000Z</dtstart><dtend>20240501T073000Z</dtend>"
                           "<busystatus>FREE</busystatus><organizer CN=\"\"/><sequence>0</sequence>"
                           "<summary>Planning</summary></vevent></vCalendar></iCalendar>"));
    }

    void aTimeInTheApplicationZoneIsWrittenInUtcWhateverTheSystemZone()
    {
        // The system zone is New York and the application's Moscow: 09:30 there is 06:30 UTC.
        auto event = QSharedPointer<CalendarEvent>::create();
        // A QDateTime made without a zone is in the system's, where 09:30 would be 13:30 UTC. The
        // conversion keeps the clock reading and places it in the application's zone.
        event->setDateStart(AppUtils::Date::ConvertFromQmlDate(QDateTime(QDate(2024, 5, 1), QTime(9, 30))));
        QVERIFY(iCalendarText(*event).contains(QLatin1String("<dtstart>20240501T063000Z</dtstart>")));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QSharedPointer<CalendarEvent>>("event");

        QTest::newRow("timed") << timedEvent();

        auto allDay = QSharedPointer<CalendarEvent>::create();
        allDay->setIsAllDay(true);
        allDay->setDateStart(inApplicationZone(2024, 5, 1, 0, 0));
        // For an all-day event this is the last day covered, not the day after it: 1 May to 2 May
        // is two days.
        allDay->setDateEnd(inApplicationZone(2024, 5, 2, 0, 0));
        QTest::newRow("all-day over two days") << allDay;

        auto full = timedEvent();
        full->setMethod(REPLY);
        full->setDateStamp(QStringLiteral("20240420T120000Z"));
        full->setDateCreated(utc(2024, 4, 20, 12));
        full->setDateModified(utc(2024, 4, 21, 8, 15));
        full->setBusyStatus(BusyStatus::OOF);
        // The comma belongs to the name, which has to come back whole and not split at it.
        full->setOrganizer(QStringLiteral("al@example.com"), QStringLiteral("Al Smith, PhD"));
        full->setOrganizerFlag(true);
        // Role, status and the last flag differ between the attendees, and the second has no name,
        // so a value lost or given to the wrong attendee can show.
        full->setAttendees(
            { Attendee(Address(QStringLiteral("bo@example.com"), QStringLiteral("Bo")), ReqParticipant, Accepted, true),
                Attendee(Address(QStringLiteral("cy@example.com"), QString()), OptParticipant, Tentative, false),
                Attendee(Address(QStringLiteral("room@example.com"), QStringLiteral("Room")), NonParticipant,
                    NeedsAction, true) });
        // Angle brackets, the ampersand and quotes have a meaning in XML, so this text survives
        // only if it is escaped on writing and restored on reading.
        full->setLocation(QStringLiteral("Room <b>4</b> & \"annex\""));
        full->setPriority(PriorityHigh);
        full->setSequence(3);
        full->setCategory(QStringLiteral("Work"));
        full->setSummary(QStringLiteral("Пленарное заседание"));
        full->setComment(QStringLiteral("See you"));
        full->setDescription(QStringLiteral("Line one\nLine two"));
        full->setPrivate(true);
        full->setAlarm(Alarm(Alarm::Minutes15));
        QTest::newRow("every field") << full;

        // The event above already carries the high priority; the number in the row name tells
        // these two apart.
        for (Priority priority : { PriorityNormal, PriorityLow }) {
            auto prioritized = timedEvent();
            prioritized->setPriority(priority);
            QTest::addRow("priority %d", int(priority)) << prioritized;
        }

        auto recurring = timedEvent();
        // The series is bounded by its count of 10; the null date means that no end day is given.
        RecurrencyRule rule(RecurrencyRule::MONTHLY, Sunday, 2, 10, QDate());
        rule.addByDay(ByDay(Tuesday, 2));
        recurring->setRecurrenceRule(rule);
        recurring->setRecurrent(true);
        recurring->setAlarm(Alarm(86400));
        QTest::newRow("recurring with a day alarm") << recurring;

        auto instance = timedEvent();
        // The recurrence id names the occurrence being replaced and may differ from the start:
        // here it is 8 May against a start on 1 May, so mixing up the two would show.
        instance->setRecurrenceId(inApplicationZone(2024, 5, 8, 9, 30));
        QTest::newRow("exception instance") << instance;

        auto allDayInstance = QSharedPointer<CalendarEvent>::create();
        allDayInstance->setIsAllDay(true);
        allDayInstance->setDateStart(inApplicationZone(2024, 5, 8, 0, 0));
        allDayInstance->setDateEnd(inApplicationZone(2024, 5, 8, 0, 0));
        allDayInstance->setRecurrenceId(inApplicationZone(2024, 5, 8, 0, 0));
        QTest::newRow("all-day exception instance") << allDayInstance;
    }

    void roundTrips()
    {
        QFETCH(QSharedPointer<CalendarEvent>, event);
        bool found = false;
        const auto back = readEvent(iCalendarText(*event), &found);
        QVERIFY(found);
        // Comparing the texts alone would not be enough: a field the writer drops is missing from
        // both. The dumps can show such a loss.
        QCOMPARE(dump(*back), dump(*event));
        // The second round gives the same text.
        QCOMPARE(iCalendarText(*back), iCalendarText(*event));
    }

    void anAllDayEventWritesDatesWithItsExclusiveEnd()
    {
        CalendarEvent event;
        event.setIsAllDay(true);
        event.setDateStart(inApplicationZone(2024, 5, 1, 0, 0));
        event.setDateEnd(inApplicationZone(2024, 5, 2, 0, 0));
        const QString text = iCalendarText(event);
        QVERIFY2(text.contains(QLatin1String("<dtstart value=\"DATE\">20240501</dtstart>"))
                || text.contains(QLatin1String("<dtstart>20240501</dtstart>")),
            qPrintable(text));
        // The written end is the day after the last one: 2 May becomes 20240503, and reading takes
        // the day off again.
        QVERIFY(text.contains(QLatin1String("20240503</dtend>")));
        const auto back = readEvent(text);
        QVERIFY(back->isAllDay());
        QCOMPARE(back->dateEnd().date(), QDate(2024, 5, 2));
    }

    void optionalPartsAppearOnlyWhenSet()
    {
        CalendarEvent plain;
        QString text = iCalendarText(plain);
        QVERIFY(!text.contains(QLatin1String("localTime")));
        QVERIFY(!text.contains(QLatin1String("localStart")));
        QVERIFY(!text.contains(QLatin1String("<priority>")));
        QVERIFY(!text.contains(QLatin1String("<sequence>")));
        QVERIFY(!text.contains(QLatin1String("<valarm>")));
        QVERIFY(text.contains(QLatin1String("<busystatus>FREE</busystatus>")));
        QVERIFY(text.contains(QLatin1String("<organizer CN=\"\"/>")));

        // The recurrent flag alone, without a rule, brings in localStart; once a local time is
        // set, localTime is written in its place.
        plain.setRecurrent(true);
        QVERIFY(iCalendarText(plain).contains(QLatin1String("localStart=\"0\"")));
        plain.setLocalTime(QStringLiteral("Europe/Moscow"));
        text = iCalendarText(plain);
        QVERIFY(text.contains(QLatin1String("localTime=\"Europe/Moscow\"")));
        QVERIFY(!text.contains(QLatin1String("localStart")));
    }

    void readerValues_data()
    {
        QTest::addColumn<QString>("vevent");
        QTest::addColumn<QString>("expected");

        QTest::newRow("CUA priority B1") << "<priority>B1</priority>"
                                         << "busy FREE priority 1 sequence -1 private 0";
        QTest::newRow("CUA priority C1") << "<priority>C1</priority>"
                                         << "busy FREE priority 9 sequence -1 private 0";
        QTest::newRow("priority 0") << "<priority>0</priority>"
                                    << "busy FREE priority 0 sequence -1 private 0";
        // The number is not kept as given: 7 is read as 9, the same value that C1 gives.
        QTest::newRow("priority 7") << "<priority>7</priority>"
                                    << "busy FREE priority 9 sequence -1 private 0";
        QTest::newRow("confidential is not private") << "<class>CONFIDENTIAL</class>"
                                                     << "busy FREE priority 0 sequence -1 private 0";
        QTest::newRow("private") << "<class>PRIVATE</class>"
                                 << "busy FREE priority 0 sequence -1 private 1";
        // The match is case-sensitive. An unknown value gives BUSY, while an event without the
        // element stays FREE.
        QTest::newRow("unknown busy status") << "<busystatus>free</busystatus>"
                                             << "busy BUSY priority 0 sequence -1 private 0";
        // A sequence that is no number is read as 0, not as the -1 of an event without one.
        QTest::newRow("tentative") << "<busystatus>BUSY-TENTATIVE</busystatus><sequence>x</sequence>"
                                   << "busy BUSY-TENTATIVE priority 0 sequence 0 private 0";
        // Another program's event gives its transparency instead of a busy status.
        QTest::newRow("opaque") << "<transp>OPAQUE</transp>"
                                << "busy BUSY priority 0 sequence -1 private 0";
        QTest::newRow("transparent") << "<transp>TRANSPARENT</transp>"
                                     << "busy FREE priority 0 sequence -1 private 0";
        QTest::newRow("busy status wins over transparency")
            << "<transp>TRANSPARENT</transp><busystatus>OOF</busystatus>"
            << "busy OOF priority 0 sequence -1 private 0";
    }

    void readerValues()
    {
        QFETCH(QString, vevent);
        QFETCH(QString, expected);
        const QStringList lines = dump(*readEvent(wrap(vevent))).split(QLatin1Char('\n'));
        // The fourth line of the dump holds these values, so a change to the order of its lines
        // has to be followed here.
        QCOMPARE(lines.at(3), expected);
    }

    void readerTimes_data()
    {
        QTest::addColumn<QString>("vevent");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("start");

        QTest::newRow("UTC") << "<dtstart>20240501T063000Z</dtstart>" << QString() << "2024-05-01T06:30:00Z";
        // Tokyo is nine hours ahead of UTC: 09:30 there is 00:30.
        QTest::newRow("platform zone id")
            << "<dtstart tzid=\"Asia/Tokyo\">20240501T093000</dtstart>" << QString() << "2024-05-01T00:30:00Z";
        QTest::newRow("offset zone name")
            << "<dtstart tzid=\"+0300\">20240501T093000</dtstart>" << QString() << "2024-05-01T06:30:00Z";
        QTest::newRow("vtimezone with an unknown id")
            << "<dtstart tzid=\"Office\">20240501T093000</dtstart>"
            << "<vtimezone><tzid>Office</tzid><standard><tzoffsetto>+0300</tzoffsetto></standard></vtimezone>"
            << "2024-05-01T06:30:00Z";
        // Lab's offset must not reach a time that names Office: at +0500, 09:30 would be 04:30
        // UTC.
        QTest::newRow("the second vtimezone replaces the first")
            << "<dtstart tzid=\"Office\">20240501T093000</dtstart>"
            << "<vtimezone><tzid>Office</tzid><standard><tzoffsetto>+0300</tzoffsetto></standard></vtimezone>"
               "<vtimezone><tzid>Lab</tzid><standard><tzoffsetto>+0500</tzoffsetto></standard></vtimezone>"
            << "2024-05-01T06:30:00Z";
        // A bare date becomes midnight UTC. Midnight in Moscow would have given 21:00 on 30 April.
        QTest::newRow("date only is all-day") << "<dtstart>20240501</dtstart>" << QString() << "2024-05-01T00:00:00Z";
    }

    void readerTimes()
    {
        QFETCH(QString, vevent);
        QFETCH(QString, before);
        QFETCH(QString, start);
        QCOMPARE(readEvent(wrap(vevent, before))->dateStart().toUTC().toString(Qt::ISODate), start);
    }

    void theWalkReadsTheFirstEventOnly()
    {
        // The empty second summary does not wipe out the first. The method is accepted in lower
        // case, and localStart takes the leading digits of "12abc".
        const QString xml = QStringLiteral(
            "<iCalendar><vCalendar method=\"cancel\"><vevent organizer=\"yes\" localStart=\"12abc\"><summary>First"
            "</summary><summary></summary></vevent><vevent><summary>Second</summary></vevent></vCalendar>"
            "</iCalendar>");
        bool found = false;
        const auto event = readEvent(xml, &found);
        QVERIFY(found);
        QCOMPARE(event->summary(), QStringLiteral("First"));
        QCOMPARE(event->method(), CANCEL);
        QVERIFY(event->isOrganizer());
        QCOMPARE(event->localStart(), 12);
    }

    void aTreeWithoutEventReadsAsFalse()
    {
        // Starts as true, so the check proves that the reader itself clears it.
        bool found = true;
        readEvent(QStringLiteral("<iCalendar><vCalendar/></iCalendar>"), &found);
        QVERIFY(!found);
        CalendarEvent event;
        event.setSummary(QStringLiteral("kept"));
        // The vevent alone is not enough: with vCalendar as the root the read fails, and a failed
        // read leaves the event's fields as they were.
        QVERIFY(!event.fromICalendarXML(XMLNode::parseString("<vCalendar><vevent/></vCalendar>")));
        QVERIFY(!event.fromICalendarXML(XMLNode()));
        QCOMPARE(event.summary(), QStringLiteral("kept"));
    }

    void aLaterFullTimeDoesNotClearAllDay()
    {
        // The date sets the all-day flag, and the full time after it leaves the flag set.
        const auto event = readEvent(wrap(QStringLiteral("<dtstart>20240501</dtstart>"
                                                         "<dtstart>20240501T063000Z</dtstart>")));
        QVERIFY(event->isAllDay());
    }

    void removedOccurrencesKeepTheirDays()
    {
        // Dates in a list are days, not UTC midnights: the day must not move in a zone west of UTC.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("America/Los_Angeles"));
        // Los Angeles is seven hours behind UTC in May, so midnight UTC on 1 May would fall on 30
        // April there. The trailing comma yields an empty entry, kept as a null date.
        const auto event = readEvent(wrap(QStringLiteral("<exdate>20240501,20240508,</exdate>"
                                                         "<exdate>20240515T170000Z</exdate>")));
        // Comes before the comparison because a failing QCOMPARE leaves the function at once, and
        // later tests would then run in the wrong zone.
        CalendarTestSupport::useTestZones();
        QCOMPARE(event->removedExceptions(),
            (QVector<QDate> { QDate(2024, 5, 1), QDate(2024, 5, 8), QDate(), QDate(2024, 5, 15) }));
    }

    void invitationTextStaysText()
    {
        // Markup in an invitation is kept as the characters it is; the writer escapes it again.
        const auto event = readEvent(wrap(QStringLiteral(
            "<summary>&lt;img src=x onerror=alert(1)&gt;</summary><attendee CN=\"&lt;b&gt;Bo\">MAILTO:bo@x</attendee>"
            "<attendee>mailto:cy@x</attendee>")));
        QCOMPARE(event->summary(), QStringLiteral("<img src=x onerror=alert(1)>"));
        QCOMPARE(event->attendees().at(0).getAddress().getRealName(), QStringLiteral("<b>Bo"));
        QCOMPARE(event->attendees().at(0).getAddress().getPeer(), QStringLiteral("bo@x"));
        // Only the upper-case "MAILTO:" prefix is cut off; in lower case it stays part of the
        // address.
        QCOMPARE(event->attendees().at(1).getAddress().getPeer(), QStringLiteral("mailto:cy@x"));
        QVERIFY(iCalendarText(*event).contains(QLatin1String("&lt;img src=x onerror=alert(1)&gt;")));
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestEventICalendar)
#include "tst_eventicalendar.moc"
