/*
 * Builds the conference events and hands them to the call's outbox, addressed to the chat's
 * participants, the sender or those who left.
 */
#include "Handlers/Conference/RouterEvents.h"

#include "Handlers/Chat/ChatCall.h"

#include <QJsonArray>

namespace XimssTest::RouterEvents {

// "ann@host" gives "ann"; a name without "@" comes back whole.
QString shortName(const QString& user)
{
    return user.section(QLatin1Char('@'), 0, 0);
}

void toPeers(ChatCall& call, const Chat& chat, const QString& name, const QJsonObject& info)
{
    for (const QString& peer : chat.conferencePeers) {
        call.outbox().toUser(
            peer, name, QJsonObject { { QStringLiteral("chatName"), chat.name }, { QStringLiteral("info"), info } });
    }
}

void toSender(ChatCall& call, const Chat& chat, const QJsonObject& info)
{
    call.outbox().toUser(call.user(), QStringLiteral("confEvent"),
        QJsonObject { { QStringLiteral("chatName"), chat.name }, { QStringLiteral("info"), info } });
}

// The leavers must already be out of conferencePeers, since toPeers sends to everyone listed
// there. The order of "peerIds" is that of a QSet, so nothing may rely on it.
void announceLeft(ChatCall& call, const Chat& chat, const QSet<QString>& leavers)
{
    QJsonArray names;
    for (const QString& user : leavers) {
        names.append(shortName(user));
        call.outbox().toUser(user, QStringLiteral("peerDisconnected"),
            QJsonObject { { QStringLiteral("chatName"), chat.name }, { QStringLiteral("info"), QJsonObject() } });
    }
    toPeers(call, chat, QStringLiteral("confEvent"),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("peersLeft") }, { QStringLiteral("peerIds"), names } });
}

} // namespace XimssTest::RouterEvents
