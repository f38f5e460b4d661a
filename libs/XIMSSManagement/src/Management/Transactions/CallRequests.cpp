/*
 * Builds the call-control requests and the call-log request. A call-control transaction creates
 * its nested message in the constructor; that message collects attributes, description, text or
 * children in CallRequestMessage, and Transaction receives it together with the priority, the
 * receiver and the finish callback. Nothing is written at that point: applyToXML() later turns the
 * collected parts into one element, and only then is the id known. Several shorter constructors
 * delegate to a fuller one and fill in defaults. The call-log transaction is the one here that
 * also takes in data, which it keeps for the finish callback to read.
 */
#include "Transactions/CallRequests.h"

#include <QXmlStreamWriter>

namespace {

// Codes travel as plain decimal numbers, not as enumerator names: Decline is sent as "603".
QString decimal(int value)
{
    return QString::number(value);
}

} // namespace

CallRequestMessage::CallRequestMessage(const QString& name)
    : OutMessageBase(name)
{
}

// The order of the calls is the order in the element. Nothing replaces an earlier entry, so a name
// must be added only once, and "id" not at all, since applyToXML() writes it itself. Without
// skipWhenEmpty an empty value is kept and written as an empty attribute.
void CallRequestMessage::addAttribute(const QString& name, const QString& value, bool skipWhenEmpty)
{
    if (skipWhenEmpty && value.isEmpty()) {
        return;
    }
    m_attributes.append({ name, value });
}

// A null or invalid description may be passed, because applyToXML() decides whether it is written.
// The detach acts on the message's copy and so has to follow the assignment. A second call
// replaces both the description and its rule.
void CallRequestMessage::setSdp(const SDPObject& sdp, SdpRule rule)
{
    m_sdp = sdp;
    // The message is written on the connection's thread while the call goes on changing its
    // own description (a hold sets each medium's direction in place): the message keeps
    // media of its own, not the call's shared ones.
    m_sdp.media().detach();
    m_sdpRule = rule;
}

// All children share one element name, and a second call replaces the first set instead of adding
// to it. Empty entries are kept here and dropped when the element is written.
void CallRequestMessage::setTextChildren(const QString& name, const QStringList& texts)
{
    m_childName = name;
    m_children = texts;
}

// The sequence is fixed by the stream writer: attributes can be added only while the start tag is
// still open, so they come before the description, text and children. The writer escapes values
// and text itself, so callers pass them unescaped.
void CallRequestMessage::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    for (const auto& [attribute, value] : m_attributes) {
        writer.writeAttribute(attribute, value);
    }
    // A null description is left out under both rules. A non-null but invalid one is dropped
    // silently under WhenValid, yet reaches toXml() under UnlessNull.
    const bool writeSdp = !m_sdp.isNull() && (m_sdpRule == SdpRule::UnlessNull || m_sdp.isValid());
    if (writeSdp) {
        // The description is written through the same writer and lands inside the open element, so
        // toXml() must close whatever it opens before the parts below follow.
        m_sdp.toXml(writer);
    }
    // The test is needed for the short form: writing even an empty string would close the start
    // tag and give the element a separate end tag.
    if (!m_text.isEmpty()) {
        writer.writeCharacters(m_text);
    }
    // Texts "100", "" and "200" give two child elements, "100" and then "200".
    for (const QString& child : m_children) {
        if (!child.isEmpty()) {
            writer.writeTextElement(m_childName, child);
        }
    }
    writer.writeEndElement();
}

