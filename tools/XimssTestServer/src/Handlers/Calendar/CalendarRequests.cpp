/*
 * Handles the calendar requests of a session and keeps events as mail messages whose body is the
 * event's XML. A request names a calendar by the handle that calendarOpen stored in the session;
 * openCalendar turns it back into a mailbox, so the other calendar requests need that step first.
 * Events are found again through the Message-ID header that calendarMessageText writes from the
 * event's uid, and a new version replaces the message found. Publishing, cancelling and answering
 * change the calendar first and then mail the other side, unless the request turns that off. A
 * calendar that is a task list sends those three to the task functions.
 */
#include "XimssTestServer/CalendarStore.h"

#include "XimssTestServer/CalendarMail.h"

#include "Handlers/Calendar/CalendarImport.h"
#include "Handlers/Calendar/CalendarTaskRequests.h"
#include "Handlers/Calendar/EventObject.h"
#include "Handlers/Calendar/FreeBusyRequests.h"
#include "Handlers/Mail/MailAccess.h"
#include "Protocol/XmlSearch.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/Session.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace XimssTest {

namespace {

// Gives the text of the first element of that name, still with its XML entities. An element that
// holds other elements does not match, and a missing element and an empty one both give an empty
// string. The name goes into the pattern as it is.
QString elementText(const QString& xml, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(name));
    const QRegularExpressionMatch match = pattern.match(xml);
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray headerText(const QString& text)
{
    // Header values stay on one line.
    QString flat = text;
    // A line break in a summary or uid would otherwise start a new header line in the stored
    // message.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toUtf8();
}

} // namespace

namespace {

/// The stored message of the event with iCalendar uid @p uid, or null.
StoredMessage* findByEventUid(Mailbox& mailbox, const QString& uid)
{
    // Must match the line calendarMessageText writes, character for character. The line end
    // belongs to it: without it the uid "gen-1-1" would also find "gen-1-10". The first match
    // wins, and the pointer is good only until the mailbox changes.
    const QByteArray header = "Message-ID: " + uid.toUtf8() + "\r\n";
    for (StoredMessage& message : mailbox.messages) {
        if (message.raw.contains(header)) {
            return &message;
        }
    }
    return nullptr;
}

} // namespace

// Copies each answering attendee's PARTSTAT from the reply into the stored event, matching by
// address without regard to case. The rest of the stored event stays as it is, and an attendee it
// does not list is not added.
QString applyReply(QString stored, const QString& reply)
{
    const QRegularExpression attendee(
        QStringLiteral("<attendee([^>]*)>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</attendee>"));
    const QRegularExpression partstat(QStringLiteral("PARTSTAT=\"([^\"]*)\""));
    auto answers = attendee.globalMatch(reply);
    while (answers.hasNext()) {
        const QRegularExpressionMatch answer = answers.next();
        const QString status = partstat.match(answer.captured(1)).captured(1);
        // An attendee without a status has answered nothing, so their stored status stays.
        if (status.isEmpty()) {
            continue;
        }
        // The new text is pieced together: merged holds all that is finished, and done is the
        // place in the old text up to which it reaches. Entries of other attendees are skipped
        // here and copied later as part of the text between matches.
        QString merged;
        int done = 0;
        auto entries = attendee.globalMatch(stored);
        while (entries.hasNext()) {
            const QRegularExpressionMatch entry = entries.next();
            if (entry.captured(2).compare(answer.captured(2), Qt::CaseInsensitive) != 0) {
                continue;
            }
            QString element = entry.captured(0);
            const QRegularExpressionMatch old = partstat.match(element);
            if (old.hasMatch()) {
                element.replace(old.capturedStart(1), old.capturedLength(1), status);
            } else {
                // An entry without a status gets one right behind the tag's name, before its other
                // attributes.
                element.insert(int(QStringLiteral("<attendee").size()), QStringLiteral(" PARTSTAT=\"%1\"").arg(status));
            }
            merged += stored.mid(done, entry.capturedStart() - done) + element;
            done = entry.capturedEnd();
        }
        // Adds what follows the last match. With no match, merged is empty and done is 0, so the
        // text comes back unchanged. It is assigned only now, after the search over the old text
        // has ended.
        stored = merged + stored.mid(done);
    }
    return stored;
}

