/*
 * Turns the server's call events into typed message objects. Registration ties an element tag to a
 * class, the class's constructor hands the same tag to the base, and fillFrom() then copies
 * attributes, signal code and session description into members through the shared static readers
 * of CallEventMessage. What the server leaves out stays an empty string or reads as code 0, so a
 * getter never reports an absent attribute as an error. Three of the events also build a
 * multi-line log text, using LogLines to drop the lines that have no value.
 */
#include "Transactions/CallEventMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <QMetaEnum>
#include <QStringList>

namespace {

/// "%1" lines of a log form, each only when its value is not empty.
class LogLines
{
public:
    // The pattern must hold one "%1" and plain Latin-1 text. The value is put in by a single arg()
    // call, so a "%1" inside a value from the server is kept as text and not replaced again.
    // Returning the object lets the calls chain.
    LogLines& add(const char* pattern, const QString& value)
    {
        if (!value.isEmpty()) {
            m_lines.append(QString::fromLatin1(pattern).arg(value));
        }
        return *this;
    }
    // Zero is what readSignalCode() gives for a missing or out-of-range code, so it produces no
    // line. Other codes appear by enumerator name, 603 as "SIP code: Decline"; a number without an
    // enumerator has no key, and nothing follows the colon.
    LogLines& addCode(int code)
    {
        if (code != 0) {
            m_lines.append(QStringLiteral("SIP code: %1")
                               .arg(QString::fromLatin1(QMetaEnum::fromType<SDP::SIPCode>().valueToKey(code))));
        }
        return *this;
    }
    // The description starts on a line of its own below the heading and may span several lines,
    // which is why the log forms add it last.
    LogLines& addSdp(const SDPObject& sdp)
    {
        if (!sdp.isNull()) {
            m_lines.append(QStringLiteral("SDP:\n%1").arg(sdp.toQString()));
        }
        return *this;
    }
    // Joins without a trailing line break; the result is empty when no line was added.
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

/// A number of the element's first text, read as strtol reads it; 0 without text.
int textNumber(const XMLNode& element)
{
    return XmlNodeUtils::toInt(element.getText(0));
}

} // namespace

// Each tag here is repeated in the constructor of its class. The two must change together, or a
// message would carry another name than the one it is registered under.
void registerCallEventMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_CallDisconnected>(QStringLiteral("callDisconnected"));
    storage.registerMessage<InMsg_CallProvisioned>(QStringLiteral("callProvisioned"));
    storage.registerMessage<InMsg_CallConnected>(QStringLiteral("callConnected"));
    storage.registerMessage<InMsg_CallIncoming>(QStringLiteral("callIncoming"));
    storage.registerMessage<InMsg_CallUpdateRequest>(QStringLiteral("callUpdateRequest"));
    storage.registerMessage<InMsg_CallUpdated>(QStringLiteral("callUpdated"));
    storage.registerMessage<InMsg_CallUpdateSolicited>(QStringLiteral("callUpdateSolicited"));
    storage.registerMessage<InMsg_CallOpCompleted>(QStringLiteral("callOpCompleted"));
    storage.registerMessage<InMsg_CallOpFailed>(QStringLiteral("callOpFailed"));
    storage.registerMessage<InMsg_CallDTMF>(QStringLiteral("callDTMF"));
    storage.registerMessage<InMsg_CallTransferred>(QStringLiteral("callTransferred"));
    storage.registerMessage<InMsg_MakeCallReport>(QStringLiteral("makeCallReport"));
}

CallEventMessage::CallEventMessage(const QString& id, const QString& name)
    : InMessageBase(id, name)
{
}

// The test is on the pointer, not on the text: an attribute that is present but empty still goes
// through the assignment, while an absent one keeps the old value. Filling one object from two
// elements would therefore mix their fields.
void CallEventMessage::readAttribute(const XMLNode& element, const char* name, QString& field)
{
    if (element.getAttribute(name) != nullptr) {
        field = XmlNodeUtils::attribute(element, name);
    }
}

// For example "486" gives 486, while "1000" and "-1" both give 0, the value that the log form
// treats as no code.
int CallEventMessage::readSignalCode(const XMLNode& element)
{
    const int code = XmlNodeUtils::toInt(element.getAttribute("signalCode"));
    return (code >= 0 && code <= MaxSignalCode) ? code : 0;
}

SDPObject CallEventMessage::readSdp(const XMLNode& element)
{
    SDPObject sdp;
    if (element.isEmpty()) {
        return sdp;
    }
    // The whole event element is turned back into text and handed on, so finding the description
    // inside it is left to SDPObject and no child position is relied on here.
    const QString text = XmlNodeUtils::toXmlString(element, true);
    if (!text.isEmpty()) {
        sdp.fromXml(text);
    }
    return sdp;
}

InMsg_CallIncoming::InMsg_CallIncoming(const QString& id)
    : CallEventMessage(id, QStringLiteral("callIncoming"))
{
}

void InMsg_CallIncoming::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "peer", m_peer);
    readAttribute(element, "peerName", m_peerName);
    readAttribute(element, "callId", m_callId);
    readAttribute(element, "transferredBy", m_transferredBy);
    m_sdp = readSdp(element);
}

