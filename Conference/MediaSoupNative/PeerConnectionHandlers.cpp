#include "Conference/MediaSoupNative/PeerConnectionHandlers.h"

#include "Conference/MediaSoup/mediasoupclient/Ortc.h"
#include "Conference/MediaSoupNative/NativeMedia.h"

#include <api/dtls_transport_interface.h>
#include <api/jsep.h>
#include <api/make_ref_counted.h>
#include <api/peer_connection_interface.h>
#include <api/set_local_description_observer_interface.h>
#include <api/set_remote_description_observer_interface.h>
#include <api/task_queue/pending_task_safety_flag.h>
#include <api/units/time_delta.h>
#include <pc/session_description.h>
#include <rtc_base/ssl_fingerprint.h>

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>

using json = nlohmann::json;

namespace Conference {
namespace Native {

namespace {

constexpr auto negotiationTimeout = std::chrono::seconds(10);
/// How long the DTLS handshake of a transport may take once its ICE connected. Over a working
/// ICE connection it takes a few round trips; a server that never answers it would leave the
/// library to retransmit for minutes while the conference sits silent. Past it the transport
/// reports "failed", so that its ICE is restarted and a transport that stays failed ends the
/// conference with a notice.
constexpr int dtlsHandshakeTimeoutSeconds = 10;
/// Receive sections of one transport (closed ones stay, inactive).
constexpr size_t maxSections = 256;

template <typename T>
T waitFor(std::future<T>& future, const char* what)
{
    if (future.wait_for(negotiationTimeout) != std::future_status::ready) {
        throw std::runtime_error(std::string(what) + " timed out");
    }
    return future.get();
}

class CreateObserver : public webrtc::CreateSessionDescriptionObserver
{
public:
    std::future<std::unique_ptr<webrtc::SessionDescriptionInterface>> result() { return m_promise.get_future(); }
    void OnSuccess(webrtc::SessionDescriptionInterface* description) override
    {
        m_promise.set_value(std::unique_ptr<webrtc::SessionDescriptionInterface>(description));
    }
    void OnFailure(webrtc::RTCError error) override
    {
        m_promise.set_exception(std::make_exception_ptr(std::runtime_error(error.message())));
    }

private:
    std::promise<std::unique_ptr<webrtc::SessionDescriptionInterface>> m_promise;
};

class SetObserver : public webrtc::SetLocalDescriptionObserverInterface,
                    public webrtc::SetRemoteDescriptionObserverInterface
{
public:
    std::future<void> result() { return m_promise.get_future(); }
    void OnSetLocalDescriptionComplete(webrtc::RTCError error) override { complete(error); }
    void OnSetRemoteDescriptionComplete(webrtc::RTCError error) override { complete(error); }

private:
    void complete(const webrtc::RTCError& error)
    {
        if (error.ok()) {
            m_promise.set_value();
        } else {
            m_promise.set_exception(std::make_exception_ptr(std::runtime_error(error.message())));
        }
    }
    std::promise<void> m_promise;
};

/// Whether the DTLS transport of @p pc is in @p state (the transport is bundled: one DTLS
/// transport).
bool dtlsStateOn(webrtc::PeerConnectionInterface* pc, webrtc::DtlsTransportState state)
{
    if (!pc) {
        return false;
    }
    for (const auto& transceiver : pc->GetTransceivers()) {
        const rtc::scoped_refptr<webrtc::DtlsTransportInterface> dtls = transceiver->sender()->dtls_transport();
        if (dtls && dtls->Information().state() == state) {
            return true;
        }
    }
    return false;
}

/// Whether the DTLS handshake of @p pc failed.
bool dtlsFailedOn(webrtc::PeerConnectionInterface* pc)
{
    return dtlsStateOn(pc, webrtc::DtlsTransportState::kFailed);
}

/// The connection states of a transport, from the signalling thread, until closed: the ICE
/// states, and "failed" when the DTLS handshake failed over a working ICE connection (a wrong
/// certificate of the server) or did not complete within dtlsHandshakeTimeoutSeconds of ICE
/// connecting (a server that never answers it). A transport whose handshake failed stays
/// "failed": an ICE restart answers again, but no media can flow. One whose handshake timed
/// out stays "failed" likewise, unless the handshake still completes: it is "connected" then.
class Observer : public webrtc::PeerConnectionObserver
{
public:
    /// @p signalingThread: the thread of the connection's callbacks; @p networkThread: the
    /// thread the connection's transports live on.
    Observer(rtc::Thread* signalingThread, rtc::Thread* networkThread)
        : m_signalingThread(signalingThread)
        , m_networkThread(networkThread)
    {
    }
    void setOnState(mediasoupclient::Handler::StateFunction onState) { m_onState = std::move(onState); }
    void close() { m_closed = true; }
    bool handshakeFailed() const { return m_handshakeFailed; }
    /// Drops the handshake's deadline; on the signalling thread, once the connection is closed
    /// and before the observer goes.
    void stopWatching() { m_safety->SetNotAlive(); }

