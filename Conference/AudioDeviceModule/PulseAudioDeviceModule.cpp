/*
 * Gives WebRTC an audio device module that plays and records through PulseAudio. Init() reads the
 * device lists, then each direction goes through the same steps: select a device, init, start,
 * stop. Playout and recording share the helpers at the end of the class, which work on one Side
 * under a common mutex. While a stream runs, it hands chunks of samples to play() or recorded(),
 * which pass them to the registered transport and read atomics instead of taking the mutex.
 */
#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"

#include "Conference/AudioDeviceModule/PulseStream.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"

#include <api/make_ref_counted.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace ConferenceAudio {

namespace {

using webrtc::AudioDeviceModule;

// Copies at most size - 1 bytes and sets the last byte itself, since strncpy writes no terminator
// when the text fills the buffer. A size of 128 keeps up to 127 bytes. A null target is skipped;
// size must be at least 1.
void copyName(const std::string& text, char* target, size_t size)
{
    if (target) {
        std::strncpy(target, text.c_str(), size - 1);
        target[size - 1] = '\0';
    }
}

/// One direction's state: the devices, the selection, the stream.
struct Side
{
    QList<std::string> devices; ///< PulseAudio names, index 1 onwards (0 is the default)
    // Counts as the module's indexes do: 0 is the default device, n is devices.at(n - 1).
    int selected = 0;
    // Set by initSide(); cleared by stopSide() and by selecting a different device, so a start
    // after either needs a new init.
    bool initialized = false;
    // Held from a successful start until the stop; null otherwise.
    std::unique_ptr<PulseStream> stream;
};

class PulseAudioDeviceModule : public AudioDeviceModule
{
public:
    // The streams' callbacks capture this, so both streams have to be stopped before the members
    // go.
    ~PulseAudioDeviceModule() override { Terminate(); }

    int32_t ActiveAudioLayer(AudioLayer* audioLayer) const override
    {
        *audioLayer = kLinuxPulseAudio;
        return 0;
    }

    int32_t RegisterAudioCallback(webrtc::AudioTransport* audioCallback) override
    {
        // Not owned. The stream callbacks load it without the mutex, hence the atomic.
        m_transport = audioCallback;
        return 0;
    }

    int32_t Init() override
    {
        if (m_initialized) {
            return 0;
        }
        // The server is asked before the mutex is taken, so other calls do not wait for it.
        const AudioDeviceList list = AudioDeviceList::read();
        if (!list.reachedServer()) {
            // Nothing has been changed yet, so Init() can be called again later.
            return -1;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_record.devices = names(list.recordingDevices(std::string()));
        m_playout.devices = names(list.playoutDevices(std::string()));
        m_initialized = true;
        return 0;
    }

    int32_t Terminate() override
    {
        // Both stops come before the lock: stopSide() takes the same non-recursive mutex, and the
        // sides may be reset only once their streams have ended.
        StopRecording();
        StopPlayout();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Resetting the side also returns the selection to the default device, so no index
        // outlives the list it pointed into.
        m_record = Side();
        m_playout = Side();
        m_initialized = false;
        return 0;
    }

    bool Initialized() const override { return m_initialized; }

    int16_t PlayoutDevices() override { return count(m_playout); }
    int16_t RecordingDevices() override { return count(m_record); }

    int32_t PlayoutDeviceName(
        uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize]) override
    {
        return deviceName(m_playout, index, name, guid);
    }
    int32_t RecordingDeviceName(
        uint16_t index, char name[webrtc::kAdmMaxDeviceNameSize], char guid[webrtc::kAdmMaxGuidSize]) override
    {
        return deviceName(m_record, index, name, guid);
    }

    int32_t SetPlayoutDevice(uint16_t index) override { return select(m_playout, index); }
    // The Windows device roles have no counterpart here; each stands for the default device.
    int32_t SetPlayoutDevice(WindowsDeviceType) override { return select(m_playout, 0); }
    int32_t SetRecordingDevice(uint16_t index) override { return select(m_record, index); }
    int32_t SetRecordingDevice(WindowsDeviceType) override { return select(m_record, 0); }

    int32_t PlayoutIsAvailable(bool* available) override
    {
        *available = m_initialized;
        return 0;
    }
    int32_t RecordingIsAvailable(bool* available) override
    {
        *available = m_initialized;
        return 0;
    }

    int32_t InitPlayout() override { return initSide(m_playout); }
    int32_t InitRecording() override { return initSide(m_record); }
    bool PlayoutIsInitialized() const override { return m_playout.initialized; }
    bool RecordingIsInitialized() const override { return m_record.initialized; }

    int32_t StartPlayout() override
    {
        return startSide(m_playout, PulseStream::Direction::Playout,
            [this](int16_t* samples, size_t frames) { play(samples, frames); });
    }
    int32_t StopPlayout() override { return stopSide(m_playout); }
    bool Playing() const override { return isRunning(m_playout); }

