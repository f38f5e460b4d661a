/*
 * Acts as one lasting audio device module for a media engine while the real module behind it is
 * swapped. The mutex guards just two pointers: the attached module and the audio transport last
 * registered. Forwarding methods copy a counted reference under the lock, release the lock and
 * then call, so a detach() on another thread cannot destroy the module in the middle of a call.
 * With the slot empty, queries and set-up calls answer -1, false or 0 devices, while stopping,
 * terminating and registering a callback answer 0 for success. The transport stays stored after
 * detach(), which is how attach() can wire up the next module.
 */
#include "Conference/MediaSoupNative/AudioDeviceSlot.h"

namespace Conference {
namespace Native {

// A null module is accepted and leaves the slot empty. Call detach() first when a module is still
// attached, because replacing it here only drops the slot's reference and does not stop its audio.
// Nothing here calls Init() or starts playout or recording; the new module stays idle until those
// calls arrive through the slot.
void AudioDeviceSlot::attach(rtc::scoped_refptr<webrtc::AudioDeviceModule> module)
{
    webrtc::AudioTransport* transport = nullptr;
    {
        // Storing the module and reading the transport in one locked step pairs with
        // RegisterAudioCallback(). If registration came first, the transport is found here and
        // passed on below; if it comes later, it finds this module and forwards to it directly.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_module = module;
        transport = m_transport;
    }
    if (!module || !transport) {
        return; // the first module: the library registers its transport and sets it up
    }
    // The module delivers recorded samples to this transport and fetches playout samples from it,
    // so it is connected before any device is set up. The lock is already released, so a module
    // that calls back into the slot does not deadlock on the non-recursive mutex.
    module->RegisterAudioCallback(transport);
    bool stereo = false;
    // The device is selected before InitSpeaker(), which works on the selected one. Results of
    // these steps are ignored, so a machine without a speaker still gets its microphone set up
    // below.
    module->SetPlayoutDevice(uint16_t(0));
    module->InitSpeaker();
    // Stereo is set only when the query itself succeeds. A mono device that answers 0 with stereo
    // false gets SetStereoPlayout(false); a query that returns -1 leaves the module's own setting
    // alone.
    if (module->StereoPlayoutIsAvailable(&stereo) == 0) {
        module->SetStereoPlayout(stereo);
    }
    // Cleared so that the playout answer cannot carry over into the recording query.
    stereo = false;
    module->SetRecordingDevice(uint16_t(0));
    module->InitMicrophone();
    if (module->StereoRecordingIsAvailable(&stereo) == 0) {
        module->SetStereoRecording(stereo);
    }
}

// Calling this on an empty slot does nothing, so it may be repeated. m_transport is deliberately
// left set: its presence makes the next attach() run the full set-up.
void AudioDeviceSlot::detach()
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> module;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The slot is emptied before the module is stopped, so calls arriving meanwhile see no
        // module. The local reference keeps the module alive until the shutdown below is done, and
        // its release happens outside the lock.
        module = std::move(m_module);
        m_module = nullptr;
    }
    if (module) {
        // Both streams stop before Terminate(), so the module is not torn down while audio is
        // running. Failures are ignored, and the reference is released in any case.
        module->StopRecording();
        module->StopPlayout();
        module->Terminate();
    }
}

bool AudioDeviceSlot::attached() const
{
    return bool(module());
}

// Returns a counted copy, not a borrowed pointer. Callers should fetch it once and use that copy
// for both the null check and the call, since a second fetch could find the slot already empty.
rtc::scoped_refptr<webrtc::AudioDeviceModule> AudioDeviceSlot::module() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_module;
}

// Remembers the transport even when no module is attached and reports success, since attach()
// delivers it later. Registering null clears the memory, and the next attach() then skips its
// set-up as it does for a first module.
int32_t AudioDeviceSlot::RegisterAudioCallback(webrtc::AudioTransport* audioCallback)
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> m;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_transport = audioCallback;
        m = m_module;
    }
    return m ? m->RegisterAudioCallback(audioCallback) : 0;
}

