#pragma once

#include <QJsonObject>
#include <QSet>

namespace XimssTest {

class ChatCall;
struct Chat;

/// The conference router with real media: the SFU peer (SfuPeerLink) behind the chat service's
/// conference commands, chosen by the fixture's server option "conferenceRouter": "sfu".
/// A participant who joins gets "peerJoined" with the SFU's capabilities, the two
/// transports' real options (ICE-lite, a 127.0.0.1 host candidate, a sha-256 fingerprint) and
/// the tracks already produced. The operations of "confSendEvent": "rtpCapabilities",
/// "connectTransport" (the client's DTLS parameters), "sendTrack" (a producer; "trackAdded" to
/// every participant, its id the track's), "recvTracks" (one consumer per track id, paused;
/// "consumerInfo" to the asker), "resumeConsumers" (answered), "pauseConsumers"
/// ("consumersPaused"), "pauseTrack"/"resumeTrack" (the producer; "trackPaused"/"trackResumed"
/// to all), "restartIce" ("iceParameters"). Leaving closes the leaver's transports, producers
/// and the consumers of its tracks. An SFU that refuses fails the command with its reason.
namespace SfuRouter {

/// Whether @p call's server uses this router.
bool chosen(ChatCall& call);
/// Before @p call's sender joins: false (and the call failed) when the SFU cannot be reached.
bool prepare(ChatCall& call);
void joined(ChatCall& call, const Chat& chat);
bool event(ChatCall& call, const Chat& chat, const QJsonObject& info);
void left(ChatCall& call, const Chat& chat, const QSet<QString>& leavers);

} // namespace SfuRouter
} // namespace XimssTest
