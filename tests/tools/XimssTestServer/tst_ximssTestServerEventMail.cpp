// The scheduling mails the server delivers for events over real HTTP on loopback: an
// invitation from the organiser by name titled with the event, an answer from the attendee by
// name saying what was answered, and an answer with a new time delivered to the organiser as
// a counter proposal at that time, with the event's length and the attendee's comment.

#include "FixtureServer.h"
#include "XimssReplies.h"
#include "XimssTestServer/CalendarMail.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtTest>

using namespace XimssTest;

namespace {

const QString Alice = QStringLiteral("alice");
const QString Bob = QStringLiteral("bob");
const QString Calendar = QStringLiteral("Calendar");

// The event lasts 90 minutes, 09:00 to 10:30 in Berlin, and the counter proposal rows below derive
// their ends from that length. The ampersand of the summary is escaped here while the subjects are
// checked with a bare one, so the tests also cover decoding of the event's text. Changing a time,
// name or address here means changing the expected strings of the rows too.
const QString Meeting = QStringLiteral(
    "<vevent><uid>plan-1@example.test</uid><summary>Planning &amp; review</summary>"
    "<dtstart tzid=\"Europe/Berlin\">20260310T090000</dtstart><dtend tzid=\"Europe/Berlin\">20260310T103000</dtend>"
    "<organizer CN=\"Alice Example\">MAILTO:alice@example.test</organizer>"
    "<attendee CN=\"Bob Example\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:bob@example.test</attendee>"
    "<attendee CN=\"Carol\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:carol@example.test</attendee></vevent>");

// Gives the account a mailbox of the calendar class under the name that "calendarOpen" asks for.
// The account must exist, since the result of findAccount is used unchecked. It works on the state
// it is handed, so it is called from within withState.
void addCalendar(ServerState& state, const QString& login)
{
    Mailbox calendar;
    calendar.name = Calendar;
    calendar.mailboxClass = QStringLiteral("IPF.Appointment");
    state.findAccount(login)->mail.mailboxes.insert(Calendar, calendar);
}

/// The header block and the calendar part of the last message in @p login's INBOX.
QString lastInboxMail(ServerState& state, const QString& login)
{
    // Account and INBOX must both exist. An INBOX without messages gives a null string, which then
    // fails the caller's checks on the text instead of crashing here.
    const Mailbox* inbox = state.findAccount(login)->mail.find(QStringLiteral("INBOX"));
    return inbox->messages.isEmpty() ? QString() : QString::fromUtf8(inbox->messages.last().raw);
}

} // namespace

// Each test prepares the state of the fixture's server through withState, triggers a delivery,
// either by calling deliverEventRequests directly or by an answer sent over HTTP, and then reads
// the raw message that arrived. The mail is copied out of the state first and searched afterwards,
// so the checks work on plain strings.
class XimssTestServerEventMailTest : public FixtureServerTest
{
    Q_OBJECT

private Q_SLOTS:
    // Calls the delivery function itself, without a session or a request. The count expected is 1,
    // although the event names two attendees.
    void anInvitationComesFromTheOrganiserByNameTitledWithTheEvent()
    {
        // Lives outside the lambda so that the checks can run after withState has returned. A
        // QCOMPARE that fails inside the lambda leaves just the lambda; the mail then stays empty
        // and the checks below fail as well.
        QString mail;
        m_server->withState([&](ServerState& state) {
            QCOMPARE(deliverEventRequests(state, Alice, Meeting), 1);
            mail = lastInboxMail(state, Bob);
        });
        QVERIFY2(mail.contains(QStringLiteral("From: Alice Example <alice@example.test>\r\n")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("Subject: Planning & review\r\n")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("method=\"REQUEST\"")), qPrintable(mail));
    }

