#pragma once

// The room service of the first-generation messenger, "conference.<domain>"
// (src/Handlers/Messenger/RoomService.cpp).

#include <QMap>
#include <QString>

namespace XimssTest {

struct RoomOccupant
{
    QString login;
    QString sessionId;
    QString affiliation; ///< "owner" (who made the room) or "member"
};

struct MessengerRoom
{
    QString name;
    QString subject;
    QString owner; ///< the login of the account that made the room
    /// The history files' "chatType": "multichat" for a room entered by name, "groupchat" for
    /// one made by the chat administration page.
    QString kind = QStringLiteral("multichat");
    QMap<QString, RoomOccupant> occupants; ///< by client id
};

} // namespace XimssTest
