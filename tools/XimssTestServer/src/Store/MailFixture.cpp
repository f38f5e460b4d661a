/*
 * Turns the JSON description of a test account into stored mail, preferences, files and status,
 * and makes up bulk mail when the description asks for it. loadMailFixture drives the rest: it
 * builds one mailbox at a time, puts in generated, listed, event and contact messages in a fixed
 * order, and copies the mailbox into the account once it is complete. Redating comes after the
 * last message is in, because it counts back from the end of the list. Problems are reported by a
 * false result and an optional error text, and what was loaded before the problem stays in the
 * account.
 */
#include "Store/MailFixture.h"

#include "Handlers/Storage/SharedFileRequests.h"
#include "Protocol/MessageForms.h"
#include "Store/FileFixture.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/ContactStore.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/TaskStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace XimssTest {

namespace {

// Lets a loader report and leave in a single return statement; a caller that passed no @p error
// gets just the false.
bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Listed messages without a date start here, while generated mail starts two years earlier. At
// about 16 minutes a message, 100,000 generated ones span some three years, so they run past this
// date.
const QDateTime FirstFixtureDate = QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC);

} // namespace

// Adds to @p prefs without clearing it: a preference of the same name is replaced, others stay. On
// bad XML the entries read before it have already been put in.
bool loadPrefs(const QJsonObject& object, QMap<QString, XmlElement>& prefs, QString* error)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // toString() gives an empty string for a JSON number, so numbers are turned into text
        // first.
        const QString value = it.value().isDouble() ? QString::number(it.value().toDouble()) : it.value().toString();
        if (value.startsWith(QLatin1Char('<'))) {
            QString parseError;
            const XmlElement element = XmlElement::parse(value, &parseError);
            if (element.isNull()) {
                return fail(error, QStringLiteral("preference %1 is not XML: %2").arg(it.key(), parseError));
            }
            // The element's own name is the key here; the JSON key of such an entry shows up only
            // in the error message.
            prefs.insert(element.name(), element);
        } else {
            prefs.insert(it.key(), XmlElement(it.key()).setText(value));
        }
    }
    return true;
}