    // bob answers alice's invitation with "calendarAccept" or "calendarDecline"; alice's
    // INBOX gets what the organiser reads.
    void anAnswerReachesTheOrganiser_data()
    {
        // The request holds a "%1" for the invitation. The texts of "expected" must occur in the
        // mail to alice, those of "absent" must not, and "kept" is the participation status that
        // bob's own copy has to show.
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("kept");
        // Without a proposed time the answer is a plain REPLY that repeats the start as the event
        // has it, zone included. Carol must not appear: the answer speaks for bob alone.
        QTest::newRow("plain acceptance")
            << QStringLiteral("<calendarAccept id=\"2\" calendar=\"c\" PARTSTAT=\"ACCEPTED\" sendReply=\"yes\">"
                              "%1</calendarAccept>")
            << QStringList { "From: Bob Example <bob@example.test>\r\n", "Subject: Accepted: Planning & review\r\n",
                   "method=\"REPLY\"", "PARTSTAT=\"ACCEPTED\">MAILTO:bob@example.test",
                   "<dtstart tzid=\"Europe/Berlin\">20260310T090000</dtstart>" }
            << QStringList { "carol@example.test", "COUNTER" } << QStringLiteral("ACCEPTED");
        // The proposed start carries no zone and is read in bob's, which the test sets to UTC:
        // 14:00 becomes 14:00Z, and the event's 90 minutes put the end at 15:30Z. No trace of the
        // old day, "20260310T", may be left.
        QTest::newRow("tentative with a new time and a comment")
            << QStringLiteral("<calendarAccept id=\"2\" calendar=\"c\" PARTSTAT=\"TENTATIVE\" sendReply=\"yes\" "
                              "proposedTimeStart=\"20260311T140000\">%1<replyComment>Later &lt;please&gt;"
                              "</replyComment></calendarAccept>")
            << QStringList { "From: Bob Example <bob@example.test>\r\n",
                   "Subject: New time proposed: Planning & review\r\n", "method=\"COUNTER\"",
                   "PARTSTAT=\"TENTATIVE\">MAILTO:bob@example.test", "<dtstart>20260311T140000Z</dtstart>",
                   "<dtend>20260311T153000Z</dtend>", "<comment>Later &lt;please&gt;</comment>" }
            << QStringList { "carol@example.test", "20260310T" } << QStringLiteral("TENTATIVE");
        // No "sendReply" here, yet the organiser still gets the proposal: 08:00Z plus 90 minutes
        // is 09:30Z. The unwanted text is cut off after "<comment", so an element with attributes
        // would be caught too.
        QTest::newRow("decline with a new time")
            << QStringLiteral("<calendarDecline id=\"2\" proposedTimeStart=\"20260312T080000\" calendar=\"c\">"
                              "%1</calendarDecline>")
            << QStringList { "method=\"COUNTER\"", "PARTSTAT=\"DECLINED\">MAILTO:bob@example.test",
                   "<dtstart>20260312T080000Z</dtstart>", "<dtend>20260312T093000Z</dtend>" }
            << QStringList { "<comment" } << QStringLiteral("DECLINED");
    }
    void anAnswerReachesTheOrganiser()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(QString, kept);
        // Runs before the request, because "calendarOpen" needs the mailbox and the proposed time
        // is read by the zone preference.
        m_server->withState([&](ServerState& state) {
            addCalendar(state, Bob);
            // bob's wall clock is UTC, the event's own zone Berlin's.
            state.findAccount(Bob)->prefs.insert(
                QStringLiteral("TimeZone"), XmlElement(QStringLiteral("TimeZone")).setText(QStringLiteral("UTC")));
        });
        const QString session = ::logIn(*m_client, m_base, Bob, QStringLiteral("bob-password"));
        QVERIFY(!session.isEmpty());
        // Filled in two steps: the event goes into this wrapper, and the wrapper goes into the
        // "%1" of the row's request.
        const QString event
            = QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\">%1</vCalendar></iCalendar>")
                  .arg(Meeting);
        // Opening and answering travel in one document, in this order, because the answer names
        // the calendar by the handle "c" that the opening sets up.
        const XmlElement reply = m_client
                                     ->post(sessionUrl(m_base, session, QStringLiteral("sync")),
                                         "<XIMSS><calendarOpen id=\"1\" calendar=\"c\" mailbox=\"Calendar\"/>"
                                             + request.arg(event).toUtf8() + "</XIMSS>")
                                     .xml();
        QCOMPARE(responseOf(reply, QStringLiteral("2")), QStringLiteral("0"));
        QString mail;
        m_server->withState([&](ServerState& state) { mail = lastInboxMail(state, Alice); });
        for (const QString& text : expected) {
            QVERIFY2(mail.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + mail));
        }
        for (const QString& text : absent) {
            QVERIFY2(!mail.contains(text), qPrintable(text + QStringLiteral(" in:\n") + mail));
        }
        // bob's own copy, at the time he was invited to, holds his answer.
        QString copy;
        // The answer also has to be stored on bob's side; this reads the last message of his
        // calendar, where the accepted or declined event is expected.
        m_server->withState([&](ServerState& state) {
            copy = QString::fromUtf8(state.findAccount(Bob)->mail.find(Calendar)->messages.last().raw);
        });
        // The text runs from the status straight into the address, so PARTSTAT has to be the
        // attendee's last attribute.
        QVERIFY2(copy.contains(QStringLiteral("PARTSTAT=\"%1\">MAILTO:bob@example.test").arg(kept)), qPrintable(copy));
        // Holds for the rows with a new time as well: a proposal does not move bob's own copy.
        QVERIFY2(copy.contains(QStringLiteral("20260310T090000")), qPrintable(copy));
    }
};

// No test here needs a GUI, so a core application is enough. The .moc include must follow, as the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(XimssTestServerEventMailTest)
#include "tst_ximssTestServerEventMail.moc"
