#pragma once

// The conference window's media session over our mediasoup layer: the layer's media engine
// (installed by the program: Conference::installWebRtcMediaEngine), its device and transports,
// the local microphone and camera tracks, and the sinks that take remote media to the tiles.
// No WebRTC header: the engine hides the library.

#include "Conference/Window/ConferenceMedia.h"

namespace ConferenceMedia {

/// Installs the layer's session as the window's media session (sessionFactory of the window).
void installLayerSession();

/// A session over the installed media engine.
std::unique_ptr<Session> createLayerSession();

} // namespace ConferenceMedia
