#include "Transactions/TaskServiceMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

void registerTaskServiceMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_TaskCreated>(QStringLiteral("taskCreated"));
    storage.registerMessage<InMsg_TaskEvent>(QStringLiteral("taskEvent"));
    storage.registerMessage<InMsg_TaskMeeting>(QStringLiteral("taskMeeting"));
}

InMsg_TaskCreated::InMsg_TaskCreated(const QString& id)
    : InMessageBase(id, QStringLiteral("taskCreated"))
{
}

void InMsg_TaskCreated::fillFrom(XMLNode element)
{
    m_taskRef = XmlNodeUtils::attribute(element, "taskRef");
}

InMsg_TaskEvent::InMsg_TaskEvent(const QString& id)
    : InMessageBase(id, QStringLiteral("taskEvent"))
{
}

void InMsg_TaskEvent::fillFrom(XMLNode element)
{
    m_taskRef = XmlNodeUtils::attribute(element, "taskRef");
    m_eventName = XmlNodeUtils::attribute(element, "eventName");
    m_value = XmlNodeUtils::text(element);
}

QString InMsg_TaskEvent::printableName() const
{
    return name() + QStringLiteral("(event=") + m_eventName + QLatin1Char(')');
}

InMsg_TaskMeeting::InMsg_TaskMeeting(const QString& id)
    : InMessageBase(id, QStringLiteral("taskMeeting"))
{
}

void InMsg_TaskMeeting::fillFrom(XMLNode element)
{
    m_meetingSet = XmlNodeUtils::attribute(element, "meetingSet");
    m_meetingName = XmlNodeUtils::attribute(element, "meetingName");
    m_taskRef = XmlNodeUtils::attribute(element, "taskRef");
    m_expires = XmlNodeUtils::attribute(element, "expires");
    m_body = XmlNodeUtils::text(element);
}
