#pragma once

// The XIMSS requests that open a chat session: the rendezvous meeting's creation, activation
// and removal, and "sendIM" with "createSession" to the messenger task.

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>

/// One empty element with "id", "meetingName" and "meetingSet", in this order.
class OutMsg_TaskMeeting : public OutMessageBase
{
public:
    OutMsg_TaskMeeting(const QString& name, const QString& meetingName, const QString& meetingSet);
    using OutMessageBase::applyToXML;
    void applyToXML(const QString& name, const QString& id, QString& out) const override;
    QString meetingName() const { return m_meetingName; }
    QString meetingSet() const { return m_meetingSet; }

private:
    QString m_meetingName;
    QString m_meetingSet;
};

class tran_TaskCreateMeeting : public Transaction
{
public:
    tran_TaskCreateMeeting(
        const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish);
};

class tran_TaskActivateMeeting : public Transaction
{
public:
    tran_TaskActivateMeeting(
        const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish);
};

class tran_TaskRemoveMeeting : public Transaction
{
public:
    tran_TaskRemoveMeeting(
        const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish);
};

namespace ChatV2 {

/// "sendIM" to the messenger task asking for a chat session bound to the meeting; of high
/// priority. The service answers later with the "sessionData" task event or "errorIM".
class CreateMessengerSession : public Transaction
{
public:
    class OutMsg_SendImCreateSession : public OutMessageBase
    {
    public:
        OutMsg_SendImCreateSession(
            const QString& taskName, const QString& meetingSet, const QString& meetingName, const QString& shortId);
        using OutMessageBase::applyToXML;
        void applyToXML(const QString& name, const QString& id, QString& out) const override;
        /// One compact object: "setName", "key", "shortID", "protocolVersion" ("1.0.2").
        QString createJsonPayload() const;

    private:
        QString m_taskName;
        QString m_meetingSet;
        QString m_meetingName;
        QString m_shortId;
    };

    CreateMessengerSession(const QString& taskName, const QString& meetingSet, const QString& meetingName,
        const QString& shortId, QObject* receiver, FinishCallback finish);
};

} // namespace ChatV2
