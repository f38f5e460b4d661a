#pragma once

// "taskSendEvent": the XIMSS request that delivers an event to a server task (the chat
// service's commands travel in it).

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>

class tran_TaskSendEvent : public Transaction
{
public:
    /// Written whole: "id" (the XIMSS request id), "taskRef", "eventName", then the JSON text
    /// as the element's escaped character data.
    class OutMsg_TaskSendEvent : public OutMessageBase
    {
    public:
        OutMsg_TaskSendEvent(
            const QString& name, const QString& taskRef, const QString& eventName, const QString& text);
        /// The element name followed by "(event=", the event name and ")".
        QString printableName() const override;
        using OutMessageBase::applyToXML;
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

        QString taskRef() const { return m_taskRef; }
        QString eventName() const { return m_eventName; }
        QString text() const { return m_text; }

    private:
        QString m_taskRef;
        QString m_eventName;
        QString m_text;
    };

    tran_TaskSendEvent(Priority priority, QObject* receiver, FinishCallback finish, OutMsg_TaskSendEvent* request);
    ~tran_TaskSendEvent() override;
};

namespace ChatV2 {

/// The transaction of a chat command, of normal priority; the command's completion recognises
/// its own transactions by this type.
class TaskSendEvent : public tran_TaskSendEvent
{
public:
    TaskSendEvent(QObject* receiver, FinishCallback finish, OutMsg_TaskSendEvent* request);
    ~TaskSendEvent() override;

    /// True once the transaction has completed (a response, or broken): the one-off launcher
    /// signals every message of a reply, and only then may its owner let the transaction go.
    bool isCompleted() const { return m_completed; }

protected:
    void onFinished() override;

private:
    bool m_completed = false;
};

} // namespace ChatV2