// Treats the answer as a reply with a single attendee, so applyReply does the merging. An empty
// status means there is no answer to enter, and an address the event does not list changes
// nothing.
QString withOwnAnswer(const QString& xml, const QString& address, const QString& partstat)
{
    if (partstat.isEmpty()) {
        return xml;
    }
    return applyReply(xml, QStringLiteral("<attendee PARTSTAT=\"%1\">MAILTO:%2</attendee>").arg(partstat, address));
}

namespace {

/// The open calendar the request names ("calendar"), or null after failing the request.
std::optional<MailboxRef> openCalendar(RequestContext& context)
{
    // The session keeps the mailbox's name and not the mailbox, so the mailbox is looked up again
    // for each request.
    const QString handle = context.request().attribute(QStringLiteral("calendar"));
    const auto it = context.session()->calendars.constFind(handle);
    if (it == context.session()->calendars.constEnd()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("calendar is not opened"));
        return std::nullopt;
    }
    return resolveMailbox(context, it.value());
}

/// Stores the request's event in the calendar: a new message, or a new version of the stored
/// event with the same uid; with @p ownAnswer, the calendar owner's attendee has that status
/// in it. Returns false (the request failed) when there is no event.
bool storeEvent(RequestContext& context, const MailboxRef& calendar, const QString& ownAnswer = QString())
{
    // The uid is required because it is the key under which the event is found again; without it,
    // each later version would be stored as another event.
    const XmlElement* icalendar = context.request().firstChild(QStringLiteral("iCalendar"));
    const XmlElement* uid = icalendar ? findFirst(*icalendar, QStringLiteral("uid")) : nullptr;
    if (!icalendar || !uid || uid->text().isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no event"));
        return false;
    }
    // Null when the calendar does not hold the uid yet. It points into the mailbox, so it is used
    // only up to the call that stores the object.
    const StoredMessage* old = findByEventUid(*calendar.mailbox, uid->text());
    const QString xml = withOwnAnswer(QString::fromUtf8(icalendar->toXml()),
        calendar.owner->login + QLatin1Char('@') + context.state().domain, ownAnswer);
    const XmlElement* vcalendar = findFirst(*icalendar, QStringLiteral("vCalendar"));
    const XmlElement* recurrenceId = findFirst(*icalendar, QStringLiteral("recurrenceId"));
    const QString occurrence = recurrenceId ? recurrenceId->text() : QString();
    // Starting from the stored object keeps the changed occurrences of a series when only one part
    // of it is replaced below.
    EventObject object = old ? EventObject::fromMessage(old->raw) : EventObject();
    // A recurrence id matters only when the stored event is a series; otherwise the event is
    // handled as a whole.
    const bool ofSeries = old && !occurrence.isEmpty() && object.isSeries();
    if (old && vcalendar && vcalendar->attribute(QStringLiteral("method")) == QLatin1String("REPLY")) {
        // A reply changes only the answering attendees' status in the organiser's event (in
        // the changed occurrence it answers, when there is one).
        const int changed = ofSeries ? object.changedIndex(occurrence) : -1;
        // An answer to an occurrence that has no changed version of its own goes to the event of
        // the series.
        if (changed >= 0) {
            object.changed[changed] = applyReply(object.changed.at(changed), xml);
        } else {
            object.event = applyReply(object.event, xml);
        }
    } else if (ofSeries) {
        // One occurrence of a series is kept beside the series.
        object.putChanged(xml);
    } else {
        // A new event, or a new version of the event or series (its changed occurrences stay).
        object.event = xml;
    }
    // The stored message's number tells which message this version replaces; 0 means that there is
    // none.
    putEventObject(context.state(), calendar.owner->login, calendar.mailbox->name, object, old ? old->stableUid() : 0);
    return true;
}

