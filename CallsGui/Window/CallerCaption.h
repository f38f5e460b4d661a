#pragma once

// The one caption of a call's peer in the call window, its title, the call list and the ring,
// by the rule the conference window names people with (Peer::caption).

#include <QSharedPointer>
#include <QString>

class Peer;

namespace Calls {

/// The peer's own name as the call brought it, else the name of the current account's contact
/// record for the address, else the address; empty for a null peer.
QString callerCaption(const QSharedPointer<Peer>& peer);

} // namespace Calls
