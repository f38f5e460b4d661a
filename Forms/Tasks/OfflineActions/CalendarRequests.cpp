/*
 * Builds the request objects behind the calendar transactions of the tasks. The local request
 * classes differ in what they write after the attributes: nothing, an object's XML, or an object's
 * XML and an optional reply comment. Each transaction constructor creates one of them, adds the
 * attributes its arguments call for, and passes it with the receiver and the callback to the
 * Transaction base.
 */
#include "Tasks/OfflineActions/CalendarRequests.h"

#include "Transactions/AttributeRequest.h"

namespace TasksUi {

namespace {

// The constructor adds the calendar name, even an empty one, before a transaction can add anything
// else. The using declaration lets the transactions call addAttribute from outside the class.
class CalendarRequest : public AttributeRequest
{
public:
    CalendarRequest(const QString& name, const QString& calendar)
        : AttributeRequest(name)
    {
        addAttribute("calendar", calendar);
    }
    using AttributeRequest::addAttribute;
};

class ObjectRequest : public CalendarRequest
{
public:
    ObjectRequest(const QString& name, const QString& calendar, const XimssSerializableObject& object)
        : CalendarRequest(name, calendar)
        , m_object(object)
    {
    }
    void applyToXML(XMLNode element) const override
    {
        // Both parts go into the same element, the attributes first. Without the base call the
        // request would lose its calendar name and every attribute added later.
        CalendarRequest::applyToXML(element);
        m_object.serialize(element);
    }

private:
    XimssSerializableObject m_object;
};

// Not derived from CalendarRequest, which writes "calendar" even for an empty name; here an empty
// name leaves the attribute out.
class ReplyRequest : public AttributeRequest
{
public:
    ReplyRequest(const QString& name, const QString& calendar, const XimssSerializableObject& object, QString comment)
        : AttributeRequest(name)
        , m_object(object)
        , m_comment(std::move(comment))
    {
        if (!calendar.isEmpty()) {
            addAttribute("calendar", calendar);
        }
    }
    using AttributeRequest::addAttribute;
    void applyToXML(XMLNode element) const override
    {
        AttributeRequest::applyToXML(element);
        m_object.serialize(element);
        // A null comment counts as empty too, so neither gives a "replyComment" element.
        if (!m_comment.isEmpty()) {
            addTextChild(element, "replyComment", m_comment);
        }
    }

private:
    XimssSerializableObject m_object;
    QString m_comment;
};

} // namespace

// The lambda runs at once, as an argument of the base constructor, so capturing the parameters by
// reference is sound. It must not use finish: that is moved in the same argument list, whose order
// of evaluation is not fixed.
tran_CalendarOpen::tran_CalendarOpen(
    const QString& mailbox, const QString& calendar, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), [&]() {
        auto* request = new CalendarRequest(QStringLiteral("calendarOpen"), calendar);
        if (!mailbox.isEmpty()) {
            request->addAttribute("mailbox", mailbox);
        }
        return request;
    }())
{
}

tran_CalendarUpdate::tran_CalendarUpdate(
    const QString& calendar, const XimssSerializableObject& object, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), [&]() {
        auto* request = new ObjectRequest(QStringLiteral("calendarUpdate"), calendar, object);
        request->addAttribute("sendReply", QStringLiteral("no"));
        return request;
    }())
{
}

tran_CalendarClose::tran_CalendarClose(const QString& calendar, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new CalendarRequest(QStringLiteral("calendarClose"), calendar))
{
}

tran_CalendarPublish::tran_CalendarPublish(const QString& calendar, const XimssSerializableObject& object,
    QObject* receiver, FinishCallback finish, bool sendRequests)
    : Transaction(High, receiver, std::move(finish), [&]() {
        auto* request = new ObjectRequest(QStringLiteral("calendarPublish"), calendar, object);
        if (!sendRequests) {
            request->addAttribute("sendRequests", QStringLiteral("no"));
        }
        return request;
    }())
{
}

tran_CalendarCancel::tran_CalendarCancel(
    const QString& calendar, int uid, bool sendRequests, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), [&]() {
        auto* request = new CalendarRequest(QStringLiteral("calendarCancel"), calendar);
        // A uid of 0 or below leaves the attribute out, while 42 is written as "42".
        if (uid >= 1) {
            request->addAttribute("UID", QString::number(uid));
        }
        if (!sendRequests) {
            request->addAttribute("sendRequests", QStringLiteral("no"));
        }
        return request;
    }())
{
}

tran_CalendarDecline::tran_CalendarDecline(const QString& calendar, const XimssSerializableObject& object,
    const QString& replyComment, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new ReplyRequest(QStringLiteral("calendarDecline"), calendar, object, replyComment))
{
}

tran_CalendarAccept::tran_CalendarAccept(const QString& calendar, const XimssSerializableObject& object,
    const QString& partstat, bool sendReply, const QString& replyComment, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), [&]() {
        // The calendar is always named here; an empty one is still written.
        auto* request = new ReplyRequest(QStringLiteral("calendarAccept"), QString(), object, replyComment);
        // ReplyRequest was given an empty name and so wrote no calendar itself; this is the one
        // place that adds it. Passing the name to both would add it twice whenever it is not
        // empty.
        request->addAttribute("calendar", calendar);
        request->addAttribute("PARTSTAT", partstat);
        // Both answers are spelled out, unlike "sendRequests" in publish and cancel, which is
        // written only to say "no".
        request->addAttribute("sendReply", sendReply ? QStringLiteral("yes") : QStringLiteral("no"));
        return request;
    }())
{
}

} // namespace TasksUi
