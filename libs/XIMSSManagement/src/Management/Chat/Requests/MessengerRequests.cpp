/*
 * Messages, typing states, subjects and room administration are each wrapped in a transaction that
 * owns no logic beyond building its outgoing message. The message stores copies of its arguments,
 * and applyToXML turns them into XML later. Two overloads are in use: the "sendIM" messages fill
 * an element they are given, whereas the "iqSend" messages write the whole element, name and id
 * included, as text. None of these transactions handles incoming messages itself; an outcome is
 * reported only where a receiver and callback are passed to the base class.
 */
#include "Chat/Requests/MessengerRequests.h"

#include "Transactions/AttributeRequest.h"

#include <QXmlStreamWriter>

namespace MucNamespaces {
// Namespace-scope const arrays have internal linkage by default. The extern declarations in the
// header, included above, are what let other sources link to these three.
const char Admin[] = "http://jabber.org/protocol/muc#admin";
const char Owner[] = "http://jabber.org/protocol/muc#owner";
const char User[] = "http://jabber.org/protocol/muc#user";
} // namespace MucNamespaces

tran_SendIM::OutMsg_SendIM::OutMsg_SendIM(const QString& peer, const QString& text, bool groupChat)
    : OutMessageBase(QStringLiteral("sendIM"))
    , m_peer(peer)
    , m_text(text)
    , m_groupChat(groupChat)
{
}

// The type is written for both kinds of chat here, while a typing state leaves it out for a single
// partner.
void tran_SendIM::OutMsg_SendIM::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_peer);
    AttributeRequest::addAttribute(element, "type", m_groupChat ? QStringLiteral("groupchat") : QStringLiteral("chat"));
    AttributeRequest::addTextChild(element, "body", m_text);
}

tran_SendIM::tran_SendIM(const QString& peer, const QString& text, bool groupChat, QObject* receiver,
    std::function<void(Transaction*)> callback)
    : Transaction(High, receiver, std::move(callback), new OutMsg_SendIM(peer, text, groupChat))
{
}

// The withdrawal is an ordinary room message, so the whole work is composing the text: for the
// address bob the body is #cmd: decline "bob". The fixed true makes the type "groupchat".
tran_KickNotMember::tran_KickNotMember(
    const QString& room, const QString& address, QObject* receiver, std::function<void(Transaction*)> callback)
    : tran_SendIM(room, QStringLiteral("#cmd: decline \"%1\"").arg(address), true, receiver, std::move(callback))
{
}

tran_SendIMState::OutMsg_SendIMState::OutMsg_SendIMState(const QString& peer, ImState state, bool groupChat)
    : OutMessageBase(QStringLiteral("sendIM"))
    , m_peer(peer)
    , m_state(state)
    , m_groupChat(groupChat)
{
}

// The results are string literals, so the pointer stays valid and the caller must not free it.
const char* tran_SendIMState::OutMsg_SendIMState::stateElement(ImState state)
{
    switch (state) {
    case ImState::Composing:
        return "composing";
    case ImState::Active:
        return "active";
    case ImState::Gone:
        return "gone";
    case ImState::Paused:
    default:
        return "paused";
    }
}

// Composing in a room gives "peer", type="groupchat" and an empty composing child; for a single
// partner the same call gives only "peer" and the child.
void tran_SendIMState::OutMsg_SendIMState::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_peer);
    if (m_groupChat) {
        AttributeRequest::addAttribute(element, "type", QStringLiteral("groupchat"));
    }
    element.addChild(stateElement(m_state));
}

tran_SendIMState::tran_SendIMState(const QString& peer, ImState state, bool groupChat)
    : Transaction(High, new OutMsg_SendIMState(peer, state, groupChat))
{
}

tran_SetChatSubject::OutMsg_SetChatGroup::OutMsg_SetChatGroup(const QString& peer, const QString& subject)
    : OutMessageBase(QStringLiteral("sendIM"))
    , m_peer(peer)
    , m_subject(subject)
{
}

// A subject belongs to a room, so the type is fixed and there is no flag for it. No "body" is
// written, which sets this apart from a room message.
void tran_SetChatSubject::OutMsg_SetChatGroup::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "peer", m_peer);
    AttributeRequest::addAttribute(element, "type", QStringLiteral("groupchat"));
    AttributeRequest::addTextChild(element, "subject", m_subject);
}

tran_SetChatSubject::tran_SetChatSubject(
    const QString& peer, const QString& subject, QObject* receiver, std::function<void(Transaction*)> callback)
    : Transaction(High, receiver, std::move(callback), new OutMsg_SetChatGroup(peer, subject))
{
}

tran_KickMember::OutMsg_KickMember::OutMsg_KickMember(const QString& peer, const QString& nick)
    : OutMessageBase(QStringLiteral("iqSend"))
    , m_peer(peer)
    , m_nick(nick)
{
}

// The writer appends to out and escapes special characters in attribute values, so peer and
// nickname are passed unescaped. The same id is written twice, as "id" for the request and as
// "iqid" for the query.
void tran_KickMember::OutMsg_KickMember::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("iqid"), id);
    writer.writeAttribute(QStringLiteral("peer"), m_peer);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("set"));
    writer.writeStartElement(QStringLiteral("query"));
    writer.writeAttribute(QStringLiteral("xmlns"), QLatin1String(MucNamespaces::Admin));
    // writeEmptyElement still accepts attributes until the next element or end call, and it needs
    // no end call of its own. The two writeEndElement calls below therefore close "query" and the
    // outer element.
    writer.writeEmptyElement(QStringLiteral("item"));
    writer.writeAttribute(QStringLiteral("nick"), m_nick);
    writer.writeAttribute(QStringLiteral("affiliation"), QStringLiteral("none"));
    writer.writeEndElement();
    writer.writeEndElement();
}

// Sent without receiver or callback, unlike the room destruction below, so the caller does not
// learn the outcome here.
tran_KickMember::tran_KickMember(const QString& room, const QString& nick)
    : Transaction(High, new OutMsg_KickMember(room, nick))
{
}

tran_RemoveServerChats::OutMsg_RemoveServerChats::OutMsg_RemoveServerChats(const QString& peer)
    : OutMessageBase(QStringLiteral("iqSend"))
    , m_peer(peer)
{
}

// Built like the kick, but with the owner namespace and a "destroy" element in place of "item".
void tran_RemoveServerChats::OutMsg_RemoveServerChats::applyToXML(
    const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("peer"), m_peer);
    writer.writeAttribute(QStringLiteral("iqid"), id);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("set"));
    writer.writeStartElement(QStringLiteral("query"));
    writer.writeAttribute(QStringLiteral("xmlns"), QLatin1String(MucNamespaces::Owner));
    writer.writeEmptyElement(QStringLiteral("destroy"));
    writer.writeAttribute(QStringLiteral("xmlns"), QString());
    writer.writeEndElement();
    writer.writeEndElement();
}

tran_RemoveServerChats::tran_RemoveServerChats(const QString& peer, QObject* receiver, FinishCallback callback)
    : Transaction(High, receiver, std::move(callback), new OutMsg_RemoveServerChats(peer))
{
    // The message holds its own private copy; this one serves peer(), which tells a callback which
    // room the transaction was for.
    m_peer = peer;
}
