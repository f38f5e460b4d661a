#pragma once

// The picture of a contact: its card's photo, or a round placeholder with its initials in a
// colour taken from its address.

#include "Types/Contacts/Peer.h"

#include <QtGui/QPixmap>

namespace ContactAvatar {

/// The record's own photo when it is an ExtendedPeer with one, else the placeholder.
QPixmap pixmap(const Peer& peer, const QSize& size);
QPixmap placeholder(const QString& address, const QString& name, const QSize& size);

} // namespace ContactAvatar
