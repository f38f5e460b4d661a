#include "XimssTestServer/TaskMail.h"

#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace XimssTest {

int putTaskMail(ServerState& state, const QString& login, const QString& mailboxName, const QString& from,
    const QString& method, const QString& vtodoXml)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return 0;
    }
    const QString calendar
        = QStringLiteral("<iCalendar><vCalendar method=\"%1\" version=\"2.0\" prodID=\"XimssTestServer\">%2</vCalendar>"
                         "</iCalendar>")
              .arg(method, organizerMarkFor(vtodoXml, login + QLatin1Char('@') + state.domain));
    StoredMessage message;
    message.raw = "From: " + from.toUtf8() + "\r\nTo: " + login.toUtf8() + "@example.test\r\nSubject: Task "
        + method.toUtf8() + "\r\nMIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8; method="
        + method.toUtf8() + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + calendar.toUtf8();
    message.internalDate = QDateTime::currentDateTimeUtc();
    const int uid = mailbox->append(message);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

namespace {

/// The login of a local account's address (a "MAILTO:" value or a bare address); empty for
/// another domain or an unknown account.
QString localLogin(ServerState& state, const QString& address)
{
    const QString suffix = QLatin1Char('@') + state.domain;
    if (!address.endsWith(suffix, Qt::CaseInsensitive)) {
        return QString();
    }
    const QString login = address.left(address.size() - suffix.size()).toLower();
    return state.findAccount(login) ? login : QString();
}

const QRegularExpression& attendeePattern()
{
    static const QRegularExpression attendee(
        QStringLiteral("<attendee([^>]*)>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</attendee>"));
    return attendee;
}

} // namespace

int deliverTaskRequests(
    ServerState& state, const QString& organizerLogin, const QString& vtodoXml, const QString& method)
{
    int put = 0;
    auto entries = attendeePattern().globalMatch(vtodoXml);
    while (entries.hasNext()) {
        const QString login = localLogin(state, entries.next().captured(2));
        if (login.isEmpty() || login == organizerLogin) {
            continue;
        }
        put += putTaskMail(state, login, QStringLiteral("INBOX"), organizerLogin + QLatin1Char('@') + state.domain,
                   method, vtodoXml)
                != 0
            ? 1
            : 0;
    }
    return put;
}

int deliverTaskReply(ServerState& state, const QString& attendeeLogin, const QString& vtodoXml, const QString& partstat)
{
    static const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    const QString organizerLogin = localLogin(state, organizer.match(vtodoXml).captured(1));
    if (organizerLogin.isEmpty()) {
        return 0;
    }
    // The reply names only the answering assignee, with the answer.
    QString reply = vtodoXml;
    QString own;
    auto entries = attendeePattern().globalMatch(vtodoXml);
    while (entries.hasNext()) {
        const auto entry = entries.next();
        if (localLogin(state, entry.captured(2)) == attendeeLogin) {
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
    reply.replace(QStringLiteral("</vtodo>"), own + QStringLiteral("</vtodo>"));
    return putTaskMail(state, organizerLogin, QStringLiteral("INBOX"), attendeeLogin + QLatin1Char('@') + state.domain,
        QStringLiteral("REPLY"), reply);
}

} // namespace XimssTest
