/*
 * Writes the scheduling mails that go between the organiser and the attendees of an event when
 * both have accounts in the server's own domain. Requests and cancellations go out to the
 * attendees, while replies and counter proposals go back to the organiser's INBOX. Each path picks
 * addresses out of the event's XML with patterns, turns them into logins by cutting off the
 * domain, and leaves the filing to putSchedulingMail. Replies and counter proposals both start
 * from answerObject, which reduces the event to the one attendee who answers. The deliver
 * functions return 0 when there is nobody to write to.
 */
#include "XimssTestServer/CalendarMail.h"

#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Calendar/EventObject.h"
#include "Handlers/Calendar/SchedulingMail.h"
#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace XimssTest {

// Both arguments go into the text as they are, so the event has to be finished XML. They are
// filled in with one call, so percent signs in the event are left alone.
QString eventMailCalendar(const QString& method, const QString& veventXml)
{
    return QStringLiteral(
        "<iCalendar><vCalendar method=\"%1\" version=\"2.0\" prodID=\"XimssTestServer\">%2</vCalendar>"
        "</iCalendar>")
        .arg(method, veventXml);
}

namespace {

/// The subject of a scheduling mail about an event, by its method: the event's summary for
/// an invitation, with what happened to it before it otherwise ("Cancelled: Review").
QByteArray eventSubject(const QString& method, const QString& veventXml)
{
    if (method == QLatin1String("CANCEL")) {
        return schedulingSubject(QStringLiteral("Cancelled"), veventXml);
    }
    if (method == QLatin1String("COUNTER")) {
        return schedulingSubject(QStringLiteral("New time proposed"), veventXml);
    }
    if (method == QLatin1String("REPLY")) {
        return schedulingSubject(QStringLiteral("Reply"), veventXml);
    }
    // REQUEST and methods not named above get the summary alone, or "Invitation" when there is
    // none, so the mail still has a subject.
    const QByteArray summary = schedulingSubject(QString(), veventXml);
    return summary.isEmpty() ? QByteArrayLiteral("Invitation") : summary;
}

} // namespace

// Files one mail in a mailbox the caller chooses, with a sender given as text; the deliver
// functions below work out both for themselves. The subject follows from the method, and the
// result is that of putSchedulingMail.
int putEventMail(ServerState& state, const QString& login, const QString& mailboxName, const QString& from,
    const QString& method, const QString& veventXml)
{
    return putSchedulingMail(
        state, login, mailboxName, from.toUtf8(), eventSubject(method, veventXml), method, veventXml);
}

// Goes through the attendee elements one by one and files the same event for each who has an
// account here. The result counts the mails filed, which can be fewer than the attendees.
int deliverEventRequests(
    ServerState& state, const QString& organizerLogin, const QString& veventXml, const QString& method)
{
    const QString suffix = QLatin1Char('@') + state.domain;
    const QRegularExpression attendee(
        QStringLiteral("<attendee[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</attendee>"));
    int put = 0;
    auto entries = attendee.globalMatch(veventXml);
    while (entries.hasNext()) {
        const QString address = entries.next().captured(1);
        // Attendees of other domains are passed over, as there is no local mailbox to put their
        // mail in.
        if (!address.endsWith(suffix, Qt::CaseInsensitive)) {
            continue;
        }
        // In the domain example.test the suffix is 13 characters long; cutting it off leaves the
        // login, lower-cased for the account lookup, so "Ann" becomes "ann".
        const QString login = address.left(address.size() - suffix.size()).toLower();
        // The organiser is often listed as an attendee too, and needs no mail about their own
        // event.
        if (login == organizerLogin || !state.findAccount(login)) {
            continue;
        }
        // From the organiser by name, titled with the event's summary.
        if (putSchedulingMail(state, login, QStringLiteral("INBOX"), schedulingSender(state, organizerLogin),
                eventSubject(method, veventXml), method, veventXml)
            != 0) {
            ++put;
        }
    }
    return put;
}

