#pragma once

// The one caption of a call's peer in the call window, its title, the call list and the ring:
// the person as the call history names them.

#include <QSharedPointer>
#include <QString>

class Peer;

namespace Calls {

/// The name the server gives the person as the call brought it, else the name the call
/// history gives the address (the history row's name, which is the server's too), else the
/// name of the current account's contact record for the address, else the address; empty for
/// a null peer. The server's name comes before the user's contact name, as in the history row,
/// so that a person keeps one caption whether or not the contacts were read yet. The caption
/// is isolated (IsolatedName()): a name from outside neither turns nor is turned by its
/// neighbours.
QString callerCaption(const QSharedPointer<Peer>& peer);

/// The rule of callerCaption() on the names at hand: @p ownName (the call's), @p historyName,
/// @p contactName, each taken when it names the person at @p address (Peer::isKnownName());
/// not isolated.
QString callerCaption(
    const QString& ownName, const QString& historyName, const QString& contactName, const QString& address);

} // namespace Calls
