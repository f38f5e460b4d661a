/*
 * Converts alarms, attendees, busy states, priorities and their keywords to and from text and XML,
 * and compares the results with fixed values; no server is involved. The table-driven tests take
 * their rows from the slot of the same name ending in _data, which Qt Test runs first, so its
 * column names and types must match the QFETCH calls. Each test builds its own values, so none
 * depends on another having run. Where warnings are checked, the log capture is created before the
 * conversion it watches.
 */
#include "CalendarTestSupport.h"
#include "DefaultLogCapture.h"

#include "Calendar/Alarm.h"
#include "Calendar/BusyStatus.h"
#include "Calendar/CalendarValues.h"
#include "Types/Calendar/Attendee.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest/QtTest>

using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;

namespace {

// The attendee adds itself as a child of the node it is given, so a throwaway parent is needed.
// Only that child is printed, which keeps "top" out of the expected strings.
QString elementText(const Attendee& attendee)
{
    XMLNode top = XMLNode::createXMLTopNode("top");
    attendee.applyToXML(top);
    return XmlNodeUtils::toXmlString(top.getChildNode(0), false);
}

QString alarmText(const Alarm& alarm)
{
    XMLNode top = XMLNode::createXMLTopNode("top");
    alarm.applyToXML(top);
    return XmlNodeUtils::toXmlString(top.getChildNode(0), false);
}

} // namespace

class TestCalendarValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void durationTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        // The enum value as a number, so renumbering Alarm::Trigger breaks these rows. It is 0
        // both for a disabled alarm and for a text that is none of the choices.
        QTest::addColumn<int>("choice");

        QTest::newRow("disabled, any case") << "disabled" << -1 << 0;
        QTest::newRow("DISABLED") << "DISABLED" << -1 << 0;
        QTest::newRow("at the start") << "PT0S" << 0 << 1;
        // The sign does not matter for the length, 15 * 60 = 900, but the choice is found only for
        // the text with its minus.
        QTest::newRow("minutes without minus") << "PT15M" << 900 << 0;
        QTest::newRow("minutes") << "-PT15M" << 900 << 4;
        QTest::newRow("an hour in minutes") << "-PT60M" << 3600 << 6;
        QTest::newRow("an hour") << "-PT1H" << 3600 << 6;
        // Reading stops after 1H, so the 30 minutes are dropped and 3600 is left. The choice is
        // still 0, not the 6 of a plain hour, because the whole text has to match.
        QTest::newRow("only the first unit counts") << "-PT1H30M" << 3600 << 0;
        QTest::newRow("days and hours") << "-P1DT2H" << 86400 << 0;
        QTest::newRow("a day in hours") << "-PT24H" << 86400 << 15;
        QTest::newRow("three weeks") << "-P21D" << 21 * 86400 << 21;
        QTest::newRow("lower case is no choice") << "-pt5m" << 0 << 0;
    }

    void durationTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QFETCH(int, choice);
        DefaultLogCapture log;
        QCOMPARE(Alarm::toSecDuration(text), seconds);
        QCOMPARE(int(Alarm::fromQString(text)), choice);
        // Zero seconds is a real answer for PT0S and also the result for a text that cannot be
        // read; only the logged message tells them apart. Both conversions run under the capture,
        // yet one message in total is expected.
        const bool unreadable = seconds == 0 && text != QLatin1String("PT0S");
        QCOMPARE(log.messages(),
            unreadable ? QStringList { QStringLiteral("Unknown duration format: '%1'").arg(text) } : QStringList());
    }

    void weeksAreNotUnderstood()
    {
        DefaultLogCapture log;
        QCOMPARE(Alarm::toSecDuration(QStringLiteral("-P1W")), 0);
        QCOMPARE(log.messages(), QStringList { QStringLiteral("Unknown duration format: '-P1W'") });
    }

    void secondsToText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("choice");
        QTest::newRow("an hour") << 3600 << "-PT1H" << 6;
        // One day is written in hours and two days in days; the choice for a day is tied to the
        // -PT24H spelling.
        QTest::newRow("one day") << 86400 << "-PT24H" << 15;
        QTest::newRow("two days") << 172800 << "-P2D" << 16;
        // 5400 / 3600 gives 1 and the remaining 1800 seconds are lost, so text and choice equal
        // those of a full hour.
        QTest::newRow("an hour and a half") << 5400 << "-PT1H" << 6;
        QTest::newRow("seven minutes") << 420 << "-PT7M" << 0;
        QTest::newRow("zero") << 0 << "PT0S" << 1;
        QTest::newRow("negative") << -5 << "DISABLED" << 0;
    }

    void secondsToText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(int, choice);
        QCOMPARE(Alarm::toQString(seconds), text);
        QCOMPARE(int(Alarm(seconds).triggerEnum()), choice);
    }

    void everyChoiceSurvivesItsWrittenForm()
    {
        // Pins the number of choices offered; adding or removing one means changing this number.
        QCOMPARE(Alarm::allTriggers().size(), 22);
        for (Alarm::Trigger choice : Alarm::allTriggers()) {
            const Alarm alarm(choice);
            QCOMPARE(alarm.triggerEnum(), choice);
            // Starts from a default alarm, so the trigger compared below can only have come from
            // the XML.
            Alarm back;
            XMLNode top = XMLNode::createXMLTopNode("top");
            alarm.applyToXML(top);
            back.fromXML(top.getChildNode(0));
            QCOMPARE(back.trigger(), alarm.trigger());
        }
    }

    void alarmElements()
    {
        // With -1 no trigger element is written at all, while -2 below writes DISABLED. Empty
        // action and description texts leave their elements out.
        QCOMPARE(alarmText(Alarm(QStringLiteral("DISPLAY"), QStringLiteral("REMINDER"), -1)),
            QStringLiteral("<valarm><action>DISPLAY</action><description>REMINDER</description></valarm>"));
        QCOMPARE(
            alarmText(Alarm(QString(), QString(), -2)), QStringLiteral("<valarm><trigger>DISABLED</trigger></valarm>"));

        // All three fields are filled beforehand to show that reading replaces only what the
        // element contains: 60 becomes 600, and the action and description stay.
        Alarm alarm(QStringLiteral("AUDIO"), QStringLiteral("Bell"), 60);
        alarm.fromXML(XMLNode::parseString("<valarm><trigger>-PT10M</trigger></valarm>"));
        QCOMPARE(alarm.getAction(), QStringLiteral("AUDIO"));
        QCOMPARE(alarm.getDescription(), QStringLiteral("Bell"));
        QCOMPARE(alarm.trigger(), 600);
    }

    void localTexts()
    {
        // Whole minutes only: 90 / 60 gives 1 and the other 30 seconds are not shown. Below 60 the
        // text stays in seconds.
        QCOMPARE(Alarm::toLocaleString(90), QStringLiteral("1 min"));
        QCOMPARE(Alarm::toLocaleString(59), QStringLiteral("59 sec"));
        QCOMPARE(Alarm::toLocaleString(-1), QStringLiteral("Disabled"));
        QCOMPARE(Alarm::toLocaleString(Alarm::Days2), QStringLiteral("2 day(s)"));
    }

    void valueNames()
    {
        QCOMPARE(MethodFromString(u"reply"), REPLY);
        // A word outside the known methods reads as PUBLISH, whereas a number outside the enum is
        // written as an empty text.
        QCOMPARE(MethodFromString(u"REFRESH"), PUBLISH);
        QCOMPARE(MethodToString(Method(9)), QString());
        QCOMPARE(PartstatFromString(u"accepted"), Accepted);
        QCOMPARE(PartstatFromString(u""), NeedsAction);
        QCOMPARE(RoleFromString(u"opt-participant"), OptParticipant);
        QCOMPARE(PartstatToString(InProcess), QStringLiteral("IN-PROCESS"));
        QCOMPARE(RoleToString(NonParticipant), QStringLiteral("NON-PARTICIPANT"));
    }

    void priorities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("priority");
        // Digits fold into three levels, so 3 becomes 1 and 7 becomes 9. Numbers outside 1 to 9
        // give 0, and the letter form counts only in upper case: B2 is 5, b2 is 0.
        const QVector<QPair<const char*, int>> rows = { { "0", 0 }, { "3", 1 }, { "5", 5 }, { "7", 9 }, { "10", 0 },
            { "-1", 0 }, { "B2", 5 }, { "b2", 0 }, { "D1", 0 }, { "", 0 } };
        for (const auto& row : rows) {
            // The quotes keep the row for the empty text recognisable in the test output.
            QTest::addRow("'%s'", row.first) << QString::fromLatin1(row.first) << row.second;
        }
    }

    void priorities()
    {
        QFETCH(QString, text);
        QFETCH(int, priority);
        QCOMPARE(int(PriorityFromRfc5545(text)), priority);
    }

    void mailPriorities()
    {
        QCOMPARE(PriorityFromEmailHeader(u"high"), PriorityHigh);
        QCOMPARE(PriorityFromEmailHeader(u"LOW"), PriorityLow);
        QCOMPARE(PriorityFromEmailHeader(u"Normal"), PriorityNormal);
        // An empty mail header means normal priority, unlike the empty calendar value above, which
        // gives 0.
        QCOMPARE(PriorityFromEmailHeader(u""), PriorityNormal);
        QCOMPARE(PriorityToString(PriorityNormal), QStringLiteral("5"));
    }

    void busyStatuses()
    {
        QCOMPARE(BusyStatus::fromString(QStringLiteral("free")), BusyStatus::BUSY);
        QCOMPARE(BusyStatus::fromString(QStringLiteral("BUSY-UNAVAILABLE")), BusyStatus::BUSY_UNAVAILABLE);
        QCOMPARE(BusyStatus::toString(BusyStatus::BUSY_TENTATIVE), QStringLiteral("BUSY-TENTATIVE"));
        // Checked with isNull because QCOMPARE against QString() would also accept an empty,
        // non-null text.
        QVERIFY(BusyStatus::toLocaleString(BusyStatus::BUSY_TENTATIVE).isNull());
        QCOMPARE(BusyStatus::toLocaleString(BusyStatus::OOF), QStringLiteral("Out of office"));
        QCOMPARE(BusyStatus::color(BusyStatus::FREE).alpha(), 0);
        QCOMPARE(BusyStatus::borderColor(BusyStatus::BUSY).alpha(), 0);
        // The order is compared as well as the content. The extra parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE(BusyStatus::eventStatuses(),
            (QVector<BusyStatus::Type> { BusyStatus::BUSY, BusyStatus::TENTATIVE, BusyStatus::OOF, BusyStatus::FREE }));
    }

    void attendeeElementForm()
    {
        const Attendee bo(Address(QStringLiteral("bo@example.com"), QString()), OptParticipant, Declined, false);
        // This form writes CN even when empty, RSVP in capitals and the bare address; the stream
        // form tested further down omits an empty CN, writes RSVP in lower case and puts MAILTO:
        // before the address.
        QCOMPARE(elementText(bo),
            QStringLiteral("<attendee CN=\"\" ROLE=\"OPT-PARTICIPANT\" PARTSTAT=\"DECLINED\" RSVP=\"FALSE\">"
                           "bo@example.com</attendee>"));
        XMLNode top = XMLNode::createXMLTopNode("top");
        bo.applyToXML(top);
        QCOMPARE(Attendee::fromXML(top.getChildNode(0)), bo);
        QVERIFY(Attendee::fromXML(XMLNode::parseString("<organizer>x@y</organizer>")).isNull());
    }

    void unknownAttendeeWordsFallBack()
    {
        DefaultLogCapture log;
        const Attendee attendee = Attendee::fromXML(
            XMLNode::parseString("<attendee PARTSTAT=\"DELEGATED\" ROLE=\"CHAIR\">MAILTO:a@x</attendee>"));
        QCOMPARE(attendee.getPartstat(), NeedsAction);
        QCOMPARE(attendee.getRole(), ReqParticipant);
        // The MAILTO: prefix is not part of the address that is kept.
        QCOMPARE(attendee.getAddress().getPeer(), QStringLiteral("a@x"));
        QCOMPARE(log.messages(),
            (QStringList { QStringLiteral("Encountered unknown PARTSTAT value 'DELEGATED'!"),
                QStringLiteral("Encountered unknown ROLE value 'CHAIR'!") }));
        // An empty word is the default without a warning.
        Attendee::fromXML(XMLNode::parseString("<attendee PARTSTAT=\"\">a@x</attendee>"));
        // Still the two messages from above: the missing ROLE here is as silent as the empty
        // PARTSTAT.
        QCOMPARE(log.messages().size(), 2);
    }

    void attendeeStreamForm()
    {
        const Attendee bo(Address(QStringLiteral("bo@example.com"), QStringLiteral("Bo, the second")), ReqParticipant,
            Tentative, true);
        const Attendee cy(
            Address(QStringLiteral("cy@example.com"), QStringLiteral("  ")), OptParticipant, Accepted, false);
        QString text;
        QXmlStreamWriter writer(&text);
        writer.writeStartElement(QStringLiteral("list"));
        bo.applyToXML(writer);
        cy.applyToXML(writer);
        writer.writeEndElement();
        QVERIFY(text.contains(QLatin1String(
            "<attendee ROLE=\"OPT-PARTICIPANT\" PARTSTAT=\"ACCEPTED\" RSVP=\"false\">MAILTO:cy@example.com")));

        QXmlStreamReader reader(text);
        reader.readNextStartElement();
        // The first call enters the list, this one reaches Bo. Reading an attendee must consume it
        // up to its end tag, or the next call would not land on the second one.
        reader.readNextStartElement();
        QCOMPARE(Attendee::fromXML(reader), bo);
        reader.readNextStartElement();
        const auto second = Attendee::fromXML(reader);
        QVERIFY(second.has_value());
        // Compared field by field, since the blank display name is not written and so cannot come
        // back equal.
        QCOMPARE(second->getAddress().getPeer(), QStringLiteral("cy@example.com"));
        QVERIFY(!second->rsvp());
    }

    void attendeeCollections()
    {
        const AddressCollection addresses { Address(QStringLiteral("a@x"), QString()), Address(),
            Address(QStringLiteral("c@x"), QStringLiteral("Cy")) };
        AttendeeCollection attendees(addresses, OptParticipant);
        // Three addresses go in, and the empty one in the middle is skipped.
        QCOMPARE(attendees.size(), 2);
        QCOMPARE(attendees.toString(), (QStringList { QStringLiteral("a@x"), QStringLiteral("Cy <c@x>") }));

        // Set to something other than the default, so the check below proves that a failed lookup
        // resets it to NeedsAction.
        Partstat status = Accepted;
        QVERIFY(!attendees.tryGetPartstatBy(Address(), status));
        QCOMPARE(status, NeedsAction);
        // The lookup also compares the display name, so "C" does not find "Cy". Setting the status
        // goes by the address alone and ignores case.
        QVERIFY(!attendees.tryGetPartstatBy(Address(QStringLiteral("c@x"), QStringLiteral("C")), status));
        QVERIFY(attendees.setPartstat(u"C@X", Declined));
        QVERIFY(attendees.tryGetPartstatBy(Address(QStringLiteral("c@x"), QStringLiteral("Cy")), status));
        QCOMPARE(status, Declined);
        QVERIFY(!Attendee(Address(), OptParticipant).isNull());
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file;
// without it the meta-object would be missing at link time.
QTEST_MAIN(TestCalendarValues)
#include "tst_calendarvalues.moc"