// The account's mail is replaced at the start, so loading twice doesn't double it, whereas
// preferences are merged into those already there. After a failure the mailboxes before the bad
// one are in the account and the bad one is not.
bool loadMailFixture(
    const QJsonObject& object, Account& account, ServerState& state, const QString& baseDir, QString* error)
{
    account.mail = MailStore();
    QJsonArray mailboxes = object.value(QStringLiteral("mailboxes")).toArray();
    // What counts is whether the key is there, not whether the list has entries: "mailboxes": []
    // gives an account without a single mailbox, leaving the key out gives these five.
    if (!object.contains(QStringLiteral("mailboxes"))) {
        for (const char* name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
            mailboxes.append(QJsonObject { { QStringLiteral("name"), QString::fromLatin1(name) } });
        }
    }
    for (const QJsonValue& value : qAsConst(mailboxes)) {
        const QJsonObject entry = value.toObject();
        Mailbox mailbox;
        mailbox.name = entry.value(QStringLiteral("name")).toString();
        // account.mail holds just the mailboxes of earlier rounds, so the lookup catches a name
        // listed twice before the insert below could overwrite the first one. invalidMailboxName
        // returns a reason for a bad name, and here its presence is enough.
        if (invalidMailboxName(mailbox.name) || account.mail.find(mailbox.name)) {
            return fail(error,
                QStringLiteral("%1 has a missing, illegal or repeated mailbox name '%2'")
                    .arg(account.login, mailbox.name));
        }
        mailbox.mailboxClass = entry.value(QStringLiteral("class")).toString();
        mailbox.encrypted = entry.value(QStringLiteral("encrypted")).toBool();
        mailbox.pureFolder = entry.value(QStringLiteral("pureFolder")).toBool();
        // A given value is used as it is and leaves the server's counter alone. It is read as a
        // double because toInt() would fall back to 0 for values above 2,147,483,647, which a
        // quint32 can still hold.
        mailbox.uidValidity = entry.contains(QStringLiteral("uidValidity"))
            ? quint32(entry.value(QStringLiteral("uidValidity")).toDouble())
            : state.nextUidValidity++;
        const QJsonObject acl = entry.value(QStringLiteral("acl")).toObject();
        for (auto it = acl.constBegin(); it != acl.constEnd(); ++it) {
            mailbox.acl.insert(it.key(), it.value().toString());
        }
        const QJsonObject generate = entry.value(QStringLiteral("generate")).toObject();
        GeneratedMail options;
        // A sender that is not empty is what makes generateMessages write mail from the user
        // instead of to the user.
        if (generate.value(QStringLiteral("outgoing")).toBool()) {
            options.sender = QStringLiteral("%1 <%2>").arg(account.realName, account.userName);
        }
        const QString domain = account.userName.section(QLatin1Char('@'), 1);
        // "first": the generated mail came before the listed messages (an old mailbox with a few
        // recent ones on top); otherwise it comes after them.
        const bool generateFirst = generate.value(QStringLiteral("first")).toBool();
        // UIDs are handed out in the order of appending, so mail generated here gets lower UIDs
        // than the listed messages. An empty "generate" object counts as none, but one that holds
        // just a seed still makes the default number.
        if (!generate.isEmpty() && generateFirst) {
            generateMessages(mailbox, generate.value(QStringLiteral("count")).toInt(100000),
                quint32(generate.value(QStringLiteral("seed")).toInt(1)), domain, options);
        }
        // A running clock for entries without a date, moved on an hour by each one: 09:00, 10:00,
        // 11:00. A message with its own date sets the clock anew, so after one of 15:30 the next
        // undated one gets 16:30.
        QDateTime nextDate = FirstFixtureDate;
        for (const QJsonValue& messageValue : entry.value(QStringLiteral("messages")).toArray()) {
            const QJsonObject messageObject = messageValue.toObject();
            StoredMessage message;
            // When an entry has several of the keys, "file" wins over "lines" and "lines" over
            // "text". A file's bytes are stored unchanged.
            if (messageObject.contains(QStringLiteral("file"))) {
                QFile file(QDir(baseDir).filePath(messageObject.value(QStringLiteral("file")).toString()));
                if (!file.open(QIODevice::ReadOnly)) {
                    return fail(error, QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
                }
                message.raw = file.readAll();
            } else if (messageObject.contains(QStringLiteral("lines"))) {
                QStringList lines;
                for (const QJsonValue& line : messageObject.value(QStringLiteral("lines")).toArray()) {
                    lines.append(line.toString());
                }
                // An empty string among the lines becomes the blank line between headers and body:
                // "Subject: Hi", "", "Hello" is stored as "Subject: Hi\r\n\r\nHello\r\n".
                message.raw = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
            } else {
                message.raw = messageObject.value(QStringLiteral("text")).toString().toUtf8();
            }
            // An entry with none of the three keys ends up here too, since its missing "text"
            // reads as an empty string.
            if (message.raw.isEmpty()) {
                return fail(error, QStringLiteral("an empty message in %1 of %2").arg(mailbox.name, account.login));
            }
            // Splitting an empty string yields one empty piece, so without the check below a
            // message without "flags" would carry a flag with no name.
            for (const QString& flag :
                messageObject.value(QStringLiteral("flags")).toString().split(QLatin1Char(','))) {
                if (!flag.trimmed().isEmpty()) {
                    message.flags.append(flag.trimmed());
                }
            }
            message.internalDate = parseXimssDate(messageObject.value(QStringLiteral("internalDate")).toString());
            if (!message.internalDate.isValid()) {
                message.internalDate = nextDate;
            }
            nextDate = message.internalDate.addSecs(3600);
            mailbox.append(message);
        }
        // The class only picks the generator further down; listed "events" and "contacts" are read
        // for a mailbox of any class.
        const bool tasks = mailbox.mailboxClass == QLatin1String("IPF.Task");
        const bool calendar = mailbox.mailboxClass == QLatin1String("IPF.Appointment");
        // A calendar's "events" are iCalendar XML texts, each stored as its event's message.
        for (const QJsonValue& event : entry.value(QStringLiteral("events")).toArray()) {
            StoredMessage message;
            message.raw = calendarMessageText(event.toString());
            message.internalDate = nextDate;
            nextDate = nextDate.addSecs(3600);
            mailbox.append(message);
        }
        // An address book's "contacts" are cards in their XML form, each stored as a message.
        for (const QJsonValue& card : entry.value(QStringLiteral("contacts")).toArray()) {
            if (appendContact(mailbox, card.toString()) == 0) {
                return fail(error, QStringLiteral("a contact of %1 is no card").arg(mailbox.name));
            }
        }
        if (!generate.isEmpty() && calendar) {
            // A calendar is filled with events (20,000 by default).
            generateEvents(mailbox, generate.value(QStringLiteral("count")).toInt(20000),
                quint32(generate.value(QStringLiteral("seed")).toInt(1)), domain);
        } else if (!generate.isEmpty() && tasks) {
            // A task list is filled with tasks (10,000 by default).
            // "fromToday": the tasks are made from two days before the load on, so that their
            // deadlines lie ahead of a demo that starts today.
            const QDateTime from = generate.value(QStringLiteral("fromToday")).toBool()
                ? QDateTime(QDate::currentDate().addDays(-2), QTime(9, 0), Qt::UTC)
                : QDateTime();
            generateTasks(mailbox, generate.value(QStringLiteral("count")).toInt(10000),
                quint32(generate.value(QStringLiteral("seed")).toInt(1)), domain, from);
        } else if (!generate.isEmpty() && !generateFirst) {
            generateMessages(mailbox, generate.value(QStringLiteral("count")).toInt(100000),
                quint32(generate.value(QStringLiteral("seed")).toInt(1)), domain, options);
        }
        // Has to follow all the steps that append, because the last message in the list is taken
        // as the newest and the others are dated back from it.
        if (entry.value(QStringLiteral("datesEndNow")).toBool()) {
            redateToEndAt(mailbox, QDateTime::currentDateTimeUtc().addSecs(-10 * 60));
        }
        // Stored only now, so that an error return above never leaves a half-filled mailbox in the
        // account.
        account.mail.mailboxes.insert(mailbox.name, mailbox);
    }
    // Names are taken as given, without a look at whether the mailbox exists, so one of another
    // account can be listed.
    for (const QJsonValue& value : object.value(QStringLiteral("subscriptions")).toArray()) {
        account.mail.subscriptions.append(value.toString());
    }
    if (!loadPrefs(object.value(QStringLiteral("prefs")).toObject(), account.prefs, error)) {
        return false;
    }
    // Unlike the preferences, files of an earlier load are dropped before the new ones are read.
    account.files.clear();
    if (!loadStoredFiles(object.value(QStringLiteral("files")).toObject(), baseDir, account.files, error)) {
        return false;
    }
    loadFileAttributes(object, account);
    account.status = object.value(QStringLiteral("status")).toObject();
    account.recentAddressesFull = object.value(QStringLiteral("recentAddressesFull")).toBool();
    account.smimePassword = object.value(QStringLiteral("smimePassword")).toString();
    // The fixture has no switch of its own for the key: a password that is not empty sets it, and
    // a fixture without one clears it.
    account.smimeKeySet = !account.smimePassword.isEmpty();
    return true;
}

namespace {

// The date is converted to UTC first, which makes the fixed "+0000" true: 10:00 at +01:00 is
// written as 09:00:00 +0000.
QByteArray rfc2822Date(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("ddd, d MMM yyyy HH:mm:ss +0000")).toLatin1();
}

/// @p raw with its top-level "Date:" header set to @p date (added when it has none).
QByteArray withDateHeader(const QByteArray& raw, const QDateTime& date)
{
    // The search stops at the first blank line, so a "Date:" in the body or in an attached message
    // is left alone. Text without a blank line is treated as headers to its end.
    int headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        headerEnd = raw.size();
    }
    const QByteArray line = "Date: " + rfc2822Date(date);
    for (int start = 0; start < headerEnd;) {
        int end = raw.indexOf("\r\n", start);
        if (end < 0 || end > headerEnd) {
            end = headerEnd;
        }
        // Compares the first five bytes of the line in any case: "DATE:" matches, "Delivery-Date:"
        // does not.
        if (raw.mid(start, 5).toLower() == "date:") {
            // Folded continuation lines belong to the header too.
            while (end < headerEnd && end + 2 < raw.size() && (raw.at(end + 2) == ' ' || raw.at(end + 2) == '\t')) {
                // end stands on a line break and end + 2 on the blank that marks the folded line,
                // so each round moves end to the break after one more folded line.
                const int next = raw.indexOf("\r\n", end + 2);
                end = next < 0 || next > headerEnd ? headerEnd : next;
            }
            // The rest begins with the line break that closed the old header, so the new line goes
            // in without one of its own.
            return raw.left(start) + line + raw.mid(end);
        }
        start = end + 2;
    }
    return line + "\r\n" + raw;
}

