#pragma once

// The WebRTC library's media engine for our mediasoup client layer: its threads, audio device
// module, audio processing, Opus and VP8, and one PeerConnection per transport. A static
// library (the WebRTC archive links only into programs): a program that holds conferences
// calls installWebRtcMediaEngine() once, then mediasoupclient::MediaEngine::create() gives
// engines everywhere above.

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <functional>
#include <memory>

namespace webrtc {
class AudioDeviceModule;
class TaskQueueFactory;
} // namespace webrtc

namespace Conference {

/// Makes the audio device module of an engine on its worker thread; null: the library's
/// dummy audio devices.
using AudioDeviceModuleMaker = std::function<void*(webrtc::TaskQueueFactory* taskQueueFactory)>;

/// Installs the WebRTC engine as the process's media engine (idempotent).
void installWebRtcMediaEngine();

/// A WebRTC engine now (what the installed maker makes).
std::shared_ptr<mediasoupclient::MediaEngine> createWebRtcMediaEngine();

} // namespace Conference
