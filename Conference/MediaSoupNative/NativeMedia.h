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

/// Carries a track's received audio to one of our sinks.
class AudioSinkAdapter : public webrtc::AudioTrackSinkInterface
{
public:
    explicit AudioSinkAdapter(mediasoupclient::AudioSinkInterface* sink)
        : m_sink(sink)
    {
    }
    void OnData(const void* audioData, int bitsPerSample, int sampleRate, size_t channels, size_t frames) override;

private:
    mediasoupclient::AudioSinkInterface* const m_sink;
};

/// Carries a track's frames, as I420, to one of our sinks.
class VideoSinkAdapter : public rtc::VideoSinkInterface<webrtc::VideoFrame>
{
public:
    explicit VideoSinkAdapter(mediasoupclient::VideoSinkInterface* sink)
        : m_sink(sink)
    {
    }
    void OnFrame(const webrtc::VideoFrame& frame) override;

private:
    mediasoupclient::VideoSinkInterface* const m_sink;
};

struct AudioTrackTraits
{
    using Base = mediasoupclient::AudioTrack;
    using Native = webrtc::AudioTrackInterface;
    using Sink = mediasoupclient::AudioSinkInterface;
    using Adapter = AudioSinkAdapter;
    static void attach(Native& track, Adapter* adapter) { track.AddSink(adapter); }
    static void detach(Native& track, Adapter* adapter) { track.RemoveSink(adapter); }
};

struct VideoTrackTraits
{
    using Base = mediasoupclient::VideoTrack;
    using Native = webrtc::VideoTrackInterface;
    using Sink = mediasoupclient::VideoSinkInterface;
    using Adapter = VideoSinkAdapter;
    static void attach(Native& track, Adapter* adapter) { track.AddOrUpdateSink(adapter, rtc::VideoSinkWants()); }
    static void detach(Native& track, Adapter* adapter) { track.RemoveSink(adapter); }
};

/// Our track over one of the library's (local: the microphone's or the camera's; remote: a
/// consumer's), with the adapters that carry its media to our sinks. A sink is attached once
/// whatever the number of calls; after detaching (one, or all) it is not called again.
template <typename Traits>
class NativeTrack : public Traits::Base
{
public:
    using Sink = typename Traits::Sink;
    using Adapter = typename Traits::Adapter;

    NativeTrack(std::shared_ptr<Engine> engine, rtc::scoped_refptr<typename Traits::Native> track)
        : m_engine(std::move(engine))
        , m_track(std::move(track))
    {
    }
    ~NativeTrack() override { detachAll(); }

    std::string id() const override { return m_track->id(); }
    bool enabled() const override { return m_track->enabled(); }
    void setEnabled(bool enabled) override { m_track->set_enabled(enabled); }
    const rtc::scoped_refptr<typename Traits::Native>& native() const { return m_track; }

    void attach(Sink* sink)
    {
        if (!sink) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sinks.count(sink)) {
            return;
        }
        auto adapter = std::make_unique<Adapter>(sink);
        Traits::attach(*m_track, adapter.get());
        m_sinks.emplace(sink, std::move(adapter));
    }
    void detach(Sink* sink)
    {
        std::unique_ptr<Adapter> adapter;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_sinks.find(sink);
            if (it == m_sinks.end()) {
                return;
            }
            adapter = std::move(it->second);
            m_sinks.erase(it);
        }
        Traits::detach(*m_track, adapter.get());
    }
    /// Detaches every sink; no sink is called after it returns.
    void detachAll()
    {
        std::map<Sink*, std::unique_ptr<Adapter>> sinks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sinks.swap(m_sinks);
        }
        for (auto& entry : sinks) {
            Traits::detach(*m_track, entry.second.get());
        }
    }

private:
    const std::shared_ptr<Engine> m_engine;
    const rtc::scoped_refptr<typename Traits::Native> m_track;
    std::mutex m_mutex;
    std::map<Sink*, std::unique_ptr<Adapter>> m_sinks;
};

class NativeAudioTrack : public NativeTrack<AudioTrackTraits>
{
public:
    using NativeTrack::NativeTrack;
    void AddSink(mediasoupclient::AudioSinkInterface* sink) override { attach(sink); }
    void RemoveSink(mediasoupclient::AudioSinkInterface* sink) override { detach(sink); }
};

class NativeVideoTrack : public NativeTrack<VideoTrackTraits>
{
public:
    using NativeTrack::NativeTrack;
    void AddOrUpdateSink(mediasoupclient::VideoSinkInterface* sink) override { attach(sink); }
    void RemoveSink(mediasoupclient::VideoSinkInterface* sink) override { detach(sink); }
};

/// Detaches every sink of one of our tracks (nothing for a track of another kind).
void detachSinks(mediasoupclient::MediaStreamTrack* track);
/// The library's track behind one of ours; null for a track of another engine's kind.
rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> nativeTrack(mediasoupclient::MediaStreamTrack* track);
/// Ours over a remote track of a receiver.
std::shared_ptr<mediasoupclient::MediaStreamTrack> wrapTrack(
    std::shared_ptr<Engine> engine, rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> track);

/// The media engine of one conference. Its threads, audio processing and factory (its core)
/// end with it, but for a core that holds a connection kept closed for the life of the
/// process (its DTLS handshake failed, see the transports' handlers): that core is kept, its
/// audio devices released, and the next engine started takes it over with that conference's
/// own audio devices. So the process keeps at most as many cores as conferences it held at
/// once, and later failures on a kept core keep only their closed connection.
class Engine : public mediasoupclient::MediaEngine
{
public:
    /// Starts threads, audio modules and factory (or takes over a kept core and gives it
    /// audio devices from @p makeAudioDevices); throws std::runtime_error on failure.
    static std::shared_ptr<Engine> start(AudioDeviceModuleMaker makeAudioDevices);
    ~Engine() override;

    webrtc::PeerConnectionFactoryInterface* factory() const;
    rtc::Thread* signalingThread() const;
    rtc::Thread* workerThread() const;
    rtc::Thread* networkThread() const;
    std::shared_ptr<Engine> self() { return std::static_pointer_cast<Engine>(shared_from_this()); }
    /// A connection of this engine is kept closed until the program ends: the core it lives
    /// in must stay, and is kept for the next conference when this engine ends.
    void keepCoreForClosedConnection();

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

    struct Core;

private:
    explicit Engine(std::unique_ptr<Core> core);

    std::unique_ptr<Core> m_core;
};

} // namespace Native
} // namespace Conference