/// @p raw with the dates of the calendar objects it carries (an invitation, a task assignment)
/// moved by @p days, so that a redated mail still invites to a meeting as far from its sending
/// as it did before. Only plain (not encoded) xCal parts are looked at; times of day stay.
QByteArray withCalendarDatesMoved(const QByteArray& raw, qint64 days)
{
    // Spares most work in a large mailbox, as redating passes each message through here.
    if (days == 0 || !raw.contains("text/calendar")) {
        return raw;
    }
    // The groups are the tag name, its attributes with the leading space, the day and the optional
    // time; \1 demands the matching end tag. Moved by 3 days, "<due>20240108T090000Z</due>"
    // becomes "<due>20240111T090000Z</due>".
    static const QRegularExpression stamp(
        QStringLiteral("<(dtstart|dtend|due|dtstamp|created|last-modified|recurrence-id|completed)((?: [^>]*)?)>"
                       "(\\d{8})(T\\d{6}Z?)?</\\1>"));
    const QString text = QString::fromUtf8(raw);
    QString moved;
    moved.reserve(text.size());
    // Position up to which the text has been copied to moved; whatever lies between two rewritten
    // dates is copied with the next one or at the end.
    int last = 0;
    for (auto it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QDate date = QDate::fromString(match.captured(3), QStringLiteral("yyyyMMdd"));
        // Eight digits that are no date, such as 20241399, stay as they are: last is not moved on,
        // so they are copied with the text around them.
        if (!date.isValid()) {
            continue;
        }
        moved += text.midRef(last, match.capturedStart() - last);
        moved += QStringLiteral("<%1%2>%3%4</%1>")
                     .arg(match.captured(1), match.captured(2), date.addDays(days).toString(QStringLiteral("yyyyMMdd")),
                         match.captured(4));
        last = match.capturedEnd();
    }
    // A match can't end at 0, so this means that nothing was rewritten, and the original bytes go
    // back without a trip through QString.
    if (last == 0) {
        return raw;
    }
    moved += text.midRef(last);
    return moved.toUtf8();
}

} // namespace

