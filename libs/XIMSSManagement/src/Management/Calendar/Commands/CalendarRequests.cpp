/*
 * Builds the XML requests for calendar and free/busy operations and wraps each one in a
 * transaction. A helper function allocates the message and adds its attributes and text children;
 * a transaction constructor calls the helper inside its base initialiser and passes the pointer
 * straight to Transaction along with the receiver and finish callback. Shorter constructors
 * delegate to a fuller one, so their defaults go through the same helper. Optional values are
 * mostly left out of the request instead of being sent empty. Only the free/busy request also
 * handles data that arrives before it finishes.
 */
#include "Calendar/Commands/CalendarRequests.h"

#include "Transactions/ReportScriptMessages.h"

namespace Kestrune::Calendars {

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

OutMsg_CalendarRequest::OutMsg_CalendarRequest(const QString& name, XimssSerializableObject body)
    : AttributeRequest(name)
    , m_body(std::move(body))
{
}

void OutMsg_CalendarRequest::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    m_body.serialize(element);
    // The children hold their names as bare const char* pointers, so a name given to addChildText
    // must outlive the message; the callers here pass string literals. Repeated names are kept,
    // which is how a forward carries several recipients.
    for (const auto& child : m_children) {
        addTextChild(element, child.first, child.second);
    }
}

// The text has a 24-hour clock and no offset or zone mark: half past two in the afternoon ends in
// T143000 whichever zone the value is in, so the caller must convert beforehand if the zone
// matters. An invalid value gives an empty string; the accept and decline builders test for that
// and leave the attribute out.
QString RequestDateTime(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyyMMddThhmmss"));
}

namespace {

OutMsg_CalendarRequest* openMessage(const QString& mailbox, const QString& calendar)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarOpen"));
    message->add("calendar", calendar);
    // Without a mailbox the request carries the calendar handle alone, with no empty attribute.
    if (!mailbox.isEmpty()) {
        message->add("mailbox", mailbox);
    }
    return message;
}

OutMsg_CalendarRequest* closeMessage(const QString& calendar)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarClose"));
    message->add("calendar", calendar);
    return message;
}

OutMsg_CalendarRequest* publishMessage(
    const QString& calendar, bool sendRequests, bool copyExceptions, XimssSerializableObject body)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarPublish"), std::move(body));
    message->add("calendar", calendar);
    // Both flags are written only when they differ from the short constructor's values. With
    // sendRequests true and copyExceptions false the element has just the calendar attribute, so
    // the server's reading of an absent flag decides; with false and true it gets
    // sendRequests="no" and copyExceptions="yes".
    if (!sendRequests) {
        message->add("sendRequests", yesNo(false));
    }
    if (copyExceptions) {
        message->add("copyExceptions", yesNo(true));
    }
    return message;
}

OutMsg_CalendarRequest* updateMessage(const QString& calendar, XimssSerializableObject body, bool sendReply)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarUpdate"), std::move(body));
    // Written for both values, unlike sendReply in a decline, so the short constructor's false
    // reaches the server as an explicit "no".
    message->add("sendReply", yesNo(sendReply));
    message->add("calendar", calendar);
    return message;
}

OutMsg_CalendarRequest* cancelMessage(const QString& calendar, int itemNumber, const QString& itemUid,
    const QString& recurrenceId, bool sendRequests, const QString& comment)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarCancel"));
    message->add("calendar", calendar);
    // A positive number wins over the uid, and the two are never sent together: 42 with uid "abc"
    // gives UID="42", while 0 with "abc" gives itemUID="abc". The second form serves an event
    // whose number is not known, such as one whose server copy has just been replaced.
    if (itemNumber > 0) {
        message->add("UID", QString::number(itemNumber));
    } else if (!itemUid.isEmpty()) {
        message->add("itemUID", itemUid);
    }
    // The text is sent exactly as given. CalendarEventCancelCommand passes a bare date for an
    // all-day event and an empty string for an event without a recurrence id, in which case no
    // attribute appears.
    if (!recurrenceId.isEmpty()) {
        message->add("recurrenceId", recurrenceId);
    }
    if (!sendRequests) {
        message->add("sendRequests", yesNo(false));
    }
    if (!comment.isEmpty()) {
        message->addChildText("requestComment", comment);
    }
    return message;
}

