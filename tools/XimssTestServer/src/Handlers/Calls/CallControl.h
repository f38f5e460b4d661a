#pragma once

namespace XimssTest {

class HandlerTable;

/// The call control between the accounts' sessions: "signalBind" with an "sdp" makes a
/// session callable (the binding itself stays the session requests'); "callStart" rings
/// every callable session of the callee with "callIncoming" (the first "callAccept" takes
/// the call, the others get "callDisconnected"); "callProvision", "callAccept",
/// "callReject", "callKill", "callUpdate" with "callUpdateAccept" / "callUpdateReject" and
/// "callSendDTMF" reach the other leg as "callProvisioned", "callConnected",
/// "callDisconnected", "callUpdateRequest", "callUpdated" and "callDTMF". A callee the
/// server does not know gets 404, one without a callable session 480, a caller that gives
/// up before the answer 487. Every call that ends is written to both accounts' call logs,
/// which "balance" with "op" = "calllog" reads.
///
/// Registered after the session requests, whose "signalBind" it extends.
void registerCallRequests(HandlerTable& table);

} // namespace XimssTest