// Works in two passes, because a gap must be measured between two old dates. With old dates of
// 09:00, 10:00 and 08:00 and @p last at 12:00, the new ones are 10:40, 11:40 and 12:00: the
// backward step counts as 20 minutes, the hour is kept.
void redateToEndAt(Mailbox& mailbox, const QDateTime& last)
{
    // dates.last() below needs at least one element.
    if (mailbox.messages.isEmpty()) {
        return;
    }
    // Walking back from the newest keeps the arrival order and the gaps between messages; a gap
    // that is not positive or longer than a day (where listed messages meet generated ones,
    // dated from other starting points) becomes 20 minutes.
    QVector<QDateTime> dates(mailbox.messages.size());
    dates.last() = last;
    for (int i = mailbox.messages.size() - 2; i >= 0; --i) {
        // secsTo() is 0 when either date is invalid, so such a message also gets the 20 minutes.
        qint64 gap = mailbox.messages.at(i).internalDate.secsTo(mailbox.messages.at(i + 1).internalDate);
        if (gap <= 0 || gap > 24 * 3600) {
            gap = 20 * 60;
        }
        dates[i] = dates.at(i + 1).addSecs(-gap);
    }
    for (int i = 0; i < mailbox.messages.size(); ++i) {
        StoredMessage& message = mailbox.messages[i];
        // Must be taken before internalDate is overwritten. It counts calendar days, not spans of
        // 24 hours: from 23:50 on the 8th to 00:10 on the 10th is 2.
        const qint64 days = message.internalDate.isValid() ? message.internalDate.date().daysTo(dates.at(i).date()) : 0;
        message.internalDate = dates.at(i);
        message.raw = withCalendarDatesMoved(withDateHeader(message.raw, dates.at(i)), days);
    }
}

