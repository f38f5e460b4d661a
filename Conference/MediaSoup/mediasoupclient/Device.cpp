/*
 * Matches the router's RTP capabilities with the media engine's and builds transports on the
 * result. Load comes first and succeeds only once; it fills the capabilities and the engine that
 * later calls share, and until then those calls throw. Creating a transport checks the loaded
 * state, then the arguments, then takes a handler from the engine and sets the transport up, so
 * the caller gets either a prepared transport or an exception.
 */
#include "Conference/MediaSoup/mediasoupclient/Device.h"

#include "Conference/MediaSoup/mediasoupclient/Handler.h"
#include "Conference/MediaSoup/mediasoupclient/Ortc.h"

#include <stdexcept>

using json = nlohmann::json;

namespace mediasoupclient {

Device::Device() = default;
Device::~Device() = default;

const json& Device::GetRtpCapabilities() const
{
    if (!m_loaded) {
        throw std::logic_error("device not loaded");
    }
    return m_recvRtpCapabilities;
}

const json& Device::GetSctpCapabilities() const
{
    static const json none = json::object();
    return none;
}

void Device::Load(json routerRtpCapabilities, const PeerConnection::Options* peerConnectionOptions)
{
    if (m_loaded) {
        throw std::logic_error("device already loaded");
    }
    const json remote = Ortc::validateRtpCapabilities(routerRtpCapabilities);
    // The caller's engine wins; without one, create() makes a new engine or throws. The router's
    // capabilities are checked first, so invalid ones start no engine.
    std::shared_ptr<MediaEngine> engine = peerConnectionOptions && peerConnectionOptions->engine
        ? peerConnectionOptions->engine
        : MediaEngine::create();
    const json local = Ortc::validateRtpCapabilities(engine->nativeRtpCapabilities());
    json extended = Ortc::getExtendedRtpCapabilities(local, remote);
    if (extended.at("codecs").empty()) {
        throw std::invalid_argument("no codec in common with the router");
    }
    m_recvRtpCapabilities = Ortc::getRecvRtpCapabilities(extended);
    // Each inner pair starts with a string, so the JSON library builds an object keyed by kind,
    // not an array.
    m_canProduceByKind
        = { { "audio", Ortc::canSend("audio", extended) }, { "video", Ortc::canSend("video", extended) } };
    m_extendedRtpCapabilities = std::move(extended);
    m_engine = std::move(engine);
    // Set last: whatever throws above leaves the device unloaded, so Load can be called again.
    m_loaded = true;
}

bool Device::CanProduce(const std::string& kind) const
{
    if (!m_loaded) {
        throw std::logic_error("device not loaded");
    }
    // A kind other than the two stored by Load gives false rather than an exception.
    return m_canProduceByKind.value(kind, false);
}

std::shared_ptr<MediaEngine> Device::engineFor(const PeerConnection::Options* options) const
{
    if (!m_loaded) {
        throw std::logic_error("device not loaded");
    }
    // An engine in the options serves this transport only; m_engine stays as Load set it.
    return options && options->engine ? options->engine : m_engine;
}

namespace {

/// The arguments every transport needs, checked: a listener, an id that is a token, and the
/// server's side.
TransportRemoteParameters checkedArguments(const void* listener, const std::string& id, const json& iceParameters,
    const json& iceCandidates, const json& dtlsParameters)
{
    // The listener comes as a void pointer because only its presence matters, which lets both
    // listener types share this check.
    if (!listener) {
        throw std::invalid_argument("missing listener");
    }
    if (!Ortc::isToken(id)) {
        throw std::invalid_argument("transport id not a token");
    }
    return { Ortc::validateIceParameters(iceParameters), Ortc::validateIceCandidates(iceCandidates),
        Ortc::validateDtlsParameters(dtlsParameters) };
}

} // namespace

// Takes a transport just made with new and hands it on to the caller as owner. When setup throws,
// the transport is deleted here and the same exception goes on, since the caller never receives
// the pointer.
template <typename T>
T* Device::setUp(T* transport, const TransportRemoteParameters& remote) const
{
    try {
        transport->setup(remote, m_extendedRtpCapabilities);
    } catch (...) {
        delete transport;
        throw;
    }
    return transport;
}

SendTransport* Device::CreateSendTransport(SendTransport::Listener* listener, const std::string& id,
    const json& iceParameters, const json& iceCandidates, const json& dtlsParameters,
    const PeerConnection::Options* peerConnectionOptions, const json& appData)
{
    std::shared_ptr<MediaEngine> engine = engineFor(peerConnectionOptions);
    const TransportRemoteParameters remote
        = checkedArguments(listener, id, iceParameters, iceCandidates, dtlsParameters);
    // Made after the checks, so bad arguments create no handler.
    std::shared_ptr<SendHandler> handler(engine->createSendHandler());
    return setUp(
        new SendTransport(listener, id, appData, handler, m_extendedRtpCapabilities, m_canProduceByKind), remote);
}

RecvTransport* Device::CreateRecvTransport(RecvTransport::Listener* listener, const std::string& id,
    const json& iceParameters, const json& iceCandidates, const json& dtlsParameters,
    const PeerConnection::Options* peerConnectionOptions, const json& appData)
{
    std::shared_ptr<MediaEngine> engine = engineFor(peerConnectionOptions);
    const TransportRemoteParameters remote
        = checkedArguments(listener, id, iceParameters, iceCandidates, dtlsParameters);
    std::shared_ptr<RecvHandler> handler(engine->createRecvHandler());
    return setUp(new RecvTransport(listener, id, appData, handler, m_extendedRtpCapabilities), remote);
}

} // namespace mediasoupclient
