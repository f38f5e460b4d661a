#pragma once

#include <api/scoped_refptr.h>
#include <modules/audio_device/include/audio_device.h>

namespace ConferenceAudio {

/// The conference's audio device module over the session's PulseAudio server (PULSE_SERVER or
/// the user's own; never spawned): 10 ms of 16-bit capture and playout on threads of its own,
/// fed to and from the registered webrtc::AudioTransport. Devices are numbered as
/// AudioDeviceList numbers them: index 0 the server's default, then every source (recording)
/// or sink (playout) by its PulseAudio name, in the server's order. Selecting a device by index
/// takes effect at the next InitRecording/InitPlayout. Without a sound server Init() fails
/// (returns -1) within a few seconds instead of hanging; the device counts are then 0.
/// Microphone mute silences the captured data; speaker mute silences the played data.
/// The module may be created and released on any thread; its methods may be called from any
/// one thread at a time (the WebRTC worker thread in the conference window).
rtc::scoped_refptr<webrtc::AudioDeviceModule> createPulseAudioDeviceModule();

} // namespace ConferenceAudio