// Makes a single event out of a series: the rule and its exceptions go, the times move to the
// occurrence, and the recurrence id is added so that a receiver can tell which occurrence is
// meant.
QString occurrenceVevent(const QString& seriesVevent, const QString& recurrenceId)
{
    QString vevent = seriesVevent;
    // A rule is written with children or as an empty element, so both forms are matched. The dot
    // also matches line breaks, since the children may stand on several lines.
    static const QRegularExpression rule(
        QStringLiteral("<xrule[\\s>].*?</xrule>|<xrule[^>]*/>|<exdate[^>]*>[^<]*</exdate>"),
        QRegularExpression::DotMatchesEverythingOption);
    vevent.remove(rule);
    static const QRegularExpression start(QStringLiteral("<dtstart(?:\\s[^>]*)?>([^<]*)</dtstart>"));
    static const QRegularExpression end(QStringLiteral("<dtend(?:\\s[^>]*)?>([^<]*)</dtend>"));
    const QString startText = start.match(vevent).captured(1);
    const QString endText = end.match(vevent).captured(1);
    // Start and end of the series are read before the replacements below, because the occurrence
    // takes its length from them.
    const QDateTime seriesStart = eventObjectMoment(startText);
    const QDateTime seriesEnd = eventObjectMoment(endText);
    const QDateTime at = eventObjectMoment(recurrenceId);
    // If either moment cannot be read, the times stay those of the series and only the recurrence
    // id tells the occurrence.
    if (seriesStart.isValid() && at.isValid()) {
        // A recurrence id of eight characters, such as 20240108, is a date without a time, so the
        // new times are written as dates as well.
        const bool day = recurrenceId.size() == 8;
        const auto text = [day](const QDateTime& moment) {
            return moment.toUTC().toString(day ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        vevent.replace(start, QStringLiteral("<dtstart>%1</dtstart>").arg(text(at)));
        if (seriesEnd.isValid()) {
            // The length is carried over: for a series from 09:00 to 10:00 UTC and an occurrence
            // at 09:00 UTC on 8 January, 3600 seconds are added and the end is 10:00 that day.
            vevent.replace(
                end, QStringLiteral("<dtend>%1</dtend>").arg(text(at.addSecs(seriesStart.secsTo(seriesEnd)))));
        }
    }
    const int close = vevent.lastIndexOf(QLatin1String("</vevent>"));
    if (close >= 0) {
        // Escaped because the recurrence id is free text from the caller and becomes part of the
        // XML.
        vevent.insert(close, QStringLiteral("<recurrenceId>%1</recurrenceId>").arg(recurrenceId.toHtmlEscaped()));
    }
    return vevent;
}

namespace {

/// The answer that @p attendeeLogin sends about @p veventXml: the event naming only that
/// attendee, with @p partstat; empty when the organiser is not a local account (given in
/// @p organizerLogin) or the attendee is not invited.
QString answerObject(ServerState& state, const QString& attendeeLogin, const QString& veventXml,
    const QString& partstat, QString& organizerLogin)
{
    const QString suffix = QLatin1Char('@') + state.domain;
    static const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    const QString organizerAddress = organizer.match(veventXml).captured(1);
    // An event without an organiser gives an empty address, which fails this test too. Only the
    // domain is compared; no account is looked up here.
    if (!organizerAddress.endsWith(suffix, Qt::CaseInsensitive)) {
        return QString();
    }
    organizerLogin = organizerAddress.left(organizerAddress.size() - suffix.size()).toLower();
    // The answer names only the answering attendee, with the answer.
    static const QRegularExpression attendee(
        QStringLiteral("<attendee([^>]*)>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</attendee>"));
    QString reply = veventXml;
    QString own;
    // The search runs over the unchanged event while the copy is being edited, so the removals do
    // not disturb it.
    auto entries = attendee.globalMatch(veventXml);
    while (entries.hasNext()) {
        const auto entry = entries.next();
        if (entry.captured(2).compare(attendeeLogin + suffix, Qt::CaseInsensitive) == 0) {
            QString attributes = entry.captured(1);
            // The old status has to go before the new one is added, or the element would carry the
            // PARTSTAT attribute twice, which XML does not allow.
            attributes.remove(QRegularExpression(QStringLiteral("\\sPARTSTAT=\"[^\"]*\"")));
            own = QStringLiteral("<attendee%1 PARTSTAT=\"%2\">MAILTO:%3</attendee>")
                      .arg(attributes, partstat, entry.captured(2));
        }
        // Every matched attendee is taken out, the answering one included; that one comes back
        // below with the new status.
        reply.replace(entry.captured(0), QString());
    }
    // Still empty when no attendee has the answering user's address: someone who is not invited
    // has nothing to answer.
    if (own.isEmpty()) {
        return QString();
    }
    reply.replace(QStringLiteral("</vevent>"), own + QStringLiteral("</vevent>"));
    return reply;
}

} // namespace

int deliverEventReply(
    ServerState& state, const QString& attendeeLogin, const QString& veventXml, const QString& partstat)
{
    QString organizerLogin;
    const QString reply = answerObject(state, attendeeLogin, veventXml, partstat, organizerLogin);
    if (reply.isEmpty()) {
        return 0;
    }
    // From the answering user by name, saying what was answered to what: "Accepted: Review".
    const Account* attendee = state.findAccount(attendeeLogin);
    // The subject uses the wording answerWord gives for this attendee, or the bare status when the
    // account is not found.
    return putSchedulingMail(state, organizerLogin, QStringLiteral("INBOX"), schedulingSender(state, attendeeLogin),
        schedulingSubject(attendee ? answerWord(*attendee, partstat) : partstat, veventXml), QStringLiteral("REPLY"),
        reply);
}

int deliverEventCounter(ServerState& state, const QString& attendeeLogin, const QString& veventXml,
    const QString& partstat, const QDateTime& proposedStart, const QString& comment)
{
    QString organizerLogin;
    QString counter = answerObject(state, attendeeLogin, veventXml, partstat, organizerLogin);
    // Without an answer or a readable time there is no proposal, and nothing is filed.
    if (counter.isEmpty() || !proposedStart.isValid()) {
        return 0;
    }
    // The proposal keeps the event's length: its start and end move together, written in UTC.
    static const QRegularExpression start(QStringLiteral("<dtstart(?:\\s[^>]*)?>([^<]*)</dtstart>"));
    static const QRegularExpression end(QStringLiteral("<dtend(?:\\s[^>]*)?>([^<]*)</dtend>"));
    // Both old times are read before the start is overwritten, as their distance gives the length
    // of the proposal.
    const QDateTime oldStart = eventObjectMoment(start.match(counter).captured(1));
    const QDateTime oldEnd = eventObjectMoment(end.match(counter).captured(1));
    const auto utc
        = [](const QDateTime& moment) { return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); };
    const QString startText = QStringLiteral("<dtstart>%1</dtstart>").arg(utc(proposedStart));
    if (start.match(counter).hasMatch()) {
        counter.replace(start, startText);
    } else {
        counter.replace(QStringLiteral("</vevent>"), startText + QStringLiteral("</vevent>"));
    }
    // An event from 09:00 to 10:30 proposed for 14:00 gets the end 15:30, 5400 seconds later. If
    // either old time is unreadable the length is unknown and the end is left alone.
    if (oldStart.isValid() && oldEnd.isValid()) {
        counter.replace(
            end, QStringLiteral("<dtend>%1</dtend>").arg(utc(proposedStart.addSecs(oldStart.secsTo(oldEnd)))));
    }
    static const QRegularExpression oldComment(QStringLiteral("<comment(?:\\s[^>]*)?>[^<]*</comment>|<comment/>"));
    // The event's own comment is removed even when the attendee wrote none, so that a comment in
    // the proposal is the attendee's.
    counter.remove(oldComment);
    if (!comment.isEmpty()) {
        counter.replace(
            QStringLiteral("</vevent>"), QStringLiteral("<comment>%1</comment></vevent>").arg(comment.toHtmlEscaped()));
    }
    return putSchedulingMail(state, organizerLogin, QStringLiteral("INBOX"), schedulingSender(state, attendeeLogin),
        eventSubject(QStringLiteral("COUNTER"), veventXml), QStringLiteral("COUNTER"), counter);
}

} // namespace XimssTest