void calendarOpen(RequestContext& context)
{
    const QString handle = context.request().attribute(QStringLiteral("calendar"));
    const QString name = context.request().attribute(QStringLiteral("mailbox"));
    // The handle is the client's own name for the calendar and the key of all later requests, so
    // it can be neither empty nor in use already.
    if (handle.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no calendar"));
        return;
    }
    if (context.session()->calendars.contains(handle)) {
        context.fail(ServerErrors::ServerFailure, QStringLiteral("calendar has already been opened"));
        return;
    }
    const auto foreign = splitForeignName(name);
    const Account* owner = foreign ? context.state().findAccount(foreign->first) : context.account();
    // Checked ahead of resolveMailbox so that a missing mailbox gets this error code. An owner who
    // is not found is left to resolveMailbox.
    if (owner && !owner->mail.find(foreign ? foreign->second : name)) {
        // Not NotFound (404): the client reads that code as a broken connection.
        context.fail(ServerErrors::BadRequest, QStringLiteral("mailbox does not exist"));
        return;
    }
    const std::optional<MailboxRef> calendar = resolveMailbox(context, name);
    if (!calendar) {
        return;
    }
    // Entered only after all checks have passed, so a failed open leaves no handle behind.
    context.session()->calendars.insert(handle, name);
}

void calendarClose(RequestContext& context)
{
    // remove tells how many entries it took out, so 0 means the handle was not open. Only the
    // session's entry goes; the mailbox itself is not touched.
    if (context.session()->calendars.remove(context.request().attribute(QStringLiteral("calendar"))) == 0) {
        context.fail(ServerErrors::NotFound, QStringLiteral("calendar is not opened"));
    }
}

// A calendar opened on a task list publishes and cancels tasks (VTODO objects).
void calendarPublish(RequestContext& context)
{
    // Serves calendarPublish and calendarUpdate alike. Both store the event, but only
    // calendarPublish writes to the attendees, and it does so unless sendRequests is "no"; a
    // missing attribute counts as yes.
    if (const std::optional<MailboxRef> calendar = openCalendar(context)) {
        if (isTaskList(*calendar)) {
            publishTask(context, *calendar);
        } else if (storeEvent(context, *calendar) && context.request().name() == QLatin1String("calendarPublish")
            && context.request().attribute(QStringLiteral("sendRequests")) != QLatin1String("no")) {
            // The iCalendar child can be used without a check, because storeEvent returned true
            // and does so only when it is there.
            const XmlElement* vevent
                = findFirst(*context.request().firstChild(QStringLiteral("iCalendar")), QStringLiteral("vevent"));
            if (vevent) {
                deliverEventRequests(context.state(), calendar->owner->login, QString::fromUtf8(vevent->toXml()));
            }
        }
    }
}

void calendarCancel(RequestContext& context)
{
    const std::optional<MailboxRef> calendar = openCalendar(context);
    if (!calendar) {
        return;
    }
    if (isTaskList(*calendar)) {
        cancelTask(context, *calendar);
        return;
    }
    const XmlElement& request = context.request();
    const StoredMessage* stored = nullptr;
    // The event is named either by UID, the number of its message, or by itemUID, the event's own
    // iCalendar uid.
    if (request.hasAttribute(QStringLiteral("UID"))) {
        stored = calendar->mailbox->find(request.attribute(QStringLiteral("UID")).toInt());
    } else {
        stored = findByEventUid(*calendar->mailbox, request.attribute(QStringLiteral("itemUID")));
    }
    if (!stored) {
        context.fail(ServerErrors::NotFound, QStringLiteral("event not found"));
        return;
    }
    // One occurrence of a series goes alone: the series keeps the others.
    const QString occurrence = request.attribute(QStringLiteral("recurrenceId"));
    EventObject object = EventObject::fromMessage(stored->raw);
    // Greedy and across line breaks: it takes all from the first opening to the last closing tag
    // of an event. The text is copied here, so the mails can still be written after the stored
    // message is gone.
    static const QRegularExpression veventPattern(
        QStringLiteral("<vevent[\\s>].*</vevent>"), QRegularExpression::DotMatchesEverythingOption);
    const QString vevent = veventPattern.match(object.event).captured(0);
    // The attendees hear of the organiser's cancellation unless the request says not to: of
    // the one occurrence (named by its recurrence id) or of the whole event.
    const QString login = calendar->owner->login;
    static const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    // Only the organiser's cancellation concerns the others. An attendee who deletes their copy,
    // or an event without an organiser, sends nothing.
    const bool notify = request.attribute(QStringLiteral("sendRequests")) != QLatin1String("no")
        && organizer.match(vevent).captured(1).compare(
               login + QLatin1Char('@') + context.state().domain, Qt::CaseInsensitive)
            == 0;
    // A recurrence id counts only for a series; for a single event the whole event is removed
    // below.
    if (!occurrence.isEmpty() && object.isSeries()) {
        object.removeOccurrence(occurrence);
        putEventObject(context.state(), login, calendar->mailbox->name, object, stored->stableUid());
        if (notify) {
            // The series text serves for the mail: occurrenceVevent moves it to the cancelled
            // occurrence and names it there.
            deliverEventRequests(
                context.state(), login, occurrenceVevent(vevent, occurrence), QStringLiteral("CANCEL"));
        }
        return;
    }
    // The message's number is read before the removal, and stored is not used again afterwards, as
    // it points at the message being removed.
    removeEvent(context.state(), login, calendar->mailbox->name, stored->stableUid());
    if (notify) {
        deliverEventRequests(context.state(), login, vevent, QStringLiteral("CANCEL"));
    }
}

