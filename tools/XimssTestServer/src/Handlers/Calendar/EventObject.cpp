/*
 * Translates a calendar object between its stored message text and the XML strings it is edited
 * as. messageText() and fromMessage() mirror each other: the first calendar part is the event, and
 * each embedded message is a changed occurrence, so a change to the layout has to be made in both.
 * The editing methods alter only the strings in memory, and nothing reaches the mailbox until
 * putEventObject() is called. Fields are found by pattern matching on the XML text, without
 * building a tree.
 */
#include "Handlers/Calendar/EventObject.h"

#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/MailStore.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace XimssTest {

namespace {

const QByteArray CrLf = "\r\n";

QByteArray calendarPartText(const QString& icalendarXml)
{
    // The text begins with its own headers and blank line, so it can stand directly as a multipart
    // body part or as the whole content of an embedded message.
    return "Content-Type: text/calendar; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
        + icalendarXml.toUtf8();
}

QString calendarOf(const MimeEntity& entity)
{
    return QString::fromUtf8(entity.decodedBody()).trimmed();
}

bool isCalendar(const MimeEntity& entity)
{
    return entity.type == QLatin1String("text") && entity.subtype == QLatin1String("calendar");
}

} // namespace

int putEventObject(
    ServerState& state, const QString& login, const QString& mailboxName, const EventObject& object, int origUid)
{
    StoredMessage message;
    message.raw = object.messageText();
    message.internalDate = QDateTime::currentDateTimeUtc();
    return putObjectVersion(state, login, mailboxName, message, origUid);
}

QDateTime eventObjectMoment(const QString& text)
{
    if (text.size() == 8) {
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyyMMdd")), QTime(0, 0), Qt::UTC);
    }
    // Fifteen characters cover the date and time and cut off a trailing "Z": "20240305T140000Z" is
    // read as 20240305T140000. setTimeSpec() then relabels the clock time as UTC without shifting
    // it, whereas a conversion would move it by the local offset.
    QDateTime moment = QDateTime::fromString(text.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    moment.setTimeSpec(Qt::UTC);
    return moment;
}

QString eventObjectField(const QString& xml, const QString& name)
{
    // The optional group admits attributes but no longer element names. An element with child
    // elements does not match, since its text must run up to its own closing tag, and entities
    // come back undecoded. The name goes into the pattern unescaped, so it must be a plain element
    // name.
    const QRegularExpression pattern(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(name));
    return pattern.match(xml).captured(1);
}

EventObject EventObject::fromMessage(const QByteArray& raw)
{
    EventObject object;
    const MimeEntity message = MimeEntity::parse(raw);
    // A message of a single part is taken as the event without a look at its type.
    if (!message.isMultipart()) {
        object.event = calendarOf(message);
        return object;
    }
    for (const MimeEntity& part : message.children) {
        // Only the first calendar part becomes the event; later direct ones and parts of other
        // types are passed over.
        if (isCalendar(part) && object.event.isEmpty()) {
            object.event = calendarOf(part);
        } else if (part.isMessage() && !part.children.isEmpty() && isCalendar(part.children.first())) {
            object.changed << calendarOf(part.children.first());
        }
    }
    return object;
}

QByteArray EventObject::messageText() const
{
    if (changed.isEmpty()) {
        return calendarMessageText(event);
    }
    const QByteArray single = calendarMessageText(event);
    // The single-part text is built only to borrow its leading headers, which relies on
    // calendarMessageText() writing them ahead of "MIME-Version:".
    const QByteArray headers = single.left(single.indexOf("MIME-Version:"));
    // A random 64-bit value makes it very unlikely that the delimiter occurs inside a part.
    const QByteArray boundary = "event-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray text
        = headers + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + CrLf + calendarPartText(event) + CrLf;
    for (const QString& occurrence : changed) {
        text += "--" + boundary + CrLf + "Content-Type: message/rfc822\r\n\r\n" + calendarPartText(occurrence) + CrLf;
    }
    return text + "--" + boundary + "--" + CrLf;
}

bool EventObject::isSeries() const
{
    static const QRegularExpression xrule(QStringLiteral("<xrule[\\s>/]"));
    return xrule.match(event).hasMatch();
}

int EventObject::changedIndex(const QString& recurrenceId) const
{
    const QDateTime wanted = eventObjectMoment(recurrenceId);
    for (int i = 0; i < changed.size(); ++i) {
        const QString id = eventObjectField(changed.at(i), QStringLiteral("recurrenceId"));
        // Equal text matches at once; otherwise the moments decide, so "20240305" finds
        // "20240305T000000Z". The validity test keeps an unreadable id from matching by moment.
        if (id == recurrenceId || (wanted.isValid() && eventObjectMoment(id) == wanted)) {
            return i;
        }
    }
    return -1;
}

void EventObject::putChanged(const QString& occurrence)
{
    const int index = changedIndex(eventObjectField(occurrence, QStringLiteral("recurrenceId")));
    if (index < 0) {
        changed << occurrence;
    } else {
        // Replacing in place keeps the stored order of the occurrences.
        changed[index] = occurrence;
    }
}

void EventObject::removeOccurrence(const QString& recurrenceId)
{
    const int index = changedIndex(recurrenceId);
    if (index >= 0) {
        changed.removeAt(index);
    }
    // The series gets its "exdate" whether or not the occurrence had been changed; dropping the
    // changed version alone would bring back the regular one. It goes in just before the last
    // closing tag, so it becomes a child of that "vevent".
    const int end = event.lastIndexOf(QLatin1String("</vevent>"));
    if (end >= 0) {
        event.insert(end, QStringLiteral("<exdate>%1</exdate>").arg(recurrenceId.toHtmlEscaped()));
    }
}

} // namespace XimssTest
