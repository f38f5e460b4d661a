#pragma once

// Our mediasoup client layer: the application's side of a mediasoup transport, producer and
// consumer, under the names of the mediasoup client library's documented interface. The
// listener interfaces are how a transport asks the application for what only the server can
// give (connecting its DTLS, a producer's id).

#include <nlohmann/json.hpp>

#include <atomic>
#include <future>
#include <mutex>
#include <string>

namespace mediasoupclient {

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

    virtual ~Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    const std::string& GetId() const { return m_id; }
    std::string GetConnectionState() const;
    bool IsClosed() const { return m_closed; }
    const nlohmann::json& GetAppData() const { return m_appData; }

    /// Closes the transport; later state changes are not reported. Idempotent.
    virtual void Close();

protected:
    Transport(Listener* listener, std::string id, nlohmann::json appData);

    /// Reports a state change to the listener unless the transport is closed (then only
    /// "closed" is reported, once, by Close()).
    void reportConnectionState(const std::string& state);
    /// Runs the listener's OnConnect on the calling thread once, and waits on its future;
    /// an exception of the listener or its future is passed on.
    void connectOnce(const nlohmann::json& dtlsParameters);

private:
    Listener* const m_listener;
    const std::string m_id;
    const nlohmann::json m_appData;
    std::atomic<bool> m_closed { false };
    bool m_connected = false;
    mutable std::mutex m_stateMutex;
    std::string m_state = "new";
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

protected:
    SendTransport(Listener* listener, std::string id, nlohmann::json appData);
};

class RecvTransport : public Transport
{
public:
    class Listener : public Transport::Listener
    {
    };

protected:
    RecvTransport(Listener* listener, std::string id, nlohmann::json appData);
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
};

} // namespace mediasoupclient
