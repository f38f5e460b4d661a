#include "XimssTestServer/CalendarMail.h"

#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Calendar/EventObject.h"
#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace XimssTest {

QString eventMailCalendar(const QString& method, const QString& veventXml)
{
    return QStringLiteral(
        "<iCalendar><vCalendar method=\"%1\" version=\"2.0\" prodID=\"XimssTestServer\">%2</vCalendar>"
        "</iCalendar>")
        .arg(method, veventXml);
}

int putEventMail(ServerState& state, const QString& login, const QString& mailboxName, const QString& from,
    const QString& method, const QString& veventXml)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return 0;
    }
    StoredMessage message;
    message.raw = "From: " + from.toUtf8() + "\r\nTo: " + login.toUtf8() + "@example.test\r\nSubject: Event "
        + method.toUtf8() + "\r\nMIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8; method="
        + method.toUtf8() + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
        + eventMailCalendar(method, organizerMarkFor(veventXml, login + QLatin1Char('@') + state.domain)).toUtf8();
    message.internalDate = QDateTime::currentDateTimeUtc();
    const int uid = mailbox->append(message);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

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
        if (!address.endsWith(suffix, Qt::CaseInsensitive)) {
            continue;
        }
        const QString login = address.left(address.size() - suffix.size()).toLower();
        if (login == organizerLogin || !state.findAccount(login)) {
            continue;
        }
        if (putEventMail(state, login, QStringLiteral("INBOX"), organizerLogin + suffix, method, veventXml) != 0) {
            ++put;
        }
    }
    return put;
}

QString occurrenceVevent(const QString& seriesVevent, const QString& recurrenceId)
{
    QString vevent = seriesVevent;
    static const QRegularExpression rule(
        QStringLiteral("<xrule[\\s>].*?</xrule>|<xrule[^>]*/>|<exdate[^>]*>[^<]*</exdate>"),
        QRegularExpression::DotMatchesEverythingOption);
    vevent.remove(rule);
    static const QRegularExpression start(QStringLiteral("<dtstart(?:\\s[^>]*)?>([^<]*)</dtstart>"));
    static const QRegularExpression end(QStringLiteral("<dtend(?:\\s[^>]*)?>([^<]*)</dtend>"));
    const QString startText = start.match(vevent).captured(1);
    const QString endText = end.match(vevent).captured(1);
    const QDateTime seriesStart = eventObjectMoment(startText);
    const QDateTime seriesEnd = eventObjectMoment(endText);
    const QDateTime at = eventObjectMoment(recurrenceId);
    if (seriesStart.isValid() && at.isValid()) {
        const bool day = recurrenceId.size() == 8;
        const auto text = [day](const QDateTime& moment) {
            return moment.toUTC().toString(day ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        vevent.replace(start, QStringLiteral("<dtstart>%1</dtstart>").arg(text(at)));
        if (seriesEnd.isValid()) {
            vevent.replace(
                end, QStringLiteral("<dtend>%1</dtend>").arg(text(at.addSecs(seriesStart.secsTo(seriesEnd)))));
        }
    }
    const int close = vevent.lastIndexOf(QLatin1String("</vevent>"));
    if (close >= 0) {
        vevent.insert(close, QStringLiteral("<recurrenceId>%1</recurrenceId>").arg(recurrenceId.toHtmlEscaped()));
    }
    return vevent;
}

int deliverEventReply(
    ServerState& state, const QString& attendeeLogin, const QString& veventXml, const QString& partstat)
{
    const QString suffix = QLatin1Char('@') + state.domain;
    const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    const QString organizerAddress = organizer.match(veventXml).captured(1);
    if (!organizerAddress.endsWith(suffix, Qt::CaseInsensitive)) {
        return 0;
    }
    const QString organizerLogin = organizerAddress.left(organizerAddress.size() - suffix.size()).toLower();
    // The reply names only the answering attendee, with the answer.
    const QRegularExpression attendee(
        QStringLiteral("<attendee([^>]*)>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</attendee>"));
    QString reply = veventXml;
    QString own;
    auto entries = attendee.globalMatch(veventXml);
    while (entries.hasNext()) {
        const auto entry = entries.next();
        if (entry.captured(2).compare(attendeeLogin + suffix, Qt::CaseInsensitive) == 0) {
            QString attributes = entry.captured(1);
            attributes.remove(QRegularExpression(QStringLiteral("\\sPARTSTAT=\"[^\"]*\"")));
            own = QStringLiteral("<attendee%1 PARTSTAT=\"%2\">MAILTO:%3</attendee>")
                      .arg(attributes, partstat, entry.captured(2));
        }
        reply.replace(entry.captured(0), QString());
    }
    if (own.isEmpty()) {
        return 0;
    }
    reply.replace(QStringLiteral("</vevent>"), own + QStringLiteral("</vevent>"));
    return putEventMail(
        state, organizerLogin, QStringLiteral("INBOX"), attendeeLogin + suffix, QStringLiteral("REPLY"), reply);
}

} // namespace XimssTest
