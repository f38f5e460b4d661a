/*
 * Builds the mails that carry calendar objects between users, together with the sender, subject
 * and answer word that go into them. schedulingSender(), answerWord() and schedulingSubject() make
 * the header values; putSchedulingMail() wraps the object in an iCalendar envelope, puts the
 * headers before it and appends the result to a mailbox. The two header functions return encoded
 * bytes, and putSchedulingMail() writes those into the message unchanged, so a raw name or summary
 * must not be handed to it.
 */
#include "Handlers/Calendar/SchedulingMail.h"

#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/ServerState.h"

#include <QDateTime>
#include <QRegularExpression>

namespace XimssTest {

namespace {

/// The text of the object's "summary" element, its XML escapes undone.
QString summaryOf(const QString& objectXml)
{
    // Text content holds "<" as "&lt;", so [^<]* runs to the closing tag. Without a match the
    // capture is empty and so is the result.
    static const QRegularExpression summary(QStringLiteral("<summary(?:\\s[^>]*)?>([^<]*)</summary>"));
    QString text = summary.match(objectXml).captured(1);
    // "&amp;" comes last: done first, "&amp;lt;" would turn into "&lt;" and then wrongly into "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Line breaks and runs of blanks become one space, which keeps the subject on a single line.
    return text.simplified();
}

} // namespace

int putSchedulingMail(ServerState& state, const QString& login, const QString& mailboxName, const QByteArray& from,
    const QByteArray& subject, const QString& method, const QString& objectXml)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return 0;
    }
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the object's
    // text is left alone.
    const QString calendar
        = QStringLiteral("<iCalendar><vCalendar method=\"%1\" version=\"2.0\" prodID=\"XimssTestServer\">%2</vCalendar>"
                         "</iCalendar>")
              .arg(method, organizerMarkFor(objectXml, login + QLatin1Char('@') + state.domain));
    StoredMessage message;
    message.raw = "From: " + from + "\r\nTo: " + login.toUtf8() + "@example.test\r\nSubject: " + subject
        + "\r\nMIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8; method=" + method.toUtf8()
        + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + calendar.toUtf8();
    message.internalDate = QDateTime::currentDateTimeUtc();
    const int uid = mailbox->append(message);
    // Views are told after the append, so that they find the message already in the mailbox.
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

QByteArray schedulingSender(ServerState& state, const QString& login)
{
    const Account* account = state.findAccount(login);
    // A login without an account still gets an address, with an empty name.
    return formatAddress({ account ? account->realName : QString(), login + QLatin1Char('@') + state.domain });
}

QByteArray schedulingSubject(const QString& word, const QString& objectXml)
{
    const QString summary = summaryOf(objectXml);
    if (word.isEmpty()) {
        return encodeHeaderValue(summary);
    }
    return encodeHeaderValue(summary.isEmpty() ? word : word + QStringLiteral(": ") + summary);
}

QString answerWord(const Account& attendee, const QString& partstat)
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
        // A missing "Language" preference gives an empty name, which matches neither test and so
        // ends at the English word, as does a language not listed here.
        if (name.compare(QLatin1String("German"), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(word.german);
        }
        if (name.compare(QLatin1String("Russian"), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(word.russian);
        }
        return QString::fromUtf8(word.english);
    }
    // A status outside the table is shown as it came.
    return partstat;
}

} // namespace XimssTest
