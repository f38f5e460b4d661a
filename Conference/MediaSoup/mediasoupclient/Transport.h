#pragma once

// Our mediasoup client layer: the application's side of a mediasoup transport, producer and
// consumer, under the names of the mediasoup client library's documented interface. The
// listener interfaces are how a transport asks the application for what only the server can
// give (connecting its DTLS, a producer's id).

#include <nlohmann/json.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mediasoupclient {

class MediaStreamTrack;
class Handler;
class SendHandler;
class RecvHandler;
class Producer;
class Consumer;
class Device;
struct TransportRemoteParameters;
namespace detail {
struct TransportCore;
}

/// Prepares the layer once per process (idempotent).
void Initialize();
/// The layer's version text.
std::string Version();

namespace Utils {
/// @p length characters of [a-zA-Z0-9] from the system's random source.
std::string getRandomString(size_t length);
} // namespace Utils

class Transport
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// The transport's DTLS parameters are known; called on the thread that makes the first
        /// Produce or Consume of the transport, inside that call. The call waits on the future.
        virtual std::future<void> OnConnect(Transport* transport, const nlohmann::json& dtlsParameters) = 0;
        /// From the signalling thread: "new", "checking", "connected", "completed", "failed",
        /// "disconnected" or "closed".
        virtual void OnConnectionStateChange(Transport* transport, const std::string& connectionState) = 0;
    };

    /// Deleting a transport closes its PeerConnection without telling anyone.
    virtual ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    const std::string& GetId() const { return m_id; }
    std::string GetConnectionState() const;
    bool IsClosed() const { return m_closed; }
    const nlohmann::json& GetAppData() const { return m_appData; }

    /// Closes the transport and its PeerConnection; its producers and consumers are closed
    /// (their listeners' OnTransportClose). Later state changes are not reported. Idempotent.
    virtual void Close();

    /// Applies the server's new ICE parameters (after its ICE restart) and restarts ICE on the
    /// local side. Throws when the transport is closed or the parameters are not valid.
    virtual void RestartIce(const nlohmann::json& iceParameters);

protected:
    Transport(Listener* listener, std::string id, nlohmann::json appData);
    /// A transport over a PeerConnection (made by Device).
    Transport(Listener* listener, std::string id, nlohmann::json appData, std::shared_ptr<Handler> handler);

    /// Reports a state change to the listener unless the transport is closed (then only
    /// "closed" is reported, once, by Close()).
    void reportConnectionState(const std::string& state);
    /// Runs the listener's OnConnect on the calling thread once, and waits on its future;
    /// an exception of the listener or its future is passed on.
    void connectOnce(const nlohmann::json& dtlsParameters);

    /// Shared with this transport's producers and consumers, so that either may go first.
    std::shared_ptr<detail::TransportCore> m_core;

private:
    friend class Device;
    /// Prepares the PeerConnection for the server's side (Device, right after construction).
    void setup(const TransportRemoteParameters& remote, const nlohmann::json& extendedRtpCapabilities);

    Listener* const m_listener;
    const std::string m_id;
    const nlohmann::json m_appData;
    std::atomic<bool> m_closed { false };
    bool m_connected = false;
    mutable std::mutex m_stateMutex;
    std::string m_state = "new";
};

class Producer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnTransportClose(Producer* producer) = 0;
    };

    /// Deleting a producer closes it (Close()), whatever became of its transport.
    ~Producer();
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;

    /// The server's id of the producer (what OnProduce's future gave).
    const std::string& GetId() const { return m_id; }
    /// The id of its send section in the transport's PeerConnection.
    const std::string& GetLocalId() const { return m_localId; }
    bool IsClosed() const { return m_closed; }
    /// "audio" or "video".
    const std::string& GetKind() const { return m_kind; }
    MediaStreamTrack* GetTrack() const { return m_track.get(); }
    const nlohmann::json& GetRtpParameters() const { return m_rtpParameters; }
    bool IsPaused() const { return m_paused; }
    const nlohmann::json& GetAppData() const { return m_appData; }

    /// Stops sending and removes the send section. Idempotent.
    void Close();
    /// Sends silence or black frames instead of the track (the track is disabled) / again the
    /// track. Nothing after Close.
    void Pause();
    void Resume();

private:
    friend class Transport;
    friend class SendTransport;
    friend struct detail::TransportCore;
    Producer(std::shared_ptr<detail::TransportCore> core, Listener* listener, std::string id, std::string localId,
        std::shared_ptr<MediaStreamTrack> track, nlohmann::json rtpParameters, nlohmann::json appData);
    /// Its transport closed (from the transport's Close): closed, listener told.
    void transportClosed();

    std::weak_ptr<detail::TransportCore> m_core;
    Listener* const m_listener;
    const std::string m_id;
    const std::string m_localId;
    const std::string m_kind;
    const std::shared_ptr<MediaStreamTrack> m_track;
    const nlohmann::json m_rtpParameters;
    const nlohmann::json m_appData;
    std::atomic<bool> m_closed { false };
    std::atomic<bool> m_paused { false };
};

