// iCalendar text read into event records: one table of real shapes (alarms, day events,
// busy states, addresses, recurrence rules, zones, attachments, several events), each row
// naming the fields it checks.

#include "LibicalWrapper.h"

#include "Calendar/CalendarEvent.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <algorithm>

using namespace Kestrune::Calendars;

namespace {

// Feeds iCalendar text to LibicalWrapper and compares the records it yields with expected text.
// The helpers calendar() and vevent() wrap a few property lines into a full calendar, and
// describe() turns an event into a map from field name to string, using utc() and ruleText(). A
// table row then needs only "field=value" lines for the fields it cares about. Separate tests
// cover a second event, long series with changed occurrences, progress and cancelling, and input
// that yields no event. An invalid time is shown as "-".
QString utc(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")) : QStringLiteral("-");
}

// Indexed by ByDay::weekDay() and the rule's week start, with Sunday at 0; the eighth entry is for
// a value of 7, which names no day.
const char* const DayNames[] = { "SU", "MO", "TU", "WE", "TH", "FR", "SA", "--" };

QString ruleText(const RecurrencyRule& rule)
{
    // Indexed by the rule's frequency, so the order must follow that enum. There is no entry
    // shorter than a day.
    static const char* const Frequencies[] = { "daily", "weekly", "monthly", "yearly" };
    QStringList days;
    for (const ByDay& day : rule.getByDay()) {
        // Day and week number: the second Tuesday is TU/2, the last Sunday SU/-1, and a day
        // without a number, as in BYDAY=MO, is MO/0.
        days << QStringLiteral("%1/%2").arg(QLatin1String(DayNames[day.weekDay()])).arg(day.week());
    }
    QStringList months;
    for (int month : rule.getByMonth()) {
        months << QString::number(month);
    }
    QStringList monthDays;
    for (int day : rule.getByMonthDay()) {
        monthDays << QString::number(day);
    }
    // Each arg() call fills the lowest placeholders still open, so the order of the calls matters.
    // An empty list leaves nothing between its label and the next, which is why expected lines
    // have two spaces there.
    return QStringLiteral("%1 wkst %2 every %3 count %4 until %5 byday %6 bymonth %7 bymonthday %8 from %9")
        .arg(QLatin1String(Frequencies[rule.getFrequency()]), QLatin1String(DayNames[rule.getStartWeekDay()]))
        .arg(rule.getInterval())
        .arg(rule.getCount())
        .arg(rule.storedUntil().isValid() ? rule.storedUntil().toString(Qt::ISODate) : QStringLiteral("-"),
            days.join(QLatin1Char(',')), months.join(QLatin1Char(',')), monthDays.join(QLatin1Char(',')),
            rule.getDateStart().toString(Qt::ISODate));
}

/// Every field a row may check, as text.
QMap<QString, QString> describe(const CalendarEvent& event)
{
    // The keys are the names that rows use. A new field must be added here before a row can check
    // it.
    QMap<QString, QString> fields;
    fields[QStringLiteral("uid")] = event.eventUid();
    fields[QStringLiteral("summary")] = event.summary();
    fields[QStringLiteral("location")] = event.location();
    fields[QStringLiteral("description")] = event.description();
    fields[QStringLiteral("start")] = utc(event.dateStart());
    fields[QStringLiteral("endReal")] = utc(event.dateEndReal());
    fields[QStringLiteral("allDay")] = event.isAllDay() ? QStringLiteral("yes") : QStringLiteral("no");
    // Enum values are compared as numbers; the rows below show 0 for busy, 1 for free, 2 for
    // tentative and 4 for out of office.
    fields[QStringLiteral("busy")] = QString::number(event.busyStatus());
    fields[QStringLiteral("method")] = QString::number(event.method());
    fields[QStringLiteral("priority")] = QString::number(event.priority());
    fields[QStringLiteral("stamp")] = event.dateStamp();
    const Alarm alarm = event.alarm();
    // The trigger is in seconds before the start, so -PT15M gives 900. Without an alarm both texts
    // are empty and the trigger is -1, which leaves "  -1" with its two leading spaces.
    fields[QStringLiteral("alarm")]
        = QStringLiteral("%1 %2 %3").arg(alarm.getAction(), alarm.getDescription()).arg(alarm.trigger());
    fields[QStringLiteral("recurrent")] = event.isRecurrent() ? QStringLiteral("yes") : QStringLiteral("no");
    fields[QStringLiteral("rule")] = ruleText(event.recurrenceRule());
    fields[QStringLiteral("recurrenceId")] = utc(event.recurrenceId());
    const auto organizer = event.organizer();
    // Name and address with a bar between, so a missing name still shows as "|address".
    fields[QStringLiteral("organizer")] = organizer.getRealName() + QLatin1Char('|') + organizer.getPeer();
    QStringList attendees;
    for (const Attendee& attendee : event.attendees()) {
        attendees << QStringLiteral("%1|%2 r%3 p%4 %5")
                         .arg(attendee.getAddress().getRealName(), attendee.getAddress().getPeer())
                         .arg(attendee.getRole())
                         .arg(attendee.getPartstat())
                         .arg(attendee.rsvp() ? QStringLiteral("rsvp") : QStringLiteral("-"));
    }
    fields[QStringLiteral("attendees")] = attendees.join(QStringLiteral("; "));
    QStringList parts;
    for (const auto& part : event.mimes()) {
        // File name, size in bytes and content. A link has neither name nor content here and comes
        // out as " 0 []".
        parts << QStringLiteral("%1 %2 [%3]")
                     .arg(part.dispositionName())
                     .arg(part.estimatedSize())
                     .arg(QString::fromUtf8(part.value()));
    }
    fields[QStringLiteral("parts")] = parts.join(QStringLiteral("; "));
    QStringList removed;
    for (const QDate& day : event.removedExceptions()) {
        removed << day.toString(Qt::ISODate);
    }
    fields[QStringLiteral("removed")] = removed.join(QLatin1Char(','));
    QStringList exceptions;
    for (const auto& exception : event.exceptions()) {
        // The slot it replaces, its summary and its new start, so a moved occurrence shows both
        // times.
        exceptions << QStringLiteral("%1 %2 at %3")
                          .arg(utc(exception->recurrenceId()), exception->summary(), utc(exception->dateStart()));
    }
    fields[QStringLiteral("exceptions")] = exceptions.join(QStringLiteral("; "));
    return fields;
}

// @p head goes before the events, the place for a METHOD line or a VTIMEZONE. Both parts must end
// with a line break.
QByteArray calendar(const QByteArray& body, const QByteArray& head = QByteArray())
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + head;
    text += body;
    text += "END:VCALENDAR\r\n";
    // The first replace also turns a ready "\r\n" into "\r\r\n", and the second brings it back.
    // Body text may thus use either line end, and the result has CRLF throughout.
    text.replace("\n", "\r\n").replace("\r\r\n", "\r\n");
    return text;
}

