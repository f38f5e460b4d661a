#pragma once

// Inside the WebRTC engine of the mediasoup layer: the engine's threads and factory as the
// PeerConnection handlers need them, and our tracks over the library's tracks.

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

#include <api/media_stream_interface.h>
#include <api/peer_connection_interface.h>
#include <api/scoped_refptr.h>
#include <rtc_base/thread.h>

#include <map>
#include <memory>
#include <mutex>

namespace Conference {
namespace Native {

class Engine;

/// Our audio track over one of the library's (local: the microphone's; remote: a consumer's).
class NativeAudioTrack : public mediasoupclient::AudioTrack
{
public:
    NativeAudioTrack(std::shared_ptr<Engine> engine, rtc::scoped_refptr<webrtc::AudioTrackInterface> track);
    ~NativeAudioTrack() override;
    std::string id() const override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    void AddSink(mediasoupclient::AudioSinkInterface* sink) override;
    void RemoveSink(mediasoupclient::AudioSinkInterface* sink) override;
    /// Detaches every sink; no sink is called after it returns.
    void detachAll();
    const rtc::scoped_refptr<webrtc::AudioTrackInterface>& native() const { return m_track; }

private:
    class Adapter;
    const std::shared_ptr<Engine> m_engine;
    const rtc::scoped_refptr<webrtc::AudioTrackInterface> m_track;
    std::mutex m_mutex;
    std::map<mediasoupclient::AudioSinkInterface*, std::unique_ptr<Adapter>> m_sinks;
};

class NativeVideoTrack : public mediasoupclient::VideoTrack
{
public:
    NativeVideoTrack(std::shared_ptr<Engine> engine, rtc::scoped_refptr<webrtc::VideoTrackInterface> track);
    ~NativeVideoTrack() override;
    std::string id() const override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    void AddOrUpdateSink(mediasoupclient::VideoSinkInterface* sink) override;
    void RemoveSink(mediasoupclient::VideoSinkInterface* sink) override;
    void detachAll();
    const rtc::scoped_refptr<webrtc::VideoTrackInterface>& native() const { return m_track; }

private:
    class Adapter;
    const std::shared_ptr<Engine> m_engine;
    const rtc::scoped_refptr<webrtc::VideoTrackInterface> m_track;
    std::mutex m_mutex;
    std::map<mediasoupclient::VideoSinkInterface*, std::unique_ptr<Adapter>> m_sinks;
};

/// The library's track behind one of ours; null for a track of another engine's kind.
rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> nativeTrack(mediasoupclient::MediaStreamTrack* track);
/// Ours over a remote track of a receiver.
std::shared_ptr<mediasoupclient::MediaStreamTrack> wrapTrack(
    std::shared_ptr<Engine> engine, rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> track);

class Engine : public mediasoupclient::MediaEngine
{
public:
    /// Starts threads, audio modules and factory; throws std::runtime_error on failure.
    static std::shared_ptr<Engine> start(AudioDeviceModuleMaker makeAudioDevices);
    ~Engine() override;

    webrtc::PeerConnectionFactoryInterface* factory() const { return m_factory.get(); }
    rtc::Thread* signalingThread() const { return m_signalingThread.get(); }
    rtc::Thread* workerThread() const { return m_workerThread.get(); }
    rtc::Thread* networkThread() const { return m_networkThread.get(); }
    std::shared_ptr<Engine> self() { return std::static_pointer_cast<Engine>(shared_from_this()); }

    std::shared_ptr<mediasoupclient::AudioTrack> createAudioTrack(const std::string& label) override;
    std::shared_ptr<mediasoupclient::VideoTrackSource> createVideoSource() override;
    std::shared_ptr<mediasoupclient::VideoTrack> createVideoTrack(
        const std::string& label, const std::shared_ptr<mediasoupclient::VideoTrackSource>& source) override;
    void startRecording(int16_t deviceIndex) override;
    void stopRecording() override;
    void startPlayout(int16_t deviceIndex) override;
    void stopPlayout() override;
    bool localVoiceDetected() const override;
    std::unique_ptr<mediasoupclient::VoiceActivityDetector> createVoiceDetector() override;
    nlohmann::json nativeRtpCapabilities() const override;
    std::unique_ptr<mediasoupclient::SendHandler> createSendHandler() override;
    std::unique_ptr<mediasoupclient::RecvHandler> createRecvHandler() override;

    /// The configuration of every transport's PeerConnection: no ICE server, bundle and
    /// rtcp-mux required, unified plan.
    static webrtc::PeerConnectionInterface::RTCConfiguration peerConnectionConfiguration();

private:
    Engine() = default;
    struct VoiceTap;

    std::unique_ptr<rtc::Thread> m_networkThread;
    std::unique_ptr<rtc::Thread> m_workerThread;
    std::unique_ptr<rtc::Thread> m_signalingThread;
    std::unique_ptr<webrtc::TaskQueueFactory> m_taskQueueFactory;
    rtc::scoped_refptr<webrtc::AudioDeviceModule> m_audioDeviceModule;
    rtc::scoped_refptr<webrtc::AudioProcessing> m_audioProcessing;
    rtc::scoped_refptr<webrtc::PeerConnectionFactoryInterface> m_factory;
    VoiceTap* m_voiceTap = nullptr; // owned by the audio processing
    mutable std::mutex m_capabilitiesMutex;
    mutable nlohmann::json m_capabilities;
};

} // namespace Native
} // namespace Conference