class Consumer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnTransportClose(Consumer* consumer) = 0;
    };

    /// Deleting a consumer closes it (Close()), whatever became of its transport.
    ~Consumer();
    Consumer(const Consumer&) = delete;
    Consumer& operator=(const Consumer&) = delete;

    /// The server's id of the consumer.
    const std::string& GetId() const { return m_id; }
    /// The id of its receive section in the transport's PeerConnection.
    const std::string& GetLocalId() const { return m_localId; }
    const std::string& GetProducerId() const { return m_producerId; }
    bool IsClosed() const { return m_closed; }
    /// "audio" or "video".
    const std::string& GetKind() const { return m_kind; }
    /// The remote track: an AudioTrack for "audio", a VideoTrack for "video".
    MediaStreamTrack* GetTrack() const { return m_track.get(); }
    const nlohmann::json& GetRtpParameters() const { return m_rtpParameters; }
    bool IsPaused() const { return m_paused; }
    const nlohmann::json& GetAppData() const { return m_appData; }

    /// Removes the receive section; the track ends. Idempotent.
    void Close();
    /// Disables / enables the remote track locally (the server's pause is asked for apart).
    /// Nothing after Close.
    void Pause();
    void Resume();

private:
    friend class Transport;
    friend class RecvTransport;
    friend struct detail::TransportCore;
    Consumer(std::shared_ptr<detail::TransportCore> core, Listener* listener, std::string id, std::string localId,
        std::string producerId, std::shared_ptr<MediaStreamTrack> track, nlohmann::json rtpParameters,
        nlohmann::json appData);
    void transportClosed();

    std::weak_ptr<detail::TransportCore> m_core;
    Listener* const m_listener;
    const std::string m_id;
    const std::string m_localId;
    const std::string m_producerId;
    const std::string m_kind;
    const std::shared_ptr<MediaStreamTrack> m_track;
    const nlohmann::json m_rtpParameters;
    const nlohmann::json m_appData;
    std::atomic<bool> m_closed { false };
    std::atomic<bool> m_paused { false };
};

class SendTransport : public Transport
{
public:
    class Listener : public Transport::Listener
    {
    public:
        /// A producer's RTP parameters are known; the future gives the producer's id. Called
        /// inside Produce, on its thread, which waits on the future.
        virtual std::future<std::string> OnProduce(SendTransport* transport, const std::string& kind,
            nlohmann::json rtpParameters, const nlohmann::json& appData)
            = 0;
        virtual std::future<std::string> OnProduceData(SendTransport* transport,
            const nlohmann::json& sctpStreamParameters, const std::string& label, const std::string& protocol,
            const nlohmann::json& appData)
            = 0;
    };

    /// Sends @p track (its kind must be one the device can produce): adds a send section,
    /// connects the transport the first time (the listener's OnConnect, on this thread), asks
    /// the listener for the producer's id (OnProduce, on this thread, before this returns) and
    /// returns the new producer, owned by the caller. @p encodings, @p codecOptions and @p codec
    /// may be null (the defaults). Throws on every failure (no producer is left then).
    Producer* Produce(Producer::Listener* producerListener, std::shared_ptr<MediaStreamTrack> track,
        const std::vector<nlohmann::json>* encodings, const nlohmann::json* codecOptions, const nlohmann::json* codec,
        const nlohmann::json& appData = nlohmann::json::object());

protected:
    SendTransport(Listener* listener, std::string id, nlohmann::json appData);

private:
    friend class Device;
    SendTransport(Listener* listener, std::string id, nlohmann::json appData, std::shared_ptr<SendHandler> handler,
        nlohmann::json extendedRtpCapabilities, nlohmann::json canProduceByKind);

    Listener* const m_sendListener;
    std::shared_ptr<SendHandler> m_sendHandler;
    const nlohmann::json m_extendedRtpCapabilities;
    const nlohmann::json m_canProduceByKind;
};

class RecvTransport : public Transport
{
public:
    class Listener : public Transport::Listener
    {
    };

    /// Receives the server's consumer @p id of producer @p producerId: adds a receive section
    /// for @p kind ("audio" or "video") with the server's @p rtpParameters, connects the
    /// transport the first time (OnConnect on this thread) and returns the new consumer, owned
    /// by the caller; its track is the remote track. Throws on every failure.
    Consumer* Consume(Consumer::Listener* consumerListener, const std::string& id, const std::string& producerId,
        const std::string& kind, nlohmann::json* rtpParameters,
        const nlohmann::json& appData = nlohmann::json::object());

protected:
    RecvTransport(Listener* listener, std::string id, nlohmann::json appData);

private:
    friend class Device;
    RecvTransport(Listener* listener, std::string id, nlohmann::json appData, std::shared_ptr<RecvHandler> handler,
        nlohmann::json extendedRtpCapabilities);

    std::shared_ptr<RecvHandler> m_recvHandler;
    const nlohmann::json m_extendedRtpCapabilities;
};

} // namespace mediasoupclient