int32_t AudioDeviceSlot::Init()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->Init() : -1;
}

int32_t AudioDeviceSlot::Terminate()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    // An empty slot has nothing to shut down, so this counts as success. A forwarded Terminate()
    // leaves the module in the slot, and attached() stays true until detach().
    return m ? m->Terminate() : 0;
}

bool AudioDeviceSlot::Initialized() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m && m->Initialized();
}

int32_t AudioDeviceSlot::ActiveAudioLayer(AudioLayer* audioLayer) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    // When -1 comes from an empty slot, the output argument is not written. The same holds for the
    // other methods here that answer through a pointer, so callers must check the result before
    // reading the value.
    return m ? m->ActiveAudioLayer(audioLayer) : -1;
}

int16_t AudioDeviceSlot::PlayoutDevices()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    // A count of 0 makes a loop over device indexes run zero times, so an empty slot looks like a
    // machine without devices.
    return m ? m->PlayoutDevices() : 0;
}

int16_t AudioDeviceSlot::RecordingDevices()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->RecordingDevices() : 0;
}

int32_t AudioDeviceSlot::PlayoutDeviceName(
    uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize])
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->PlayoutDeviceName(index, name, guid) : -1;
}

int32_t AudioDeviceSlot::RecordingDeviceName(
    uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize])
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->RecordingDeviceName(index, name, guid) : -1;
}

// The choice goes to the current module and is not remembered. If index 2 is selected here and the
// module is then replaced, attach() selects index 0 on the new one.
int32_t AudioDeviceSlot::SetPlayoutDevice(uint16_t index)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetPlayoutDevice(index) : -1;
}

int32_t AudioDeviceSlot::SetPlayoutDevice(WindowsDeviceType device)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetPlayoutDevice(device) : -1;
}

int32_t AudioDeviceSlot::SetRecordingDevice(uint16_t index)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetRecordingDevice(index) : -1;
}

int32_t AudioDeviceSlot::SetRecordingDevice(WindowsDeviceType device)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetRecordingDevice(device) : -1;
}

int32_t AudioDeviceSlot::PlayoutIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->PlayoutIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::InitPlayout()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->InitPlayout() : -1;
}

bool AudioDeviceSlot::PlayoutIsInitialized() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->PlayoutIsInitialized() : false;
}

int32_t AudioDeviceSlot::RecordingIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->RecordingIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::InitRecording()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->InitRecording() : -1;
}

bool AudioDeviceSlot::RecordingIsInitialized() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->RecordingIsInitialized() : false;
}

int32_t AudioDeviceSlot::StartPlayout()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StartPlayout() : -1;
}

int32_t AudioDeviceSlot::StopPlayout()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    // Success on an empty slot lets a caller stop playout after detach(), which has already
    // stopped it, without seeing an error.
    return m ? m->StopPlayout() : 0;
}

bool AudioDeviceSlot::Playing() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->Playing() : false;
}

int32_t AudioDeviceSlot::StartRecording()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StartRecording() : -1;
}

int32_t AudioDeviceSlot::StopRecording()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StopRecording() : 0;
}

bool AudioDeviceSlot::Recording() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->Recording() : false;
}

int32_t AudioDeviceSlot::InitSpeaker()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->InitSpeaker() : -1;
}

bool AudioDeviceSlot::SpeakerIsInitialized() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SpeakerIsInitialized() : false;
}

int32_t AudioDeviceSlot::InitMicrophone()
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->InitMicrophone() : -1;
}

bool AudioDeviceSlot::MicrophoneIsInitialized() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MicrophoneIsInitialized() : false;
}

int32_t AudioDeviceSlot::SpeakerVolumeIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SpeakerVolumeIsAvailable(available) : -1;
}

// Volume, like the mute settings further down, lives in the attached module alone. attach() does
// not copy it to a successor, so it must be set again after a swap.
int32_t AudioDeviceSlot::SetSpeakerVolume(uint32_t volume)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetSpeakerVolume(volume) : -1;
}

int32_t AudioDeviceSlot::SpeakerVolume(uint32_t* volume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SpeakerVolume(volume) : -1;
}