// Serves both accepted and tentative answers: the request name stays the same and only PARTSTAT
// tells them apart.
OutMsg_CalendarRequest* acceptMessage(const QString& calendar, XimssSerializableObject body, Partstat state,
    bool sendReply, const QString& comment, const QDateTime& proposed)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarAccept"), std::move(body));
    message->add("calendar", calendar);
    message->add("PARTSTAT", PartstatToString(state));
    message->add("sendReply", yesNo(sendReply));
    if (proposed.isValid()) {
        message->add("proposedTimeStart", RequestDateTime(proposed));
    }
    if (!comment.isEmpty()) {
        message->addChildText("replyComment", comment);
    }
    return message;
}

OutMsg_CalendarRequest* declineMessage(const QString& calendar, XimssSerializableObject body, bool sendReply,
    const QString& comment, const QDateTime& proposed)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarDecline"), std::move(body));
    if (proposed.isValid()) {
        message->add("proposedTimeStart", RequestDateTime(proposed));
    }
    if (!calendar.isEmpty()) {
        message->add("calendar", calendar);
    }
    // Only a refusal to reply is written; when a reply is wanted the attribute is absent, whereas
    // an accept states it either way.
    if (!sendReply) {
        message->add("sendReply", yesNo(false));
    }
    if (!comment.isEmpty()) {
        message->addChildText("replyComment", comment);
    }
    return message;
}

OutMsg_CalendarRequest* importMessage(const QString& calendar, const QString& uploadId)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarImport"));
    message->add("calendar", calendar);
    message->add("uploadID", uploadId);
    return message;
}

OutMsg_CalendarRequest* forwardMessage(
    const QString& calendar, const QString& uid, const Kestrune::Mail::AddressCollection& recipients)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("calendarForward"));
    message->add("calendar", calendar);
    // Here UID takes the event's textual uid, as CalendarEventForwardCommand passes eventUid(); a
    // cancel uses the same attribute name for the item number.
    message->add("UID", uid);
    for (const auto& recipient : recipients) {
        // Recipients with no address text are skipped, so three recipients of which one is blank
        // give two To children.
        if (!recipient.getPeer().isEmpty()) {
            message->addChildText("To", recipient.getPeer());
        }
    }
    return message;
}

} // namespace

// The message is built from the parameter, not from m_calendar, because the base is initialised
// before the member. The member keeps the handle for calendarView().
tran_CalendarOpen::tran_CalendarOpen(
    const QString& mailbox, const QString& calendar, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), openMessage(mailbox, calendar))
    , m_calendar(calendar)
{
}

tran_CalendarClose::tran_CalendarClose(const QString& calendar, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), closeMessage(calendar))
    , m_calendar(calendar)
{
}

tran_CalendarPublish::tran_CalendarPublish(const QString& calendar, bool sendRequests, bool copyExceptions,
    XimssSerializableObject body, QObject* receiver, FinishCallback finish)
    : Transaction(
        High, receiver, std::move(finish), publishMessage(calendar, sendRequests, copyExceptions, std::move(body)))
{
}

tran_CalendarPublish::tran_CalendarPublish(
    const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish)
    : tran_CalendarPublish(calendar, true, false, std::move(body), receiver, std::move(finish))
{
}

tran_CalendarUpdate::tran_CalendarUpdate(
    const QString& calendar, XimssSerializableObject body, bool sendReply, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), updateMessage(calendar, std::move(body), sendReply))
{
}

tran_CalendarUpdate::tran_CalendarUpdate(
    const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish)
    : tran_CalendarUpdate(calendar, std::move(body), false, receiver, std::move(finish))
{
}