// The UID is the same in each event made here, so two of them belong together unless the caller
// changes "e1@" in one. @p properties must end with a line break, or END:VEVENT would join its
// last line.
QByteArray vevent(const QByteArray& properties)
{
    return "BEGIN:VEVENT\nUID:e1@example.test\nDTSTAMP:20240301T080000Z\n" + properties + "END:VEVENT\n";
}

/// @p count changed occurrences of one daily series (one UID), the series itself last: the
/// shape of a big exported calendar.
QByteArray seriesWithChangedOccurrences(int count)
{
    QByteArray body;
    body.reserve(count * 160 + 200);
    // The series starts on 1 January and the first changed occurrence is the day after, so each
    // one falls on a day of the daily rule.
    const QDateTime first(QDate(2024, 1, 2), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        // The same moment serves as RECURRENCE-ID and DTSTART: the occurrence keeps its time and
        // only the summary differs.
        const QByteArray at = first.addDays(i).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        body += vevent("SUMMARY:Changed " + QByteArray::number(i) + "\nRECURRENCE-ID:" + at + "\nDTSTART:" + at + "\n");
    }
    // With the series last, its occurrences have all been read before the event they belong to is
    // known.
    body += vevent("SUMMARY:Series\nDTSTART:20240101T080000Z\nRRULE:FREQ=DAILY\n");
    return calendar(body);
}

