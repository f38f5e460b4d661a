/*
 * Handles presence, roster and vCard traffic. Incoming messages are created by element name and
 * copy what they need in fillFrom(); the outgoing transactions each own a nested request class
 * that writes its XML in the element hook. tran_RosterList passes roster items and presences on to
 * its callbacks as they come in, and tran_IqGetVCard carries its request id in "iqid", the
 * attribute from which InMsg_IqRead takes its id. Status words go through the PeerStatus table in
 * both directions, with separate fallbacks for reading and sending.
 */
#include "Transactions/PresenceMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QObject>
#include <QXmlStreamReader>

#include <cstring>

namespace {
const char* const kMucUserNamespace = "http://jabber.org/protocol/muc#user";

// A missing attribute compares as false, and so does any attribute of an empty node, so callers
// need not check the node first.
bool attributeIs(const XMLNode& node, const char* name, const char* value)
{
    const char* actual = node.getAttribute(name);
    return actual != nullptr && std::strcmp(actual, value) == 0;
}
} // namespace

void registerPresenceMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_RosterItem>(QStringLiteral("rosterItem"));
    storage.registerMessage<InMsg_Presence>(QStringLiteral("presence"));
    storage.registerMessage<InMsg_IqRead>(QStringLiteral("iqRead"));
    storage.registerMessage<InMsg_ErrorIm>(QStringLiteral("errorIM"));
}

InMsg_Presence::InMsg_Presence(const QString& id)
    : InMessageBase(id, QStringLiteral("presence"))
{
}

// "subscribe" is a request and not a status, so it gives Null. Any other word missing from the
// table counts as Offline: "busy" gives Busy, "xyz" gives Offline.
XIMSS::PeerStatus InMsg_Presence::ResolveStatus(const QString& word)
{
    if (word == QLatin1String("subscribe")) {
        return XIMSS::PeerStatus::Null;
    }
    const XIMSS::PeerStatus status = XIMSS::peerStatusFromWord(word);
    return status == XIMSS::PeerStatus::Null ? XIMSS::PeerStatus::Offline : status;
}

void InMsg_Presence::fillFrom(XMLNode element)
{
    m_peer = XmlNodeUtils::attribute(element, "peer");
    m_peerName = XmlNodeUtils::attribute(element, "name");
    m_clientId = XmlNodeUtils::attribute(element, "clientId");
    m_type = XmlNodeUtils::attribute(element, "type");

    // Both the type and the nested child are required; other errors leave m_errorType as it was.
    if (m_type == QLatin1String("error")
        && !element.getChildNode("error").getChildNode("registration-required").isEmpty()) {
        m_errorType = QObject::tr("Authentification error. Registration required.");
    }
    m_subscribe = attributeIs(element, "type", "subscribe");

    // Without a "presence" child m_status keeps its initial value, whereas an unknown word in that
    // child sets Offline.
    const XMLNode presence = element.getChildNode("presence");
    if (!presence.isEmpty()) {
        m_status = ResolveStatus(XmlNodeUtils::text(presence));
    }
    const XMLNode status = element.getChildNode("status");
    if (!status.isEmpty()) {
        m_statusMessage = XmlNodeUtils::text(status);
    }

    // When "x" is missing, the lookups below work on an empty node and find nothing. The photo
    // hash is taken whatever the namespace of "x", but the item only under the multi-user chat
    // namespace.
    const XMLNode x = element.getChildNode("x");
    const XMLNode photo = x.getChildNode("photo");
    if (!photo.isEmpty()) {
        m_avatarHash = XmlNodeUtils::text(photo);
    }
    const XMLNode item = x.getChildNode("item");
    if (attributeIs(x, "xmlns", kMucUserNamespace) && !item.isEmpty()) {
        m_xmppJid = XmlNodeUtils::attribute(item, "jid");
        // 1 is a member, 2 an owner and 0 anything else, a missing attribute included; the role
        // below is coded the same way, with 1 for a participant and 2 for a moderator.
        m_xmppAffiliation = attributeIs(item, "affiliation", "member") ? 1
            : attributeIs(item, "affiliation", "owner")                ? 2
                                                                       : 0;
        m_xmppRole = attributeIs(item, "role", "participant") ? 1 : attributeIs(item, "role", "moderator") ? 2 : 0;
    }
}

InMsg_RosterItem::InMsg_RosterItem(const QString& id)
    : InMessageBase(id, QStringLiteral("rosterItem"))
{
}