tran_CalendarCancel::tran_CalendarCancel(const QString& calendar, int itemNumber, const QString& itemUid,
    const QString& recurrenceId, bool sendRequests, const QString& requestComment, QObject* receiver,
    FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        cancelMessage(calendar, itemNumber, itemUid, recurrenceId, sendRequests, requestComment))
{
}

// With the uid left empty, the number is the only thing that can name the item, so it must be
// above zero.
tran_CalendarCancel::tran_CalendarCancel(
    const QString& calendar, int itemNumber, bool sendRequests, QObject* receiver, FinishCallback finish)
    : tran_CalendarCancel(
        calendar, itemNumber, QString(), QString(), sendRequests, QString(), receiver, std::move(finish))
{
}

tran_CalendarAccept::tran_CalendarAccept(const QString& calendar, XimssSerializableObject body, Partstat state,
    bool sendReply, const QString& replyComment, const QDateTime& proposedStart, QObject* receiver,
    FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        acceptMessage(calendar, std::move(body), state, sendReply, replyComment, proposedStart))
{
}

tran_CalendarAccept::tran_CalendarAccept(const QString& calendar, XimssSerializableObject body, Partstat state,
    bool sendReply, const QString& replyComment, QObject* receiver, FinishCallback finish)
    : tran_CalendarAccept(
        calendar, std::move(body), state, sendReply, replyComment, QDateTime(), receiver, std::move(finish))
{
}

tran_CalendarDecline::tran_CalendarDecline(const QString& calendar, XimssSerializableObject body, bool sendReply,
    const QString& replyComment, const QDateTime& proposedStart, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        declineMessage(calendar, std::move(body), sendReply, replyComment, proposedStart))
{
}

tran_CalendarDecline::tran_CalendarDecline(const QString& calendar, XimssSerializableObject body, bool sendReply,
    const QString& replyComment, QObject* receiver, FinishCallback finish)
    : tran_CalendarDecline(calendar, std::move(body), sendReply, replyComment, QDateTime(), receiver, std::move(finish))
{
}

tran_CalendarDecline::tran_CalendarDecline(
    const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish)
    : tran_CalendarDecline(calendar, std::move(body), true, QString(), QDateTime(), receiver, std::move(finish))
{
}

// Bypasses declineMessage because nothing but the body is sent: no calendar, sendReply, proposed
// time or comment.
tran_CalendarCounterDecline::tran_CalendarCounterDecline(
    XimssSerializableObject body, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_CalendarRequest(QStringLiteral("calendarDecline"), std::move(body)))
{
}

// Runs at Normal priority, while the other transactions here pass High.
tran_CalendarImport::tran_CalendarImport(
    const QString& calendar, const QString& uploadId, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), importMessage(calendar, uploadId))
{
}

tran_CalendarForward::tran_CalendarForward(const QString& calendar, const QString& uid,
    const Kestrune::Mail::AddressCollection& recipients, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), forwardMessage(calendar, uid, recipients))
{
}

namespace {

OutMsg_CalendarRequest* freeBusyMessage(const QString& userName, const QDateTime& from, const QDateTime& till)
{
    auto* message = new OutMsg_CalendarRequest(QStringLiteral("freeBusyRead"));
    message->add("userName", userName);
    message->add("timeFrom", RequestDateTime(from));
    message->add("timeTill", RequestDateTime(till));
    return message;
}

} // namespace

tran_FreeBusyRead::tran_FreeBusyRead(const QString& userName, const QDateTime& from, const QDateTime& till,
    DataCallback onData, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), freeBusyMessage(userName, from, till))
    , m_onData(std::move(onData))
{
}

void tran_FreeBusyRead::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // The cast gives null for any other message type, which is then ignored. The callback may run
    // several times, once for each data message, and is separate from the finish callback; an
    // empty one is allowed and simply drops the data.
    const auto data = message.dynamicCast<InMsg_FreeBusyData>();
    if (data && m_onData && checkFinishReceiver()) {
        m_onData(data);
    }
}

} // namespace Kestrune::Calendars
