// The free/busy answer counts every occurrence of a recurring event that meets the asked
// period, on the wall clock of the event's zone, less its removed days; a series that began
// before the period counts with the occurrences inside it; a changed occurrence counts at its
// own time.

#include "FixtureServer.h"
#include "XimssReplies.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtTest>

using namespace XimssTest;

namespace {

const QString Alice = QStringLiteral("alice");
const QString Calendar = QStringLiteral("Calendar");

// The uid is the same in each call, so an event built here with a recurrenceId belongs to the
// series stored before it. The BUSY in busystatus is what the first test expects back as fbtype.
QString eventXml(const QString& times)
{
    return QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                          "method=\"PUBLISH\"><vevent><uid>fb-1@example.test</uid><summary>Call</summary>%1"
                          "<busystatus>BUSY</busystatus></vevent></vCalendar></iCalendar>")
        .arg(times);
}

/// Gives alice the calendar the events go to.
void addCalendar(ServerState& state)
{
    // Only the name and the class are set, so alice starts with an empty calendar. The map key and
    // the name must be the same text, for the requests open the mailbox by it.
    Mailbox calendar;
    calendar.name = Calendar;
    calendar.mailboxClass = QStringLiteral("IPF.Appointment");
    state.findAccount(Alice)->mail.mailboxes.insert(Calendar, calendar);
}

} // namespace

