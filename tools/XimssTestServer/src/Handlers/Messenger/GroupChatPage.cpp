/*
 * Creates a group chat room for the user of a live session and answers with the new room's address
 * as XML. The method, the session and the query are checked before anything is stored, so a
 * refused request leaves the room map unchanged.
 */
#include "Handlers/Messenger/GroupChatPage.h"

#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XmlElement.h"

namespace XimssTest {

namespace {

// The room count is only a first guess, because rooms can be destroyed. With chatgroup-1 to
// chatgroup-3 made and the first destroyed, the count is 2, number 3 is taken and the result is
// chatgroup-4.
QString newRoomAddress(const ServerState& state)
{
    const QString service = QStringLiteral("conference.") + state.domain;
    for (int number = state.messengerRooms.size() + 1;; ++number) {
        const QString address = QStringLiteral("chatgroup-%1@%2").arg(number).arg(service);
        if (!state.messengerRooms.contains(address)) {
            return address;
        }
    }
}

} // namespace

HttpResponse handleGroupChatAdmin(ServerState& state, const HttpRequest& request)
{
    if (request.method != "GET") {
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET");
    }
    const Session* session = state.findLiveSession(request.queryValue(QStringLiteral("session")));
    if (!session) {
        return HttpResponse::error(550, "Unknown Session");
    }
    if (request.queryValue(QStringLiteral("op")) != QLatin1String("create")
        || request.queryValue(QStringLiteral("type")) != QLatin1String("xml")) {
        return HttpResponse::error(400, "Bad Request");
    }
    const QString address = newRoomAddress(state);
    // The lookup inserts the room. Its name must be filled in, since "presenceSet" takes a room
    // with an empty name as new and makes the entering user its owner.
    MessengerRoom& room = state.messengerRooms[address];
    room.name = address.section(QLatin1Char('@'), 0, 0);
    room.owner = session->login;
    room.kind = QStringLiteral("groupchat");

    XmlElement key(QStringLiteral("subKey"));
    key.setAttribute(QStringLiteral("key"), QStringLiteral("roomName"));
    key.setText(address);
    XmlElement result(QStringLiteral("result"));
    result.addChild(key);
    XmlElement root(QStringLiteral("chatAdmin"));
    root.addChild(result);
    return HttpResponse::xml(root);
}

} // namespace XimssTest
