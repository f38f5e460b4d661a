#pragma once

// The calendar requests. Each is addressed to a calendar the client opened under a handle of
// its own ("calendarOpen"); the event commands pass an event as the body, the task actions and
// the task bridge a task (a task list is opened as a calendar in the same way).

#include "Calendar/CalendarValues.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"
#include "Transactions/XimssSerializableObject.h"
#include "Types/Calendar/Attendee.h"
#include "Types/Mail/Address.h"

#include <QDateTime>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

class InMsg_FreeBusyData;

namespace Kestrune::Calendars {

/// One calendar request element: its attributes in order, then the body's children, then
/// text children (comments, recipients) in order.
class OutMsg_CalendarRequest : public AttributeRequest
{
public:
    OutMsg_CalendarRequest(const QString& name, XimssSerializableObject body = XimssSerializableObject());
    void applyToXML(XMLNode element) const override;

    void add(const char* name, const QString& value) { addAttribute(name, value); }
    void addChildText(const char* name, const QString& text) { m_children.append({ name, text }); }

private:
    XimssSerializableObject m_body;
    QVector<QPair<const char*, QString>> m_children;
};

/// The date-time form of the requests: "yyyyMMddThhmmss" in the value's own time spec.
QString RequestDateTime(const QDateTime& value);

class tran_CalendarOpen : public Transaction
{
public:
    tran_CalendarOpen(const QString& mailbox, const QString& calendar, QObject* receiver, FinishCallback finish);
    QString calendarView() const { return m_calendar; }

private:
    QString m_calendar;
};

class tran_CalendarClose : public Transaction
{
public:
    tran_CalendarClose(const QString& calendar, QObject* receiver, FinishCallback finish);
    QString calendarView() const { return m_calendar; }

private:
    QString m_calendar;
};

class tran_CalendarPublish : public Transaction
{
public:
    tran_CalendarPublish(const QString& calendar, bool sendRequests, bool copyExceptions, XimssSerializableObject body,
        QObject* receiver, FinishCallback finish);
    /// Sends requests to the attendees, copies no exceptions.
    tran_CalendarPublish(
        const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish);
};

class tran_CalendarUpdate : public Transaction
{
public:
    tran_CalendarUpdate(const QString& calendar, XimssSerializableObject body, bool sendReply, QObject* receiver,
        FinishCallback finish);
    /// Sends no reply.
    tran_CalendarUpdate(
        const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish);
};

class tran_CalendarCancel : public Transaction
{
public:
    tran_CalendarCancel(const QString& calendar, int itemNumber, const QString& itemUid, const QString& recurrenceId,
        bool sendRequests, const QString& requestComment, QObject* receiver, FinishCallback finish);
    /// The item by its number alone, no recurrence id, no comment.
    tran_CalendarCancel(
        const QString& calendar, int itemNumber, bool sendRequests, QObject* receiver, FinishCallback finish);
};

class tran_CalendarAccept : public Transaction
{
public:
    tran_CalendarAccept(const QString& calendar, XimssSerializableObject body, Partstat state, bool sendReply,
        const QString& replyComment, const QDateTime& proposedStart, QObject* receiver, FinishCallback finish);
    /// No proposed start.
    tran_CalendarAccept(const QString& calendar, XimssSerializableObject body, Partstat state, bool sendReply,
        const QString& replyComment, QObject* receiver, FinishCallback finish);
};

class tran_CalendarDecline : public Transaction
{
public:
    /// An empty @p calendar names none (a request that is in no calendar).
    tran_CalendarDecline(const QString& calendar, XimssSerializableObject body, bool sendReply,
        const QString& replyComment, const QDateTime& proposedStart, QObject* receiver, FinishCallback finish);
    /// No proposed start.
    tran_CalendarDecline(const QString& calendar, XimssSerializableObject body, bool sendReply,
        const QString& replyComment, QObject* receiver, FinishCallback finish);
    /// The reply sent, no comment, no proposed start.
    tran_CalendarDecline(
        const QString& calendar, XimssSerializableObject body, QObject* receiver, FinishCallback finish);
};

/// The refusal of a counter proposal: a "calendarDecline" naming no calendar.
class tran_CalendarCounterDecline : public Transaction
{
public:
    tran_CalendarCounterDecline(XimssSerializableObject body, QObject* receiver, FinishCallback finish);
};

class tran_CalendarImport : public Transaction
{
public:
    tran_CalendarImport(const QString& calendar, const QString& uploadId, QObject* receiver, FinishCallback finish);
};

class tran_CalendarForward : public Transaction
{
public:
    tran_CalendarForward(const QString& calendar, const QString& uid,
        const Kestrune::Mail::AddressCollection& recipients, QObject* receiver, FinishCallback finish);
};

/// "freeBusyRead": one user's busy periods from @p from to @p till, both written in their own
/// time spec (the caller converts them to the server's zone). The server answers with a
/// "freeBusyData" message before the response; each goes to @p onData while the receiver exists.
class tran_FreeBusyRead : public Transaction
{
public:
    using DataCallback = std::function<void(QSharedPointer<InMsg_FreeBusyData>)>;

    tran_FreeBusyRead(const QString& userName, const QDateTime& from, const QDateTime& till, DataCallback onData,
        QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    DataCallback m_onData;
};

} // namespace Kestrune::Calendars
