#include "Transactions/SessionRequests.h"

#include <QDomElement>

tran_Noop::OutMsg_Noop::OutMsg_Noop()
    : OutMessageBase(QStringLiteral("noop"))
{
}

tran_Noop::tran_Noop(QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_Noop())
{
}

tran_Bye::OutMsg_Bye::OutMsg_Bye()
    : OutMessageBase(QStringLiteral("bye"))
{
}

tran_Bye::tran_Bye(QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_Bye())
{
}

tran_ReadSession::OutMsg_ReadSession::OutMsg_ReadSession()
    : OutMessageBase(QStringLiteral("readSession"))
{
}

tran_ReadSession::tran_ReadSession(QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_ReadSession())
{
}

void tran_ReadSession::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const QSharedPointer<InMsg_Session> session = message.dynamicCast<InMsg_Session>();
    if (session.isNull()) {
        return;
    }
    m_sessionInfo = session->sessionInfo();
    if (m_callback && checkFinishReceiver()) {
        m_callback(session);
    }
}

tran_GetSessionData::OutMsg_GetSessionData::OutMsg_GetSessionData(const QString& dataName)
    : OutMessageBase(QStringLiteral("getSessionData"))
    , m_dataName(dataName)
{
}

void tran_GetSessionData::OutMsg_GetSessionData::applyToXML(XMLNode element) const
{
    if (!m_dataName.isEmpty()) {
        element.addAttribute("name", m_dataName.toUtf8().constData());
    }
}

tran_GetSessionData::tran_GetSessionData(const QString& name, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_GetSessionData(name))
    , m_name(name)
{
}

tran_GetSessionData::tran_GetSessionData(QObject* receiver, FinishCallback finish)
    : tran_GetSessionData(QString(), receiver, std::move(finish))
{
}

void tran_GetSessionData::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto* data = dynamic_cast<const InMsg_SessionData*>(message.data());
    if (data == nullptr) {
        return;
    }
    const QDomElement root = data->rawXml().documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText()) {
            m_result.insert(m_name, node.nodeValue());
            return;
        }
        const QDomElement child = node.toElement();
        if (child.isNull()) {
            continue;
        }
        if (child.tagName() == QLatin1String("date")) {
            m_result.insert(m_name, child.text());
            return;
        }
        m_result.insert(child.attribute(QStringLiteral("key")), child.text());
    }
}

tran_SetSessionData::OutMsg_SetSessionData::OutMsg_SetSessionData(const QString& dataName, const QString& value)
    : OutMessageBase(QStringLiteral("setSessionData"))
    , m_dataName(dataName)
    , m_value(value)
{
}

void tran_SetSessionData::OutMsg_SetSessionData::applyToXML(XMLNode element) const
{
    const QByteArray name = m_dataName.toUtf8();
    if (m_value.isEmpty()) {
        element.addAttribute("delete", name.constData());
        return;
    }
    element.addAttribute("name", name.constData());
    // Session data travel as UTF-8 like every other XIMSS text.
    const QByteArray value = m_value.toUtf8();
    XMLResults results;
    const XMLNode parsed = XMLNode::parseString(value.constData(), nullptr, &results);
    if (results.error == eXMLErrorNone && !parsed.isEmpty()) {
        element.addChild(parsed);
    } else {
        element.addText(value.constData());
    }
}

tran_SetSessionData::tran_SetSessionData(
    const QString& name, const QString& value, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_SetSessionData(name, value))
{
}

tran_SetSessionData::tran_SetSessionData(const QString& name, QObject* receiver, FinishCallback finish)
    : tran_SetSessionData(name, QString(), receiver, std::move(finish))
{
}

tran_SetSessionOption::OutMsg_SetSessionOption::OutMsg_SetSessionOption(const QString& optionName, const QString& value)
    : OutMessageBase(QStringLiteral("setSessionOption"))
    , m_optionName(optionName)
    , m_value(value)
{
}

void tran_SetSessionOption::OutMsg_SetSessionOption::applyToXML(XMLNode element) const
{
    element.addAttribute("name", m_optionName.toUtf8().constData());
    element.addAttribute("value", m_value.toUtf8().constData());
}

tran_SetSessionOption::tran_SetSessionOption(
    const QString& name, const QString& value, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SetSessionOption(name, value))
{
}

tran_ListFeatures::OutMsg_ListFeatures::OutMsg_ListFeatures(const QString& domain)
    : OutMessageBase(QStringLiteral("listFeatures"))
    , m_domain(domain)
{
}

void tran_ListFeatures::OutMsg_ListFeatures::applyToXML(XMLNode element) const
{
    if (!m_domain.isEmpty()) {
        element.addAttribute("domain", m_domain.toUtf8().constData());
    }
}

tran_ListFeatures::tran_ListFeatures(const QString& domain)
    : Transaction(High, new OutMsg_ListFeatures(domain))
{
}

tran_ListFeatures::tran_ListFeatures(const QString& domain, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_ListFeatures(domain))
{
}

tran_ListFeatures::tran_ListFeatures(QObject* receiver, FinishCallback finish)
    : tran_ListFeatures(QString(), receiver, std::move(finish))
{
}

void tran_ListFeatures::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto* features = dynamic_cast<const InMsg_Features*>(message.data())) {
        m_features = features->features();
    }
}
