/*
 * Implements the conference's Session on mediasoupclient. start() creates the media engine that
 * producing, consuming and the sound devices need, and loadDevice() must succeed before transports
 * can be created. Producers and consumers go out wrapped in LayerProducer and LayerConsumer, as
 * raw pointers the session does not keep. Outgoing video runs from sendVideoFrame() into the
 * source that produceVideo() set up, with m_sourceMutex guarding that pointer. The destructor lets
 * go of local media first, then the device, then the engine.
 */
#include "Conference/MediaSession/LayerSession.h"

#include "Conference/MediaSinks/TrackSinks.h"
#include "Conference/MediaSoup/mediasoupclient/Device.h"
#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <QDebug>

#include <mutex>
#include <stdexcept>

namespace ConferenceMedia {

namespace {

// Owns the mediasoup producer and forwards each call to it, so deleting the wrapper deletes the
// producer too.
class LayerProducer : public Producer
{
public:
    explicit LayerProducer(std::unique_ptr<mediasoupclient::Producer> producer)
        : m_producer(std::move(producer))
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

// Ties a mediasoup consumer to the sink that receives its track. The track is given a plain
// pointer to the sink, so the sink has to be detached before it is destroyed.
class LayerConsumer : public Consumer
{
public:
    LayerConsumer(std::unique_ptr<mediasoupclient::Consumer> consumer, std::unique_ptr<VideoTrackSink> videoSink,
        std::unique_ptr<AudioTrackSink> audioSink)
        : m_consumer(std::move(consumer))
        , m_videoSink(std::move(videoSink))
        , m_audioSink(std::move(audioSink))
    {
        // The casts rely on consume(), which passes a video sink just for kind "video" and an
        // audio sink otherwise, so at most one of the two is set.
        if (m_videoSink) {
            static_cast<mediasoupclient::VideoTrack*>(m_consumer->GetTrack())->AddOrUpdateSink(m_videoSink.get());
        }
        if (m_audioSink) {
            static_cast<mediasoupclient::AudioTrack*>(m_consumer->GetTrack())->AddSink(m_audioSink.get());
        }
    }
    ~LayerConsumer() override
    {
        // removeSinks() reaches the track through m_consumer, so it has to run before the consumer
        // is destroyed.
        removeSinks();
        m_consumer.reset();
    }
    std::string GetId() const override { return m_consumer->GetId(); }
    std::string GetKind() const override { return m_consumer->GetKind(); }
    bool IsPaused() const override { return m_consumer->IsPaused(); }
    void Pause() override { m_consumer->Pause(); }
    void Resume() override { m_consumer->Resume(); }
    void Close() override { m_consumer->Close(); }

