/*
 * Runs the chat rooms kept in the server state: entering and leaving, room lists, invitations,
 * messages, removal and destruction. Occupants are stored in their room under the client id they
 * entered with, together with login and session, and that entry decides who receives a message and
 * who may send one. Presence and queries arrive through handlers chained here, while room messages
 * come in through roomSendIM from the "sendIM" handler. Texts are delivered to the sessions of the
 * occupants and also written to the history of each account present.
 */
#include "Handlers/Messenger/RoomService.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MessengerHistory.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XmlElement.h"

namespace XimssTest {

namespace {

const QString MucUser = QStringLiteral("http://jabber.org/protocol/muc#user");
const QString MucAdmin = QStringLiteral("http://jabber.org/protocol/muc#admin");
const QString MucOwner = QStringLiteral("http://jabber.org/protocol/muc#owner");
const QString DiscoItems = QStringLiteral("http://jabber.org/protocol/disco#items");

// The admin page and the fixture loader build the same host name on their own. All three have to
// agree, or rooms made there would not be recognized as rooms.
QString service(const ServerState& state)
{
    return QStringLiteral("conference.") + state.domain;
}

// Describes one occupant to any receiver, either as present or, with "available" false, as gone.
XmlElement presenceOf(const ServerState& state, const QString& room, const QString& clientId,
    const RoomOccupant& occupant, bool available)
{
    XmlElement presence(QStringLiteral("presence"));
    presence.setAttribute(QStringLiteral("peer"), room);
    presence.setAttribute(QStringLiteral("clientId"), clientId);
    if (available) {
        presence.addChild(XmlElement(QStringLiteral("presence")).setText(QStringLiteral("online")));
    } else {
        presence.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
    }
    XmlElement x(QStringLiteral("x"));
    x.setAttribute(QStringLiteral("xmlns"), MucUser);
    XmlElement item(QStringLiteral("item"));
    item.setAttribute(
        QStringLiteral("jid"), occupant.login + QLatin1Char('@') + state.domain + QStringLiteral("/maerlune"));
    // The affiliation determines the role: an owner is a moderator and anyone else a participant.
    // For someone leaving, both are "none", whatever they were before.
    item.setAttribute(QStringLiteral("affiliation"), available ? occupant.affiliation : QStringLiteral("none"));
    item.setAttribute(QStringLiteral("role"),
        available ? (occupant.affiliation == QLatin1String("owner") ? QStringLiteral("moderator")
                                                                    : QStringLiteral("participant"))
                  : QStringLiteral("none"));
    x.addChild(item);
    presence.addChild(x);
    return presence;
}

// Goes by occupant entries, the sender's own included. A session that entered under two client ids
// gets the message twice.
void toOccupants(ServerState& state, const MessengerRoom& room, const XmlElement& message)
{
    for (const RoomOccupant& occupant : room.occupants) {
        state.queueMessage(occupant.sessionId, message);
    }
}

// Does nothing for an unknown room or client id, so leaving twice is harmless.
void removeOccupant(ServerState& state, const QString& address, const QString& clientId)
{
    auto room = state.messengerRooms.find(address);
    if (room == state.messengerRooms.end() || !room->occupants.contains(clientId)) {
        return;
    }
    const RoomOccupant gone = room->occupants.value(clientId);
    const XmlElement presence = presenceOf(state, address, clientId, gone, false);
    // The notice goes out before the entry is removed, so the one leaving receives it as well.
    toOccupants(state, *room, presence);
    room->occupants.remove(clientId);
}

// Handles entering, refreshing and leaving a room; presence for other peers is left to the earlier
// handler.
void presenceSet(const RequestHandler& previous, RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString address = request.attribute(QStringLiteral("peer"));
    if (!isRoomAddress(context, address)) {
        if (previous) {
            previous(context);
        }
        return;
    }
    ServerState& state = context.state();
    const QString clientId = request.attribute(QStringLiteral("clientID"));
    if (request.attribute(QStringLiteral("type")) == QLatin1String("unavailable")) {
        removeOccupant(state, address, clientId);
        return;
    }
    // Entering an address that has no room creates one. The empty name marks it as new, and the
    // first to enter becomes its owner; a room made by the admin page or the fixture already has a
    // name and keeps its owner.
    MessengerRoom& room = state.messengerRooms[address];
    if (room.name.isEmpty()) {
        room.name = address.section(QLatin1Char('@'), 0, 0);
        room.owner = context.account()->login;
    }
    RoomOccupant occupant { context.account()->login, context.session()->id,
        room.owner == context.account()->login ? QStringLiteral("owner") : QStringLiteral("member") };
    // This must be tested before the insert, after which the client id is always found. A repeated
    // presence only refreshes the entry and does not send the subject again.
    const bool entering = !room.occupants.contains(clientId);
    room.occupants.insert(clientId, occupant);
    // Both sides are introduced to each other. With two occupants inside, the one entering gets
    // two presences here, then its own, then the subject if there is one, while each of the two
    // gets a single presence.
    for (auto it = room.occupants.constBegin(); it != room.occupants.constEnd(); ++it) {
        if (it.key() != clientId) {
            context.queueAsync(presenceOf(state, address, it.key(), it.value(), true));
            state.queueMessage(it->sessionId, presenceOf(state, address, clientId, occupant, true));
        }
    }
    context.queueAsync(presenceOf(state, address, clientId, occupant, true)); // the echo of its own
    if (entering && !room.subject.isEmpty()) {
        // After the presences a room tells the one entering its current subject.
        XmlElement subject(QStringLiteral("readIM"));
        subject.setAttribute(QStringLiteral("peer"), address);
        subject.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"));
        subject.addChild(XmlElement(QStringLiteral("subject")).setText(room.subject));
        context.queueAsync(subject);
    }
}

// Answers the room list of the service and the admin and owner queries to a single room. A query
// to any other peer, or a request without "query", goes to the earlier handler.
void iqSend(const RequestHandler& previous, RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString peer = request.attribute(QStringLiteral("peer"));
    ServerState& state = context.state();
    const XmlElement* query = request.firstChild(QStringLiteral("query"));
    const QString ns = query ? query->attribute(QStringLiteral("xmlns")) : QString();
    if (peer == service(state) && ns == DiscoItems) {
        XmlElement reply(QStringLiteral("iqRead"));
        reply.setAttribute(QStringLiteral("iqid"), request.attribute(QStringLiteral("iqid")));
        reply.setAttribute(QStringLiteral("peer"), peer);
        reply.setAttribute(QStringLiteral("type"), QStringLiteral("result"));
        XmlElement items(QStringLiteral("query"));
        items.setAttribute(QStringLiteral("xmlns"), DiscoItems);
        // A room is listed under its subject when it has one, otherwise under the first part of
        // its address.
        for (auto it = state.messengerRooms.constBegin(); it != state.messengerRooms.constEnd(); ++it) {
            items.addChild(XmlElement(QStringLiteral("item"))
                               .setAttribute(QStringLiteral("jid"), it.key())
                               .setAttribute(QStringLiteral("name"), it->subject.isEmpty() ? it->name : it->subject));
        }
        reply.addChild(items);
        context.queueAsync(reply);
        return;
    }
    if (!isRoomAddress(context, peer) || !query) {
        if (previous) {
            previous(context);
        }
        return;
    }
    const auto room = state.messengerRooms.find(peer);
    if (room == state.messengerRooms.end()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown room"));
        return;
    }
    if (ns == MucAdmin) {
        const XmlElement* item = query->firstChild(QStringLiteral("item"));
        // The only admin action supported is setting the affiliation to "none", which removes the
        // occupant named by "nick".
        if (!item || item->attribute(QStringLiteral("affiliation")) != QLatin1String("none")) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("unsupported admin query"));
            return;
        }
        const QString nick = item->attribute(QStringLiteral("nick"));
        const RoomOccupant target = room->occupants.value(nick);
        // Users may remove themselves, and this goes by login, so also an entry of another session
        // of theirs. An unknown nick gives an occupant with an empty login: the owner passes the
        // check and nothing is removed, others are refused.
        const bool self = target.login == context.account()->login;
        if (!self && room->owner != context.account()->login) {
            context.fail(ServerErrors::NotPermitted, QStringLiteral("not the owner of the room"));
            return;
        }
        removeOccupant(state, peer, nick);
        return;
    }
    if (ns == MucOwner && query->firstChild(QStringLiteral("destroy"))) {
        if (room->owner != context.account()->login) {
            context.fail(ServerErrors::NotPermitted, QStringLiteral("not the owner of the room"));
            return;
        }
        XmlElement notice(QStringLiteral("readIM"));
        notice.setAttribute(QStringLiteral("peer"), peer);
        notice.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"));
        XmlElement info(QStringLiteral("messageInfo"));
        info.addChild(XmlElement(QStringLiteral("type")).setText(QStringLiteral("roomDeleted")));
        notice.addChild(info);
        notice.addChild(XmlElement(QStringLiteral("body")).setText(room->name));
        // The occupants are known only through the room, so they have to be told before it is
        // erased. The iterator must not be used afterwards. History files already written stay in
        // the accounts.
        toOccupants(state, *room, notice);
        state.messengerRooms.erase(room);
        return;
    }
    // Reached for an existing room when the query is neither an admin query nor a request to
    // destroy it.
    context.fail(ServerErrors::BadRequest, QStringLiteral("unsupported query"));
}