// An answer to an invitation keeps the event (with the attendee's status in it) in the
// calendar; a refusal of a counter proposal names no calendar and stores nothing.
void calendarAnswer(RequestContext& context)
{
    if (context.request().attribute(QStringLiteral("calendar")).isEmpty()) {
        return;
    }
    if (const std::optional<MailboxRef> calendar = openCalendar(context)) {
        if (isTaskList(*calendar)) {
            answerTask(context, *calendar);
            return;
        }
        // The attendee's copy holds the attendee's own answer; the organiser hears of it.
        const QString answer = context.request().name() == QLatin1String("calendarDecline")
            ? QStringLiteral("DECLINED")
            : context.request().attribute(QStringLiteral("PARTSTAT"), QStringLiteral("ACCEPTED"));
        // The attendee's own copy is stored first, so the answer is in their calendar even when no
        // mail follows.
        if (storeEvent(context, *calendar, answer)
            && context.request().attribute(QStringLiteral("sendReply")) != QLatin1String("no")) {
            const XmlElement* vevent
                = findFirst(*context.request().firstChild(QStringLiteral("iCalendar")), QStringLiteral("vevent"));
            if (!vevent) {
                return;
            }
            // An answer with a new time is a counter proposal: the organiser gets the event at
            // that time, with the attendee's comment, to accept or decline. The time is the
            // attendee's wall clock.
            const QString proposed = context.request().attribute(QStringLiteral("proposedTimeStart"));
            if (!proposed.isEmpty()) {
                // Only the first 15 characters are read, which drops a Z at the end:
                // "20240108T140000Z" is taken as 14:00 on 8 January with no zone yet.
                QDateTime start = QDateTime::fromString(proposed.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
                // The answer is stored by now; a time that cannot be read only means that no mail
                // goes out.
                if (!start.isValid()) {
                    return;
                }
                // setTimeZone keeps the clock reading and changes the moment, so 14:00 stays 14:00
                // in the zone of the calendar's owner. deliverEventCounter converts it to UTC
                // afterwards.
                start.setTimeZone(serverZone(*calendar->owner));
                const XmlElement* comment = context.request().firstChild(QStringLiteral("replyComment"));
                // Sent in place of the plain reply, not in addition to it; the status travels with
                // the proposal.
                deliverEventCounter(context.state(), calendar->owner->login, QString::fromUtf8(vevent->toXml()), answer,
                    start, comment ? comment->text() : QString());
                return;
            }
            deliverEventReply(context.state(), calendar->owner->login, QString::fromUtf8(vevent->toXml()), answer);
        }
    }
}

void calendarForward(RequestContext& context)
{
    const std::optional<MailboxRef> calendar = openCalendar(context);
    if (!calendar) {
        return;
    }
    // Only checks that the calendar holds the event; nothing is stored or mailed.
    if (!findByEventUid(*calendar->mailbox, context.request().attribute(QStringLiteral("UID")))) {
        context.fail(ServerErrors::NotFound, QStringLiteral("event not found"));
    }
}

// An imported event is the calendar owner's own when it names no organizer or names the
// owner: it gets the owner as organizer and the mark of an event the reader organizes (without
// it the event read as an invitation from nobody). The busy status the file gives
// (X-MICROSOFT-CDO-BUSYSTATUS, else TRANSP) is kept in the calendar's "busystatus" element;
// without either the event is busy, as an opaque event is by default.
QString importedEvent(QString xml, const Account& owner, const QString& domain)
{
    const QString ownerAddress = owner.login + QLatin1Char('@') + domain;
    // Unlike the other organizer patterns, this one also matches an empty address, so that an
    // empty element can be found and replaced.
    static const QRegularExpression organizer(
        QStringLiteral("<organizer[^>]*>\\s*(?:MAILTO:|mailto:)?([^<\\s]*)\\s*</organizer>"));
    const QRegularExpressionMatch named = organizer.match(xml);
    // The place just behind the event's opening tag. The tag has no attributes yet, as
    // icalendarEventsXml writes it bare; the mark added further down changes that.
    const int body = xml.indexOf(QLatin1String("<vevent>")) + int(qstrlen("<vevent>"));
    if (!named.hasMatch() || named.captured(1).isEmpty()) {
        if (named.hasMatch()) {
            // The element lies behind the opening tag, so taking it out does not shift the place
            // counted above.
            xml.remove(named.capturedStart(), named.capturedLength());
        }
        QString name = owner.realName;
        // The name is plain text from the account and becomes an attribute in double quotes, so
        // these characters are escaped, the ampersand first to spare the entities that follow.
        name.replace(QLatin1Char('&'), QLatin1String("&amp;"))
            .replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('"'), QLatin1String("&quot;"));
        xml.insert(body, QStringLiteral("<organizer CN=\"%1\">MAILTO:%2</organizer>").arg(name, ownerAddress));
    }
    // The match keeps the organiser found in the text as it came, so the test still holds after
    // the edits above. An organiser other than the owner leaves the event unmarked, and it reads
    // as an invitation.
    if (!named.hasMatch() || named.captured(1).isEmpty()
        || named.captured(1).compare(ownerAddress, Qt::CaseInsensitive) == 0) {
        // Has to follow the insertion, because the mark makes the opening tag longer and the
        // counted place would then fall inside it.
        xml.replace(QLatin1String("<vevent>"), QLatin1String("<vevent organizer=\"yes\">"));
    }
    if (!xml.contains(QLatin1String("<busystatus>"))) {
        // The name is in lower case because that is how the import writes property names.
        QString status = elementText(xml, QStringLiteral("x-microsoft-cdo-busystatus")).trimmed();
        if (status.isEmpty()) {
            const QString transparency = elementText(xml, QStringLiteral("transp")).trimmed().toUpper();
            // Only a value that begins with TRANSPARENT gives FREE; OPAQUE, another value or none
            // gives BUSY.
            status = transparency.startsWith(QLatin1String("TRANSPARENT")) ? QStringLiteral("FREE")
                                                                           : QStringLiteral("BUSY");
        }
        const int end = xml.indexOf(QLatin1String("</vevent>"));
        xml.insert(end, QStringLiteral("<busystatus>%1</busystatus>").arg(status.toHtmlEscaped()));
    }
    return xml;
}