void InMsg_RosterItem::fillFrom(XMLNode element)
{
    m_peer = XmlNodeUtils::attribute(element, "peer");
    m_peerName = XmlNodeUtils::attribute(element, "name");
    // A pending request takes precedence: with ask="subscribe" the "subscription" attribute is not
    // read at all.
    if (attributeIs(element, "ask", "subscribe")) {
        m_ask = true;
        m_subscription = Ask;
    } else {
        const QString word = XmlNodeUtils::attribute(element, "subscription");
        // The position plus one becomes the stored number, so the order matters: "to" gives 1,
        // "from" 2, "both" 3, "none" 4 and "remove" 5. An empty or unlisted word gives Unknown.
        static const QStringList words { QStringLiteral("to"), QStringLiteral("from"), QStringLiteral("both"),
            QStringLiteral("none"), QStringLiteral("remove") };
        const int index = word.isEmpty() ? -1 : words.indexOf(word);
        m_subscription = index < 0 ? Unknown : index + 1;
    }
    const XMLNode group = element.getChildNode("group");
    if (!group.isEmpty()) {
        m_group = XmlNodeUtils::text(group);
    }
}

InMsg_IqRead::InMsg_IqRead(const QString& id)
    : InMessageBase(id, QStringLiteral("iqRead"))
{
}

void InMsg_IqRead::fillFrom(XMLNode element)
{
    m_peer = XmlNodeUtils::attribute(element, "peer");
    m_type = XmlNodeUtils::attribute(element, "type");
    // Shares the tree with the caller's element; vCard() and avatar() look into it on each call
    // instead of keeping parsed copies.
    m_rawXml = element;
    // tran_IqGetVCard writes its request id into "iqid", and an XMPP iq result repeats the id of
    // its get. This value takes the place of the id given to the constructor.
    replaceID(XmlNodeUtils::attribute(element, "iqid"));
}

XMLNode InMsg_IqRead::vCard() const
{
    return m_rawXml.getChildNode("vCard");
}

// The type matters as well as the child, since an iq of type "get" or "error" may also carry a
// "vCard" element.
bool InMsg_IqRead::hasVCard() const
{
    return !vCard().isEmpty() && m_type == QLatin1String("result");
}

// Returns the BINVAL text as received, which in a vCard is base64, so the caller still has to
// decode it. If any element on the path is missing, the result is an empty array.
QByteArray InMsg_IqRead::avatar() const
{
    const char* binval = vCard().getChildNode("PHOTO").getChildNode("BINVAL").getText();
    return binval ? QByteArray(binval) : QByteArray();
}

InMsg_ErrorIm::InMsg_ErrorIm(const QString& id)
    : InMessageBase(id, QStringLiteral("errorIM"))
{
}

void InMsg_ErrorIm::fillFrom(XMLNode element)
{
    // The element is written out as text and read again with Qt's stream reader. The loop also
    // ends on a parse error, because atEnd() is then true, and fields not reached keep their
    // initial values. An absent attribute gives an empty string.
    QXmlStreamReader reader(XmlNodeUtils::toXmlString(element, true));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("errorIM")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            m_peer = attributes.value(QLatin1String("peer")).toString();
            m_errorText = attributes.value(QLatin1String("errorText")).toString();
            m_signalCode = attributes.value(QLatin1String("signalCode")).toString();
            m_sendId = attributes.value(QLatin1String("sendid")).toString();
        }
    }
}

QString InMsg_ErrorIm::toQString() const
{
    // Each part fills its own placeholder before the join, so a "%1" inside an error text is not
    // replaced by a later value.
    return QStringList { QStringLiteral("Peer: '%1'").arg(m_peer), QStringLiteral("Error text: '%1'").arg(m_errorText),
        QStringLiteral("Signal code: '%1'").arg(m_signalCode), QStringLiteral("SendId: '%1'").arg(m_sendId) }
        .join(QStringLiteral("; "));
}

tran_SetPresence::OutMsg_SetPresence::OutMsg_SetPresence(
    XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type)
    : OutMessageBase(QStringLiteral("presenceSet"))
    , m_status(status)
    , m_isMobile(isMobile)
    , m_statusMessage(statusMessage)
    , m_type(type)
{
}

void tran_SetPresence::OutMsg_SetPresence::applyToXML(XMLNode element) const
{
    element.addChild("presence").addText(presenceWord(m_status, m_isMobile).toUtf8().constData());
    // StatusOnly leaves the message out of the request. For other types the child is written even
    // when the text is empty, so an empty message is still sent as one.
    if (m_type != StatusOnly) {
        element.addChild("status").addText(m_statusMessage.toUtf8().constData());
    }
}

tran_SetPresence::tran_SetPresence(XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type)
    : Transaction(Normal, new OutMsg_SetPresence(status, isMobile, statusMessage, type))
    , m_type(type)
    , m_status(status)
    , m_statusMessage(statusMessage)
{
}

// With a receiver and callback the request runs at High priority; the constructor without them
// uses Normal.
tran_SetPresence::tran_SetPresence(XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SetPresence(status, isMobile, statusMessage, type))
    , m_type(type)
    , m_status(status)
    , m_statusMessage(statusMessage)
{
}

