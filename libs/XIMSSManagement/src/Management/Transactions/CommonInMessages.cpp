#include "Transactions/CommonInMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

void registerCommonInMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_Alert>(QStringLiteral("alert"));
    storage.registerMessage<InMsg_Response>(QStringLiteral("response"));
    storage.registerMessage<InMsg_Session>(QStringLiteral("session"));
    storage.registerMessage<InMsg_CurrentTime>(QStringLiteral("currentTime"));
    storage.registerMessage<InMsg_Features>(QStringLiteral("features"));
    storage.registerMessage<InMsg_KnownValues>(QStringLiteral("knownValues"));
    storage.registerMessage<InMsg_SessionData>(QStringLiteral("sessionData"));
    storage.registerMessage<InMsg_SessionDataModified>(QStringLiteral("sessionDataModified"));
}

InMsg_Response::InMsg_Response(const QString& id)
    : InMessageBase(id, QStringLiteral("response"))
{
}

void InMsg_Response::fillFrom(XMLNode element)
{
    // Both in one walk over the attributes: a response is read for every request.
    static constexpr XMLCSTR names[] = { "errorNum", "errorText" };
    XMLCSTR values[2];
    element.getAttributes(names, values, 2);
    const char* number = values[0];
    m_responseText = values[1] ? QString::fromUtf8(values[1]) : QString();
    m_responseCode = number ? XmlNodeUtils::toInt(number) : 0;
    const bool unnumberedError = number != nullptr && !XmlNodeUtils::hasDigits(number);
    if (m_responseCode == 0 && (unnumberedError || !m_responseText.isEmpty())) {
        m_responseCode = UnnumberedErrorCode;
    }
}

InMsg_Alert::InMsg_Alert(const QString& id)
    : InMessageBase(id, QStringLiteral("alert"))
{
}

void InMsg_Alert::fillFrom(XMLNode element)
{
    m_alert = XIMSSAlert(element);
}

InMsg_Session::InMsg_Session(const QString& id)
    : InMessageBase(id, QStringLiteral("session"))
{
}

void InMsg_Session::fillFrom(XMLNode element)
{
    m_sessionInfo.fromXml(XmlNodeUtils::toXmlString(element, true));
}

InMsg_SessionData::InMsg_SessionData(const QString& id)
    : InMessageBase(id, QStringLiteral("sessionData"))
{
}

void InMsg_SessionData::fillFrom(XMLNode element)
{
    m_document.setContent(XmlNodeUtils::toXmlString(element, true), false);
}

InMsg_SessionDataModified::InMsg_SessionDataModified(const QString& id)
    : InMessageBase(id, QStringLiteral("sessionDataModified"))
{
}

void InMsg_SessionDataModified::fillFrom(XMLNode /*element*/)
{
}

InMsg_CurrentTime::InMsg_CurrentTime(const QString& id)
    : InMessageBase(id, QStringLiteral("currentTime"))
{
}

void InMsg_CurrentTime::fillFrom(XMLNode element)
{
    m_gmtTime = XmlNodeUtils::attribute(element, "gmtTime");
    m_localTime = XmlNodeUtils::attribute(element, "localTime");
}

InMsg_Features::InMsg_Features(const QString& id)
    : InMessageBase(id, QStringLiteral("features"))
{
}

void InMsg_Features::fillFrom(XMLNode element)
{
    m_features.fromXml(XmlNodeUtils::toXmlString(element, true));
}

InMsg_KnownValues::InMsg_KnownValues(const QString& id)
    : InMessageBase(id, QStringLiteral("knownValues"))
{
}

void InMsg_KnownValues::fillFrom(XMLNode element)
{
    const QString text = XmlNodeUtils::toXmlString(element, true);
    if (!text.isEmpty()) {
        m_knownValues.fromXML(text);
    }
}
