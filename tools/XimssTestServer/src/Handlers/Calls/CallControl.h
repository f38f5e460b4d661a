#pragma once

class QDateTime;

namespace XimssTest {

class HandlerTable;
class ServerState;

/// The call control between the accounts' sessions: "signalBind" with an "sdp" makes a
/// session callable (the binding itself stays the session requests'); "callStart" rings
/// every callable session of the callee with "callIncoming" (the first "callAccept" takes
/// the call, the others get "callDisconnected"); "callProvision", "callAccept",
/// "callReject", "callKill", "callUpdate" with "callUpdateAccept" / "callUpdateReject" and
/// "callSendDTMF" reach the other leg as "callProvisioned", "callConnected",
/// "callDisconnected", "callUpdateRequest", "callUpdated" and "callDTMF". A callee the
/// server does not know gets 404, one without a callable session 480, a caller that gives
/// up before the answer 487, a call nobody answers within the ring time-out 408. Every call that ends is written to
/// both accounts' call logs, which "balance" with "op" = "calllog" reads; the logs and the
/// calls under way are part of the kept state (StateFile.h).
///
/// Registered after the session requests, whose "signalBind" it extends.
void registerCallRequests(HandlerTable& table);

/// Ends with 408 every call that still rings at @p now past its time-out: the caller gets
/// "callDisconnected" 408, the callee's ringing legs 487, both call logs the call. Runs on
/// the server's clock under the server's lock; true when a call ended.
bool endUnansweredCalls(ServerState& state, const QDateTime& now);

/// Ends every call under way as a server that went down under it does: the legs still known
/// get "callDisconnected" 503 (ringing callee legs 487), both call logs the call, answered or
/// not (one that was not answered with "503 Service Unavailable"). A call is taken as ended at
/// @p lastKnown, the last moment the server is known to have been up, or at its start when
/// that is not known or earlier. A server restarted on its kept state ends so the calls it kept.
void endCallsCutByServer(ServerState& state, const QDateTime& lastKnown);

} // namespace XimssTest