int32_t AudioDeviceSlot::MaxSpeakerVolume(uint32_t* maxVolume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MaxSpeakerVolume(maxVolume) : -1;
}

int32_t AudioDeviceSlot::MinSpeakerVolume(uint32_t* minVolume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MinSpeakerVolume(minVolume) : -1;
}

int32_t AudioDeviceSlot::MicrophoneVolumeIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MicrophoneVolumeIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::SetMicrophoneVolume(uint32_t volume)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetMicrophoneVolume(volume) : -1;
}

int32_t AudioDeviceSlot::MicrophoneVolume(uint32_t* volume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MicrophoneVolume(volume) : -1;
}

int32_t AudioDeviceSlot::MaxMicrophoneVolume(uint32_t* maxVolume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MaxMicrophoneVolume(maxVolume) : -1;
}

int32_t AudioDeviceSlot::MinMicrophoneVolume(uint32_t* minVolume) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MinMicrophoneVolume(minVolume) : -1;
}

int32_t AudioDeviceSlot::SpeakerMuteIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SpeakerMuteIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::SetSpeakerMute(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetSpeakerMute(enable) : -1;
}

int32_t AudioDeviceSlot::SpeakerMute(bool* enabled) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SpeakerMute(enabled) : -1;
}

int32_t AudioDeviceSlot::MicrophoneMuteIsAvailable(bool* available)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MicrophoneMuteIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::SetMicrophoneMute(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetMicrophoneMute(enable) : -1;
}

int32_t AudioDeviceSlot::MicrophoneMute(bool* enabled) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->MicrophoneMute(enabled) : -1;
}

int32_t AudioDeviceSlot::StereoPlayoutIsAvailable(bool* available) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StereoPlayoutIsAvailable(available) : -1;
}

// attach() makes this choice afresh from what the new module reports as available, so a value set
// here lasts only as long as the current module.
int32_t AudioDeviceSlot::SetStereoPlayout(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetStereoPlayout(enable) : -1;
}

int32_t AudioDeviceSlot::StereoPlayout(bool* enabled) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StereoPlayout(enabled) : -1;
}

int32_t AudioDeviceSlot::StereoRecordingIsAvailable(bool* available) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StereoRecordingIsAvailable(available) : -1;
}

int32_t AudioDeviceSlot::SetStereoRecording(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->SetStereoRecording(enable) : -1;
}

int32_t AudioDeviceSlot::StereoRecording(bool* enabled) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->StereoRecording(enabled) : -1;
}

int32_t AudioDeviceSlot::PlayoutDelay(uint16_t* delayMS) const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->PlayoutDelay(delayMS) : -1;
}

// The answer belongs to the module attached at this moment. One module may offer built-in echo
// cancellation and its successor may not, so a cached answer can go stale after a swap.
bool AudioDeviceSlot::BuiltInAECIsAvailable() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->BuiltInAECIsAvailable() : false;
}

bool AudioDeviceSlot::BuiltInAGCIsAvailable() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->BuiltInAGCIsAvailable() : false;
}

bool AudioDeviceSlot::BuiltInNSIsAvailable() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->BuiltInNSIsAvailable() : false;
}

// attach() does not repeat this switch, nor the two below, on a new module; each has to be enabled
// again after a swap.
int32_t AudioDeviceSlot::EnableBuiltInAEC(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->EnableBuiltInAEC(enable) : -1;
}

int32_t AudioDeviceSlot::EnableBuiltInAGC(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->EnableBuiltInAGC(enable) : -1;
}

int32_t AudioDeviceSlot::EnableBuiltInNS(bool enable)
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    return m ? m->EnableBuiltInNS(enable) : -1;
}

int32_t AudioDeviceSlot::GetPlayoutUnderrunCount() const
{
    const rtc::scoped_refptr<webrtc::AudioDeviceModule> m = module();
    // Here -1 marks the missing module, which keeps it distinct from 0, a module that has counted
    // no underruns.
    return m ? m->GetPlayoutUnderrunCount() : -1;
}

} // namespace Native
} // namespace Conference
