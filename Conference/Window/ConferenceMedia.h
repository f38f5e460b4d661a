#pragma once

// The conference window's WebRTC side, behind an interface: the WebRTC native library's
// archive is not position-independent, so everything that includes its headers lives in a
// static library that only programs link, and the program installs its session factory at
// start (installSessionFactory). The window (a shared library) drives one Session per
// conference through this interface and keeps the order of every step itself.
//
// Threads: every call below is made on the GUI thread, except sendVideoFrame (capture
// threads). Producers, consumers and transports are owned by the window; the session owns the
// WebRTC threads, the audio device module, the audio processing, the peer-connection factory,
// the mediasoup device, the local tracks and sources, and the sinks it attaches to tiles.

#include "Conference/MediaSoup/mediasoupclient/Transport.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace AV {
class FrameDisplayerV2;
}

namespace ConferenceMedia {

/// One local track sent on the send transport.
class Producer
{
public:
    virtual ~Producer() = default;
    virtual std::string GetId() const = 0;
    virtual std::string GetKind() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
};

/// One remote track received on the receive transport; its media goes to the tile it was
/// created for (video frames, or the voice-activity mark of its audio).
class Consumer
{
public:
    virtual ~Consumer() = default;
    virtual std::string GetId() const = 0;
    virtual std::string GetKind() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
};

class Session
{
public:
    virtual ~Session() = default;

    /// Starts the network, worker and signalling threads, builds the audio device module and
    /// the capture audio processing on the worker thread (waiting for it) and creates the
    /// peer-connection factory. False when a thread cannot start; nothing is left running.
    virtual bool start() = 0;

    /// Loads the mediasoup device with the router's capabilities (throws on refusal).
    virtual void loadDevice(const nlohmann::json& routerRtpCapabilities) = 0;
    virtual bool isDeviceLoaded() const = 0;
    virtual nlohmann::json rtpCapabilities() const = 0;

    /// The transports (owned by the caller).
    virtual mediasoupclient::SendTransport* createSendTransport(mediasoupclient::SendTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters)
        = 0;
    virtual mediasoupclient::RecvTransport* createRecvTransport(mediasoupclient::RecvTransport::Listener* listener,
        const std::string& id, const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates,
        const nlohmann::json& dtlsParameters)
        = 0;

    /// The local audio source and track (microphone through the audio device module) and its
    /// producer; the transport's listener is asked to connect and to produce inside the call.
    virtual Producer* produceAudio(mediasoupclient::SendTransport* transport,
        mediasoupclient::Producer::Listener* listener, const nlohmann::json& appData)
        = 0;
    /// The local video source (made on the signalling thread), its track and producer.
    virtual Producer* produceVideo(mediasoupclient::SendTransport* transport,
        mediasoupclient::Producer::Listener* listener, const nlohmann::json& appData)
        = 0;
    /// A captured frame (packed I420 of @p size) for the local video source; any thread.
    virtual void sendVideoFrame(const QByteArray& i420, const QSize& size) = 0;

    /// A consumer whose media goes to @p tile: a video sink, or an audio sink with voice
    /// detection that drives the tile's voice mark. Throws when the library refuses.
    virtual Consumer* consume(mediasoupclient::RecvTransport* transport, mediasoupclient::Consumer::Listener* listener,
        const std::string& id, const std::string& producerId, const std::string& kind,
        const nlohmann::json& rtpParameters, AV::FrameDisplayerV2* tile)
        = 0;
    /// Takes the sinks of @p consumer off its track and frees them; after this no media of
    /// the consumer reaches its tile.
    virtual void removeSinks(Consumer* consumer) = 0;

    /// Recording and playout on the audio device module, posted to the worker thread in order.
    virtual void startMicrophone(int index) = 0;
    virtual void stopMicrophone() = 0;
    virtual void startSpeaker(int index) = 0;
    virtual void stopSpeaker() = 0;
    /// The capture audio processing's voice detection, when it reports one.
    virtual std::optional<bool> voiceDetected() const = 0;

    /// Teardown steps, in the window's order: the local tracks and sources; the mediasoup
    /// device; the audio device module (on the worker thread, waiting); the factory; the three
    /// threads (stopped and joined).
    virtual void releaseLocalMedia() = 0;
    virtual void releaseDevice() = 0;
    virtual void releaseAudioModules() = 0;
    virtual void releaseFactory() = 0;
    virtual void stopThreads() = 0;
};

using SessionFactory = std::function<std::unique_ptr<Session>()>;

/// Replaces the sessions of our mediasoup layer by another factory's (tests); an empty one
/// goes back to the layer's.
void installSessionFactory(SessionFactory factory);
/// A new session: the installed factory's, else one over our mediasoup layer when the program
/// has installed its media engine; null when neither is there.
std::unique_ptr<Session> createSession();
/// A session over our mediasoup layer and the program's media engine.
std::unique_ptr<Session> createLayerSession();

} // namespace ConferenceMedia
