#pragma once

// The audio device module a media engine's factory is made with, over the module of the
// conference that uses the engine at the moment: an engine that outlives its conference (one
// kept with a closed connection) gets the next conference's own module, made by that
// conference's maker of audio devices, and holds none in between.

#include <api/scoped_refptr.h>
#include <modules/audio_device/include/audio_device.h>

#include <mutex>

namespace Conference {
namespace Native {

/// Forwards every call to the module set by attach(); with none attached a call fails (-1,
/// false, no devices) and nothing records or plays. attach() and detach() run on the engine's
/// worker thread, where the library and the engine call the module too.
class AudioDeviceSlot : public webrtc::AudioDeviceModule
{
public:
    /// Takes @p module (initialised) as the devices from now on. A module that follows an
    /// earlier one gets the audio transport the library registered and the set-up the
    /// library gives a module when the factory is made (default devices, speaker and
    /// microphone initialised, stereo where available).
    void attach(rtc::scoped_refptr<webrtc::AudioDeviceModule> module);
    /// Stops the attached module's recording and playout, terminates and releases it.
    void detach();
    bool attached() const;

    int32_t ActiveAudioLayer(AudioLayer* audioLayer) const override;
    int32_t RegisterAudioCallback(webrtc::AudioTransport* audioCallback) override;
    int32_t Init() override;
    int32_t Terminate() override;
    bool Initialized() const override;
    int16_t PlayoutDevices() override;
    int16_t RecordingDevices() override;
    int32_t PlayoutDeviceName(
        uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize]) override;
    int32_t RecordingDeviceName(
        uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize]) override;
    int32_t SetPlayoutDevice(uint16_t index) override;
    int32_t SetPlayoutDevice(WindowsDeviceType device) override;
    int32_t SetRecordingDevice(uint16_t index) override;
    int32_t SetRecordingDevice(WindowsDeviceType device) override;
    int32_t PlayoutIsAvailable(bool* available) override;
    int32_t InitPlayout() override;
    bool PlayoutIsInitialized() const override;
    int32_t RecordingIsAvailable(bool* available) override;
    int32_t InitRecording() override;
    bool RecordingIsInitialized() const override;
    int32_t StartPlayout() override;
    int32_t StopPlayout() override;
    bool Playing() const override;
    int32_t StartRecording() override;
    int32_t StopRecording() override;
    bool Recording() const override;
    int32_t InitSpeaker() override;
    bool SpeakerIsInitialized() const override;
    int32_t InitMicrophone() override;
    bool MicrophoneIsInitialized() const override;
    int32_t SpeakerVolumeIsAvailable(bool* available) override;
    int32_t SetSpeakerVolume(uint32_t volume) override;
    int32_t SpeakerVolume(uint32_t* volume) const override;
    int32_t MaxSpeakerVolume(uint32_t* maxVolume) const override;
    int32_t MinSpeakerVolume(uint32_t* minVolume) const override;
    int32_t MicrophoneVolumeIsAvailable(bool* available) override;
    int32_t SetMicrophoneVolume(uint32_t volume) override;
    int32_t MicrophoneVolume(uint32_t* volume) const override;
    int32_t MaxMicrophoneVolume(uint32_t* maxVolume) const override;
    int32_t MinMicrophoneVolume(uint32_t* minVolume) const override;
    int32_t SpeakerMuteIsAvailable(bool* available) override;
    int32_t SetSpeakerMute(bool enable) override;
    int32_t SpeakerMute(bool* enabled) const override;
    int32_t MicrophoneMuteIsAvailable(bool* available) override;
    int32_t SetMicrophoneMute(bool enable) override;
    int32_t MicrophoneMute(bool* enabled) const override;
    int32_t StereoPlayoutIsAvailable(bool* available) const override;
    int32_t SetStereoPlayout(bool enable) override;
    int32_t StereoPlayout(bool* enabled) const override;
    int32_t StereoRecordingIsAvailable(bool* available) const override;
    int32_t SetStereoRecording(bool enable) override;
    int32_t StereoRecording(bool* enabled) const override;
    int32_t PlayoutDelay(uint16_t* delayMS) const override;
    bool BuiltInAECIsAvailable() const override;
    bool BuiltInAGCIsAvailable() const override;
    bool BuiltInNSIsAvailable() const override;
    int32_t EnableBuiltInAEC(bool enable) override;
    int32_t EnableBuiltInAGC(bool enable) override;
    int32_t EnableBuiltInNS(bool enable) override;
    int32_t GetPlayoutUnderrunCount() const override;

private:
    rtc::scoped_refptr<webrtc::AudioDeviceModule> module() const;

    mutable std::mutex m_mutex;
    rtc::scoped_refptr<webrtc::AudioDeviceModule> m_module;
    webrtc::AudioTransport* m_transport = nullptr;
};

} // namespace Native
} // namespace Conference
