/*
 * Carries a chat command as one XML element inside a transaction that remembers having finished.
 * The request object holds the task reference, event name and text, and applyToXML() turns them
 * into markup. TaskSendEvent fixes the priority, and its onFinished() sets the flag that
 * isCompleted() reads.
 */
#include "ChatV2/Commands/TaskSendEvent.h"

#include "Transactions/XmlElementWriter.h"

#include <QXmlStreamWriter>

tran_TaskSendEvent::OutMsg_TaskSendEvent::OutMsg_TaskSendEvent(
    const QString& name, const QString& taskRef, const QString& eventName, const QString& text)
    : OutMessageBase(name)
    , m_taskRef(taskRef)
    , m_eventName(eventName)
    , m_text(text)
{
}

QString tran_TaskSendEvent::OutMsg_TaskSendEvent::printableName() const
{
    return name() + QStringLiteral("(event=") + m_eventName + QLatin1Char(')');
}

void tran_TaskSendEvent::OutMsg_TaskSendEvent::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    // Opened before the attributes, which the stream writer accepts only right after a start tag;
    // hence the text comes last. Declared after the writer, so it is destroyed while the writer
    // still exists.
    XmlElementWriter element(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("taskRef"), m_taskRef);
    writer.writeAttribute(QStringLiteral("eventName"), m_eventName);
    writer.writeCharacters(m_text);
}

tran_TaskSendEvent::tran_TaskSendEvent(
    Priority priority, QObject* receiver, FinishCallback finish, OutMsg_TaskSendEvent* request)
    : Transaction(priority, receiver, std::move(finish), request)
{
}

tran_TaskSendEvent::~tran_TaskSendEvent() = default;

namespace ChatV2 {

TaskSendEvent::TaskSendEvent(QObject* receiver, FinishCallback finish, OutMsg_TaskSendEvent* request)
    : tran_TaskSendEvent(Normal, receiver, std::move(finish), request)
{
}

TaskSendEvent::~TaskSendEvent() = default;

void TaskSendEvent::onFinished()
{
    m_completed = true;
}

} // namespace ChatV2
