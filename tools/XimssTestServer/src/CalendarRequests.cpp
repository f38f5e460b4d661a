/*
 * Keeps calendar events as mail messages: the iCalendar XML becomes the body of a small
 * text/calendar message stored in a mailbox. Adding, replacing and removing work on the mailbox's
 * message list, find an event by its stable uid and then report the change through mailboxChanged.
 * The generator fills a mailbox with made-up events through the same message builder but reports
 * nothing, so that is left to its caller.
 */
#include "XimssTestServer/CalendarStore.h"

#include "MailAccess.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace XimssTest {

namespace {

// Returns the text of the first such element, or a null string. The name must be followed by a
// space or ">", so "uid" does not match "<uidx>". An element with child elements does not match,
// and entities such as "&amp;" stay undecoded.
QString elementText(const QString& xml, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(name));
    const QRegularExpressionMatch match = pattern.match(xml);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Each CR and each LF becomes a space, so "a\r\nb" gives "a  b" with two spaces. Left in, a line
// break in a summary would start a new header line.
QByteArray headerText(const QString& text)
{
    // Header values stay on one line.
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toUtf8();
}

} // namespace

QByteArray calendarMessageText(const QString& icalendarXml)
{
    QByteArray text = QByteArrayLiteral("From: calendar@example.test\r\n");
    text += "Subject: " + headerText(elementText(icalendarXml, QStringLiteral("summary"))) + "\r\n";
    const QString uid = elementText(icalendarXml, QStringLiteral("uid"));
    if (!uid.isEmpty()) {
        text += "Message-ID: " + headerText(uid) + "\r\n";
    }
    // The empty line at the end closes the headers; what follows it is the body.
    text += "MIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n";
    return text + icalendarXml.toUtf8();
}

// With origUid 0 the event is added, otherwise it replaces the stored one with that stable uid.
// Returns the new message's uid, or 0 with nothing changed when the account, the mailbox or the
// event to replace is missing.
int putEvent(
    ServerState& state, const QString& login, const QString& mailboxName, const QString& icalendarXml, int origUid)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return 0;
    }
    StoredMessage message;
    message.raw = calendarMessageText(icalendarXml);
    message.internalDate = QDateTime::currentDateTimeUtc();
    if (origUid != 0) {
        const auto old = std::find_if(mailbox->messages.begin(), mailbox->messages.end(),
            [origUid](const StoredMessage& stored) { return stored.stableUid() == origUid; });
        if (old == mailbox->messages.end()) {
            return 0;
        }
        // The flags are taken before the erase, which leaves the iterator "old" invalid. origUid
        // goes onto the new message because append returns a uid of its own.
        message.flags = old->flags;
        mailbox->messages.erase(old);
        message.origUid = origUid;
    }
    const int uid = mailbox->append(message);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

// False means nothing was found and nothing changed; mailboxChanged runs only after a real
// removal.
bool removeEvent(ServerState& state, const QString& login, const QString& mailboxName, int origUid)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return false;
    }
    const auto old = std::find_if(mailbox->messages.begin(), mailbox->messages.end(),
        [origUid](const StoredMessage& stored) { return stored.stableUid() == origUid; });
    if (old == mailbox->messages.end()) {
        return false;
    }
    mailbox->messages.erase(old);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return true;
}

// Within one build the same count, seed and domain give the same event XML: the random generator
// is seeded and the times count from a fixed date, not from the clock.
void generateEvents(Mailbox& mailbox, int count, quint32 seed, const QString& domain)
{
    QRandomGenerator random(seed);
    // The random.bounded() limits below repeat the sizes of these arrays (6, 6 and 4) and must
    // change with them.
    static const char* const Kinds[] = { "Meeting", "Review", "Call", "Workshop", "Lunch", "Planning" };
    static const char* const Topics[] = { "budget", "release", "design", "customers", "hiring", "roadmap" };
    static const char* const Rules[] = {
        "<xrule freq=\"DAILY\" interval=\"%1\" count=\"30\"/>",
        "<xrule freq=\"WEEKLY\" interval=\"%1\"><BYDAY>MO</BYDAY><BYDAY>WE</BYDAY></xrule>",
        "<xrule freq=\"MONTHLY\" interval=\"%1\"><BYMONTHDAY>15</BYMONTHDAY></xrule>",
        "<xrule freq=\"YEARLY\" interval=\"%1\"/>",
    };
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    const QString stamp = QStringLiteral("yyyyMMddThhmmssZ");
    for (int i = 0; i < count; ++i) {
        // Starts are 90 minutes apart, so event 16 begins exactly one day after event 0. The
        // qint64 keeps the product from overflowing an int, which would happen from event 397683
        // on.
        const QDateTime start = base.addSecs(qint64(i) * 5400);
        const bool allDay = random.bounded(8) == 0;
        QString xml = QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                                     "method=\"PUBLISH\"><vevent organizer=\"yes\"><uid>gen-%1-%2@%3</uid>"
                                     "<dtstamp>%4</dtstamp><created>%4</created>")
                          .arg(seed)
                          .arg(i)
                          .arg(domain, start.toString(stamp));
        if (allDay) {
            // The end date is exclusive: an all-day event on 20240101 ends on 20240102.
            xml += QStringLiteral("<dtstart value=\"DATE\">%1</dtstart><dtend value=\"DATE\">%2</dtend>")
                       .arg(start.date().toString(QStringLiteral("yyyyMMdd")),
                           start.date().addDays(1).toString(QStringLiteral("yyyyMMdd")));
        } else {
            // Lasts 30 to 120 minutes; a two-hour event overlaps the next start by 30 minutes.
            xml += QStringLiteral("<dtstart>%1</dtstart><dtend>%2</dtend>")
                       .arg(start.toString(stamp), start.addSecs(1800 * (1 + random.bounded(4))).toString(stamp));
        }
        xml += QStringLiteral("<summary>%1 on %2 #%3</summary>")
                   .arg(QLatin1String(Kinds[random.bounded(6)]), QLatin1String(Topics[random.bounded(6)]))
                   .arg(i);
        xml += QStringLiteral("<organizer CN=\"Owner\">MAILTO:owner@%1</organizer>").arg(domain);
        // The limit is drawn once, giving 0 to 2 attendees. Both may be the same user, as each
        // number is drawn separately.
        for (int a = random.bounded(3); a > 0; --a) {
            xml += QStringLiteral("<attendee CN=\"User %1\" PARTSTAT=\"NEEDS-ACTION\" ROLE=\"REQ-PARTICIPANT\" "
                                  "RSVP=\"TRUE\">MAILTO:user%1@%2</attendee>")
                       .arg(random.bounded(100))
                       .arg(domain);
        }
        if (random.bounded(4) == 0) {
            xml += QString::fromLatin1(Rules[random.bounded(4)]).arg(1 + random.bounded(4));
        }
        if (random.bounded(3) == 0) {
            xml += QStringLiteral("<valarm><action>DISPLAY</action><description>Reminder</description>"
                                  "<trigger>-PT15M</trigger></valarm>");
        }
        xml += QStringLiteral("</vevent></vCalendar></iCalendar>");
        StoredMessage message;
        message.raw = calendarMessageText(xml);
        message.internalDate = start;
        mailbox.append(message);
    }
}

} // namespace XimssTest