    void OnSignalingChange(webrtc::PeerConnectionInterface::SignalingState) override { }
    void OnDataChannel(rtc::scoped_refptr<webrtc::DataChannelInterface>) override { }
    void OnIceGatheringChange(webrtc::PeerConnectionInterface::IceGatheringState) override { }
    void OnIceCandidate(const webrtc::IceCandidateInterface*) override { }
    void OnIceConnectionChange(webrtc::PeerConnectionInterface::IceConnectionState state) override
    {
        using S = webrtc::PeerConnectionInterface::IceConnectionState;
        static const std::pair<S, const char*> names[] = { { S::kIceConnectionNew, "new" },
            { S::kIceConnectionChecking, "checking" }, { S::kIceConnectionConnected, "connected" },
            { S::kIceConnectionCompleted, "completed" }, { S::kIceConnectionFailed, "failed" },
            { S::kIceConnectionDisconnected, "disconnected" }, { S::kIceConnectionClosed, "closed" } };
        const char* name = nullptr;
        for (const auto& entry : names) {
            if (entry.first == state) {
                name = entry.second;
            }
        }
        if ((m_handshakeFailed || m_handshakeTimedOut) && state != S::kIceConnectionClosed) {
            return;
        }
        report(name);
    }
    /// The ICE transport's own state: the state reported (the library's former one) says
    /// "connected" only once DTLS is up too, so a handshake that never completes leaves it at
    /// "checking".
    void OnStandardizedIceConnectionChange(webrtc::PeerConnectionInterface::IceConnectionState state) override
    {
        using S = webrtc::PeerConnectionInterface::IceConnectionState;
        m_iceConnected = state == S::kIceConnectionConnected || state == S::kIceConnectionCompleted;
        if (m_iceConnected) {
            watchHandshake();
        }
    }
    void OnConnectionChange(webrtc::PeerConnectionInterface::PeerConnectionState state) override
    {
        using S = webrtc::PeerConnectionInterface::PeerConnectionState;
        if (state == S::kConnected) {
            // ICE and DTLS are both up: the handshake is done for the connection's life.
            m_handshakeDone = true;
            if (m_handshakeTimedOut && !m_handshakeFailed) {
                m_handshakeTimedOut = false;
                report("connected");
            }
        }
        if (state == S::kFailed && !m_handshakeFailed && dtlsFailed()) {
            m_handshakeFailed = true;
            if (!m_handshakeTimedOut) {
                report("failed");
            }
        }
    }
    /// The connection whose DTLS transport is asked about (null once it closes); set and
    /// read on the signalling thread's side of its calls.
    void setConnection(webrtc::PeerConnectionInterface* pc) { m_pc = pc; }

private:
    /// Gives the DTLS handshake its deadline once ICE connected, unless it is done, failed or
    /// has one (a deadline that finds ICE down is given again when ICE connects again).
    void watchHandshake()
    {
        if (m_deadlinePending || m_handshakeDone || m_handshakeFailed || m_handshakeTimedOut) {
            return;
        }
        m_deadlinePending = true;
        m_signalingThread->PostDelayedTask(webrtc::SafeTask(m_safety, [this] { onHandshakeDeadline(); }),
            webrtc::TimeDelta::Seconds(dtlsHandshakeTimeoutSeconds));
    }

    void onHandshakeDeadline()
    {
        m_deadlinePending = false;
        if (m_closed || m_handshakeDone || m_handshakeFailed || !m_iceConnected) {
            return;
        }
        webrtc::PeerConnectionInterface* const pc = m_pc;
        if (!pc) {
            return;
        }
        // As in dtlsFailed(): the transport's state is current once the network thread has
        // answered.
        m_networkThread->BlockingCall([] {});
        if (dtlsStateOn(pc, webrtc::DtlsTransportState::kConnected)) {
            m_handshakeDone = true;
            return;
        }
        if (dtlsFailedOn(pc)) {
            return; // the connection's own "failed" is on its way
        }
        qWarning() << "The DTLS handshake did not complete within" << dtlsHandshakeTimeoutSeconds
                   << "s of ICE connecting: the transport failed";
        m_handshakeTimedOut = true;
        report("failed");
    }

    /// Whether the DTLS handshake failed, once the connection failed. The library writes the
    /// DTLS transport's state on the network thread in the same task that posts the
    /// connection's new state here, but after posting it: on a busy machine this thread can
    /// take the connection's "failed" while the transport still shows its previous state,
    /// and no later change would tell. When a call through the network thread returns, that
    /// task is over and the transport's state is current.
    bool dtlsFailed() const
    {
        webrtc::PeerConnectionInterface* const pc = m_pc;
        if (!pc) {
            return false;
        }
        if (dtlsFailedOn(pc)) {
            return true;
        }
        m_networkThread->BlockingCall([] {});
        return dtlsFailedOn(pc);
    }

    void report(const char* name)
    {
        if (name && !m_closed && m_onState) {
            m_onState(name);
        }
    }