// The uploaded iCalendar file's events are stored as published ones; an event whose uid the
// calendar holds already replaces it.
void calendarImport(RequestContext& context)
{
    const std::optional<MailboxRef> calendar = openCalendar(context);
    if (!calendar) {
        return;
    }
    // The file's content comes from an earlier upload in the same session; the request carries
    // only its id.
    const auto upload = context.session()->uploads.constFind(context.request().attribute(QStringLiteral("uploadID")));
    if (upload == context.session()->uploads.constEnd()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("upload not found"));
        return;
    }
    const QStringList events = icalendarEventsXml(upload->contents());
    if (events.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no event"));
        return;
    }
    for (const QString& xml : events) {
        // Looked up afresh for every event, since putEvent changes the mailbox and a pointer from
        // an earlier round could no longer be used.
        const StoredMessage* old = findByEventUid(*calendar->mailbox, elementText(xml, QStringLiteral("uid")));
        putEvent(context.state(), calendar->owner->login, calendar->mailbox->name,
            importedEvent(xml, *calendar->owner, context.state().domain), old ? old->stableUid() : 0);
    }
}

} // namespace

// Two handlers serve two names each: calendarPublish also takes calendarUpdate, and calendarAnswer
// takes accept and decline. They tell the cases apart by the request's name, so a renamed request
// must be changed there too.
void registerCalendarRequests(HandlerTable& table)
{
    table.add(QStringLiteral("calendarOpen"), calendarOpen);
    table.add(QStringLiteral("calendarClose"), calendarClose);
    table.add(QStringLiteral("calendarPublish"), calendarPublish);
    table.add(QStringLiteral("calendarUpdate"), calendarPublish);
    table.add(QStringLiteral("calendarCancel"), calendarCancel);
    table.add(QStringLiteral("calendarAccept"), calendarAnswer);
    table.add(QStringLiteral("calendarDecline"), calendarAnswer);
    table.add(QStringLiteral("calendarForward"), calendarForward);
    table.add(QStringLiteral("calendarImport"), calendarImport);
}

