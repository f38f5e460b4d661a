/*
 * Registers a callback with the WebRTC media engine that creates the PulseAudio device module and
 * ignores the task queue factory.
 */
#include "Conference/WindowNative/ConferenceMediaInstall.h"

#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

namespace ConferenceMedia {

void installConferenceMedia()
{
    Conference::installWebRtcMediaEngine(
        [](webrtc::TaskQueueFactory*) { return ConferenceAudio::createPulseAudioDeviceModule(); });
}

} // namespace ConferenceMedia
