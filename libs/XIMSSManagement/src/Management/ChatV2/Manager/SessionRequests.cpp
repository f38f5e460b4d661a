/*
 * Builds the XML requests that manage a rendezvous meeting and ask for a messenger session. Each
 * transaction constructor hands a newly created message object to its Transaction base, and that
 * object keeps the strings until applyToXML writes them out. The three meeting transactions share
 * one message class and differ only in the element name they pass; the session request wraps its
 * data as JSON text inside an XML child element.
 */
#include "ChatV2/Manager/SessionRequests.h"

#include "Transactions/XmlElementWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

OutMsg_TaskMeeting::OutMsg_TaskMeeting(const QString& name, const QString& meetingName, const QString& meetingSet)
    : OutMessageBase(name)
    , m_meetingName(meetingName)
    , m_meetingSet(meetingSet)
{
}

void OutMsg_TaskMeeting::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    // The element has to be opened before the attributes, because QXmlStreamWriter accepts
    // attributes only directly after a start tag.
    XmlElementWriter element(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("meetingName"), m_meetingName);
    writer.writeAttribute(QStringLiteral("meetingSet"), m_meetingSet);
}

tran_TaskCreateMeeting::tran_TaskCreateMeeting(
    const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish)
    : Transaction(receiver, std::move(finish),
        new OutMsg_TaskMeeting(QStringLiteral("taskCreateMeeting"), meetingName, meetingSet))
{
}

tran_TaskActivateMeeting::tran_TaskActivateMeeting(
    const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish)
    : Transaction(receiver, std::move(finish),
        new OutMsg_TaskMeeting(QStringLiteral("taskActivateMeeting"), meetingName, meetingSet))
{
}

tran_TaskRemoveMeeting::tran_TaskRemoveMeeting(
    const QString& meetingName, const QString& meetingSet, QObject* receiver, FinishCallback finish)
    : Transaction(receiver, std::move(finish),
        new OutMsg_TaskMeeting(QStringLiteral("taskRemoveMeeting"), meetingName, meetingSet))
{
}

namespace ChatV2 {

CreateMessengerSession::OutMsg_SendImCreateSession::OutMsg_SendImCreateSession(
    const QString& taskName, const QString& meetingSet, const QString& meetingName, const QString& shortId)
    : OutMessageBase(QStringLiteral("sendIM"))
    , m_taskName(taskName)
    , m_meetingSet(meetingSet)
    , m_meetingName(meetingName)
    , m_shortId(shortId)
{
}

QString CreateMessengerSession::OutMsg_SendImCreateSession::createJsonPayload() const
{
    // The meeting set goes under "setName" and the meeting name under "key". QJsonObject sorts its
    // keys, so the text starts with "key" whatever the order here.
    const QJsonObject payload { { QStringLiteral("setName"), m_meetingSet }, { QStringLiteral("key"), m_meetingName },
        { QStringLiteral("shortID"), m_shortId }, { QStringLiteral("protocolVersion"), QStringLiteral("1.0.2") } };
    return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

void CreateMessengerSession::OutMsg_SendImCreateSession::applyToXML(
    const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    XmlElementWriter element(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("peer"), m_taskName);
    // The JSON goes in as escaped character data, so a "<" or "&" in a meeting name cannot break
    // the element. It must follow the attributes, since a child closes the start tag.
    writer.writeTextElement(QStringLiteral("createSession"), createJsonPayload());
}

// Takes the meeting set before the meeting name, the reverse of the meeting transactions above;
// all are QString, so swapped arguments still compile.
CreateMessengerSession::CreateMessengerSession(const QString& taskName, const QString& meetingSet,
    const QString& meetingName, const QString& shortId, QObject* receiver, FinishCallback finish)
    : Transaction(
        High, receiver, std::move(finish), new OutMsg_SendImCreateSession(taskName, meetingSet, meetingName, shortId))
{
}

} // namespace ChatV2
