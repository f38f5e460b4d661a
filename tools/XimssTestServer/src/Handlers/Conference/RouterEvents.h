#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

namespace XimssTest {

class ChatCall;
struct Chat;

/// What the conference's two routers (scripted and the SFU peer) send alike.
namespace RouterEvents {

/// A participant's name in the router's events: the user name without the domain.
QString shortName(const QString& user);
/// @p name with {chatName, info} to every participant of @p chat.
void toPeers(ChatCall& call, const Chat& chat, const QString& name, const QJsonObject& info);
/// A "confEvent" with @p info to the command's sender.
void toSender(ChatCall& call, const Chat& chat, const QJsonObject& info);
/// "peerDisconnected" to each of @p leavers, then "peersLeft" with their names to those who stay.
void announceLeft(ChatCall& call, const Chat& chat, const QSet<QString>& leavers);

} // namespace RouterEvents
} // namespace XimssTest