    int32_t StartRecording() override
    {
        return startSide(m_record, PulseStream::Direction::Record,
            [this](int16_t* samples, size_t frames) { recorded(samples, frames); });
    }
    int32_t StopRecording() override { return stopSide(m_record); }
    bool Recording() const override { return isRunning(m_record); }

    // The server's own mixer does the volumes; the module offers none.
    int32_t InitSpeaker() override { return m_initialized ? 0 : -1; }
    bool SpeakerIsInitialized() const override { return m_initialized; }
    int32_t InitMicrophone() override { return m_initialized ? 0 : -1; }
    bool MicrophoneIsInitialized() const override { return m_initialized; }
    int32_t SpeakerVolumeIsAvailable(bool* available) override { return unavailable(available); }
    int32_t SetSpeakerVolume(uint32_t) override { return -1; }
    int32_t SpeakerVolume(uint32_t*) const override { return -1; }
    int32_t MaxSpeakerVolume(uint32_t*) const override { return -1; }
    int32_t MinSpeakerVolume(uint32_t*) const override { return -1; }
    int32_t MicrophoneVolumeIsAvailable(bool* available) override { return unavailable(available); }
    int32_t SetMicrophoneVolume(uint32_t) override { return -1; }
    int32_t MicrophoneVolume(uint32_t*) const override { return -1; }
    int32_t MaxMicrophoneVolume(uint32_t*) const override { return -1; }
    int32_t MinMicrophoneVolume(uint32_t*) const override { return -1; }

    int32_t SpeakerMuteIsAvailable(bool* available) override
    {
        *available = true;
        return 0;
    }
    int32_t SetSpeakerMute(bool enable) override
    {
        // Muting leaves the stream running; play() reads the flag for each chunk, so a change
        // takes effect from the next one.
        m_speakerMuted = enable;
        return 0;
    }
    int32_t SpeakerMute(bool* enabled) const override
    {
        *enabled = m_speakerMuted;
        return 0;
    }
    int32_t MicrophoneMuteIsAvailable(bool* available) override
    {
        *available = true;
        return 0;
    }
    int32_t SetMicrophoneMute(bool enable) override
    {
        m_microphoneMuted = enable;
        return 0;
    }
    int32_t MicrophoneMute(bool* enabled) const override
    {
        *enabled = m_microphoneMuted;
        return 0;
    }

    // Mono both ways.
    int32_t StereoPlayoutIsAvailable(bool* available) const override { return unavailable(available); }
    // Turning stereo off succeeds because mono is already in use; turning it on is refused.
    int32_t SetStereoPlayout(bool enable) override { return enable ? -1 : 0; }
    int32_t StereoPlayout(bool* enabled) const override { return unavailable(enabled); }
    int32_t StereoRecordingIsAvailable(bool* available) const override { return unavailable(available); }
    int32_t SetStereoRecording(bool enable) override { return enable ? -1 : 0; }
    int32_t StereoRecording(bool* enabled) const override { return unavailable(enabled); }

    int32_t PlayoutDelay(uint16_t* delayMS) const override
    {
        *delayMS = uint16_t(m_playoutDelayMs.load());
        return 0;
    }

    bool BuiltInAECIsAvailable() const override { return false; }
    bool BuiltInAGCIsAvailable() const override { return false; }
    bool BuiltInNSIsAvailable() const override { return false; }
    int32_t EnableBuiltInAEC(bool) override { return -1; }
    int32_t EnableBuiltInAGC(bool) override { return -1; }
    int32_t EnableBuiltInNS(bool) override { return -1; }

private:
    static QList<std::string> names(const QList<AudioDeviceInfo>& devices)
    {
        QList<std::string> result;
        for (const AudioDeviceInfo& device : devices) {
            // Entries with index 0 are left out, because count() and deviceName() add the default
            // device themselves.
            if (device.index > 0) {
                result.append(device.name);
            }
        }
        return result;
    }

    static int32_t unavailable(bool* value)
    {
        *value = false;
        return 0;
    }

    int16_t count(const Side& side)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One more than the list for the default device: three names give 4, with indexes 0 to 3.
        return m_initialized ? int16_t(side.devices.size() + 1) : 0;
    }

    int32_t deviceName(const Side& side, uint16_t index, char* name, char* guid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An index equal to the list's size is still valid, because the names start at 1: with two
        // names, 2 is the last one and 3 is refused.
        if (!m_initialized || index > side.devices.size()) {
            return -1;
        }
        const std::string device = index == 0 ? std::string("default") : side.devices.at(index - 1);
        copyName(device, name, webrtc::kAdmMaxDeviceNameSize);
        // The default device gets an empty guid; the others use their PulseAudio name for both
        // fields.
        copyName(index == 0 ? std::string() : device, guid, webrtc::kAdmMaxGuidSize);
        return 0;
    }