// An empty peer is still written as an empty attribute, whereas an empty peerName leaves its
// attribute out.
tran_CallStart::OutMsg_CallStart::OutMsg_CallStart(
    const QString& callLeg, const QString& peer, const QString& peerName, const SDPObject& sdp)
    : CallRequestMessage(QStringLiteral("callStart"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    addAttribute(QStringLiteral("peer"), peer);
    addAttribute(QStringLiteral("peerName"), peerName, true);
    setSdp(sdp);
}

// The empty name passed on means that no "peerName" is sent. The contact member stays null, so a
// caller can tell from peer() which constructor was used.
tran_CallStart::tran_CallStart(
    const QString& callLeg, const QString& peer, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallStart(callLeg, peer, QString(), sdp))
    , m_callLeg(callLeg)
    , m_sdp(sdp)
    , m_uri(peer)
{
}

// The base class is initialised before the members, so the message is built from the parameter and
// not from m_peer. Address and name are taken once, at construction. The null tests only avoid a
// dereference: without a contact the request would still be made, with an empty "peer".
tran_CallStart::tran_CallStart(const QString& callLeg, const QSharedPointer<Peer>& peer, const SDPObject& sdp,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_CallStart(
            callLeg, peer ? peer->getPeer() : QString(), peer ? peer->getDisplayName() : QString(), sdp))
    , m_callLeg(callLeg)
    , m_sdp(sdp)
    , m_peer(peer)
{
}

tran_CallProvision::OutMsg_CallProvision::OutMsg_CallProvision(const QString& callLeg, const SDPObject& sdp)
    : CallRequestMessage(QStringLiteral("callProvision"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    setSdp(sdp);
}

// A default SDPObject stands for "no description" here and in the other short constructors that
// pass one.
tran_CallProvision::tran_CallProvision(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : tran_CallProvision(callLeg, SDPObject(), receiver, std::move(finish))
{
}

tran_CallProvision::tran_CallProvision(
    const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallProvision(callLeg, sdp))
{
}

// The description lives in the message alone; the transaction keeps just the call leg and offers
// no sdp() getter, unlike the start and update requests.
tran_CallAccept::OutMsg_CallAccept::OutMsg_CallAccept(const QString& callLeg, const SDPObject& sdp)
    : CallRequestMessage(QStringLiteral("callAccept"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    setSdp(sdp);
}

tran_CallAccept::tran_CallAccept(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallAccept(callLeg, sdp))
    , m_callLeg(callLeg)
{
}

tran_CallAccept::tran_CallAccept(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : tran_CallAccept(callLeg, SDPObject(), receiver, std::move(finish))
{
}

tran_CallReject::OutMsg_CallReject::OutMsg_CallReject(const QString& callLeg, SDP::SIPCode signalCode)
    : CallRequestMessage(QStringLiteral("callReject"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    // The enumerator's numeric value is sent, so the values of SDP::SIPCode are part of what the
    // server sees and must not be renumbered.
    addAttribute(QStringLiteral("signalCode"), decimal(static_cast<int>(signalCode)));
}

tran_CallReject::tran_CallReject(const QString& callLeg, SDP::SIPCode code, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallReject(callLeg, code))
    , m_callLeg(callLeg)
    , m_code(code)
{
}

tran_CallReject::tran_CallReject(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : tran_CallReject(callLeg, SDP::SIPCode::Decline, receiver, std::move(finish))
{
}

tran_CallKill::OutMsg_CallKill::OutMsg_CallKill(const QString& callLeg)
    : CallRequestMessage(QStringLiteral("callKill"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
}

tran_CallKill::tran_CallKill(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallKill(callLeg))
    , m_callLeg(callLeg)
{
}

// A missing tag and an empty one look the same to the server, as the attribute is left out in both
// cases. The constructors without a tag parameter rely on this.
tran_CallUpdate::OutMsg_CallUpdate::OutMsg_CallUpdate(const QString& callLeg, const QString& tag, const SDPObject& sdp)
    : CallRequestMessage(QStringLiteral("callUpdate"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    addAttribute(QStringLiteral("tag"), tag, true);
    setSdp(sdp);
}

tran_CallUpdate::tran_CallUpdate(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : tran_CallUpdate(callLeg, QString(), sdp, receiver, std::move(finish))
{
}

tran_CallUpdate::tran_CallUpdate(
    const QString& callLeg, const QString& tag, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallUpdate(callLeg, tag, sdp))
    , m_callLeg(callLeg)
    , m_sdp(sdp)
{
}

tran_CallUpdate::tran_CallUpdate(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : tran_CallUpdate(callLeg, QString(), SDPObject(), receiver, std::move(finish))
{
}

tran_CallUpdateAccept::OutMsg_CallUpdateAccept::OutMsg_CallUpdateAccept(const QString& callLeg, const SDPObject& sdp)
    : CallRequestMessage(QStringLiteral("callUpdateAccept"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    // The only request here with this rule: an invalid description is handed to its writer, which
    // warns, instead of being dropped without a trace.
    setSdp(sdp, SdpRule::UnlessNull);
}

tran_CallUpdateAccept::tran_CallUpdateAccept(
    const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallUpdateAccept(callLeg, sdp))
    , m_callLeg(callLeg)
    , m_sdp(sdp)
{
}

tran_CallUpdateReject::OutMsg_CallUpdateReject::OutMsg_CallUpdateReject(const QString& callLeg, SDP::SIPCode signalCode)
    : CallRequestMessage(QStringLiteral("callUpdateReject"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    addAttribute(QStringLiteral("signalCode"), decimal(static_cast<int>(signalCode)));
}

tran_CallUpdateReject::tran_CallUpdateReject(
    const QString& callLeg, SDP::SIPCode code, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallUpdateReject(callLeg, code))
    , m_callLeg(callLeg)
    , m_code(code)
{
}

tran_CallUpdateReject::tran_CallUpdateReject(const QString& callLeg, QObject* receiver, FinishCallback finish)
    : tran_CallUpdateReject(callLeg, SDP::SIPCode::NotAcceptableHere, receiver, std::move(finish))
{
}

// Both "peer" and "otherLeg" are written even when empty. With callLeg "7", an empty peer and
// otherLeg "8", the element carries all three attributes, "peer" being empty.
tran_CallTransfer::OutMsg_CallTransfer::OutMsg_CallTransfer(
    const QString& callLeg, const QString& peer, const QString& otherLeg)
    : CallRequestMessage(QStringLiteral("callTransfer"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    addAttribute(QStringLiteral("peer"), peer);
    addAttribute(QStringLiteral("otherLeg"), otherLeg);
}

tran_CallTransfer::tran_CallTransfer(
    const QString& callLeg, const QString& peer, const QString& otherLeg, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallTransfer(callLeg, peer, otherLeg))
{
}

tran_CallRedirect::OutMsg_CallRedirect::OutMsg_CallRedirect(
    const QString& callLeg, bool fork, const QList<QString>& addresses)
    : CallRequestMessage(QStringLiteral("callRedirect"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    // Without forking the attribute is absent; "no" is never written.
    if (fork) {
        addAttribute(QStringLiteral("fork"), QStringLiteral("yes"));
    }
    // Entries that are empty disappear at writing, so a list with nothing but empty addresses
    // sends a request without any "To".
    setTextChildren(QStringLiteral("To"), addresses);
}

tran_CallRedirect::tran_CallRedirect(
    const QString& callLeg, bool fork, const QList<QString>& addresses, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallRedirect(callLeg, fork, addresses))
{
}

tran_CallRedirect::tran_CallRedirect(
    const QString& callLeg, const QList<QString>& addresses, QObject* receiver, FinishCallback finish)
    : tran_CallRedirect(callLeg, false, addresses, receiver, std::move(finish))
{
}

tran_CallSendDTMF::OutMsg_CallSendDTMF::OutMsg_CallSendDTMF(const QString& callLeg, SDP::DTMFCode dtmf)
    : CallRequestMessage(QStringLiteral("callSendDTMF"))
{
    addAttribute(QStringLiteral("callLeg"), callLeg);
    // The code goes into the element's text, the same place from which the incoming "callDTMF"
    // event reads its number.
    setText(decimal(static_cast<int>(dtmf)));
}

tran_CallSendDTMF::tran_CallSendDTMF(
    const QString& callLeg, SDP::DTMFCode code, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CallSendDTMF(callLeg, code))
{
}

// Because "callerParams" is not skipped when empty, the shorter constructor still sends the
// attribute, with an empty value.
tran_MakeCall::OutMsg_MakeCall::OutMsg_MakeCall(const QString& peer, const QString& callerParams)
    : CallRequestMessage(QStringLiteral("makeCall"))
{
    addAttribute(QStringLiteral("peer"), peer);
    addAttribute(QStringLiteral("callerParams"), callerParams);
}

tran_MakeCall::tran_MakeCall(const QString& peer, const QString& callerParams, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MakeCall(peer, callerParams))
{
}

tran_MakeCall::tran_MakeCall(const QString& peer, QObject* receiver, FinishCallback finish)
    : tran_MakeCall(peer, QString(), receiver, std::move(finish))
{
}

// This and the next two constructors all end in the last one. An invalid QDateTime stands for a
// start time that was not given, and an empty DataCallback for a caller that reads the result only
// at the finish.
tran_BalanceCallLog::tran_BalanceCallLog(const QDateTime& timeTill, int limit, QObject* receiver, FinishCallback finish)
    : tran_BalanceCallLog(QDateTime(), timeTill, limit, DataCallback(), receiver, std::move(finish))
{
}

tran_BalanceCallLog::tran_BalanceCallLog(
    const QDateTime& timeFrom, const QDateTime& timeTill, int limit, QObject* receiver, FinishCallback finish)
    : tran_BalanceCallLog(timeFrom, timeTill, limit, DataCallback(), receiver, std::move(finish))
{
}

tran_BalanceCallLog::tran_BalanceCallLog(
    const QDateTime& timeTill, int limit, DataCallback data, QObject* receiver, FinishCallback finish)
    : tran_BalanceCallLog(QDateTime(), timeTill, limit, std::move(data), receiver, std::move(finish))
{
}

tran_BalanceCallLog::tran_BalanceCallLog(const QDateTime& timeFrom, const QDateTime& timeTill, int limit,
    DataCallback data, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_BalanceCallLog(timeFrom, timeTill, limit))
    , m_data(std::move(data))
{
}

// Messages of another type, and a null pointer, fail the cast and are ignored without a report.
void tran_BalanceCallLog::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const QSharedPointer<InMsg_BalanceData> data = message.dynamicCast<InMsg_BalanceData>();
    if (!data) {
        return;
    }
    // Calling an empty std::function would throw, and two of the constructors pass an empty one.
    // The callback runs before the members are updated: inside it dataType() and calls() still
    // show the previous message, so it must use its argument. It must not destroy this transaction
    // either, as members are written afterwards.
    if (m_data) {
        m_data(data);
    }
    m_dataType = data->dataType();
    // Replaces and does not append: after one message with three entries and another with two,
    // calls() returns the two. A caller that needs all of them has to collect them in the data
    // callback.
    m_calls = data->calls();
}
