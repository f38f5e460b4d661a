// The conference window's session over our mediasoup layer: the program's media engine (its
// WebRTC threads, audio modules and factory), the layer's device and transports, the local
// tracks, and the sinks that put remote media on the tiles.

#include "Conference/MediaSinks/TrackSinks.h"
#include "Conference/MediaSoup/mediasoupclient/Device.h"
#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"
#include "Conference/Window/ConferenceMedia.h"

#include <QtCore/QDebug>

#include <map>
#include <mutex>

namespace ConferenceMedia {

namespace {

// Wraps the layer's producer in the window's Producer interface by plain forwarding. The wrapper
// owns the raw pointer that Produce returned, so deleting the wrapper deletes the layer's producer
// as well.
class LayerProducer : public Producer
{
public:
    explicit LayerProducer(mediasoupclient::Producer* producer)
        : m_producer(producer)
    {
    }
    std::string GetId() const override { return m_producer->GetId(); }
    std::string GetKind() const override { return m_producer->GetKind(); }
    bool IsPaused() const override { return m_producer->IsPaused(); }
    void Pause() override { m_producer->Pause(); }
    void Resume() override { m_producer->Resume(); }
    void Close() override { m_producer->Close(); }

private:
    std::unique_ptr<mediasoupclient::Producer> m_producer;
};

// Ties a layer consumer to the sink that feeds its tile. After attach at most one of the two sinks
// is set, depending on the track's type.
class LayerConsumer : public Consumer
{
public:
    explicit LayerConsumer(mediasoupclient::Consumer* consumer)
        : m_consumer(consumer)
    {
    }
    // The sinks must leave the track here, while m_consumer is still alive. Members die in reverse
    // order, so without this call the sinks would be freed first and the track would keep dangling
    // pointers to them.
    ~LayerConsumer() override { removeSinks(); }
    std::string GetId() const override { return m_consumer->GetId(); }
    std::string GetKind() const override { return m_consumer->GetKind(); }
    bool IsPaused() const override { return m_consumer->IsPaused(); }
    void Pause() override { m_consumer->Pause(); }
    void Resume() override { m_consumer->Resume(); }
    void Close() override { m_consumer->Close(); }

