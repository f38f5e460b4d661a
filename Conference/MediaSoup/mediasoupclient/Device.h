#pragma once

// The mediasoup device of our client layer: loaded with the router's RTP capabilities, it
// knows what this client and the router have in common, tells the client's capabilities and
// makes the send and receive transports, each over one PeerConnection of the media engine.

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"
#include "Conference/MediaSoup/mediasoupclient/Transport.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace mediasoupclient {

class PeerConnection
{
public:
    /// What a transport's PeerConnection is made with. ICE uses only the server's candidates
    /// (no STUN or TURN server), media only DTLS-SRTP.
    struct Options
    {
        /// The conference's engine; null: the device's own (made by Load when needed).
        std::shared_ptr<MediaEngine> engine;
    };
};

class Device
{
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool IsLoaded() const { return m_loaded; }
    /// The client's receiving RTP capabilities, for the server ("rtpCapabilities"). Throws
    /// when not loaded.
    const nlohmann::json& GetRtpCapabilities() const;
    /// Always empty: the layer has no data channels.
    const nlohmann::json& GetSctpCapabilities() const;

    /// Loads the router's RTP capabilities (checked: codecs and header extensions bounded,
    /// each member typed), matched against the engine's. Throws when already loaded, when the
    /// capabilities are not valid or when nothing in them is usable.
    void Load(nlohmann::json routerRtpCapabilities, const PeerConnection::Options* peerConnectionOptions = nullptr);
    /// Whether "audio" or "video" can be sent to this router. Throws when not loaded.
    bool CanProduce(const std::string& kind) const;

    /// A transport to the server's side of it (ICE parameters, candidates, DTLS parameters;
    /// all checked and bounded). Owned by the caller; it must outlive nothing: its producers
    /// and consumers may be deleted before or after it. Throws when not loaded or on invalid
    /// parameters.
    SendTransport* CreateSendTransport(SendTransport::Listener* listener, const std::string& id,
        const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates, const nlohmann::json& dtlsParameters,
        const PeerConnection::Options* peerConnectionOptions = nullptr,
        const nlohmann::json& appData = nlohmann::json::object());
    RecvTransport* CreateRecvTransport(RecvTransport::Listener* listener, const std::string& id,
        const nlohmann::json& iceParameters, const nlohmann::json& iceCandidates, const nlohmann::json& dtlsParameters,
        const PeerConnection::Options* peerConnectionOptions = nullptr,
        const nlohmann::json& appData = nlohmann::json::object());

private:
    std::shared_ptr<MediaEngine> engineFor(const PeerConnection::Options* options) const;
    /// Prepares a new transport's PeerConnection; the transport goes when that fails.
    template <typename T>
    T* setUp(T* transport, const TransportRemoteParameters& remote) const;

    bool m_loaded = false;
    std::shared_ptr<MediaEngine> m_engine;
    nlohmann::json m_extendedRtpCapabilities;
    nlohmann::json m_recvRtpCapabilities;
    nlohmann::json m_canProduceByKind;
};

} // namespace mediasoupclient
