#pragma once

// What server-side tasks (such as the chat service) send to the client.

#include "Transactions/InMessageBase.h"

#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerTaskServiceMessages(InMessageStorage& storage);

/// "taskCreated": a new task, by its reference ("taskRef").
class InMsg_TaskCreated : public InMessageBase
{
public:
    explicit InMsg_TaskCreated(const QString& id);
    void fillFrom(XMLNode element) override;

    QString taskRef() const { return m_taskRef; }

private:
    QString m_taskRef;
};

/// "taskEvent": an event of a task ("taskRef", "eventName"); its value is the
/// element's text (a JSON document for the chat service).
class InMsg_TaskEvent : public InMessageBase
{
public:
    explicit InMsg_TaskEvent(const QString& id);
    void fillFrom(XMLNode element) override;
    /// "taskEvent(event=<event name>)".
    QString printableName() const override;

    QString taskRef() const { return m_taskRef; }
    QString value() const { return m_value; }
    QString eventName() const { return m_eventName; }

private:
    QString m_taskRef;
    QString m_value;
    QString m_eventName;
};

/// "taskMeeting": a named meeting of a meeting set with its task, expiry (the
/// server's text) and body (the element's text).
class InMsg_TaskMeeting : public InMessageBase
{
public:
    explicit InMsg_TaskMeeting(const QString& id);
    void fillFrom(XMLNode element) override;

    QString meetingSet() const { return m_meetingSet; }
    QString meetingName() const { return m_meetingName; }
    QString taskRef() const { return m_taskRef; }
    QString expires() const { return m_expires; }
    QString body() const { return m_body; }

private:
    QString m_meetingSet;
    QString m_meetingName;
    QString m_taskRef;
    QString m_expires;
    QString m_body;
};