    // The sink is chosen by the track's real type, not by the kind string; a track of neither type
    // gets no sink. Call it once per consumer, because a second call would free the first sink
    // while the track still points to it.
    void attach(AV::FrameDisplayerV2* tile, mediasoupclient::MediaEngine& engine)
    {
        if (auto* video = dynamic_cast<mediasoupclient::VideoTrack*>(m_consumer->GetTrack())) {
            m_videoSink = std::make_unique<VideoTrackSink>(tile);
            // The track receives a bare pointer and m_videoSink stays the owner, so the sink has
            // to be removed from the track before it is freed.
            video->AddOrUpdateSink(m_videoSink.get());
        } else if (auto* audio = dynamic_cast<mediasoupclient::AudioTrack*>(m_consumer->GetTrack())) {
            m_audioSink = std::make_unique<AudioTrackSink>(tile, engine.createVoiceDetector());
            audio->AddSink(m_audioSink.get());
        }
    }
    /// Takes the sinks off the track (returns after their last call) and frees them.
    void removeSinks()
    {
        // The null checks make a repeated call harmless: when the session has already removed the
        // sinks, the destructor finds nothing to do. Removal comes before reset so that the track
        // cannot call a freed sink.
        if (m_videoSink) {
            if (auto* video = dynamic_cast<mediasoupclient::VideoTrack*>(m_consumer->GetTrack())) {
                video->RemoveSink(m_videoSink.get());
            }
            m_videoSink.reset();
        }
        if (m_audioSink) {
            if (auto* audio = dynamic_cast<mediasoupclient::AudioTrack*>(m_consumer->GetTrack())) {
                audio->RemoveSink(m_audioSink.get());
            }
            m_audioSink.reset();
        }
    }

private:
    std::unique_ptr<mediasoupclient::Consumer> m_consumer;
    std::unique_ptr<VideoTrackSink> m_videoSink;
    std::unique_ptr<AudioTrackSink> m_audioSink;
};

class LayerSession : public Session
{
public:
    // Must succeed before media is produced or consumed. An exception from create and a null
    // engine both end in false, so the caller has one result to test.
    bool start() override
    {
        try {
            m_engine = mediasoupclient::MediaEngine::create();
        } catch (const std::exception& error) {
            qCritical() << "The media engine did not start:" << error.what();
            return false;
        }
        // This is a second reference to the engine beside m_engine. Both have to be dropped before
        // the engine can go, see releaseFactory and stopThreads.
        m_options.engine = m_engine;
        return static_cast<bool>(m_engine);
    }
    // Needs start() first, since m_options carries the engine. The device is stored before Load
    // runs and an exception from Load reaches the caller, so a device may exist without being
    // loaded; isDeviceLoaded therefore tests both.
    void loadDevice(const nlohmann::json& routerRtpCapabilities) override
    {
        m_device = std::make_unique<mediasoupclient::Device>();
        m_device->Load(routerRtpCapabilities, &m_options);
    }
    bool isDeviceLoaded() const override { return m_device && m_device->IsLoaded(); }
    // Before loadDevice and after releaseDevice this gives an empty JSON object rather than null.
    nlohmann::json rtpCapabilities() const override
    {
        return m_device ? m_device->GetRtpCapabilities() : nlohmann::json::object();
    }
    // The device is used unchecked here and in createRecvTransport, so loadDevice must have run
    // and releaseDevice must not. Both pass the same m_options, which puts the transports on the
    // session's engine.
    mediasoupclient::SendTransport* createSendTransport(mediasoupclient::SendTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters) override
    {
        return m_device->CreateSendTransport(listener, id, iceParameters, iceCandidates, dtlsParameters, &m_options);
    }
    mediasoupclient::RecvTransport* createRecvTransport(mediasoupclient::RecvTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters) override
    {
        return m_device->CreateRecvTransport(listener, id, iceParameters, iceCandidates, dtlsParameters, &m_options);
    }
    // The track gets a fresh random id and stays referenced by m_audioTrack until
    // releaseLocalMedia. The session keeps no pointer to the returned producer: the caller has to
    // delete it.
    Producer* produceAudio(mediasoupclient::SendTransport* transport, mediasoupclient::Producer::Listener* listener,
        const nlohmann::json& appData) override
    {
        m_audioTrack = m_engine->createAudioTrack(mediasoupclient::Utils::getRandomString(12));
        return new LayerProducer(transport->Produce(listener, m_audioTrack, nullptr, nullptr, nullptr, appData));
    }
    Producer* produceVideo(mediasoupclient::SendTransport* transport, mediasoupclient::Producer::Listener* listener,
        const nlohmann::json& appData) override
    {
        {
            // The source is replaced under the lock because sendVideoFrame may be reading the same
            // pointer for a captured frame.
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            m_videoSource = m_engine->createVideoSource();
        }
        m_videoTrack = m_engine->createVideoTrack(mediasoupclient::Utils::getRandomString(12), m_videoSource);
        return new LayerProducer(transport->Produce(listener, m_videoTrack, nullptr, nullptr, nullptr, appData));
    }
    void sendVideoFrame(const QByteArray& i420, const QSize& size) override
    {
        // Bad frames are dropped silently. The range tests come first, so the size calculation
        // sees only sides from 1 to 4096. Packed I420 takes one and a half bytes per pixel: a
        // 640x480 frame needs 460800 bytes, and a shorter buffer would be read past its end.
        if (size.width() <= 0 || size.height() <= 0 || size.width() > 4096 || size.height() > 4096
            || static_cast<size_t>(i420.size())
                < mediasoupclient::VideoFrame::packedI420Size(size.width(), size.height())) {
            return;
        }
        // Held across sendFrame, so releaseLocalMedia cannot drop the source in the middle of a
        // frame. Frames that come before produceVideo or after the release find no source and are
        // ignored.
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        if (m_videoSource) {
            m_videoSource->sendFrame(mediasoupclient::VideoFrame::fromPackedI420(
                reinterpret_cast<const uint8_t*>(i420.constData()), size.width(), size.height()));
        }
    }
    Consumer* consume(mediasoupclient::RecvTransport* transport, mediasoupclient::Consumer::Listener* listener,
        const std::string& id, const std::string& producerId, const std::string& kind,
        const nlohmann::json& rtpParameters, AV::FrameDisplayerV2* tile) override
    {
        // Consume takes a pointer to JSON it may change, so it is given a copy of the caller's
        // constant parameters.
        nlohmann::json parameters = rtpParameters;
        // Held by a unique_ptr until the sink is attached: if attach throws, the consumer is freed
        // instead of leaking. After release() the caller owns it.
        auto consumer = std::make_unique<LayerConsumer>(
            transport->Consume(listener, id, producerId, kind, &parameters, nlohmann::json::object()));
        consumer->attach(tile, *m_engine);
        return consumer.release();
    }
    void removeSinks(Consumer* consumer) override
    {
        // A null pointer or another Consumer implementation fails the cast and is left alone.
        if (auto* ours = dynamic_cast<LayerConsumer*>(consumer)) {
            ours->removeSinks();
        }
    }
    void startMicrophone(int index) override
    {
        if (m_engine) {
            m_engine->startRecording(static_cast<int16_t>(index));
        }
    }
    void stopMicrophone() override
    {
        if (m_engine) {
            m_engine->stopRecording();
        }
    }
    void startSpeaker(int index) override
    {
        if (m_engine) {
            m_engine->startPlayout(static_cast<int16_t>(index));
        }
    }
    void stopSpeaker() override
    {
        if (m_engine) {
            m_engine->stopPlayout();
        }
    }
    // An empty optional means there is no engine to ask, which differs from false, an engine that
    // hears no voice.
    std::optional<bool> voiceDetected() const override
    {
        return m_engine ? std::optional<bool>(m_engine->localVoiceDetected()) : std::nullopt;
    }
    // The source goes first, under the lock, so that frames still arriving are dropped while the
    // tracks are let go. These are shared pointers: an object that is also held elsewhere lives
    // on.
    void releaseLocalMedia() override
    {
        {
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            m_videoSource.reset();
        }
        m_videoTrack.reset();
        m_audioTrack.reset();
    }
    void releaseDevice() override { m_device.reset(); }
    // The engine owns the audio modules and the factory; they go with its last reference.
    void releaseAudioModules() override { }
    // Drops only the reference in the options; m_engine still keeps the engine alive until
    // stopThreads.
    void releaseFactory() override { m_options.engine.reset(); }
    // The session's last reference. Afterwards the microphone and speaker calls do nothing, but
    // producing and consuming would use a null engine.
    void stopThreads() override { m_engine.reset(); }

private:
    // Declared first and so destroyed last: the tracks, the source and the device are gone before
    // the session lets go of the engine, even when the release calls were not made.
    std::shared_ptr<mediasoupclient::MediaEngine> m_engine;
    mediasoupclient::PeerConnection::Options m_options;
    std::unique_ptr<mediasoupclient::Device> m_device;
    std::shared_ptr<mediasoupclient::AudioTrack> m_audioTrack;
    std::mutex m_sourceMutex;
    std::shared_ptr<mediasoupclient::VideoTrackSource> m_videoSource;
    std::shared_ptr<mediasoupclient::VideoTrack> m_videoTrack;
};

} // namespace

// Returns null when no media engine is available, so the caller must check. The session it returns
// is not started yet.
std::unique_ptr<Session> createLayerSession()
{
    if (!mediasoupclient::MediaEngine::available()) {
        return nullptr;
    }
    return std::make_unique<LayerSession>();
}

} // namespace ConferenceMedia
