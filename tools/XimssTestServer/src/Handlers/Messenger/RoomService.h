#pragma once

#include <QString>

namespace XimssTest {

class HandlerTable;
class RequestContext;

/// The room service "conference.<domain>" (XEP-0045 over XIMSS):
/// - "presenceSet" to a room ("peer" the room, "clientID" the occupant's name in it) enters it
///   (made on first entry; its maker owns it): the newcomer gets every occupant's "presence"
///   (itself included) with a muc#user "item" ("jid", "affiliation", "role"), the others the
///   newcomer's; "type" "unavailable" leaves it, told to all as an "unavailable" presence;
/// - "sendIM" of "type" "groupchat" to a room relays a "body" as "readIM" to every occupant,
///   the sender's copy included ("clientID" the author), and writes it into each occupant's
///   history file (the sender's: its own line, then the room's copy); a "subject" sets the
///   room's subject and goes to all; an "x" with "invite" ("to") is a mediated invitation,
///   "readIM" to the invitee's sessions with the "invite" "from" the inviter;
/// - "iqSend": disco#items to the service lists the rooms ("iqRead" with the request's
///   "iqid"); muc#admin with an "item" of affiliation "none" takes the occupant "nick" out;
///   muc#owner "destroy" by the owner ends the room ("readIM" "roomDeleted" to the occupants).
void registerRoomService(HandlerTable& table);

/// Whether @p peer is a room address of the service.
bool isRoomAddress(RequestContext& context, const QString& peer);
/// "sendIM" to a room.
void roomSendIM(RequestContext& context);

} // namespace XimssTest