// The TZID is no name a zone database has, so the times can be right only if these rules are used:
// the last Sunday of March to +02:00, the last Sunday of October back to +01:00.
const QByteArray Berlin = "BEGIN:VTIMEZONE\nTZID:Custom Berlin\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                          "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:19700329T020000\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                          "END:DAYLIGHT\nEND:VTIMEZONE\n";

} // namespace

class tst_LibicalWrapper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventsCarryWhatTheTextSays_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("eventCount");
        // "field=value" lines; each names a field of the first event.
        QTest::addColumn<QStringList>("expected");

        // A fold is a line break and one space, so of the two spaces after "Trip to" one goes and
        // one stays. The escapes "\\," and "\\n" become a comma and a line break, while DTSTAMP is
        // kept as written.
        QTest::newRow("texts unescaped, times in UTC")
            << calendar(vevent("SUMMARY:Trip to\n  the lake\nLOCATION:Lake\\, north shore\n"
                               "DESCRIPTION:Bring\\nboots\nDTSTART:20240601T080000Z\nDTEND:20240601T090000Z\n"
                               "PRIORITY:1\n"))
            << 1
            << QStringList { "uid=e1@example.test", "summary=Trip to the lake", "location=Lake, north shore",
                   "description=Bring\nboots", "start=2024-06-01T08:00:00Z", "endReal=2024-06-01T09:00:00Z",
                   "allDay=no", "priority=1", "stamp=20240301T080000Z", "method=0", "recurrent=no" };
        // Unlike the event's own texts, the alarm's description keeps its backslash.
        QTest::newRow("an alarm fifteen minutes ahead") << calendar(
            vevent("DTSTART:20240601T080000Z\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Soon\\, go\n"
                   "TRIGGER:-PT15M\nEND:VALARM\n")) << 1 << QStringList { "alarm=DISPLAY Soon\\, go 900" };
        QTest::newRow("no alarm") << calendar(vevent("DTSTART:20240601T080000Z\n")) << 1
                                  << QStringList { "alarm=  -1" };
        // The end of a day event is the day after its last day; it is kept, not moved on by one.
        QTest::newRow("dates make a day event ending where DTEND says")
            << calendar(vevent("DTSTART;VALUE=DATE:20240329\nDTEND;VALUE=DATE:20240402\n")) << 1
            << QStringList { "allDay=yes", "start=2024-03-29T00:00:00Z", "endReal=2024-04-02T00:00:00Z" };
        // Being a date is not enough: without a DTEND the event counts as timed, starting at
        // midnight UTC.
        QTest::newRow("a date start without end is no day event") << calendar(
            vevent("DTSTART;VALUE=DATE:20240329\n")) << 1 << QStringList { "allDay=no", "start=2024-03-29T00:00:00Z" };
        // No DTEND here, so the end is worked out: 08:00 and 1 h 30 min make 09:30.
        QTest::newRow("a duration gives the end") << calendar(vevent("DTSTART:20240601T080000Z\nDURATION:PT1H30M\n"))
                                                  << 1 << QStringList { "endReal=2024-06-01T09:30:00Z" };
        // RFC 5545: an event without TRANSP is OPAQUE, it makes its time busy.
        QTest::newRow("no busy status is busy")
            << calendar(vevent("DTSTART:20240601T080000Z\n")) << 1 << QStringList { "busy=0" };
        QTest::newRow("transparent is free")
            << calendar(vevent("DTSTART:20240601T080000Z\nTRANSP:TRANSPARENT\n")) << 1 << QStringList { "busy=1" };
        QTest::newRow("opaque is busy") << calendar(vevent("DTSTART:20240601T080000Z\nTRANSP:OPAQUE\n")) << 1
                                        << QStringList { "busy=0" };
        // Here TRANSP comes after the busy status and must not overwrite it; the next row has them
        // the other way round.
        QTest::newRow("the busy status wins over transparent, before or after it") << calendar(
            vevent("DTSTART:20240601T080000Z\nX-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\n"
                   "TRANSP:TRANSPARENT\n")) << 1 << QStringList { "busy=2" };
        QTest::newRow("free by the busy status though opaque")
            << calendar(vevent("DTSTART:20240601T080000Z\nTRANSP:OPAQUE\nX-MICROSOFT-CDO-BUSYSTATUS:FREE\n")) << 1
            << QStringList { "busy=1" };
        QTest::newRow("busy status out of office")
            << calendar(vevent("DTSTART:20240601T080000Z\nX-MICROSOFT-CDO-BUSYSTATUS:OOF\n")) << 1
            << QStringList { "busy=4" };
        // The value is matched by case. One that is not recognised leaves the event busy, it does
        // not fail the read.
        QTest::newRow("busy status in lower case is busy")
            << calendar(vevent("DTSTART:20240601T080000Z\nX-MICROSOFT-CDO-BUSYSTATUS:oof\n")) << 1
            << QStringList { "busy=0" };
        // The scheme is cut off in capitals or small letters, and an address without one is kept
        // whole. An attendee that gives no role or status gets 0 for both.
        QTest::newRow("organizer with a capital scheme, attendees with and without one")
            << calendar(vevent("DTSTART:20240601T080000Z\nORGANIZER;CN=Bob Smith:MAILTO:bob@example.test\n"
                               "ATTENDEE;CN=Alice;PARTSTAT=ACCEPTED;ROLE=OPT-PARTICIPANT;RSVP=TRUE:"
                               "mailto:alice@example.test\nATTENDEE:carol@example.test\n"))
            << 1
            << QStringList { "organizer=Bob Smith|bob@example.test",
                   "attendees=Alice|alice@example.test r1 p1 rsvp; |carol@example.test r0 p0 -" };
        // No WKST gives Monday and no COUNT gives 0. UNTIL is compared as a day only.
        QTest::newRow("weekly on plain days keeps them plain, with its end")
            << calendar(vevent("DTSTART:20240603T080000Z\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;"
                               "UNTIL=20240630T000000Z\n"))
            << 1
            << QStringList { "recurrent=yes",
                   "rule=weekly wkst MO every 2 count 0 until 2024-06-30 byday MO/0,WE/0 bymonth  bymonthday  "
                   "from 2024-06-03" };
        // BYDAY lists Tuesday first, yet the days come back with Sunday first, so the expected
        // text does not follow the order of the input.
        QTest::newRow("monthly on the second Tuesday and the last Sunday")
            << calendar(vevent("DTSTART:20240611T080000Z\nRRULE:FREQ=MONTHLY;COUNT=6;BYDAY=2TU,-1SU;WKST=SU\n")) << 1
            << QStringList { "rule=monthly wkst SU every 1 count 6 until - byday SU/-1,TU/2 bymonth  bymonthday  "
                             "from 2024-06-11" };
        QTest::newRow("yearly by month and day")
            << calendar(vevent("DTSTART:20240704T080000Z\nRRULE:FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4\n")) << 1
            << QStringList { "rule=yearly wkst MO every 1 count 0 until - byday  bymonth 7 bymonthday 4 "
                             "from 2024-07-04" };
        // The count is kept as it is, so three hourly occurrences become three daily ones.
        QTest::newRow("hourly is daily")
            << calendar(vevent("DTSTART:20240601T080000Z\nRRULE:FREQ=HOURLY;COUNT=3\n")) << 1
            << QStringList { "rule=daily wkst MO every 1 count 3 until - byday  bymonth  bymonthday  from 2024-06-01" };
        QTest::newRow("a recurrence id alone marks a recurrent event with the default rule")
            << calendar(vevent("DTSTART:20240601T080000Z\nRECURRENCE-ID:20240601T080000Z\n")) << 1
            << QStringList { "recurrent=yes", "recurrenceId=2024-06-01T08:00:00Z",
                   "rule=daily wkst MO every 1 count 0 until - byday  bymonth  bymonthday  from 2024-06-01" };
        // An EXDATE is a moment, but what is kept of it is the day.
        QTest::newRow("removed occurrences")
            << calendar(vevent("DTSTART:20240603T080000Z\nRRULE:FREQ=DAILY\nEXDATE:20240605T080000Z\n"
                               "EXDATE:20240607T080000Z\n"))
            << 1 << QStringList { "removed=2024-06-05,2024-06-07" };
        // One clock time on both sides of the change: 10:00 is 08:00 UTC in June at +02:00 and
        // 09:00 UTC in December at +01:00.
        QTest::newRow("a zone the text defines") << calendar(
            vevent("DTSTART;TZID=Custom Berlin:20240601T100000\nDTEND;TZID=Custom Berlin:20241201T100000\n"),
            Berlin) << 1 << QStringList { "start=2024-06-01T08:00:00Z", "endReal=2024-12-01T09:00:00Z" };
        // Tokyo is nine hours ahead, so 10:00 there is 01:00 UTC. The calendar has no VTIMEZONE,
        // the name alone must do.
        QTest::newRow("a zone by its IANA name") << calendar(vevent("DTSTART;TZID=Asia/Tokyo:20240601T100000\n")) << 1
                                                 << QStringList { "start=2024-06-01T01:00:00Z" };
        QTest::newRow("a zone by its Windows name")
            << calendar(vevent("DTSTART;TZID=Tokyo Standard Time:20240601T100000\n")) << 1
            << QStringList { "start=2024-06-01T01:00:00Z" };
        QTest::newRow("an inline file and a link")
            << calendar(vevent("DTSTART:20240601T080000Z\nATTACH;VALUE=BINARY;ENCODING=BASE64;X-FILENAME=a.txt:"
                               "aGVsbG8=\nATTACH:https://example.test/agenda.pdf\n"))
            << 1 << QStringList { "parts=a.txt 5 [hello];  0 []" };
        // The name keeps its 13 characters, but no slash is left in it that could lead to another
        // folder.
        QTest::newRow("a file name with a path stays in its folder") << calendar(
            vevent("DTSTART:20240601T080000Z\nATTACH;VALUE=BINARY;ENCODING=BASE64;"
                   "X-FILENAME=../../.bashrc:aGk=\n")) << 1 << QStringList { "parts=___.__.bashrc 2 [hi]" };
        QTest::newRow("the calendar's method")
            << calendar(vevent("DTSTART:20240601T080000Z\n"), "METHOD:REQUEST\n") << 1 << QStringList { "method=1" };
        // The replace() acts on the second event only and gives it a UID of its own. The attendee
        // list checks that the second event's address does not end up in the first.
        QTest::newRow("two events stay two") << calendar(
            vevent("SUMMARY:First\nDTSTART:20240601T080000Z\nATTENDEE:a@example.test\n")
            + vevent("SUMMARY:Second\nDTSTART:20240602T080000Z\nATTENDEE:b@example.test\n").replace("e1@", "e2@"))
                                             << 2
                                             << QStringList { "summary=First", "attendees=|a@example.test r0 p0 -" };
        // The two share a UID, and the RECURRENCE-ID names the 08:00 slot of 4 June, so the result
        // is one event with an exception that starts at 10:00.
        QTest::newRow("a changed occurrence belongs to its series")
            << calendar(vevent("SUMMARY:Stand-up\nDTSTART:20240603T080000Z\nRRULE:FREQ=DAILY;COUNT=5\n")
                   + vevent("SUMMARY:Late stand-up\nRECURRENCE-ID:20240604T080000Z\nDTSTART:20240604T100000Z\n"))
            << 1
            << QStringList { "summary=Stand-up",
                   "exceptions=2024-06-04T08:00:00Z Late stand-up at 2024-06-04T10:00:00Z" };
    }

    void eventsCarryWhatTheTextSays()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, eventCount);
        QFETCH(QStringList, expected);
        const LibicalWrapper wrapper(text);
        QVERIFY(wrapper.isValid());
        const auto events = wrapper.events();
        QCOMPARE(events.size(), eventCount);
        // event() is the first of events(), and it is the only one that the field lines look at;
        // the others are just counted.
        const auto first = wrapper.event();
        QVERIFY(first);
        const QMap<QString, QString> fields = describe(*first);
        for (const QString& line : expected) {
            // Split at the first '=' only, so a value may contain more of them.
            const QString key = line.section(QLatin1Char('='), 0, 0);
            // Without this, a misspelt key would read as an empty value, and a line that expects
            // an empty value would pass.
            QVERIFY2(fields.contains(key), qPrintable(key));
            // The whole line is compared, so a failure names the field as well as the two values.
            QCOMPARE(QString(key + QLatin1Char('=') + fields.value(key)), line);
        }
    }

    void theSecondEventKeepsItsOwnFields()
    {
        // The first event has no attendee and the second has one, so fields left over from the
        // first, or given to the wrong event, would show.
        const LibicalWrapper wrapper(calendar(vevent("SUMMARY:First\nDTSTART:20240601T080000Z\n")
            + vevent("SUMMARY:Second\nDTSTART:20240602T080000Z\nATTENDEE:b@example.test\n").replace("e1@", "e2@")));
        const auto events = wrapper.events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(1)->summary(), QStringLiteral("Second"));
        QCOMPARE(events.at(1)->eventUid(), QStringLiteral("e2@example.test"));
        QCOMPARE(events.at(1)->attendees().size(), 1);
        QCOMPARE(utc(events.at(1)->dateStart()), QStringLiteral("2024-06-02T08:00:00Z"));
    }

    // Every changed occurrence of a big series is hung on its series, in order. (That this
    // stays linear in their number, where a walk over every event per occurrence took 15 s for
    // 20,000, is measured by bench_changedoccurrences.)
    void changedOccurrencesAreHungOnTheirSeries()
    {
        const LibicalWrapper large(seriesWithChangedOccurrences(10000));
        const auto events = large.events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()->exceptions().size(), 10000);
        QCOMPARE(events.first()->exceptions().first()->summary(), QStringLiteral("Changed 0"));
        // First and last together show that the order of the text is kept, from 0 to 9999.
        QCOMPARE(events.first()->exceptions().last()->summary(), QStringLiteral("Changed 9999"));
        // eventCount() counts the VEVENTs in the text, 10000 changed ones and the series, while
        // events() gives the series alone.
        QCOMPARE(large.eventCount(), 10001);
    }

    void progressIsToldAndCanStopTheWork()
    {
        const LibicalWrapper wrapper(seriesWithChangedOccurrences(1000));
        QVector<int> told;
        QCOMPARE(wrapper
                     .events([&told](int done, int total) {
                         told << done;
                         // Returning false stops the work, so a total other than 1001 would end it
                         // early and leave no events to count.
                         return total == 1001;
                     })
                     .size(),
            1);
        // The first report comes before an event is done, and the last one when all 1001 are.
        QCOMPARE(told.first(), 0);
        QCOMPARE(told.last(), 1001);
        // Stopped at the first report: the list is empty, not a part of the events.
        QVERIFY(wrapper.events([](int, int) { return false; }).isEmpty());
    }

    void textsThatAreNoCalendarGiveNoEvent_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not iCalendar") << QByteArray("hello, world\n");
        QTest::newRow("a calendar without events") << calendar(QByteArray());
        // The event itself is well formed; what is missing is the VCALENDAR around it.
        QTest::newRow("a bare event without calendar") << vevent("DTSTART:20240601T080000Z\n");
        QTest::newRow("only a task") << calendar("BEGIN:VTODO\nUID:t@example.test\nEND:VTODO\n");
    }

    void textsThatAreNoCalendarGiveNoEvent()
    {
        QFETCH(QByteArray, text);
        const LibicalWrapper wrapper(text);
        // Only the events are asked for. Whether such a text counts as valid is left open, as it
        // differs from having no event.
        QVERIFY(!wrapper.event());
        QVERIFY(wrapper.events().isEmpty());
    }

    void theTextEndsAtItsFirstNulByte()
    {
        QByteArray text = calendar(vevent("SUMMARY:Kept\nDTSTART:20240601T080000Z\n"));
        // Put just before SUMMARY, so what comes before the NUL ends after DTSTAMP, in the middle
        // of the event.
        text.insert(text.indexOf("SUMMARY"), '\0');
        // Either outcome will do, no event or one without a summary, as long as nothing behind the
        // NUL is read.
        QVERIFY(!LibicalWrapper(text).event() || LibicalWrapper(text).event()->summary().isEmpty());
        const QString asText = QString::fromUtf8(calendar(vevent("SUMMARY:Grüße\nDTSTART:20240601T080000Z\n")));
        // The constructor that takes a QString must pass the text on as UTF-8, or the letters
        // outside ASCII would not survive.
        QCOMPARE(LibicalWrapper(asText).event()->summary(), QStringLiteral("Grüße"));
    }
};

QTEST_GUILESS_MAIN(tst_LibicalWrapper)
#include "tst_libicalwrapper.moc"