    mediasoupclient::Handler::StateFunction m_onState;
    std::atomic<bool> m_closed { false };
    std::atomic<webrtc::PeerConnectionInterface*> m_pc { nullptr };
    std::atomic<bool> m_handshakeFailed { false };
    rtc::Thread* const m_signalingThread;
    rtc::Thread* const m_networkThread;
    // The handshake's deadline, on the signalling thread only.
    const rtc::scoped_refptr<webrtc::PendingTaskSafetyFlag> m_safety = webrtc::PendingTaskSafetyFlag::CreateDetached();
    bool m_iceConnected = false;
    bool m_deadlinePending = false;
    bool m_handshakeDone = false;
    bool m_handshakeTimedOut = false;
};

json parameterValue(const std::string& text)
{
    if (!text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), ::isdigit)) {
        return std::stoll(text);
    }
    return text;
}

std::string parameterText(const json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

template <typename Codec>
json codecJson(const Codec& codec, const std::string& kind)
{
    json entry;
    entry["kind"] = kind;
    entry["mimeType"] = kind + "/" + codec.name;
    entry["clockRate"] = codec.clockrate;
    entry["parameters"] = json::object();
    for (const auto& p : codec.params) {
        entry["parameters"][p.first] = parameterValue(p.second);
    }
    entry["rtcpFeedback"] = json::array();
    for (const cricket::FeedbackParam& fb : codec.feedback_params.params()) {
        entry["rtcpFeedback"].push_back({ { "type", fb.id() }, { "parameter", fb.param() } });
    }
    return entry;
}

/// The codecs of a content in our JSON form (with "payloadType").
json contentCodecs(const cricket::MediaContentDescription* media)
{
    json codecs = json::array();
    if (const cricket::AudioContentDescription* audio = media->as_audio()) {
        for (const cricket::AudioCodec& codec : audio->codecs()) {
            json entry = codecJson(codec, "audio");
            entry["payloadType"] = codec.id;
            entry["channels"] = int(codec.channels);
            codecs.push_back(std::move(entry));
        }
    } else if (const cricket::VideoContentDescription* video = media->as_video()) {
        for (const cricket::VideoCodec& codec : video->codecs()) {
            json entry = codecJson(codec, "video");
            entry["payloadType"] = codec.id;
            codecs.push_back(std::move(entry));
        }
    }
    return codecs;
}

std::string lowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string codecName(const json& codec)
{
    const std::string mime = codec.at("mimeType");
    return mime.substr(mime.find('/') + 1);
}

/// One m-section of the server's side.
struct Section
{
    std::string mid;
    std::string kind;
    /// "recvonly" (the server receives: answer to our send offer), "sendonly" (it sends: its
    /// offer to our receiver), or "inactive" (closed).
    std::string direction;
    json codecs; // RTP-parameters form: mimeType, payloadType, clockRate, channels, parameters, rtcpFeedback
    json headerExtensions; // [{uri, id}]
    uint32_t ssrc = 0;
    uint32_t rtxSsrc = 0;
    std::string cname;
    std::string trackId;
};

/// Writes the server's side as a session description. Every value in it was checked to be a
/// token or a number (Ortc), so nothing from the server can add a line.
std::string writeRemoteDescription(const mediasoupclient::TransportRemoteParameters& remote,
    const std::vector<Section>& sections, const std::string& setup, uint64_t version)
{
    std::ostringstream sdp;
    sdp << "v=0\r\no=- 1000000 " << version << " IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n";
    if (remote.iceParameters.value("iceLite", false)) {
        sdp << "a=ice-lite\r\n";
    }
    sdp << "a=group:BUNDLE";
    for (const Section& s : sections) {
        sdp << ' ' << s.mid;
    }
    sdp << "\r\na=msid-semantic: WMS *\r\n";
    // The strongest fingerprint the server gave (the library checks the peer's certificate).
    const json* fingerprint = nullptr;
    for (const char* algorithm : { "sha-512", "sha-384", "sha-256", "sha-224", "sha-1" }) {
        for (const json& f : remote.dtlsParameters.at("fingerprints")) {
            if (!fingerprint && f.at("algorithm") == algorithm) {
                fingerprint = &f;
            }
        }
    }
    for (const Section& s : sections) {
        sdp << "m=" << s.kind << " 7 UDP/TLS/RTP/SAVPF";
        for (const json& codec : s.codecs) {
            sdp << ' ' << codec.at("payloadType").get<int>();
        }
        sdp << "\r\nc=IN IP4 127.0.0.1\r\n";
        sdp << "a=ice-ufrag:" << remote.iceParameters.at("usernameFragment").get<std::string>() << "\r\n";
        sdp << "a=ice-pwd:" << remote.iceParameters.at("password").get<std::string>() << "\r\n";
        sdp << "a=fingerprint:" << fingerprint->at("algorithm").get<std::string>() << ' '
            << fingerprint->at("value").get<std::string>() << "\r\n";
        sdp << "a=setup:" << setup << "\r\n";
        sdp << "a=mid:" << s.mid << "\r\n";
        sdp << "a=" << s.direction << "\r\n";
        sdp << "a=rtcp-mux\r\na=rtcp-rsize\r\n";
        for (const json& codec : s.codecs) {
            const int pt = codec.at("payloadType");
            sdp << "a=rtpmap:" << pt << ' ' << codecName(codec) << '/' << codec.at("clockRate").get<int64_t>();
            if (s.kind == "audio" && codec.value("channels", 1) > 1) {
                sdp << '/' << codec.at("channels").get<int>();
            }
            sdp << "\r\n";
            const json& parameters = codec.at("parameters");
            if (!parameters.empty()) {
                sdp << "a=fmtp:" << pt << ' ';
                bool first = true;
                for (auto it = parameters.begin(); it != parameters.end(); ++it) {
                    sdp << (first ? "" : ";") << it.key() << '=' << parameterText(*it);
                    first = false;
                }
                sdp << "\r\n";
            }
            for (const json& fb : codec.at("rtcpFeedback")) {
                sdp << "a=rtcp-fb:" << pt << ' ' << fb.at("type").get<std::string>();
                const std::string parameter = fb.value("parameter", "");
                if (!parameter.empty()) {
                    sdp << ' ' << parameter;
                }
                sdp << "\r\n";
            }
        }
        for (const json& ext : s.headerExtensions) {
            sdp << "a=extmap:" << ext.at("id").get<int>() << ' ' << ext.at("uri").get<std::string>() << "\r\n";
        }
        if (s.direction == "sendonly" && s.ssrc) {
            const std::string msid = "mediasoup " + s.trackId;
            if (s.rtxSsrc) {
                sdp << "a=ssrc-group:FID " << s.ssrc << ' ' << s.rtxSsrc << "\r\n";
            }
            sdp << "a=msid:" << msid << "\r\n";
            for (uint32_t ssrc : { s.ssrc, s.rtxSsrc }) {
                if (ssrc) {
                    sdp << "a=ssrc:" << ssrc << " cname:" << s.cname << "\r\n";
                }
            }
        }
        for (const json& c : remote.iceCandidates) {
            sdp << "a=candidate:" << c.at("foundation").get<std::string>() << " 1 "
                << c.at("protocol").get<std::string>() << ' ' << c.at("priority").get<int64_t>() << ' '
                << c.at("ip").get<std::string>() << ' ' << c.at("port").get<int64_t>() << " typ "
                << c.at("type").get<std::string>();
            if (c.contains("tcpType")) {
                sdp << " tcptype " << c.at("tcpType").get<std::string>();
            }
            sdp << "\r\n";
        }
        sdp << "a=end-of-candidates\r\n";
    }
    return sdp.str();
}

/// The local DTLS parameters of a description: its fingerprint and our role.
json localDtlsParameters(const webrtc::SessionDescriptionInterface* description, const std::string& role)
{
    const cricket::SessionDescription* desc = description ? description->description() : nullptr;
    if (!desc || desc->transport_infos().empty()) {
        throw std::runtime_error("local description without transport");
    }
    const cricket::TransportDescription& transport = desc->transport_infos().front().description;
    if (!transport.identity_fingerprint) {
        throw std::runtime_error("local description without fingerprint");
    }
    return { { "role", role },
        { "fingerprints",
            json::array({ { { "algorithm", transport.identity_fingerprint->algorithm },
                { "value", transport.identity_fingerprint->GetRfc4572Fingerprint() } } }) } };
}

bool isLoopback(const std::string& ip)
{
    return ip.rfind("127.", 0) == 0 || ip == "::1";
}

/// Shared by both directions: the PeerConnection, its remote side and the negotiation steps.
class PeerConnectionBase
{
public:
    explicit PeerConnectionBase(std::shared_ptr<Engine> engine)
        : m_engine(std::move(engine))
    {
    }

    virtual ~PeerConnectionBase()
    {
        closePeerConnection();
        if (m_handshakeFailed) {
            // The library reports a failed DTLS handshake through a weak pointer to the
            // connection checked on the network thread, which ties it to that thread: the
            // connection's destructor, on the signalling thread, would then abort the
            // process ("WeakPtrs must be invalidated on the same sequence"). The closed
            // connection (it holds no socket and no media any more), its observer and its
            // network are kept instead, for the life of the process.
            //
            // No order of release avoids it: the weak pointer is the connection's own (made
            // for its handshake-error callback when its transports were set up) and only its
            // destructor invalidates it, which may run on the signalling thread alone. A
            // release posted to the signalling thread after Close(), outside every callback,
            // aborts the same way; a release from the network thread waits there for the
            // signalling thread, which waits for the network thread; and a factory whose
            // signalling thread is its network thread is refused by the library's check of
            // blocking calls in a cycle. What is kept holds the factory's context, with the
            // voice engine's task-queue thread and the audio modules: so the engine's core
            // (threads, factory) is kept with it and taken over by the next conference, with
            // that conference's own audio devices, rather than some 10 MB and a thread kept
            // for each conference that fails so.
            qWarning() << "A transport whose DTLS handshake failed is kept closed until the program ends";
            m_engine->keepCoreForClosedConnection();
            static_cast<void>(m_pc.release());
            static_cast<void>(m_network.release());
            static_cast<void>(m_observer.release());
            return;
        }
        m_pc = nullptr;
        m_network.reset(); // after the PeerConnection and its allocator
    }

protected:
    void createPeerConnection(mediasoupclient::Handler::StateFunction onState)
    {
        m_observer->setOnState(std::move(onState));
        webrtc::PeerConnectionDependencies dependencies(m_observer.get());
        // A server on this machine is reached over the loopback interface only.
        const bool local = std::all_of(m_remote.iceCandidates.begin(), m_remote.iceCandidates.end(),
            [](const json& candidate) { return isLoopback(candidate.at("ip").get<std::string>()); });
        if (local) {
            m_network = std::make_unique<LoopbackNetwork>(m_engine->networkThread());
            dependencies.allocator = m_network->allocator();
        }
        auto result = m_engine->factory()->CreatePeerConnectionOrError(
            Engine::peerConnectionConfiguration(), std::move(dependencies));
        if (!result.ok()) {
            throw std::runtime_error(std::string("no peer connection: ") + result.error().message());
        }
        m_pc = result.MoveValue();
        m_observer->setConnection(m_pc.get());
    }

    void closePeerConnection()
    {
        m_observer->close();
        m_observer->setConnection(nullptr);
        if (m_pc && !m_closedOnce) {
            // Asked before the close, which takes the DTLS transport away.
            m_handshakeFailed = m_observer->handshakeFailed() || dtlsFailedOn(m_pc.get());
            m_closedOnce = true;
            m_pc->Close();
            // The closed connection calls the observer no more; its deadline goes on the
            // thread that would run it.
            Observer* const observer = m_observer.get();
            m_engine->signalingThread()->BlockingCall([observer] { observer->stopWatching(); });
        }
    }

    std::unique_ptr<webrtc::SessionDescriptionInterface> createOffer(bool iceRestart = false)
    {
        auto observer = rtc::make_ref_counted<CreateObserver>();
        auto result = observer->result();
        webrtc::PeerConnectionInterface::RTCOfferAnswerOptions options;
        options.ice_restart = iceRestart;
        m_pc->CreateOffer(observer.get(), options);
        return waitFor(result, "offer");
    }

    std::unique_ptr<webrtc::SessionDescriptionInterface> createAnswer()
    {
        auto observer = rtc::make_ref_counted<CreateObserver>();
        auto result = observer->result();
        m_pc->CreateAnswer(observer.get(), webrtc::PeerConnectionInterface::RTCOfferAnswerOptions());
        return waitFor(result, "answer");
    }

    void setLocal(std::unique_ptr<webrtc::SessionDescriptionInterface> description)
    {
        auto observer = rtc::make_ref_counted<SetObserver>();
        auto result = observer->result();
        m_pc->SetLocalDescription(std::move(description), observer);
        waitFor(result, "local description");
    }

    void setRemote(webrtc::SdpType type, const std::string& sdp)
    {
        webrtc::SdpParseError error;
        std::unique_ptr<webrtc::SessionDescriptionInterface> description
            = webrtc::CreateSessionDescription(type, sdp, &error);
        if (!description) {
            throw std::runtime_error("remote description not valid: " + error.description);
        }
        auto observer = rtc::make_ref_counted<SetObserver>();
        auto result = observer->result();
        m_pc->SetRemoteDescription(std::move(description), observer);
        waitFor(result, "remote description");
    }

    std::string remoteDescription(const std::vector<Section>& sections, const std::string& setup)
    {
        return writeRemoteDescription(m_remote, sections, setup, ++m_version);
    }

    rtc::scoped_refptr<webrtc::RtpTransceiverInterface> transceiverOf(const std::string& mid) const
    {
        for (const auto& transceiver : m_pc->GetTransceivers()) {
            if (transceiver->mid() && *transceiver->mid() == mid) {
                return transceiver;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Engine> m_engine;
    std::unique_ptr<Observer> m_observer
        = std::make_unique<Observer>(m_engine->signalingThread(), m_engine->networkThread());
    std::unique_ptr<LoopbackNetwork> m_network;
    rtc::scoped_refptr<webrtc::PeerConnectionInterface> m_pc;
    mediasoupclient::TransportRemoteParameters m_remote;
    json m_extended;
    bool m_connected = false;
    bool m_closed = false;
    bool m_closedOnce = false;
    bool m_handshakeFailed = false;
    uint64_t m_version = 1;
};

/// A send transport: our offers, the server's answers (it receives every section).
class SendHandlerImpl : public mediasoupclient::SendHandler, private PeerConnectionBase
{
public:
    using PeerConnectionBase::PeerConnectionBase;

    void setup(
        const mediasoupclient::TransportRemoteParameters& remote, const json& extended, StateFunction onState) override
    {
        m_remote = remote;
        m_extended = extended;
        // The server's role decides ours; left to us, we are the DTLS server (it connects).
        const std::string serverRole = remote.dtlsParameters.value("role", "auto");
        m_localRole = serverRole == "server" ? "client" : "server";
        createPeerConnection(std::move(onState));
    }

    SendResult send(mediasoupclient::MediaStreamTrack* track, const std::vector<json>* encodings,
        const json* /*codecOptions*/, const json* /*codec*/, const ConnectFunction& connect) override
    {
        if (m_closed) {
            throw std::logic_error("transport closed");
        }
        rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> native = nativeTrack(track);
        if (!native) {
            throw std::invalid_argument("not a track of this engine");
        }
        webrtc::RtpTransceiverInit init;
        init.direction = webrtc::RtpTransceiverDirection::kSendOnly;
        init.stream_ids = { "maerlune" };
        if (encodings) {
            for (const json& e : *encodings) {
                webrtc::RtpEncodingParameters encoding;
                if (e.is_object() && e.contains("maxBitrate") && e.at("maxBitrate").is_number_integer()) {
                    encoding.max_bitrate_bps
                        = int(std::clamp<int64_t>(e.at("maxBitrate").get<int64_t>(), 0, 100000000));
                }
                init.send_encodings.push_back(encoding);
            }
        }
        auto added = m_pc->AddTransceiver(native, init);
        if (!added.ok()) {
            throw std::runtime_error(std::string("no send section: ") + added.error().message());
        }
        rtc::scoped_refptr<webrtc::RtpTransceiverInterface> transceiver = added.MoveValue();
        try {
            setLocal(createOffer());
            if (!m_connected) {
                connect(localDtlsParameters(m_pc->local_description(), m_localRole));
                m_connected = true;
            }
            applyAnswer();
            if (!transceiver->mid()) {
                throw std::runtime_error("send section without mid");
            }
            const std::string mid = *transceiver->mid();
            return { mid, readRtpParameters(mid, track->kind()) };
        } catch (...) {
            transceiver->sender()->SetTrack(nullptr);
            transceiver->SetDirectionWithError(webrtc::RtpTransceiverDirection::kInactive);
            throw;
        }
    }

    void stopSending(const std::string& localId) override
    {
        if (m_closed) {
            return;
        }
        rtc::scoped_refptr<webrtc::RtpTransceiverInterface> transceiver = transceiverOf(localId);
        if (!transceiver) {
            return;
        }
        transceiver->sender()->SetTrack(nullptr);
        transceiver->SetDirectionWithError(webrtc::RtpTransceiverDirection::kInactive);
        try {
            setLocal(createOffer());
            applyAnswer();
        } catch (const std::exception& e) {
            qWarning() << "Stopping a send section failed:" << e.what();
        }
    }

    void restartIce(const json& iceParameters) override
    {
        if (m_closed) {
            throw std::logic_error("transport closed");
        }
        m_remote.iceParameters = iceParameters;
        if (!m_pc->local_description()) {
            return; // nothing negotiated yet: the first offer uses the new parameters
        }
        setLocal(createOffer(true));
        applyAnswer();
    }

    void close() override
    {
        if (m_closed) {
            return;
        }
        m_closed = true;
        closePeerConnection();
    }

private:
    /// The server's answer to our current offer: every section recvonly (inactive once its
    /// sender stopped), our payload types and extension ids as the device matched them.
    void applyAnswer()
    {
        const cricket::SessionDescription* local = m_pc->local_description()->description();
        std::vector<Section> sections;
        for (const cricket::ContentInfo& content : local->contents()) {
            const cricket::MediaContentDescription* media = content.media_description();
            Section s;
            s.mid = content.name;
            s.kind = media->type() == cricket::MEDIA_TYPE_AUDIO ? "audio" : "video";
            const json params = mediasoupclient::Ortc::getSendingRtpParameters(s.kind, m_extended);
            s.codecs = json::array();
            for (const json& codec : params.at("codecs")) {
                json answered = codec;
                // The server's own codec parameters (e.g. its Opus settings) for what it receives.
                for (const json& known : m_extended.at("codecs")) {
                    if (known.at("localPayloadType") == codec.at("payloadType")) {
                        answered["parameters"] = known.at("remoteParameters");
                    }
                }
                s.codecs.push_back(std::move(answered));
            }
            s.headerExtensions = params.at("headerExtensions");
            const bool stopped = media->direction() == webrtc::RtpTransceiverDirection::kInactive || content.rejected
                || s.codecs.empty();
            s.direction = stopped ? "inactive" : "recvonly";
            if (s.codecs.empty()) {
                s.codecs = contentCodecs(media);
            }
            sections.push_back(std::move(s));
        }
        setRemote(
            webrtc::SdpType::kAnswer, remoteDescription(sections, m_localRole == "server" ? "active" : "passive"));
    }

    /// What the producer of section @p mid sends, from the parsed local description.
    json readRtpParameters(const std::string& mid, const std::string& kind) const
    {
        const cricket::SessionDescription* local = m_pc->local_description()->description();
        const cricket::ContentInfo* content = local->GetContentByName(mid);
        if (!content || !content->media_description()) {
            throw std::runtime_error("no local section " + mid);
        }
        const cricket::MediaContentDescription* media = content->media_description();
        json params;
        params["mid"] = mid;
        params["codecs"] = json::array();
        const json sending = mediasoupclient::Ortc::getSendingRtpParameters(kind, m_extended);
        for (const json& codec : contentCodecs(media)) {
            for (const json& allowed : sending.at("codecs")) {
                if (allowed.at("payloadType") == codec.at("payloadType")
                    && lowerText(allowed.at("mimeType")) == lowerText(codec.at("mimeType"))) {
                    json entry = codec;
                    entry.erase("kind");
                    entry["mimeType"] = allowed.at("mimeType");
                    if (kind == "video") {
                        entry.erase("channels");
                    }
                    params["codecs"].push_back(std::move(entry));
                }
            }
        }
        if (params["codecs"].empty()) {
            throw std::runtime_error("no codec to send " + kind);
        }
        params["headerExtensions"] = json::array();
        for (const webrtc::RtpExtension& ext : media->rtp_header_extensions()) {
            for (const json& allowed : sending.at("headerExtensions")) {
                if (allowed.at("uri") == ext.uri && allowed.at("id") == ext.id) {
                    params["headerExtensions"].push_back(
                        { { "uri", ext.uri }, { "id", ext.id }, { "encrypt", ext.encrypt } });
                }
            }
        }
        if (media->streams().empty() || media->streams().front().ssrcs.empty()) {
            throw std::runtime_error("local section without ssrc");
        }
        const cricket::StreamParams& stream = media->streams().front();
        json encoding { { "ssrc", stream.first_ssrc() } };
        uint32_t rtx = 0;
        if (stream.GetFidSsrc(stream.first_ssrc(), &rtx)) {
            encoding["rtx"] = { { "ssrc", rtx } };
        }
        params["encodings"] = json::array({ encoding });
        params["rtcp"] = { { "cname", stream.cname }, { "reducedSize", true } };
        return params;
    }

    std::string m_localRole = "server";
};

/// A receive transport: the server's offers (one sendonly section per consumer), our answers.
class RecvHandlerImpl : public mediasoupclient::RecvHandler, private PeerConnectionBase
{
public:
    using PeerConnectionBase::PeerConnectionBase;

    void setup(
        const mediasoupclient::TransportRemoteParameters& remote, const json& extended, StateFunction onState) override
    {
        m_remote = remote;
        m_extended = extended;
        const std::string serverRole = remote.dtlsParameters.value("role", "auto");
        // "auto": the server offers actpass and we answer as the DTLS client.
        m_setup = serverRole == "client" ? "active" : serverRole == "server" ? "passive" : "actpass";
        m_localRole = serverRole == "client" ? "server" : "client";
        createPeerConnection(std::move(onState));
    }

    RecvResult receive(const std::string& id, const std::string& kind, const json& rtpParameters,
        const ConnectFunction& connect) override
    {
        if (m_closed) {
            throw std::logic_error("transport closed");
        }
        if (m_sections.size() >= maxSections) {
            throw std::runtime_error("too many receive sections");
        }
        Section s;
        s.mid = std::to_string(m_nextMid++);
        s.kind = kind;
        s.direction = "sendonly";
        s.codecs = rtpParameters.at("codecs");
        s.headerExtensions = rtpParameters.at("headerExtensions");
        const json& encoding = rtpParameters.at("encodings").at(0);
        s.ssrc = encoding.at("ssrc").get<uint32_t>();
        if (encoding.contains("rtx")) {
            s.rtxSsrc = encoding.at("rtx").at("ssrc").get<uint32_t>();
        }
        s.cname = rtpParameters.at("rtcp").value("cname", std::string("mediasoup"));
        s.trackId = id;
        m_sections.push_back(s);
        try {
            setRemote(webrtc::SdpType::kOffer, remoteDescription(m_sections, m_setup));
            std::unique_ptr<webrtc::SessionDescriptionInterface> answer = createAnswer();
            if (!m_connected) {
                connect(localDtlsParameters(answer.get(), m_localRole));
                m_connected = true;
            }
            setLocal(std::move(answer));
        } catch (...) {
            m_sections.back().direction = "inactive";
            throw;
        }
        rtc::scoped_refptr<webrtc::RtpTransceiverInterface> transceiver = transceiverOf(s.mid);
        if (!transceiver || !transceiver->receiver() || !transceiver->receiver()->track()) {
            throw std::runtime_error("no receive section " + s.mid);
        }
        std::shared_ptr<mediasoupclient::MediaStreamTrack> track
            = wrapTrack(m_engine, transceiver->receiver()->track());
        m_tracks[s.mid] = track;
        return { s.mid, track };
    }

    void stopReceiving(const std::string& localId) override
    {
        auto it = m_tracks.find(localId);
        if (it != m_tracks.end()) {
            if (auto track = it->second.lock()) {
                detachSinks(track.get());
            }
            m_tracks.erase(it);
        }
        if (m_closed) {
            return;
        }
        bool found = false;
        for (Section& s : m_sections) {
            if (s.mid == localId && s.direction != "inactive") {
                s.direction = "inactive";
                found = true;
            }
        }
        if (!found) {
            return;
        }
        try {
            renegotiate();
        } catch (const std::exception& e) {
            qWarning() << "Stopping a receive section failed:" << e.what();
        }
    }

    void restartIce(const json& iceParameters) override
    {
        if (m_closed) {
            throw std::logic_error("transport closed");
        }
        m_remote.iceParameters = iceParameters;
        if (m_sections.empty()) {
            return;
        }
        renegotiate();
    }

    void close() override
    {
        if (m_closed) {
            return;
        }
        m_closed = true;
        for (auto& entry : m_tracks) {
            if (auto track = entry.second.lock()) {
                detachSinks(track.get());
            }
        }
        closePeerConnection();
    }

private:
    void renegotiate()
    {
        setRemote(webrtc::SdpType::kOffer, remoteDescription(m_sections, m_setup));
        setLocal(createAnswer());
    }

    std::vector<Section> m_sections;
    std::map<std::string, std::weak_ptr<mediasoupclient::MediaStreamTrack>> m_tracks;
    uint64_t m_nextMid = 0;
    std::string m_setup = "actpass";
    std::string m_localRole = "client";
};

class NullObserver : public webrtc::PeerConnectionObserver
{
public:
    void OnSignalingChange(webrtc::PeerConnectionInterface::SignalingState) override { }
    void OnDataChannel(rtc::scoped_refptr<webrtc::DataChannelInterface>) override { }
    void OnIceGatheringChange(webrtc::PeerConnectionInterface::IceGatheringState) override { }
    void OnIceCandidate(const webrtc::IceCandidateInterface*) override { }
};

} // namespace

LoopbackNetwork::LoopbackNetwork(rtc::Thread* networkThread)
    : m_thread(networkThread)
{
    m_thread->BlockingCall([this] {
        m_manager = std::make_unique<rtc::FakeNetworkManager>();
        m_manager->AddInterface(rtc::SocketAddress("127.0.0.1", 0), "lo", rtc::ADAPTER_TYPE_UNKNOWN);
        m_sockets = std::make_unique<rtc::BasicPacketSocketFactory>(m_thread->socketserver());
    });
}

LoopbackNetwork::~LoopbackNetwork()
{
    m_thread->BlockingCall([this] {
        m_sockets.reset();
        m_manager.reset();
    });
}

std::unique_ptr<cricket::PortAllocator> LoopbackNetwork::allocator()
{
    return m_thread->BlockingCall([this] {
        auto allocator = std::make_unique<cricket::BasicPortAllocator>(m_manager.get(), m_sockets.get());
        allocator->SetNetworkIgnoreMask(0);
        allocator->set_flags(allocator->flags() | cricket::PORTALLOCATOR_DISABLE_TCP
            | cricket::PORTALLOCATOR_DISABLE_STUN | cricket::PORTALLOCATOR_DISABLE_RELAY);
        return std::unique_ptr<cricket::PortAllocator>(std::move(allocator));
    });
}

std::unique_ptr<mediasoupclient::SendHandler> makeSendHandler(std::shared_ptr<Engine> engine)
{
    return std::make_unique<SendHandlerImpl>(std::move(engine));
}

std::unique_ptr<mediasoupclient::RecvHandler> makeRecvHandler(std::shared_ptr<Engine> engine)
{
    return std::make_unique<RecvHandlerImpl>(std::move(engine));
}

json readNativeRtpCapabilities(webrtc::PeerConnectionFactoryInterface* factory, rtc::Thread* networkThread)
{
    NullObserver observer;
    LoopbackNetwork network(networkThread); // it gathers nothing; no network list either
    webrtc::PeerConnectionDependencies dependencies(&observer);
    dependencies.allocator = network.allocator();
    auto created = factory->CreatePeerConnectionOrError(Engine::peerConnectionConfiguration(), std::move(dependencies));
    if (!created.ok()) {
        throw std::runtime_error("no peer connection for the capabilities");
    }
    rtc::scoped_refptr<webrtc::PeerConnectionInterface> pc = created.MoveValue();
    webrtc::RtpTransceiverInit init;
    init.direction = webrtc::RtpTransceiverDirection::kRecvOnly;
    pc->AddTransceiver(cricket::MEDIA_TYPE_AUDIO, init);
    pc->AddTransceiver(cricket::MEDIA_TYPE_VIDEO, init);
    auto createObserver = rtc::make_ref_counted<CreateObserver>();
    auto result = createObserver->result();
    pc->CreateOffer(createObserver.get(), webrtc::PeerConnectionInterface::RTCOfferAnswerOptions());
    std::unique_ptr<webrtc::SessionDescriptionInterface> offer = waitFor(result, "offer");
    json caps { { "codecs", json::array() }, { "headerExtensions", json::array() } };
    for (const cricket::ContentInfo& content : offer->description()->contents()) {
        const cricket::MediaContentDescription* media = content.media_description();
        const std::string kind = media->type() == cricket::MEDIA_TYPE_AUDIO ? "audio" : "video";
        const json codecs = contentCodecs(media);
        int vp8 = -1;
        for (const json& codec : codecs) {
            const std::string mime = lowerText(codec.at("mimeType"));
            if (mime == "audio/opus" || mime == "video/vp8") {
                if (mime == "video/vp8" && vp8 < 0) {
                    vp8 = codec.at("payloadType");
                } else if (mime == "video/vp8") {
                    continue;
                }
                json entry = codec;
                entry["preferredPayloadType"] = entry.at("payloadType");
                entry.erase("payloadType");
                if (kind == "video") {
                    entry.erase("channels");
                }
                caps["codecs"].push_back(std::move(entry));
            }
        }
        for (const json& codec : codecs) {
            if (lowerText(codec.at("mimeType")) == "video/rtx" && vp8 >= 0
                && codec.at("parameters").value("apt", -1) == vp8) {
                json entry = codec;
                entry["preferredPayloadType"] = entry.at("payloadType");
                entry.erase("payloadType");
                entry.erase("channels");
                caps["codecs"].push_back(std::move(entry));
            }
        }
        for (const webrtc::RtpExtension& ext : media->rtp_header_extensions()) {
            if (ext.id < 1 || ext.id > 14) {
                continue;
            }
            caps["headerExtensions"].push_back({ { "kind", kind }, { "uri", ext.uri }, { "preferredId", ext.id },
                { "preferredEncrypt", ext.encrypt }, { "direction", "sendrecv" } });
        }
    }
    pc->Close();
    pc = nullptr;
    return caps;
}

} // namespace Native
} // namespace Conference
