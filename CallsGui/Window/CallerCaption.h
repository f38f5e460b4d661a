#pragma once

// The one caption of a call's peer in the call window, its title, the call list and the ring,
// by the rule the conference window names people with (Peer::caption).

#include <QSharedPointer>
#include <QString>

class Peer;

namespace Calls {

/// The name of the current account's contact record for the address (the user's own name for
/// the person), else the peer's name as the call brought it, else the name the call history
/// gives the address, else the address (Peer::caption); empty for a null peer. The caption is
/// isolated (IsolatedName()): a name from outside neither turns nor is turned by its
/// neighbours.
QString callerCaption(const QSharedPointer<Peer>& peer);

} // namespace Calls
