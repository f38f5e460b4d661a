#pragma once

// The calendar requests the task actions send. A task list is a folder; to change a task in
// it the client opens the folder as a calendar under a name of its own, runs one operation on
// that calendar and closes it again (CalendarOperationExecutor). All are High priority.

#include "Transactions/Transaction.h"
#include "Transactions/XimssSerializableObject.h"

#include <QString>

namespace TasksUi {

/// "calendarOpen": "calendar", then "mailbox" (left out when empty).
class tran_CalendarOpen : public Transaction
{
public:
    tran_CalendarOpen(const QString& mailbox, const QString& calendar, QObject* receiver, FinishCallback finish);
};

/// "calendarClose": "calendar".
class tran_CalendarClose : public Transaction
{
public:
    tran_CalendarClose(const QString& calendar, QObject* receiver, FinishCallback finish);
};

/// "calendarPublish": "calendar", "sendRequests"="no" only when the attendees are not to be
/// told, then the object's XML.
class tran_CalendarPublish : public Transaction
{
public:
    tran_CalendarPublish(const QString& calendar, const XimssSerializableObject& object, QObject* receiver,
        FinishCallback finish, bool sendRequests = true);
};

/// "calendarUpdate": "calendar", "sendReply"="no", then the object's XML (a participant's
/// reply applied to the organiser's copy).
class tran_CalendarUpdate : public Transaction
{
public:
    tran_CalendarUpdate(
        const QString& calendar, const XimssSerializableObject& object, QObject* receiver, FinishCallback finish);
};
/// "calendarCancel": "calendar", "UID" when at least 1, "sendRequests"="no" when the
/// attendees are not to be told.
class tran_CalendarCancel : public Transaction
{
public:
    tran_CalendarCancel(const QString& calendar, int uid, bool sendRequests, QObject* receiver, FinishCallback finish);
};

/// "calendarDecline": "calendar" only when named (a request in no calendar names none), then the
/// object's XML, then "replyComment" when the comment is not empty.
class tran_CalendarDecline : public Transaction
{
public:
    tran_CalendarDecline(const QString& calendar, const XimssSerializableObject& object, const QString& replyComment,
        QObject* receiver, FinishCallback finish);
};

/// "calendarAccept": "calendar", "PARTSTAT", "sendReply" ("yes" or "no"), then the object's
/// XML, then "replyComment" when the comment is not empty.
class tran_CalendarAccept : public Transaction
{
public:
    tran_CalendarAccept(const QString& calendar, const XimssSerializableObject& object, const QString& partstat,
        bool sendReply, const QString& replyComment, QObject* receiver, FinishCallback finish);
};

} // namespace TasksUi