void chain(HandlerTable& table, const QString& tag, void (*handler)(const RequestHandler&, RequestContext&))
{
    const RequestHandler* found = table.find(tag, HandlerScope::Session);
    const RequestHandler previous = found ? *found : RequestHandler();
    table.add(tag, [previous, handler](RequestContext& context) { handler(previous, context); });
}

} // namespace

// The at sign is part of the comparison, so the bare service host is not a room, and neither is an
// address whose host merely ends in the same letters.
bool isRoomAddress(RequestContext& context, const QString& peer)
{
    return peer.endsWith(QLatin1Char('@') + service(context.state()), Qt::CaseInsensitive);
}

// Treats a request as exactly one of three things, tested in this order: an invitation, a change
// of subject, or a message with a body.
void roomSendIM(RequestContext& context)
{
    const XmlElement& request = context.request();
    ServerState& state = context.state();
    const QString address = request.attribute(QStringLiteral("peer"));
    const XmlElement* invite = request.firstChild(QStringLiteral("x"))
        ? request.firstChild(QStringLiteral("x"))->firstChild(QStringLiteral("invite"))
        : nullptr;
    const QString inviter = accountAddress(state, *context.account());
    if (invite) {
        const QString to = invite->attribute(QStringLiteral("to"));
        Account* invitee = state.findAccount(to.section(QLatin1Char('@'), 0, 0));
        if (!invitee || to.section(QLatin1Char('@'), 1) != state.domain) {
            context.fail(ServerErrors::NotFound, QStringLiteral("unknown user"));
            return;
        }
        XmlElement message(QStringLiteral("readIM"));
        message.setAttribute(QStringLiteral("peer"), address);
        message.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"));
        XmlElement x(QStringLiteral("x"));
        x.setAttribute(QStringLiteral("xmlns"), MucUser);
        x.addChild(XmlElement(QStringLiteral("invite")).setAttribute(QStringLiteral("from"), inviter));
        message.addChild(x);
        // Every live session of the invitee is told, whether or not it asked to read instant
        // messages. The invitation is not stored, so a user without a live session does not learn
        // of it.
        for (const Session& session : state.sessions) {
            if (session.live && session.login == invitee->login) {
                state.queueMessage(session.id, message);
            }
        }
        return;
    }
    const auto room = state.messengerRooms.find(address);
    // The author is the client id under which this session entered. If it stays empty the session
    // is not an occupant, and sending is refused.
    QString author;
    if (room != state.messengerRooms.end()) {
        for (auto it = room->occupants.constBegin(); it != room->occupants.constEnd(); ++it) {
            if (it->sessionId == context.session()->id) {
                author = it.key();
            }
        }
    }
    if (room == state.messengerRooms.end() || author.isEmpty()) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not in the room"));
        return;
    }
    XmlElement message(QStringLiteral("readIM"));
    message.setAttribute(QStringLiteral("peer"), address);
    message.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"));
    message.setAttribute(QStringLiteral("clientID"), author);
    // The subject is kept in the room for those who enter later. A body in the same request is not
    // looked at, and no history is written.
    if (const XmlElement* subject = request.firstChild(QStringLiteral("subject"))) {
        room->subject = subject->text();
        message.addChild(XmlElement(QStringLiteral("subject")).setText(subject->text()));
        toOccupants(state, *room, message);
        return;
    }
    const XmlElement* body = request.firstChild(QStringLiteral("body"));
    if (!body) {
        return; // a typing state in a room is not relayed
    }
    message.addChild(XmlElement(QStringLiteral("body")).setText(body->text()));
    toOccupants(state, *room, message);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A user present with two sessions has two entries in the room but one history file, so each
    // login is written once.
    QStringList written;
    for (const RoomOccupant& occupant : room->occupants) {
        if (written.contains(occupant.login)) {
            continue;
        }
        written << occupant.login;
        Account* account = state.findAccount(occupant.login);
        if (!account) {
            continue;
        }
        const bool own = occupant.login == context.account()->login;
        // The sender's file gets two records, the own one and the message as it came back from the
        // room under the author's client id. The other accounts get only the second.
        QByteArray lines = own ? historyRecord(now, true, QString(), body->text()) : QByteArray();
        lines += historyRecord(now, false, author, body->text());
        // The file is named after the room's address, and the room's kind becomes its chat type if
        // none is set yet.
        appendHistory(*account, address, lines, room->kind);
    }
}

// Only presence and queries are chained here; "sendIM" stays with the messenger handlers, which
// call roomSendIM directly.
void registerRoomService(HandlerTable& table)
{
    chain(table, QStringLiteral("presenceSet"), presenceSet);
    chain(table, QStringLiteral("iqSend"), iqSend);
}

} // namespace XimssTest
