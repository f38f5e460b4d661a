#pragma once

// The WebRTC library's media engine for our mediasoup client layer: its threads, audio device
// module, audio processing, Opus and VP8, and one PeerConnection per transport. A static
// library (the WebRTC archive links only into programs): a program that holds conferences
// calls installWebRtcMediaEngine() once, then mediasoupclient::MediaEngine::create() gives
// engines everywhere above.

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <api/scoped_refptr.h>

#include <functional>
#include <memory>

namespace webrtc {
class AudioDeviceModule;
class TaskQueueFactory;
} // namespace webrtc

namespace Conference {

/// Makes an engine's audio device module, on the engine's worker thread.
using AudioDeviceModuleMaker
    = std::function<rtc::scoped_refptr<webrtc::AudioDeviceModule>(webrtc::TaskQueueFactory* taskQueueFactory)>;

/// The library's fake audio devices: recording gives 10 ms blocks of a pulsed noise (every
/// other block silent) at 48 kHz, playout discards. For programs and tests without sound.
AudioDeviceModuleMaker fakeAudioDevices();

/// Installs the WebRTC engine as the process's media engine; @p makeAudioDevices null: the
/// fake audio devices. A later call replaces the maker.
void installWebRtcMediaEngine(AudioDeviceModuleMaker makeAudioDevices = nullptr);

/// A WebRTC engine now, with that audio device module (null: the fake one): on new threads, or
/// on those an earlier engine left because a connection of it could not be destroyed (they
/// are kept for the next engine, with no audio devices in between). Throws
/// std::runtime_error when its threads or its audio device module do not start.
std::shared_ptr<mediasoupclient::MediaEngine> createWebRtcMediaEngine(
    AudioDeviceModuleMaker makeAudioDevices = nullptr);

} // namespace Conference