    // A stream that is already running stays on its old device. To move it, stop, init and start
    // again. Selecting the current device again changes nothing and keeps the init.
    int32_t select(Side& side, uint16_t index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized || index > side.devices.size()) {
            return -1;
        }
        if (side.selected != index) {
            side.selected = index;
            side.initialized = false; // the next init opens the new device
        }
        return 0;
    }

    int32_t initSide(Side& side)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized || side.stream) {
            return -1; // not before Init, not while the stream runs
        }
        // Just a mark: the device itself is opened by startSide().
        side.initialized = true;
        return 0;
    }

    // Returns 0 without a new stream when the side already holds one. The stream is made under the
    // lock, connected without it and stored under it again.
    int32_t startSide(Side& side, PulseStream::Direction direction, PulseStream::Chunk chunk)
    {
        std::unique_ptr<PulseStream> stream;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!side.initialized) {
                return -1;
            }
            if (side.stream) {
                return 0;
            }
            // The index was checked by select(), and the list stays the same until Terminate()
            // resets both: selection 2 opens devices.at(1).
            const std::string device = side.selected == 0 ? std::string() : side.devices.at(side.selected - 1);
            stream = std::make_unique<PulseStream>(direction, device, std::move(chunk));
        }
        // Connecting waits for the server; no lock is held meanwhile.
        if (!stream->start(nullptr)) {
            // The side remains initialized, so the start can be tried again without another init.
            return -1;
        }
        // Each direction keeps its own delay, since recorded() reports the sum of the two.
        if (direction == PulseStream::Direction::Playout) {
            m_playoutDelayMs = stream->bufferMs();
        } else {
            m_recordDelayMs = stream->bufferMs();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        side.stream = std::move(stream);
        return 0;
    }

    int32_t stopSide(Side& side)
    {
        std::unique_ptr<PulseStream> stream;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Taking the stream out under the lock makes a second stop find null and do nothing.
            // The stop itself then runs unlocked, so waiting for the thread does not hold up the
            // other calls.
            stream = std::move(side.stream);
            side.initialized = false;
        }
        if (stream) {
            stream->stop(); // joins the stream's thread; its callbacks take no lock of ours
        }
        return 0;
    }

    bool isRunning(const Side& side) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stream that is held but no longer running counts as stopped.
        return side.stream && side.stream->running();
    }

    void recorded(int16_t* samples, size_t frames)
    {
        // Loaded once, so the pointer tested is the one called even if another is registered
        // meanwhile.
        webrtc::AudioTransport* transport = m_transport;
        if (!transport) {
            return;
        }
        // Silence is delivered instead of nothing, so the transport keeps getting chunks at the
        // usual pace while muted.
        if (m_microphoneMuted) {
            std::fill(samples, samples + frames, int16_t(0));
        }
        uint32_t newLevel = 0;
        // Two bytes per sample, one channel. The delay covers the way out and back in, as echo
        // cancellation needs: 20 ms of playout and 30 ms of recording give 50. The microphone
        // level is passed as 0 and the new level ignored, as the module offers no volume.
        transport->RecordedDataIsAvailable(samples, frames, sizeof(int16_t), 1, PulseStream::SampleRate,
            uint32_t(m_playoutDelayMs + m_recordDelayMs), 0, 0, false, newLevel);
    }

    void play(int16_t* samples, size_t frames)
    {
        webrtc::AudioTransport* transport = m_transport;
        if (transport) {
            size_t written = 0;
            int64_t elapsed = 0;
            int64_t ntp = 0;
            // The transport fills the samples in place; the count and the two times it returns are
            // not used.
            transport->NeedMorePlayData(
                frames, sizeof(int16_t), 1, PulseStream::SampleRate, samples, written, &elapsed, &ntp);
        }
        // Cleared after the transport was asked, so the incoming audio is still consumed while
        // muted and does not pile up.
        if (m_speakerMuted) {
            std::fill(samples, samples + frames, int16_t(0));
        }
    }

    mutable std::mutex m_mutex; // guards the sides and their device lists
    // Atomic because Initialized() and the availability queries read it without the mutex.
    std::atomic<bool> m_initialized { false };
    Side m_record;
    Side m_playout;
    std::atomic<webrtc::AudioTransport*> m_transport { nullptr };
    std::atomic<bool> m_microphoneMuted { false };
    std::atomic<bool> m_speakerMuted { false };
    std::atomic<int> m_playoutDelayMs { 0 };
    std::atomic<int> m_recordDelayMs { 0 };
};

} // namespace

rtc::scoped_refptr<webrtc::AudioDeviceModule> createPulseAudioDeviceModule()
{
    // make_ref_counted supplies the reference counting the class leaves abstract. The module comes
    // back uninitialized: Init() has to succeed before devices can be listed or streams started.
    return rtc::make_ref_counted<PulseAudioDeviceModule>();
}

} // namespace ConferenceAudio
