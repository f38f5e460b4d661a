/*
 * Room discovery, presence, leaving and invitations are built here as outgoing messages, each
 * handed to a transaction at construction. Only the discovery request looks at incoming messages,
 * passing query replies to its own callback; the others rely on the finish callback alone.
 * Presence and invitation copy the room's name when they are created, whereas the leave message
 * keeps the room object and asks for its name when the XML is written. A null room is accepted
 * throughout and gives an empty peer name.
 */
#include "Chat/Requests/RoomRequests.h"

#include "Chat/Requests/MessengerRequests.h"
#include "Transactions/AttributeRequest.h"

#include <QXmlStreamWriter>

namespace {

const char DiscoItems[] = "http://jabber.org/protocol/disco#items";

// The default covers every status without a case of its own, Offline included. The caller must
// therefore handle Offline first, or it would be announced as "online".
QString presenceWord(XIMSS::PeerStatus status)
{
    switch (status) {
    case XIMSS::PeerStatus::Dnd:
        return QStringLiteral("dnd");
    case XIMSS::PeerStatus::OnPhone:
        return QStringLiteral("on-phone");
    case XIMSS::PeerStatus::BeBack:
        return QStringLiteral("be-back");
    case XIMSS::PeerStatus::Busy:
        return QStringLiteral("busy");
    case XIMSS::PeerStatus::InMeeting:
        return QStringLiteral("in-meeting");
    case XIMSS::PeerStatus::OutLunch:
        return QStringLiteral("out-lunch");
    case XIMSS::PeerStatus::Away:
        return QStringLiteral("away");
    default:
        return QStringLiteral("online");
    }
}

} // namespace

tran_GetServerChats::OutMsg_GetServerChats::OutMsg_GetServerChats(const QString& server)
    : OutMessageBase(QStringLiteral("iqSend"))
    , m_server(server)
{
}

void tran_GetServerChats::OutMsg_GetServerChats::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_server);
    // This overload receives no id parameter, so the message's own id() supplies the "iqid".
    AttributeRequest::addAttribute(element, "iqid", id());
    AttributeRequest::addAttribute(element, "type", QStringLiteral("get"));
    XMLNode query = element.addChild("query");
    query.addAttribute("xmlns", DiscoItems);
}

tran_GetServerChats::tran_GetServerChats(
    const QString& server, QObject* receiver, FinishCallback callback, DiscoveryCallback onDiscovery)
    : Transaction(Low, receiver, std::move(callback), new OutMsg_GetServerChats(server))
    , m_onDiscovery(std::move(onDiscovery))
{
}

// Each query reply is forwarded as it comes and nothing is kept, so the callback has to take what
// it needs from the message.
void tran_GetServerChats::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto reply = message.dynamicCast<InMsg_IqRead>();
    if (reply && m_onDiscovery) {
        m_onDiscovery(reply);
    }
}

tran_SetChatStatus::OutMsg_SetChatPresence::OutMsg_SetChatPresence(
    const QString& room, XIMSS::PeerStatus status, const QString& clientId)
    : OutMessageBase(QStringLiteral("presenceSet"))
    , m_room(room)
    , m_status(status)
    , m_clientId(clientId)
{
}

// Offline is expressed by the type "unavailable" with no "presence" child; any other status gets
// the child and no type. Dnd, for example, gives a child "presence" with the text dnd.
void tran_SetChatStatus::OutMsg_SetChatPresence::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_room);
    AttributeRequest::addAttribute(element, "clientID", m_clientId);
    if (m_status == XIMSS::PeerStatus::Offline) {
        AttributeRequest::addAttribute(element, "type", QStringLiteral("unavailable"));
    } else {
        AttributeRequest::addTextChild(element, "presence", presenceWord(m_status));
    }
}

// The name is taken from the room now, so a later change of the room's name does not reach this
// message. The status and room are also kept so that a callback can read back what was requested.
tran_SetChatStatus::tran_SetChatStatus(QSharedPointer<Kestrune::Messenger::Multichat> room, XIMSS::PeerStatus status,
    const QString& clientId, QObject* receiver, std::function<void(Transaction*)> callback)
    : Transaction(High, receiver, std::move(callback),
        new OutMsg_SetChatPresence(room ? room->getPeerName() : QString(), status, clientId))
    , m_status(status)
    , m_room(room)
{
}

tran_LeaveChatgroup::OutMsg_LeaveChatgroup::OutMsg_LeaveChatgroup(
    QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& clientId)
    : OutMessageBase(QStringLiteral("iqSend"))
    , m_room(room)
    , m_clientId(clientId)
{
}

// The peer name is read at this point, not in the constructor, so the message shares ownership of
// the room until it is destroyed.
void tran_LeaveChatgroup::OutMsg_LeaveChatgroup::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("peer"), m_room ? m_room->getPeerName() : QString());
    writer.writeAttribute(QStringLiteral("iqid"), id);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("set"));
    writer.writeStartElement(QStringLiteral("query"));
    writer.writeAttribute(QStringLiteral("xmlns"), QLatin1String(MucNamespaces::Admin));
    writer.writeEmptyElement(QStringLiteral("item"));
    writer.writeAttribute(QStringLiteral("xmlns"), QString());
    // The client id serves as the nickname, so the membership set to "none" is the user's own.
    // tran_KickMember sends the same kind of item with another member's nickname.
    writer.writeAttribute(QStringLiteral("nick"), m_clientId);
    writer.writeAttribute(QStringLiteral("affiliation"), QStringLiteral("none"));
    writer.writeEndElement();
    writer.writeEndElement();
}

// The room is shared by the message, which needs its name, and by the transaction, which returns
// it from room().
tran_LeaveChatgroup::tran_LeaveChatgroup(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& clientId,
    QObject* receiver, std::function<void(Transaction*)> callback)
    : Transaction(High, receiver, std::move(callback), new OutMsg_LeaveChatgroup(room, clientId))
    , m_room(room)
{
}

tran_InviteToChat::OutMsg_SendIM::OutMsg_SendIM(const QString& room, const QString& invitee)
    : OutMessageBase(QStringLiteral("sendIM"))
    , m_room(room)
    , m_invitee(invitee)
{
}

// The invitation is addressed to the room, not to the invitee: "peer" is the room, and the invitee
// appears only in the "to" of the nested "invite". The room is expected to pass it on.
void tran_InviteToChat::OutMsg_SendIM::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_room);
    XMLNode x = element.addChild("x");
    x.addAttribute("xmlns", MucNamespaces::User);
    XMLNode invite = x.addChild("invite");
    AttributeRequest::addAttribute(invite, "to", m_invitee);
}

// Either pointer may be null and then yields an empty string. Only the two names are kept, so this
// transaction does not prolong the life of the room or the peer.
tran_InviteToChat::tran_InviteToChat(QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Peer> peer,
    QObject* receiver, std::function<void(Transaction*)> callback)
    : Transaction(High, receiver, std::move(callback),
        new OutMsg_SendIM(room ? room->getPeerName() : QString(), peer ? peer->getPeer() : QString()))
{
}