    // Detaches each sink before destroying it and leaves its pointer null, so a second call, such
    // as the destructor's after an explicit removal, does nothing.
    void removeSinks()
    {
        if (m_videoSink) {
            static_cast<mediasoupclient::VideoTrack*>(m_consumer->GetTrack())->RemoveSink(m_videoSink.get());
            m_videoSink.reset();
        }
        if (m_audioSink) {
            static_cast<mediasoupclient::AudioTrack*>(m_consumer->GetTrack())->RemoveSink(m_audioSink.get());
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
    ~LayerSession() override
    {
        releaseLocalMedia();
        releaseDevice();
        releaseFactory();
    }

    // A std::exception from the engine becomes a false result. m_engine then stays null: producing
    // and consuming throw, while the microphone and speaker calls do nothing.
    bool start() override
    {
        try {
            m_engine = mediasoupclient::MediaEngine::create();
        } catch (const std::exception& e) {
            qWarning() << "The media engine did not start:" << e.what();
            return false;
        }
        qInfo() << "WebRTC peer connection factory created";
        return true;
    }

    void loadDevice(const nlohmann::json& routerRtpCapabilities) override
    {
        mediasoupclient::Initialize();
        // Each call replaces the previous device. The pointer is set before Load() runs, so
        // isDeviceLoaded() asks the device as well instead of testing the pointer alone.
        m_device = std::make_unique<mediasoupclient::Device>();
        m_device->Load(routerRtpCapabilities, &options());
    }

    bool isDeviceLoaded() const override { return m_device && m_device->IsLoaded(); }

    nlohmann::json rtpCapabilities() const override
    {
        // Before the device is loaded this gives an empty JSON object, where creating a transport
        // would throw.
        return isDeviceLoaded() ? m_device->GetRtpCapabilities() : nlohmann::json::object();
    }

    // Throws std::logic_error while the device is not loaded. The session keeps no pointer to the
    // transport it returns.
    mediasoupclient::SendTransport* createSendTransport(mediasoupclient::SendTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters) override
    {
        return loadedDevice().CreateSendTransport(
            listener, id, iceParameters, iceCandidates, dtlsParameters, &options());
    }

    mediasoupclient::RecvTransport* createRecvTransport(mediasoupclient::RecvTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters) override
    {
        return loadedDevice().CreateRecvTransport(
            listener, id, iceParameters, iceCandidates, dtlsParameters, &options());
    }

    // Throws std::logic_error without a transport or an engine. The caller owns the returned
    // producer, while the session holds the track until releaseLocalMedia() or the next call
    // replaces it.
    Producer* produceAudio(mediasoupclient::SendTransport* transport, mediasoupclient::Producer::Listener* listener,
        const nlohmann::json& appData) override
    {
        if (!transport || !m_engine) {
            throw std::logic_error("no send transport");
        }
        m_audioTrack = m_engine->createAudioTrack(mediasoupclient::Utils::getRandomString(12));
        // Held by a unique_ptr at once, so the producer is not leaked if creating the wrapper
        // throws.
        std::unique_ptr<mediasoupclient::Producer> producer(
            transport->Produce(listener, m_audioTrack, nullptr, nullptr, nullptr, appData));
        return new LayerProducer(std::move(producer));
    }

    Producer* produceVideo(mediasoupclient::SendTransport* transport, mediasoupclient::Producer::Listener* listener,
        const nlohmann::json& appData) override
    {
        if (!transport || !m_engine) {
            throw std::logic_error("no send transport");
        }
        std::shared_ptr<mediasoupclient::VideoTrackSource> source = m_engine->createVideoSource();
        m_videoTrack = m_engine->createVideoTrack(mediasoupclient::Utils::getRandomString(12), source);
        {
            // The lock covers just the pointer change, not Produce(), so sendVideoFrame() is not
            // held up while the producer is negotiated. From here on frames already go to the new
            // source.
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            m_videoSource = source;
        }
        std::unique_ptr<mediasoupclient::Producer> producer(
            transport->Produce(listener, m_videoTrack, nullptr, nullptr, nullptr, appData));
        return new LayerProducer(std::move(producer));
    }

    // Drops a frame with an empty size or too few bytes, since the conversion reads the planes
    // straight from the array. A packed 640x480 I420 frame needs 640 * 480 * 3 / 2 = 460800 bytes;
    // a longer array is accepted.
    void sendVideoFrame(const QByteArray& i420, const QSize& size) override
    {
        // The empty test comes first, so zero or negative dimensions never reach the size
        // calculation.
        if (size.isEmpty()
            || size_t(i420.size()) < mediasoupclient::VideoFrame::packedI420Size(size.width(), size.height())) {
            return;
        }
        // Held through sendFrame(), so releaseLocalMedia() waits for a frame in progress before it
        // drops the source. Without a source the frame is discarded silently.
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        if (m_videoSource) {
            m_videoSource->sendFrame(mediasoupclient::VideoFrame::fromPackedI420(
                reinterpret_cast<const uint8_t*>(i420.constData()), size.width(), size.height()));
        }
    }

    // Creates the consumer and, if there is a tile, the one sink that feeds it. Throws
    // std::logic_error without a transport or an engine; the caller owns the result.
    Consumer* consume(mediasoupclient::RecvTransport* transport, mediasoupclient::Consumer::Listener* listener,
        const std::string& id, const std::string& producerId, const std::string& kind,
        const nlohmann::json& rtpParameters, AV::FrameDisplayerV2* tile) override
    {
        if (!transport || !m_engine) {
            throw std::logic_error("no receive transport");
        }
        // Consume() takes a pointer to mutable JSON, so it gets a copy and the caller's parameters
        // stay as they are.
        nlohmann::json parameters = rtpParameters;
        std::unique_ptr<mediasoupclient::Consumer> consumer(
            transport->Consume(listener, id, producerId, kind, &parameters));
        std::unique_ptr<VideoTrackSink> videoSink;
        std::unique_ptr<AudioTrackSink> audioSink;
        // Without a tile the consumer gets no sink at all. With one, any kind other than "video"
        // is treated as audio.
        if (tile && consumer->GetKind() == "video") {
            videoSink = std::make_unique<VideoTrackSink>(tile);
        } else if (tile) {
            // Each audio sink gets a voice detector of its own from the engine.
            audioSink = std::make_unique<AudioTrackSink>(tile, m_engine->createVoiceDetector());
        }
        return new LayerConsumer(std::move(consumer), std::move(videoSink), std::move(audioSink));
    }

    // Detaches the sinks while the consumer itself lives on. A null pointer or another Consumer
    // implementation fails the cast and is ignored.
    void removeSinks(Consumer* consumer) override
    {
        if (auto* layer = dynamic_cast<LayerConsumer*>(consumer)) {
            layer->removeSinks();
        }
    }

    // The index is narrowed to int16_t, the type AudioDeviceInfo uses for it; the lists built
    // there go no higher than 64, with 0 as the default device.
    void startMicrophone(int index) override
    {
        if (m_engine) {
            m_engine->startRecording(int16_t(index));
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
            m_engine->startPlayout(int16_t(index));
        }
    }
    void stopSpeaker() override
    {
        if (m_engine) {
            m_engine->stopPlayout();
        }
    }
    // No value means there is no engine to ask, which callers can tell apart from a plain false.
    std::optional<bool> voiceDetected() const override
    {
        if (!m_engine) {
            return std::nullopt;
        }
        return m_engine->localVoiceDetected();
    }

    void releaseLocalMedia() override
    {
        {
            // The source goes first and under the lock, so no new frame enters it while the tracks
            // are being released.
            std::lock_guard<std::mutex> lock(m_sourceMutex);
            m_videoSource.reset();
        }
        m_videoTrack.reset();
        m_audioTrack.reset();
    }
    // After this isDeviceLoaded() is false and creating a transport throws until loadDevice() is
    // called again.
    void releaseDevice() override { m_device.reset(); }
    /// The audio device module, the factory and the threads belong to the engine: they end
    /// when its last user (this session, a transport or a track not yet deleted) lets it go.
    void releaseAudioModules() override
    {
        // Stops capture and playout but keeps m_engine, so both can be started again afterwards.
        if (m_engine) {
            m_engine->stopRecording();
            m_engine->stopPlayout();
        }
    }
    // With m_engine null, later produce and consume calls throw and voiceDetected() has no value
    // until start() succeeds again.
    void releaseFactory() override { m_engine.reset(); }
    void stopThreads() override { }

private:
    // The common gate for both transport calls: it turns a missing or unloaded device into an
    // exception instead of a null dereference.
    mediasoupclient::Device& loadedDevice()
    {
        if (!isDeviceLoaded()) {
            throw std::logic_error("device not loaded");
        }
        return *m_device;
    }

    // Puts the current engine into the options on each call, so the device and the transports work
    // with the one start() made. The result refers to a member, so its address is valid as long as
    // the session exists.
    const mediasoupclient::PeerConnection::Options& options()
    {
        m_options.engine = m_engine;
        return m_options;
    }

    std::shared_ptr<mediasoupclient::MediaEngine> m_engine;
    mediasoupclient::PeerConnection::Options m_options;
    std::unique_ptr<mediasoupclient::Device> m_device;
    std::shared_ptr<mediasoupclient::AudioTrack> m_audioTrack;
    std::shared_ptr<mediasoupclient::VideoTrack> m_videoTrack;
    // Guards m_videoSource alone; the tracks, the device and the engine are used without it.
    std::mutex m_sourceMutex;
    std::shared_ptr<mediasoupclient::VideoTrackSource> m_videoSource;
};

} // namespace

// Registers the function that makes sessions; no session or engine is created here.
void installLayerSession()
{
    installSessionFactory(&createLayerSession);
}

// The new session has no engine yet, so the caller must call start() and check its result before
// producing or consuming.
std::unique_ptr<Session> createLayerSession()
{
    return std::make_unique<LayerSession>();
}

} // namespace ConferenceMedia