// An event with just callLeg "7" and peer "100" gives two lines, "Call leg: 7" and "Peer: 100".
// The peer's name is read by fillFrom() but has no line here.
QString InMsg_CallIncoming::toQString() const
{
    return LogLines()
        .add("Call leg: %1", m_callLeg)
        .add("Peer: %1", m_peer)
        .add("Call id: %1", m_callId)
        .add("Transferred peer: %1", m_transferredBy)
        .addSdp(m_sdp)
        .text();
}

InMsg_CallProvisioned::InMsg_CallProvisioned(const QString& id)
    : CallEventMessage(id, QStringLiteral("callProvisioned"))
{
}

void InMsg_CallProvisioned::fillFrom(XMLNode element)
{
    readAttribute(element, "callId", m_callId);
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "tag", m_tag);
    m_sdp = readSdp(element);
}

InMsg_CallConnected::InMsg_CallConnected(const QString& id)
    : CallEventMessage(id, QStringLiteral("callConnected"))
{
}

void InMsg_CallConnected::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "callId", m_callId);
    readAttribute(element, "peer", m_peer);
    readAttribute(element, "peerName", m_peerName);
    readAttribute(element, "tag", m_tag);
    m_sdp = readSdp(element);
}

QString InMsg_CallConnected::toQString() const
{
    return LogLines()
        .add("Call leg: %1", m_callLeg)
        .add("Peer: %1", m_peer)
        .add("Call id: %1", m_callId)
        .add("Tag: %1", m_tag)
        .addSdp(m_sdp)
        .text();
}

InMsg_CallDisconnected::InMsg_CallDisconnected(const QString& id)
    : CallEventMessage(id, QStringLiteral("callDisconnected"))
{
}

void InMsg_CallDisconnected::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    // Unlike the text fields, the code is assigned in any case: without the attribute it becomes
    // 0.
    m_code = readSignalCode(element);
    readAttribute(element, "errorText", m_errorText);
}

InMsg_CallUpdateRequest::InMsg_CallUpdateRequest(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdateRequest"))
{
}

void InMsg_CallUpdateRequest::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "callId", m_callID);
    readAttribute(element, "tag", m_value);
    m_sdp = readSdp(element);
}

InMsg_CallUpdated::InMsg_CallUpdated(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdated"))
{
}

void InMsg_CallUpdated::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "peer", m_peer);
    readAttribute(element, "peerName", m_peerName);
    m_code = readSignalCode(element);
    readAttribute(element, "errorText", m_errorText);
    m_sdp = readSdp(element);
}

// An update that reports no code and no error text leaves both lines out, so their absence in the
// log means the server sent nothing usable for them.
QString InMsg_CallUpdated::toQString() const
{
    return LogLines()
        .add("Call leg: %1", m_callLeg)
        .add("Peer: %1", m_peer)
        .add("Peer name: %1", m_peerName)
        .addCode(m_code)
        .add("Error text: %1", m_errorText)
        .addSdp(m_sdp)
        .text();
}

InMsg_CallUpdateSolicited::InMsg_CallUpdateSolicited(const QString& id)
    : CallEventMessage(id, QStringLiteral("callUpdateSolicited"))
{
}

void InMsg_CallUpdateSolicited::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "tag", m_tag);
    m_sdp = readSdp(element);
}

InMsg_CallOpCompleted::InMsg_CallOpCompleted(const QString& id)
    : CallEventMessage(id, QStringLiteral("callOpCompleted"))
{
}

void InMsg_CallOpCompleted::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
}

InMsg_CallOpFailed::InMsg_CallOpFailed(const QString& id)
    : CallEventMessage(id, QStringLiteral("callOpFailed"))
{
}

void InMsg_CallOpFailed::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    m_code = readSignalCode(element);
    readAttribute(element, "errorText", m_errorText);
}

InMsg_CallDTMF::InMsg_CallDTMF(const QString& id)
    : CallEventMessage(id, QStringLiteral("callDTMF"))
{
}

void InMsg_CallDTMF::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    // The key comes from the element's text, not from "signalCode", and the 0..999 limit of signal
    // codes does not apply. Text "5" gives 5; an element without text gives 0, as text "0" does.
    m_code = textNumber(element);
}

InMsg_CallTransferred::InMsg_CallTransferred(const QString& id)
    : CallEventMessage(id, QStringLiteral("callTransferred"))
{
}

void InMsg_CallTransferred::fillFrom(XMLNode element)
{
    readAttribute(element, "callLeg", m_callLeg);
    readAttribute(element, "peer", m_peer);
    readAttribute(element, "peerName", m_peerName);
    readAttribute(element, "callId", m_callId);
}

InMsg_MakeCallReport::InMsg_MakeCallReport(const QString& id)
    : CallEventMessage(id, QStringLiteral("makeCallReport"))
{
}

void InMsg_MakeCallReport::fillFrom(XMLNode element)
{
    // Assigned without a presence test, because a missing text has a meaning of its own: it leaves
    // the status empty, and isFinished() reports exactly that.
    m_currentStatus = XmlNodeUtils::text(element, 0);
}
