#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

namespace XimssTest {

class ChatCall;
struct Chat;

/// The conference's scripted router: the selective forwarding unit's signalling without
/// media. A participant who joins gets "peerJoined" (router capabilities, the receive and the
/// send transport's options, the tracks already announced); the operations of "confSendEvent"
/// answer as a router does ("restartIce" with an "iceParameters" event, "sendTrack" with a
/// "trackAdded" to every participant, "pauseTrack"/"resumeTrack" with "trackPaused"/
/// "trackResumed"); leaving sends "peersLeft" to those who stay and "peerDisconnected" to the
/// one who left. The joining account's fixture may hold "conferenceRouter" with
/// "routerRtpCapabilities" (replacing the default Opus and VP8), "joinError" (the join
/// fails with that text, e.g. "peer already exists") and "malformedPeerJoined" (true: the
/// event's "info" is not an object).
namespace ScriptedRouter {

/// The join's error from the fixture; empty when the join may go on.
QString joinError(ChatCall& call);
/// After @p call's sender joined @p chat.
void joined(ChatCall& call, const Chat& chat);
/// One operation of "confSendEvent"; false (and the call failed) for an unknown one.
bool event(ChatCall& call, const Chat& chat, const QJsonObject& info);
/// After @p leavers left @p chat.
void left(ChatCall& call, const Chat& chat, const QSet<QString>& leavers);

} // namespace ScriptedRouter
} // namespace XimssTest
