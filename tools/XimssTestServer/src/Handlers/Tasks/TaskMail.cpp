#include "XimssTestServer/TaskMail.h"

#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace XimssTest {

namespace {

/// Puts the scheduling mail with the header values given (the From header's value and the
/// subject, both as they go on the wire).
int putTaskMailWith(ServerState& state, const QString& login, const QString& mailboxName, const QByteArray& from,
    const QByteArray& subject, const QString& method, const QString& vtodoXml)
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
    message.raw = "From: " + from + "\r\nTo: " + login.toUtf8() + "@example.test\r\nSubject: " + subject
        + "\r\nMIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8; method=" + method.toUtf8()
        + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + calendar.toUtf8();
    message.internalDate = QDateTime::currentDateTimeUtc();
    const int uid = mailbox->append(message);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

/// The answer's word as the reply's subject gives it, in the language of the answering
/// account's "Language" preference ("English" when it has none): the words of the task's
/// status as the client shows them.
QString answerText(const Account& attendee, const QString& partstat)
{
    struct Word
    {
        const char* partstat;
        const char* english;
        const char* german;
        const char* russian;
    };
    static const Word words[] = {
        { "ACCEPTED", "Accepted", "Angenommen", "Принята" },
        { "TENTATIVE", "Tentative", "Vorläufig", "Под вопросом" },
        { "DECLINED", "Declined", "Abgelehnt", "Отклонена" },
        { "IN-PROCESS", "In-process", "In Bearbeitung", "В работе" },
        { "COMPLETED", "Completed", "Erledigt", "Выполнена" },
        { "NEEDS-ACTION", "New", "Neu", "Новая" },
    };
    const auto language = attendee.prefs.find(QStringLiteral("Language"));
    const QString name = language == attendee.prefs.cend() ? QString() : language->text().trimmed();
    for (const Word& word : words) {
        if (partstat.compare(QLatin1String(word.partstat), Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (name.compare(QLatin1String("German"), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(word.german);
        }
        if (name.compare(QLatin1String("Russian"), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(word.russian);
        }
        return QString::fromUtf8(word.english);
    }
    return partstat;
}

/// The text of the task's "summary" element, its XML escapes undone.
QString summaryOf(const QString& vtodoXml)
{
    static const QRegularExpression summary(QStringLiteral("<summary(?:\\s[^>]*)?>([^<]*)</summary>"));
    QString text = summary.match(vtodoXml).captured(1);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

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

int putTaskMail(ServerState& state, const QString& login, const QString& mailboxName, const QString& from,
    const QString& method, const QString& vtodoXml)
{
    return putTaskMailWith(state, login, mailboxName, from.toUtf8(), "Task " + method.toUtf8(), method, vtodoXml);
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
    // The mail comes from the answering user by name, and says what was answered to what:
    // "Accepted: Quarterly report".
    const Account* attendee = state.findAccount(attendeeLogin);
    const QString address = attendeeLogin + QLatin1Char('@') + state.domain;
    const QString answer = attendee ? answerText(*attendee, partstat) : partstat;
    const QString summary = summaryOf(vtodoXml);
    const QString subject = summary.isEmpty() ? answer : answer + QStringLiteral(": ") + summary;
    return putTaskMailWith(state, organizerLogin, QStringLiteral("INBOX"),
        formatAddress({ attendee ? attendee->realName : QString(), address }), encodeHeaderValue(subject),
        QStringLiteral("REPLY"), reply);
}

} // namespace XimssTest