// One seeded series of draws decides all that varies, so adding, dropping or moving a draw changes
// the messages after it. A larger count only adds messages at the end; the earlier ones stay the
// same.
void generateMessages(Mailbox& mailbox, int count, quint32 seed, const QString& domain, const GeneratedMail& options)
{
    // The draws of bounded(8) below give 0 to 7 and index this table and the next, so their
    // lengths and those bounds have to change together.
    static const char* const names[] = { "Ada Lovelace", "Grace Hopper", "Alan Turing", "Edsger Dijkstra",
        "Barbara Liskov", "Donald Knuth", "Frances Allen", "Ken Thompson" };
    static const char* const topics[] = { "Quarterly report", "Lunch on Friday", "Build is broken", "Re: Design review",
        "Holiday schedule", "Invoice 2024-%1", "Meeting notes", "Re: Re: Budget" };
    // The closing line break matters: a boundary such as "--alt" is put right after the text and
    // has to start a line.
    static const QByteArray paragraph
        = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
          "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip "
          "ex ea commodo consequat.\r\n";
    QRandomGenerator random(seed);
    // A negative count reserves nothing extra and makes no messages.
    mailbox.messages.reserve(mailbox.messages.size() + qMax(count, 0));
    QDateTime date = FirstFixtureDate.addYears(-2);
    for (int i = 0; i < count; ++i) {
        // Steps of 60 to 1,859 seconds, so the dates of generated messages strictly rise and each
        // gap survives redateToEndAt.
        date = date.addSecs(60 + random.bounded(1800));
        const int sender = random.bounded(8);
        QString subject = QString::fromLatin1(topics[random.bounded(8)]);
        // Only the invoice subject has a place for the number: message 41 may read "Invoice
        // 2024-41". arg() on a text without a place marker would print a warning.
        if (subject.contains(QLatin1String("%1"))) {
            subject = subject.arg(i);
        }
        // The first name in lower case: "Ada Lovelace" becomes "ada@" and the domain.
        const QByteArray address = QByteArray(names[sender]).split(' ').first().toLower() + '@' + domain.toUtf8();
        const QByteArray correspondent = QByteArray(names[sender]) + " <" + address + ">";
        const QByteArray from = options.sender.isEmpty() ? correspondent : options.sender.toUtf8();
        const QByteArray to = options.sender.isEmpty() ? "<user@" + domain.toUtf8() + ">" : correspondent;
        QByteArray headers = "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject.toUtf8()
            + "\r\nDate: " + QByteArray(date.toString(QStringLiteral("ddd, d MMM yyyy HH:mm:ss +0000")).toLatin1())
            + "\r\nMessage-ID: <gen" + QByteArray::number(seed) + '.' + QByteArray::number(i) + '@' + domain.toUtf8()
            + ">\r\n";
        // About one message in four answers the one just before it, and answers in a row build
        // longer threads. The id can be rebuilt from seed and number, so none is kept; message 0
        // has no predecessor.
        if (i > 0 && random.bounded(4) == 0) {
            headers += "In-Reply-To: <gen" + QByteArray::number(seed) + '.' + QByteArray::number(i - 1) + '@'
                + domain.toUtf8() + ">\r\n";
        }
        headers += "MIME-Version: 1.0\r\n";
        QByteArray text;
        const int paragraphs = 1 + random.bounded(12);
        for (int p = 0; p < paragraphs; ++p) {
            text += paragraph;
        }
        QByteArray raw;
        // 0 to 5 is plain text, 6 to 8 text with an HTML twin, 9 text with an attachment.
        const int kind = random.bounded(10);
        if (kind < 6) {
            raw = headers + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text;
        } else if (kind < 9) {
            raw = headers
                + "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                + text + "--alt\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>" + text
                + "</p></body></html>\r\n--alt--\r\n";
        } else {
            QByteArray attachment;
            // 1,024 to 9,215 bytes of noise; only the part's headers call it a PDF.
            const int size = 1024 + random.bounded(8192);
            attachment.resize(size);
            for (int b = 0; b < size; ++b) {
                attachment[b] = char(random.bounded(256));
            }
            QByteArray encoded;
            const QByteArray base64 = attachment.toBase64();
            // MIME allows at most 76 characters in a base64 line. 1,024 bytes encode to 1,368
            // characters, which is 18 full lines.
            for (int b = 0; b < base64.size(); b += 76) {
                encoded += base64.mid(b, 76) + "\r\n";
            }
            raw = headers
                + "Content-Type: multipart/mixed; boundary=\"mix\"\r\n\r\n--mix\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                + text
                + "--mix\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\nContent-Disposition: attachment; "
                  "filename=\"report.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                + encoded + "--mix--\r\n";
        }
        StoredMessage message;
        message.raw = raw;
        message.internalDate = date;
        // The draw stands first so that it is made for sent mail too; behind the sender test it
        // would be skipped, and the later messages would differ between the two kinds of mailbox.
        if (random.bounded(3) != 0 || !options.sender.isEmpty()) {
            message.flags.append(QStringLiteral("Seen"));
        }
        if (random.bounded(20) == 0) {
            message.flags.append(QStringLiteral("Flagged"));
        }
        mailbox.append(message);
    }
}

} // namespace XimssTest