// Builds the message that stands for an event: headers taken from the XML, a blank line, then the
// XML itself as UTF-8. The subject repeats the summary, and the event can be read back from the
// body.
QByteArray calendarMessageText(const QString& icalendarXml)
{
    // The item's sender is the event's organizer, as the server files it.
    static const QRegularExpression organizer(
        QStringLiteral("<organizer([^>]*)>\\s*(?:MAILTO:|mailto:)?([^<\\s]+)\\s*</organizer>"));
    static const QRegularExpression commonName(QStringLiteral("\\bCN=\"([^\"]*)\""));
    const QRegularExpressionMatch named = organizer.match(icalendarXml);
    // Stays as the sender when the event names no organiser, so the message still has a From line.
    QByteArray text = QByteArrayLiteral("From: calendar@example.test\r\n");
    if (named.hasMatch()) {
        const QString name = commonName.match(named.captured(1)).captured(1);
        // The address is set between angle brackets below, so brackets of its own are taken out.
        const QByteArray address = headerText(named.captured(2)).replace('<', "").replace('>', "");
        // The name is put in quotes without any encoding or escaping, so it may hold only
        // printable ASCII and neither a quote nor a backslash. With a name such as "José" the
        // header shows the address alone.
        const bool plainName = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\');
        });
        text = "From: " + (plainName ? "\"" + name.toLatin1() + "\" " : QByteArray()) + "<" + address + ">\r\n";
    }
    text += "Subject: " + headerText(elementText(icalendarXml, QStringLiteral("summary"))) + "\r\n";
    const QString uid = elementText(icalendarXml, QStringLiteral("uid"));
    // findByEventUid searches for this very line, so its spelling and line end must stay the same
    // in both places. An event without a uid gets none and cannot be found by uid.
    if (!uid.isEmpty()) {
        text += "Message-ID: " + headerText(uid) + "\r\n";
    }
    // The empty line at the end closes the headers. The body follows as unencoded UTF-8, which is
    // what the charset and the 8bit encoding announce.
    text += "MIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n";
    return text + icalendarXml.toUtf8();
}

// Starts from a new EventObject that holds only the given event, so changed occurrences kept with
// an earlier version are not carried over, unlike in storeEvent. An origUid of 0 means there is no
// message to replace.
int putEvent(
    ServerState& state, const QString& login, const QString& mailboxName, const QString& icalendarXml, int origUid)
{
    EventObject object;
    object.event = icalendarXml;
    return putEventObject(state, login, mailboxName, object, origUid);
}

// Removes the whole message, the series and its changed occurrences alike. To drop a single
// occurrence, calendarCancel edits the object and stores it again instead.
bool removeEvent(ServerState& state, const QString& login, const QString& mailboxName, int origUid)
{
    return removeObject(state, login, mailboxName, origUid);
}