// The mobile flag counts only outside 0 to 7: Away with isMobile set is still "away", Online with
// it set becomes "mobile", and Mobile without it becomes "online".
QString tran_SetPresence::presenceWord(XIMSS::PeerStatus status, bool isMobile)
{
    const int value = static_cast<int>(status);
    if (value >= 0 && value <= 7) {
        return XIMSS::peerStatusWord(status);
    }
    return isMobile ? QStringLiteral("mobile") : QStringLiteral("online");
}

tran_RosterList::OutMsg_RosterList::OutMsg_RosterList()
    : OutMessageBase(QStringLiteral("rosterList"))
{
}

tran_RosterList::tran_RosterList(
    RosterItemCallback rosterItem, PresenceCallback presence, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_RosterList())
    , m_rosterItem(std::move(rosterItem))
    , m_presence(std::move(presence))
{
}

// Called for incoming messages one at a time, so the callbacks see the roster piece by piece. They
// run directly on the thread that delivers the message, not queued to the receiver's thread.
void tran_RosterList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // Comes first so that neither callback is entered once the receiver check fails.
    if (!checkFinishReceiver()) {
        return;
    }
    // Either callback may be empty; messages of that type are then dropped without notice.
    if (const auto item = message.dynamicCast<InMsg_RosterItem>(); item && m_rosterItem) {
        m_rosterItem(item);
    } else if (const auto presence = message.dynamicCast<InMsg_Presence>(); presence && m_presence) {
        m_presence(presence);
    }
}

tran_RosterSet::OutMsg_RosterSet::OutMsg_RosterSet(
    const QString& peer, const QString& peerName, Subscription subscription, const QString& group)
    : OutMessageBase(QStringLiteral("rosterSet"))
    , m_peer(peer)
    , m_peerName(peerName)
    , m_subscription(subscription)
    , m_group(group)
{
}

// The peer is written even when empty, while name, subscription and group appear only when they
// have a value.
void tran_RosterSet::OutMsg_RosterSet::applyToXML(XMLNode element) const
{
    element.addAttribute("peer", m_peer.toUtf8().constData());
    if (!m_peerName.isEmpty()) {
        element.addAttribute("name", m_peerName.toUtf8().constData());
    }
    const QString word = subscriptionWord(m_subscription);
    // Null marks a value outside the word table, and the attribute is then left out.
    if (!word.isNull()) {
        element.addAttribute("subscription", word.toUtf8().constData());
    }
    if (!m_group.isEmpty()) {
        element.addChild("group").addText(m_group.toUtf8().constData());
    }
}

namespace {
// Only an AddressPeer gets a name, its display name or else its address. For other peers and for
// null the result is empty, so the request carries no "name" attribute.
QString rosterName(const QSharedPointer<Peer>& peer)
{
    if (peer.isNull() || dynamic_cast<const AddressPeer*>(peer.data()) == nullptr) {
        return QString();
    }
    return peer->getDisplayName().isEmpty() ? peer->getPeer() : peer->getDisplayName();
}
} // namespace

tran_RosterSet::tran_RosterSet(QSharedPointer<Peer> peer, Subscription subscription, const QString& group,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_RosterSet(peer ? peer->getPeer() : QString(), rosterName(peer), subscription, group))
{
}

// The enum value is the index into the list, so the words must stay in the order of Subscription:
// 0 gives "update", 1 "remove". Values outside the list give a null string.
QString tran_RosterSet::subscriptionWord(Subscription subscription)
{
    static const QStringList words { QStringLiteral("update"), QStringLiteral("remove"), QStringLiteral("subscribed"),
        QStringLiteral("unsubscribed"), QStringLiteral("subscribe"), QStringLiteral("subBoth"),
        QStringLiteral("unsubscribe") };
    const int value = static_cast<int>(subscription);
    return value >= 0 && value < words.size() ? words.at(value) : QString();
}

tran_IqGetVCard::OutMsg_IqGetVCard::OutMsg_IqGetVCard(const QString& peer)
    : OutMessageBase(QStringLiteral("iqSend"))
    , m_peer(peer)
{
}

void tran_IqGetVCard::OutMsg_IqGetVCard::applyToXML(XMLNode element) const
{
    element.addAttribute("peer", m_peer.toUtf8().constData());
    // The same id is also written as the element's "id" by the base class. Here it travels inside
    // the iq, so that the "iqRead" answer can bring it back.
    element.addAttribute("iqid", id().toUtf8().constData());
    element.addAttribute("type", "get");
    // "vcard-temp" is the namespace XMPP uses for vCards; an empty "vCard" child in a "get" asks
    // for the peer's card.
    element.addChild("vCard").addAttribute("xmlns", "vcard-temp");
}

tran_IqGetVCard::tran_IqGetVCard(const QString& peer)
    : Transaction(Normal, new OutMsg_IqGetVCard(peer))
    , m_peer(peer)
{
}

tran_IqGetVCard::tran_IqGetVCard(const QString& peer, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_IqGetVCard(peer))
    , m_peer(peer)
{
}
