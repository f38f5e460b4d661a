/*
 * Checks the rules by which CalendarEvent stores, derives and copies its values, with no server or
 * database behind it. The slots build their own events, set fields through the setters and compare
 * what the getters derive from them: all-day ends, the alarm moment, the last day of a recurrence.
 * Further slots follow the details tree and its kept text through parsing, copying and rebuilding.
 * The time zone set once at the start is shared by the whole run, and the last slot copies two
 * events into each other from two threads.
 */
#include "CalendarTestSupport.h"

#include "Calendar/CalendarEvent.h"

#include <QtConcurrent/QtConcurrent>
#include <QtTest/QtTest>

using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;

namespace {

// Expected moments are built in UTC, so the results do not depend on the zone of the machine that
// runs the test. Without hour and minute it gives midnight, the form in which all-day dates are
// compared.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

} // namespace

class TestCalendarEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others, so the zones are in place before the first
    // event is made.
    void initTestCase() { CalendarTestSupport::useTestZones(); }

    void aDefaultEventIsEmpty()
    {
        const CalendarEvent event;
        // The ids, the sequence and the alarm trigger start at -1, which keeps "never set" apart
        // from a real 0.
        QCOMPARE(event.iid(), -1);
        QCOMPARE(event.uid(), -1);
        QCOMPARE(event.origUid(), -1);
        QCOMPARE(event.sequence(), -1);
        QCOMPARE(event.method(), PUBLISH);
        QCOMPARE(event.busyStatus(), BusyStatus::FREE);
        QCOMPARE(event.priority(), PriorityNone);
        QCOMPARE(event.alarm().trigger(), -1);
        QVERIFY(event.attendees().isEmpty());
        QVERIFY(!event.alarmDateTime().isValid());
    }

    void anAllDayEventHidesItsExclusiveEnd()
    {
        CalendarEvent event;
        event.setIsAllDay(true);
        // The start is given as 10:00 in the application zone but reads back as midnight UTC of 1
        // May: an all-day event keeps the date and drops the time of day and the zone.
        event.setDateStart(QDateTime(QDate(2024, 5, 1), QTime(10, 0), CalendarTestSupport::applicationZone()));
        // The stored end is exclusive. With 3 May stored, dateEnd() gives 2 May, the last day the
        // event covers, while dateEndReal() gives 3 May unchanged.
        event.setDateEndReal(utc(2024, 5, 3));
        QCOMPARE(event.dateStart(), utc(2024, 5, 1));
        QCOMPARE(event.dateEnd(), utc(2024, 5, 2));
        QCOMPARE(event.dateEndReal(), utc(2024, 5, 3));

        // The end the user gives is the last day; the stored one is the day after.
        event.setDateEnd(utc(2024, 5, 2));
        QCOMPARE(event.dateEndReal(), utc(2024, 5, 3));
    }

    void theAllDaySetterShiftsTheEndOnEveryCall()
    {
        CalendarEvent event;
        event.setDateStart(utc(2024, 5, 1));
        event.setDateEnd(utc(2024, 5, 2));
        // The setter does not look at whether the flag changes. The end stored as 2 May moves to 3
        // May and then 4 May with the two calls, and the later call with false takes one day off
        // again, leaving 3 May. Code that repeats the call with the same value therefore moves the
        // end.
        event.setIsAllDay(true);
        event.setIsAllDay(true);
        QCOMPARE(event.dateEndReal(), utc(2024, 5, 4));
        event.setIsAllDay(false);
        QCOMPARE(event.dateEndReal(), utc(2024, 5, 3));
    }

    void anEventWithoutEndEndsAtItsStart()
    {
        CalendarEvent event;
        event.setDateStart(utc(2024, 5, 1, 9));
        // No end was set, so the start stands in for it and the event has no length.
        QCOMPARE(event.dateEnd(), utc(2024, 5, 1, 9));
    }

    void theAlarmMomentCountsBackFromTheStart()
    {
        CalendarEvent event;
        event.setDateStart(utc(2024, 5, 1, 9));
        // The trigger counts seconds before the start: 300 seconds before 09:00 is 08:55.
        event.setAlarm(Alarm(300));
        QCOMPARE(event.alarmDateTime(), utc(2024, 5, 1, 8, 55));
        // Taken as a number, -1 would mean one second after the start. It stands for "no alarm"
        // instead, so the moment must come out invalid.
        event.setAlarm(Alarm(-1));
        QVERIFY(!event.alarmDateTime().isValid());
    }

    void attendeesAreMatchedByAddress()
    {
        CalendarEvent event;
        const Address bo(QStringLiteral("bo@example.com"), QStringLiteral("Bo"));
        event.addAttendee(bo, NeedsAction);
        // Adding the same address and name again updates the entry: the list stays at one
        // attendee, whose state goes from NeedsAction to Accepted.
        event.addAttendee(bo, Accepted);
        QCOMPARE(event.attendees().size(), 1);
        QCOMPARE(event.attendees().at(0).getPartstat(), Accepted);

        // Another display name is another attendee for the exact match …
        event.addAttendee(Address(QStringLiteral("bo@example.com"), QStringLiteral("Robert")), Declined);
        QCOMPARE(event.attendees().size(), 2);
        QVERIFY(event.hasAttendee(bo));
        // The exact match compares the name as well, so an address without a name equals neither
        // "Bo" nor "Robert".
        QVERIFY(!event.hasAttendee(Address(QStringLiteral("bo@example.com"), QString())));

        // … while a reply finds its attendee by the mail address alone, in any letter case.
        QVERIFY(event.setPartstat(Address(QStringLiteral("BO@Example.com"), QString()), Tentative));
        // Both entries now carry this mail address. The check looks at the first one, Bo, which
        // had been Accepted.
        QCOMPARE(event.attendees().at(0).getPartstat(), Tentative);
        // An address that is not in the list is reported by false, so the caller can tell that no
        // attendee took the answer.
        QVERIFY(!event.setPartstat(Address(QStringLiteral("al@example.com"), QString()), Tentative));
    }

    void attendeesByRoleKeepTheirOrder()
    {
        CalendarEvent event;
        event.setAttendees({ Attendee(Address(QStringLiteral("a@x"), QString()), OptParticipant),
            Attendee(Address(QStringLiteral("b@x"), QString()), ReqParticipant),
            Attendee(Address(QStringLiteral("c@x"), QString()), OptParticipant),
            Attendee(Address(QStringLiteral("d@x"), QString()), NonParticipant) });
        QCOMPARE(event.attendees(OptParticipant).toAddressCollection().toString(), QStringLiteral("a@x,c@x"));
        // The result follows the attendee list, not the order of the roles asked for:
        // NonParticipant is named first, yet b comes before d.
        QCOMPARE(event.attendees(QVector<Role> { NonParticipant, ReqParticipant }).toAddressCollection().toString(),
            QStringLiteral("b@x,d@x"));
    }

    void aCopyOwnsItsExceptionsAndSharesTheDetails()
    {
        CalendarEvent source;
        source.setSize(4096);
        source.setRecurrent(true);
        source.setSummary(QStringLiteral("Stand-up"));
        source.setDetails(QStringLiteral("<EMail UID=\"7\"/>"));
        for (int day : { 2, 3 }) {
            auto exception = QSharedPointer<CalendarEvent>::create();
            exception->setRecurrenceId(utc(2024, 5, day, 9));
            exception->setSummary(QStringLiteral("moved"));
            source.addException(exception);
        }

        CalendarEvent copy(source);
        // The size belongs to the single object and is not copied: the source has 4096, the new
        // copy starts at 0, and the assignment further down leaves the target's own 12 in place.
        QCOMPARE(copy.size(), 0);
        QCOMPARE(copy.exceptions().size(), 2);
        // The exceptions are held through shared pointers, so copying the pointers alone would let
        // a change in the copy reach the source. The copy has to make objects of its own, as the
        // summary check after this shows.
        QVERIFY(copy.exceptions().at(0) != source.exceptions().at(0));
        copy.exceptions().at(0)->setSummary(QStringLiteral("changed in the copy"));
        QCOMPARE(source.exceptions().at(0)->summary(), QStringLiteral("moved"));
        QVERIFY(copy.detailsNode() == source.detailsNode());
        // By now the two events differ in size and in the summary of one exception, so this
        // comparison relies on the dump covering neither.
        QCOMPARE(CalendarTestSupport::dump(copy), CalendarTestSupport::dump(source));

        CalendarEvent assigned;
        assigned.setSize(12);
        assigned = source;
        QCOMPARE(assigned.size(), 12);
        QCOMPARE(assigned.summary(), QStringLiteral("Stand-up"));
    }

    void detailsTextsKeepTheInnermostMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("gone");
        // An empty last column means that there is no text to look for as removed.
        QTest::newRow("one message") << QStringLiteral("<EMail UID=\"7\"><Subject>Only</Subject></EMail>")
                                     << QStringLiteral("Only") << QString();
        QTest::newRow("a message in a message")
            << QStringLiteral("<EMail UID=\"1\"><Subject>Outer</Subject><EMail UID=\"2\"><Subject>Inner</Subject>"
                              "</EMail></EMail>")
            << QStringLiteral("Inner") << QStringLiteral("Outer");
    }

    void detailsTextsKeepTheInnermostMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, gone);
        CalendarEvent event;
        event.setDetails(text);
        const QString details = event.details();
        // Whichever message is kept, it must be the root of the text, with no outer element left
        // around it.
        QVERIFY2(details.startsWith(QStringLiteral("<EMail")), qPrintable(details));
        QVERIFY2(details.contains(kept), qPrintable(details));
        if (!gone.isEmpty()) {
            QVERIFY2(!details.contains(gone), qPrintable(details));
        }
        // The tree is the event's own: a change made through the event shows in it alone.
        CalendarEvent other;
        other.setDetails(text);
        // The text in "details" was taken before this change. The other event was parsed from the
        // same text, so it must still give exactly that after applyDetails() has rebuilt this
        // event's tree.
        event.setSummary(QStringLiteral("Changed"));
        event.applyDetails();
        QCOMPARE(other.details(), details);
    }

    void aKeptDetailsTextFollowsEveryChangeOfTheTree()
    {
        // Given an event whose details text is kept
        CalendarEvent event;
        event.setDetails(QStringLiteral("<EMail UID=\"7\"><Subject>First</Subject></EMail>"));
        const QString made = event.details();
        event.keepDetailsText();
        QCOMPARE(event.details(), made);

        // Then a copy keeps the same text, and a new tree replaces the kept text, however it
        // comes: parsed from text, set as a node, or made from the event's fields
        CalendarEvent copy(event);
        QCOMPARE(copy.details(), made);
        event.setDetails(QStringLiteral("<EMail UID=\"8\"><Subject>Second</Subject></EMail>"));
        QVERIFY(event.details().contains(QStringLiteral("Second")));
        // The copy was made before the event got its second tree, so it still answers with the
        // first text.
        QCOMPARE(copy.details(), made);
        copy.keepDetailsText();
        copy.setDetailsNode(XMLNode::parseString("<EMail UID=\"9\"><Subject>Third</Subject></EMail>"));
        QVERIFY(copy.details().contains(QStringLiteral("Third")));
        // A text containing "Second" is kept on purpose here. If applyDetails() left it in place,
        // the check below would find the old subject.
        event.keepDetailsText();
        event.setSummary(QStringLiteral("Fourth"));
        event.applyDetails();
        QVERIFY2(!event.details().contains(QStringLiteral("Second")), qPrintable(event.details()));

        // And a dropped text is made again from the tree
        copy.keepDetailsText();
        // Dropping loses no content: the tree still holds the third message, and the next
        // details() call writes it out again.
        copy.dropDetailsText();
        QVERIFY(copy.details().contains(QStringLiteral("Third")));
    }

    void anExceptionTakesTheParentsIdentityAndKeepsItsOwnTimes()
    {
        CalendarEvent parent;
        parent.setIid(3);
        parent.setUid(40);
        parent.setEventUid(QStringLiteral("ev-1"));
        parent.setSummary(QStringLiteral("Review"));
        parent.setOrganizer(QStringLiteral("al@example.com"), QStringLiteral("Al"));
        parent.setDateStart(utc(2024, 5, 1, 9));

        CalendarEvent instance;
        instance.setDateStart(utc(2024, 5, 8, 11));
        // The recurrence id names the slot in the series, 09:00, while the start says where the
        // instance was moved to, 11:00. Both must survive the copy from the parent, which starts
        // on another day.
        instance.setRecurrenceId(utc(2024, 5, 8, 9));
        instance.setAttendees({ Attendee(Address(QStringLiteral("bo@x"), QString())) });
        instance.copyFromParentEvent(parent);

        QCOMPARE(instance.iid(), 3);
        QCOMPARE(instance.uid(), 40);
        QCOMPARE(instance.eventUid(), QStringLiteral("ev-1"));
        QCOMPARE(instance.summary(), QStringLiteral("Review"));
        QCOMPARE(instance.organizer(), Address(QStringLiteral("al@example.com"), QStringLiteral("Al")));
        QCOMPARE(instance.dateStart(), utc(2024, 5, 8, 11));
        QCOMPARE(instance.recurrenceId(), utc(2024, 5, 8, 9));
        // The parent has no attendees, so a count of one shows that the instance's own list was
        // not overwritten.
        QCOMPARE(instance.attendees().size(), 1);
    }

    void sharedCalendarsBeginWithATilde()
    {
        CalendarEvent event;
        event.setCalendarName(QStringLiteral("~bob/Calendar"));
        QVERIFY(event.isShared());
        // A tilde anywhere but at the front is an ordinary character of the name.
        event.setCalendarName(QStringLiteral("Calendar~"));
        QVERIFY(!event.isShared());
    }

    void untilBelongsToRecurringEventsOnly()
    {
        CalendarEvent event;
        event.setDateStart(utc(2024, 3, 4, 9));
        event.setRecurrenceRule(RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 0, QDate(2024, 6, 1)));
        // The rule already carries its end date, but until() gives no date as long as the event is
        // not marked as recurrent.
        QVERIFY(!event.until().isValid());
        event.setRecurrent(true);
        QCOMPARE(event.until(), QDate(2024, 6, 1));

        // A count is counted from the event's own start.
        RecurrencyRule fortnightly(RecurrencyRule::WEEKLY, Monday, 2, 5, QDate());
        fortnightly.addByDay(ByDay(Monday, 0));
        event.setRecurrenceRule(fortnightly);
        // Every second Monday, five times, from 4 March: 4 March, 18 March, 1 April, 15 April, 29
        // April. The start itself counts as the first.
        QCOMPARE(event.until(), QDate(2024, 4, 29));
    }

    void copiesInOppositeDirectionsDoNotDeadlock()
    {
        auto a = QSharedPointer<CalendarEvent>::create();
        auto b = QSharedPointer<CalendarEvent>::create();
        a->setSummary(QStringLiteral("a"));
        b->setSummary(QStringLiteral("b"));
        // One thread copies b into a while the other copies a into b. If each copy locked its
        // target and then waited for its source, the two could block each other for good; the many
        // rounds make such an overlap likely. The lambdas hold the shared pointers by value, so
        // both events outlive the threads.
        auto left = QtConcurrent::run([a, b] {
            for (int i = 0; i < 2000; ++i) {
                *a = *b;
                a->copyFromParentEvent(*b);
            }
        });
        auto right = QtConcurrent::run([a, b] {
            for (int i = 0; i < 2000; ++i) {
                *b = *a;
                b->copyFromParentEvent(*a);
            }
        });
        left.waitForFinished();
        right.waitForFinished();
        // Which of the two letters remains depends on timing, so only their equality is checked.
        QCOMPARE(a->summary(), b->summary());
    }
};

QTEST_GUILESS_MAIN(TestCalendarEvent)
#include "tst_calendarevent.moc"
