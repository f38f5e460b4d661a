#include "XimssTestServer/TaskMail.h"

#include "Handlers/Calendar/SchedulingMail.h"
#include "XimssTestServer/ServerState.h"

#include <QRegularExpression>

namespace XimssTest {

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

/// The subject of a scheduling mail about a task, as an event's is made: the task's summary
/// for an assignment, with what happened to it before it otherwise ("Cancelled: Report").
QByteArray taskSubject(const QString& method, const QString& vtodoXml)
{
    if (method == QLatin1String("CANCEL")) {
        return schedulingSubject(QStringLiteral("Cancelled"), vtodoXml);
    }
    if (method == QLatin1String("COUNTER")) {
        return schedulingSubject(QStringLiteral("New time proposed"), vtodoXml);
    }
    if (method == QLatin1String("REPLY")) {
        return schedulingSubject(QStringLiteral("Reply"), vtodoXml);
    }
    const QByteArray summary = schedulingSubject(QString(), vtodoXml);
    return summary.isEmpty() ? QByteArrayLiteral("Task") : summary;
}

} // namespace

int putTaskMail(ServerState& state, const QString& login, const QString& mailboxName, const QString& from,
    const QString& method, const QString& vtodoXml)
{
    return putSchedulingMail(state, login, mailboxName, from.toUtf8(), taskSubject(method, vtodoXml), method, vtodoXml);
}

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
        // From the organiser by name, titled with the task's summary, as an invitation is.
        put += putSchedulingMail(state, login, QStringLiteral("INBOX"), schedulingSender(state, organizerLogin),
                   taskSubject(method, vtodoXml), method, vtodoXml)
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
    // The mail comes from the answering user by name, and says what was answered to what:
    // "Accepted: Quarterly report".
    const Account* attendee = state.findAccount(attendeeLogin);
    const QString answer = attendee ? answerWord(*attendee, partstat) : partstat;
    return putSchedulingMail(state, organizerLogin, QStringLiteral("INBOX"), schedulingSender(state, attendeeLogin),
        schedulingSubject(answer, vtodoXml), QStringLiteral("REPLY"), reply);
}

} // namespace XimssTest
