#pragma once

// The layer's own seam between a transport and its PeerConnection: what a send or receive
// transport asks of the engine's side. Not for the application (it uses Device, the
// transports, producers and consumers).

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mediasoupclient {

/// The server's side of a transport, checked (see Ortc::validateTransportRemoteParameters).
struct TransportRemoteParameters
{
    nlohmann::json iceParameters;
    nlohmann::json iceCandidates;
    nlohmann::json dtlsParameters;
};

class Handler
{
public:
    /// Called once, inside the first send or receive, on its thread, with the local DTLS
    /// parameters (role and fingerprints); it returns when the server knows them.
    using ConnectFunction = std::function<void(const nlohmann::json& localDtlsParameters)>;
    /// Connection states ("new", "checking", "connected", "completed", "failed",
    /// "disconnected", "closed"), from the signalling thread.
    using StateFunction = std::function<void(const std::string& state)>;

    virtual ~Handler() = default;
    /// Prepares the PeerConnection for a transport to that server side; @p extendedRtpCapabilities
    /// are the device's (codecs and header extensions both sides have).
    virtual void setup(
        const TransportRemoteParameters& remote, const nlohmann::json& extendedRtpCapabilities, StateFunction onState)
        = 0;
    /// New ICE parameters of the server (its ICE restart); the local side restarts ICE too.
    virtual void restartIce(const nlohmann::json& iceParameters) = 0;
    /// Closes the PeerConnection; no state is reported afterwards. Idempotent.
    virtual void close() = 0;
};

class SendHandler : public Handler
{
public:
    struct SendResult
    {
        std::string localId;
        nlohmann::json rtpParameters;
    };
    /// Adds a send section for @p track and negotiates it; the RTP parameters are read from
    /// the local description. Throws on failure.
    virtual SendResult send(MediaStreamTrack* track, const std::vector<nlohmann::json>* encodings,
        const nlohmann::json* codecOptions, const nlohmann::json* codec, const ConnectFunction& connect)
        = 0;
    virtual void stopSending(const std::string& localId) = 0;
};

class RecvHandler : public Handler
{
public:
    struct RecvResult
    {
        std::string localId;
        std::shared_ptr<MediaStreamTrack> track;
    };
    /// Adds a receive section for the server's producer of that kind and RTP parameters.
    /// Throws on failure.
    virtual RecvResult receive(const std::string& id, const std::string& kind, const nlohmann::json& rtpParameters,
        const ConnectFunction& connect)
        = 0;
    virtual void stopReceiving(const std::string& localId) = 0;
};

} // namespace mediasoupclient