// Each test puts its series straight into the server's state and then asks over HTTP, so a failure
// lies in how the server expands, changes or reports the series and not in how it was stored.
class XimssTestServerFreeBusyTest : public FixtureServerTest
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the time part of an event and the periods expected for March 2026. The New
    // York row falls on Mondays: those of February lie before the period, and of 2, 9, 16, 23 and
    // 30 March the exdate takes out the 16th, which leaves four.
    void everyOccurrenceInThePeriodIsBusy_data()
    {
        QTest::addColumn<QString>("times");
        // "start-end" in UTC, "MMdd HHmm" each.
        QTest::addColumn<QStringList>("periods");

        // 09:00 in New York is 14:00 UTC, 13:00 from 8 March (summer time); 16 March is removed.
        QTest::newRow("a weekly New York series begun before the period")
            << QStringLiteral("<dtstart tzid=\"America/New_York\">20260202T090000</dtstart>"
                              "<dtend tzid=\"America/New_York\">20260202T100000</dtend>"
                              "<xrule freq=\"WEEKLY\"><BYDAY>MO</BYDAY></xrule>"
                              "<exdate tzid=\"America/New_York\">20260316T090000</exdate>")
            << QStringList { "0302 1400-0302 1500", "0309 1300-0309 1400", "0323 1300-0323 1400",
                   "0330 1300-0330 1400" };
        // An interval of 2 skips every other day, and the count is of occurrences, not of days:
        // 10, 12 and 14 March.
        QTest::newRow("a counted daily series in UTC")
            << QStringLiteral("<dtstart>20260310T090000Z</dtstart><dtend>20260310T093000Z</dtend>"
                              "<xrule freq=\"DAILY\" count=\"3\" interval=\"2\"/>")
            << QStringList { "0310 0900-0310 0930", "0312 0900-0312 0930", "0314 0900-0314 0930" };
        // 07:00 in Tokyo is 22:00 UTC of the day before, so the series runs on 2, 9, 16 and 23
        // March at 22:00 UTC. The exdate names the second of these in UTC and must match it as a
        // moment, not as text. The until moment lies one second before the fourth, which leaves
        // the 2nd and the 16th.
        QTest::newRow("a weekly Tokyo series until a moment, removed by a UTC one") << QStringLiteral(
            "<dtstart tzid=\"Asia/Tokyo\">20260303T070000</dtstart>"
            "<dtend tzid=\"Asia/Tokyo\">20260303T080000</dtend>"
            "<xrule freq=\"WEEKLY\" until=\"20260323T215959Z\"/>"
            "<exdate>20260309T220000Z</exdate>") << QStringList { "0302 2200-0302 2300", "0316 2200-0316 2300" };
        QTest::newRow("a single event") << QStringLiteral(
            "<dtstart>20260310T090000Z</dtstart><dtend>20260310T100000Z</dtend>")
                                        << QStringList { "0310 0900-0310 1000" };
        // Five days from 1 February end on the 5th. The answer must still hold a vfreebusy
        // element, only without periods in it.
        QTest::newRow("a series ended before the period") << QStringLiteral(
            "<dtstart>20260201T090000Z</dtstart><dtend>20260201T100000Z</dtend>"
            "<xrule freq=\"DAILY\" count=\"5\"/>") << QStringList {};
    }
    void everyOccurrenceInThePeriodIsBusy()
    {
        QFETCH(QString, times);
        QFETCH(QStringList, periods);
        m_server->withState([&](ServerState& state) {
            addCalendar(state);
            QVERIFY(putEvent(state, Alice, Calendar, eventXml(times)) > 0);
        });
        const QString session = ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
        QVERIFY(!session.isEmpty());
        const XmlElement reply = m_client
                                     ->post(sessionUrl(m_base, session, QStringLiteral("sync")),
                                         "<XIMSS><freeBusyRead id=\"1\" userName=\"alice\" "
                                         "timeFrom=\"20260301T000000Z\" timeTill=\"20260401T000000Z\"/></XIMSS>")
                                     .xml();
        QCOMPARE(responseOf(reply, QStringLiteral("1")), QStringLiteral("0"));
        const auto data = elements(reply, QStringLiteral("freeBusyData"));
        QCOMPARE(data.size(), 1);
        // The pointer is null when the element is missing, and it points into data, so data has to
        // outlive it.
        const XmlElement* covered = data.first().firstChild(QStringLiteral("vfreebusy"));
        QVERIFY(covered);
        QStringList found;
        // Cuts "20260302T140000Z" down to "0302 1400": four characters from position 4 are month
        // and day, four from position 9, behind the T, are hour and minute.
        const auto shown
            = [](const QString& text) -> QString { return text.mid(4, 4) + QLatin1Char(' ') + text.mid(9, 4); };
        // The periods are compared in the order they arrive, so the server has to give them by
        // time.
        for (const XmlElement& period : covered->children()) {
            QCOMPARE(period.attribute(QStringLiteral("fbtype")), QStringLiteral("BUSY"));
            found << shown(period.attribute(QStringLiteral("dtstart"))) + QLatin1Char('-')
                    + shown(period.attribute(QStringLiteral("dtend")));
        }
        QCOMPARE(found, periods);
    }

    // One occurrence of a daily series moved and another cancelled through the calendar's
    // requests: the series stays one stored object, busy at every other occurrence, at the
    // moved one's new time, and not at the cancelled one.
    void changedAndCancelledOccurrencesOfASeries()
    {
        // Four days from 10 March at 09:00 UTC. Of these the 11th is moved and the 12th cancelled
        // below.
        m_server->withState([&](ServerState& state) {
            addCalendar(state);
            QVERIFY(putEvent(state, Alice, Calendar,
                        eventXml(QStringLiteral("<dtstart>20260310T090000Z</dtstart><dtend>20260310T100000Z</dtend>"
                                                "<xrule freq=\"DAILY\" count=\"4\"/>")))
                > 0);
        });
        const QString session = ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
        QVERIFY(!session.isEmpty());
        const QUrl sync = sessionUrl(m_base, session, QStringLiteral("sync"));
        int uid = 0;
        m_server->withState(
            [&](ServerState& state) { uid = state.findAccount(Alice)->mail.find(Calendar)->messages.first().uid; });
        // The recurrenceId names the occurrence by its original start, 09:00 on the 11th, while
        // dtstart gives the new time, 14:00. The calendar is opened as "c" in this package, and
        // the cancellation further down relies on that name still being open in the session.
        const XmlElement changed
            = m_client
                  ->post(sync,
                      "<XIMSS><calendarOpen id=\"1\" calendar=\"c\" mailbox=\"Calendar\"/>"
                      "<calendarPublish id=\"2\" calendar=\"c\">"
                          + eventXml(QStringLiteral("<dtstart>20260311T140000Z</dtstart>"
                                                    "<dtend>20260311T150000Z</dtend>"
                                                    "<recurrenceId>20260311T090000Z</recurrenceId>"))
                                .toUtf8()
                          + "<noMIME/></calendarPublish></XIMSS>")
                  .xml();
        QCOMPARE(responseOf(changed, QStringLiteral("2")), QStringLiteral("0"));
        // The cancellation names the stored object by its uid, so the uid is read after the change
        // has been stored.
        m_server->withState(
            [&](ServerState& state) { uid = state.findAccount(Alice)->mail.find(Calendar)->messages.first().uid; });
        const XmlElement cancelled = m_client
                                         ->post(sync,
                                             QStringLiteral("<XIMSS><calendarCancel id=\"3\" calendar=\"c\" UID=\"%1\" "
                                                            "recurrenceId=\"20260312T090000Z\"/></XIMSS>")
                                                 .arg(uid)
                                                 .toUtf8())
                                         .xml();
        QCOMPARE(responseOf(cancelled, QStringLiteral("3")), QStringLiteral("0"));
        m_server->withState(
            [&](ServerState& state) { QCOMPARE(state.findAccount(Alice)->mail.find(Calendar)->messages.size(), 1); });
        const XmlElement reply = m_client
                                     ->post(sync,
                                         "<XIMSS><freeBusyRead id=\"4\" userName=\"alice\" "
                                         "timeFrom=\"20260301T000000Z\" timeTill=\"20260401T000000Z\"/></XIMSS>")
                                     .xml();
        QCOMPARE(responseOf(reply, QStringLiteral("4")), QStringLiteral("0"));
        const auto data = elements(reply, QStringLiteral("freeBusyData"));
        QCOMPARE(data.size(), 1);
        QStringList found;
        // Nine characters from position 4 turn "20260311T140000Z" into "0311T1400".
        for (const XmlElement& period : data.first().firstChild(QStringLiteral("vfreebusy"))->children()) {
            found << period.attribute(QStringLiteral("dtstart")).mid(4, 9);
        }
        // This test does not ask where the moved occurrence stands in the answer. The texts have a
        // fixed width, so sorting them puts them in order of time.
        found.sort();
        QCOMPARE(found, (QStringList { "0310T0900", "0311T1400", "0313T0900" }));
    }

    // The organiser's cancellation reaches the attendees as a CANCEL mail: of the whole event,
    // or of one occurrence of a series (that occurrence alone, named by its recurrence id),
    // unless the request asks for no notices. Nobody hears of an attendee's removal of a copy.
    void theOrganizersCancellationReachesTheAttendees_data()
    {
        // The mail column lists texts that bob's new mail has to contain; an empty list means that
        // no mail may arrive.
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("mail");
        // The third day of a series that begins on 10 March. The notice must carry that day's own
        // start and end, not those of the series.
        const QStringList occurrence { "<dtstart>20260312T090000Z</dtstart>", "<dtend>20260312T100000Z</dtend>",
            "<recurrenceId>20260312T090000Z</recurrenceId>", "<summary>Daily</summary>" };
        QTest::newRow("whole event") << "alice" << QString() << QStringList { "<dtstart>20260310T090000Z</dtstart>" };
        QTest::newRow("one occurrence") << "alice"
                                        << "recurrenceId=\"20260312T090000Z\"" << occurrence;
        QTest::newRow("no notices") << "alice"
                                    << "recurrenceId=\"20260312T090000Z\" sendRequests=\"no\"" << QStringList();
        QTest::newRow("an attendee's copy") << "carol" << QString() << QStringList();
    }
    void theOrganizersCancellationReachesTheAttendees()
    {
        QFETCH(QString, organizer);
        QFETCH(QString, attributes);
        QFETCH(QStringList, mail);
        const QString series = QStringLiteral(
            "<iCalendar><vCalendar version=\"2.0\" method=\"PUBLISH\"><vevent><uid>daily@example.test</uid>"
            "<summary>Daily</summary><dtstart>20260310T090000Z</dtstart>"
            "<dtend>20260310T100000Z</dtend><xrule freq=\"DAILY\" count=\"5\"/>"
            "<organizer CN=\"O\">MAILTO:%1@example.test</organizer>"
            "<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\">MAILTO:bob@example.test</attendee>"
            "</vevent></vCalendar></iCalendar>")
                                   .arg(organizer);
        // Bob's inbox is counted first, so the check below holds whatever the fixture has put
        // there.
        int before = 0;
        m_server->withState([&](ServerState& state) {
            addCalendar(state);
            QVERIFY(putEvent(state, Alice, Calendar, series) > 0);
            before = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))->messages.size();
        });
        const QString session = ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
        // Here the event is named by its itemUID, the uid inside the calendar object, and not by
        // the number of the stored message. The row's attributes go into the tag as they are.
        const XmlElement cancelled
            = m_client
                  ->post(sessionUrl(m_base, session, QStringLiteral("sync")),
                      QStringLiteral("<XIMSS><calendarOpen id=\"1\" calendar=\"c\" mailbox=\"Calendar\"/>"
                                     "<calendarCancel id=\"2\" calendar=\"c\" itemUID=\"daily@example.test\" %1/>"
                                     "</XIMSS>")
                          .arg(attributes)
                          .toUtf8())
                  .xml();
        QCOMPARE(responseOf(cancelled, QStringLiteral("2")), QStringLiteral("0"));
        m_server->withState([&](ServerState& state) {
            const auto& inbox = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))->messages;
            QCOMPARE(inbox.size(), before + (mail.isEmpty() ? 0 : 1));
            // This leaves the lambda only. Without it, the checks below would look for a
            // cancellation in a mail that was there before.
            if (mail.isEmpty()) {
                return;
            }
            const QString raw = QString::fromUtf8(inbox.last().raw);
            QVERIFY2(raw.contains(QLatin1String("method=\"CANCEL\"")), qPrintable(raw));
            QVERIFY2(raw.contains(QLatin1String("From: Alice Example <alice@example.test>")), qPrintable(raw));
            for (const QString& part : mail) {
                QVERIFY2(raw.contains(part), qPrintable(part + QLatin1String(" in ") + raw));
            }
            // An occurrence is no series: it carries no rule.
            QCOMPARE(raw.contains(QLatin1String("<xrule")), !attributes.contains(QLatin1String("recurrenceId")));
        });
    }
};

// The tests need an event loop for the HTTP exchange but no GUI. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(XimssTestServerFreeBusyTest)
#include "tst_ximssTestServerFreeBusy.moc"