// Fills a mailbox with made-up events drawn from a generator with a fixed seed, so a run can be
// repeated. Each draw moves the generator on: a draw added to the loop or taken out changes the
// events that follow it.
void generateEvents(Mailbox& mailbox, int count, quint32 seed, const QString& domain)
{
    QRandomGenerator random(seed);
    static const char* const Kinds[] = { "Meeting", "Review", "Call", "Workshop", "Lunch", "Planning" };
    static const char* const Topics[] = { "budget", "release", "design", "customers", "hiring", "roadmap" };
    // The place marker takes the interval, drawn below as 1 to 4.
    static const char* const Rules[] = {
        "<xrule freq=\"DAILY\" interval=\"%1\" count=\"30\"/>",
        "<xrule freq=\"WEEKLY\" interval=\"%1\"><BYDAY>MO</BYDAY><BYDAY>WE</BYDAY></xrule>",
        "<xrule freq=\"MONTHLY\" interval=\"%1\"><BYMONTHDAY>15</BYMONTHDAY></xrule>",
        "<xrule freq=\"YEARLY\" interval=\"%1\"/>",
    };
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    const QString stamp = QStringLiteral("yyyyMMddThhmmssZ");
    for (int i = 0; i < count; ++i) {
        // The starts are 90 minutes apart, so event 16 begins exactly one day after event 0. The
        // factor is widened to 64 bits first, so a large count does not overflow an int.
        const QDateTime start = base.addSecs(qint64(i) * 5400);
        const bool allDay = random.bounded(8) == 0;
        // Seed and index make the uid unique within a run and different between seeds; the same
        // seed used twice for one mailbox would repeat the uids.
        QString xml = QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                                     "method=\"PUBLISH\"><vevent organizer=\"yes\"><uid>gen-%1-%2@%3</uid>"
                                     "<dtstamp>%4</dtstamp><created>%4</created>")
                          .arg(seed)
                          .arg(i)
                          .arg(domain, start.toString(stamp));
        if (allDay) {
            // The end date of an all-day event is the first day after it, so one day on the 1st
            // ends on the 2nd.
            xml += QStringLiteral("<dtstart value=\"DATE\">%1</dtstart><dtend value=\"DATE\">%2</dtend>")
                       .arg(start.date().toString(QStringLiteral("yyyyMMdd")),
                           start.date().addDays(1).toString(QStringLiteral("yyyyMMdd")));
        } else {
            // The length is 1 to 4 half hours, 1800 to 7200 seconds. With starts 5400 seconds
            // apart, a two-hour event overlaps the next one.
            xml += QStringLiteral("<dtstart>%1</dtstart><dtend>%2</dtend>")
                       .arg(start.toString(stamp), start.addSecs(1800 * (1 + random.bounded(4))).toString(stamp));
        }
        xml += QStringLiteral("<summary>%1 on %2 #%3</summary>")
                   .arg(QLatin1String(Kinds[random.bounded(6)]), QLatin1String(Topics[random.bounded(6)]))
                   .arg(i);
        xml += QStringLiteral("<organizer CN=\"Owner\">MAILTO:owner@%1</organizer>").arg(domain);
        // The number is drawn once, before the loop, and is 0, 1 or 2. The users are drawn
        // independently, so the same one can come up twice.
        for (int a = random.bounded(3); a > 0; --a) {
            xml += QStringLiteral("<attendee CN=\"User %1\" PARTSTAT=\"NEEDS-ACTION\" ROLE=\"REQ-PARTICIPANT\" "
                                  "RSVP=\"TRUE\">MAILTO:user%1@%2</attendee>")
                       .arg(random.bounded(100))
                       .arg(domain);
        }
        // About one event in four repeats, with one of the four rules above.
        if (random.bounded(4) == 0) {
            xml += QString::fromLatin1(Rules[random.bounded(4)]).arg(1 + random.bounded(4));
        }
        if (random.bounded(3) == 0) {
            xml += QStringLiteral("<valarm><action>DISPLAY</action><description>Reminder</description>"
                                  "<trigger>-PT15M</trigger></valarm>");
        }
        xml += QStringLiteral("</vevent></vCalendar></iCalendar>");
        StoredMessage message;
        // Uses the same message form as stored events, so findByEventUid finds generated ones too.
        message.raw = calendarMessageText(xml);
        message.internalDate = start;
        // Appended directly to the mailbox, not through putEvent: the uids are new, so there is no
        // earlier version to look for.
        mailbox.append(message);
    }
}

} // namespace XimssTest
