/*
 * Ties a PeerConnection's handler to the producers and consumers that run over it. Produce and
 * Consume check their arguments, let the handler negotiate, and register the new object in a
 * TransportCore that the transport shares with it. The transport connects at most once
 * successfully, through a callback the handler is given for its DTLS parameters. Closing can start
 * from either end: a transport closes its handler and tells its producers and consumers, while one
 * of these takes itself out of the core and stops only its own media. Listeners and handlers are
 * called with no lock held.
 */
#include "Conference/MediaSoup/mediasoupclient/Transport.h"

#include "Conference/MediaSoup/mediasoupclient/Handler.h"
#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"
#include "Conference/MediaSoup/mediasoupclient/Ortc.h"

#include <QRandomGenerator>

#include <set>
#include <stdexcept>

using json = nlohmann::json;

namespace mediasoupclient {

namespace detail {

/// What a transport shares with its producers and consumers: its PeerConnection's handler and
/// who is still open. Guarded by its mutex; no call out is made under it.
struct TransportCore
{
    std::mutex mutex;
    bool closed = false;
    std::shared_ptr<Handler> handler;
    // Plain pointers that own nothing. They stay valid because the destructors of Producer and
    // Consumer call Close, which takes the object out of its set.
    std::set<Producer*> producers;
    std::set<Consumer*> consumers;

    /// Closes the handler once; returns the producers and consumers that were open.
    void close(std::set<Producer*>* openProducers, std::set<Consumer*>* openConsumers)
    {
        // The handler is copied under the lock but closed after it is released, so a callback from
        // the handler can take the mutex again without a deadlock.
        std::shared_ptr<Handler> closing;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (closed) {
                return;
            }
            closed = true;
            closing = handler;
            // Swapping hands the open objects to the caller, who then marks or notifies them
            // outside the lock. Either pointer may be null, in which case that set is just
            // cleared.
            if (openProducers) {
                openProducers->swap(producers);
            }
            if (openConsumers) {
                openConsumers->swap(consumers);
            }
            producers.clear();
            consumers.clear();
        }
        if (closing) {
            closing->close();
        }
    }

    /// Takes @p producer out; true (and the handler) when the transport is still open.
    template <typename T>
    std::shared_ptr<Handler> release(std::set<T*>& set, T* item)
    {
        // Null means there is nothing left to stop: the transport has closed its handler already,
        // or the item was not registered. Otherwise the returned shared_ptr keeps the handler
        // alive for the call made after unlocking.
        std::lock_guard<std::mutex> lock(mutex);
        if (closed || set.erase(item) == 0) {
            return nullptr;
        }
        return handler;
    }
};

} // namespace detail

void Initialize()
{
}

std::string Version()
{
    return "maerlune-1";
}

std::string Utils::getRandomString(size_t length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string result(length, '\0');
    for (char& c : result) {
        // The size less one leaves out the closing zero byte: 62 characters, and bounded(62) gives
        // indexes 0 to 61. The numbers come from the operating system's generator.
        c = alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))];
    }
    return result;
}

Transport::Transport(Listener* listener, std::string id, nlohmann::json appData)
    : m_core(std::make_shared<detail::TransportCore>())
    , m_listener(listener)
    , m_id(std::move(id))
    , m_appData(appData.is_object() ? std::move(appData) : nlohmann::json::object())
{
    // The listener is later called without a null check, so it must be present from the start and
    // stay alive as long as the transport can call it.
    if (!m_listener) {
        throw std::invalid_argument("missing listener");
    }
    if (m_id.empty()) {
        throw std::invalid_argument("missing id");
    }
}

// Delegates first, so the listener and id are checked before the handler is stored. A transport
// made by the other constructor has no handler, and setup and RestartIce throw std::logic_error on
// it.
Transport::Transport(Listener* listener, std::string id, nlohmann::json appData, std::shared_ptr<Handler> handler)
    : Transport(listener, std::move(id), std::move(appData))
{
    m_core->handler = std::move(handler);
}

// Unlike Close, this calls no listener. Producers and consumers that still exist are only marked
// closed, so their own Close later returns at once. m_closed is set before the handler is closed
// so that state reports made during that are ignored.
Transport::~Transport()
{
    m_closed = true;
    std::set<Producer*> producers;
    std::set<Consumer*> consumers;
    m_core->close(&producers, &consumers);
    for (Producer* producer : producers) {
        producer->m_closed = true;
    }
    for (Consumer* consumer : consumers) {
        consumer->m_closed = true;
    }
}

void Transport::setup(const TransportRemoteParameters& remote, const nlohmann::json& extendedRtpCapabilities)
{
    std::shared_ptr<Handler> handler = m_core->handler;
    if (!handler) {
        throw std::logic_error("no media handler");
    }
    // The callback holds a bare this, so the handler must not use it after the transport is gone;
    // the destructor closes the handler before the members are destroyed.
    handler->setup(remote, extendedRtpCapabilities, [this](const std::string& state) { reportConnectionState(state); });
}

std::string Transport::GetConnectionState() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void Transport::Close()
{
    // The exchange lets exactly one caller go on, so the listeners hear of the closing once even
    // if Close is called twice or from two threads.
    if (m_closed.exchange(true)) {
        return;
    }
    std::set<Producer*> producers;
    std::set<Consumer*> consumers;
    // The core is closed before anyone is told, so a producer or consumer that calls Close from
    // its callback finds nothing left to stop.
    m_core->close(&producers, &consumers);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_state = "closed";
    }
    for (Producer* producer : producers) {
        producer->transportClosed();
    }
    for (Consumer* consumer : consumers) {
        consumer->transportClosed();
    }
    // Called last, when the state already reads "closed" and each producer and consumer has been
    // handled.
    m_listener->OnConnectionStateChange(this, "closed");
}

void Transport::RestartIce(const nlohmann::json& iceParameters)
{
    if (m_closed) {
        throw std::logic_error("transport closed");
    }
    // Checked before the handler sees it; bad parameters throw std::invalid_argument and leave the
    // connection as it was.
    const json checked = Ortc::validateIceParameters(iceParameters);
    std::shared_ptr<Handler> handler = m_core->handler;
    if (!handler) {
        throw std::logic_error("no media handler");
    }
    handler->restartIce(checked);
}

void Transport::reportConnectionState(const std::string& state)
{
    if (m_closed) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        // A repeated state is swallowed, so the listener hears of changes only.
        if (m_state == state) {
            return;
        }
        m_state = state;
    }
    // Called after the lock's scope has ended, so the listener may call GetConnectionState from
    // here.
    m_listener->OnConnectionStateChange(this, state);
}

// Reached from inside the handler's send or receive, as the callback that Produce and Consume pass
// along.
void Transport::connectOnce(const nlohmann::json& dtlsParameters)
{
    if (m_closed) {
        throw std::logic_error("transport closed");
    }
    if (m_connected) {
        return;
    }
    // Waits until the application has passed the parameters on. If that fails, get() throws and
    // m_connected stays false, so the next Produce or Consume can try again.
    m_listener->OnConnect(this, dtlsParameters).get();
    m_connected = true;
}

SendTransport::SendTransport(Listener* listener, std::string id, nlohmann::json appData)
    : Transport(listener, std::move(id), std::move(appData))
    , m_sendListener(listener)
{
}

// The base class gets a copy of the pointer before the member takes it over, so m_core and
// m_sendHandler refer to the same handler.
SendTransport::SendTransport(Listener* listener, std::string id, nlohmann::json appData,
    std::shared_ptr<SendHandler> handler, nlohmann::json extendedRtpCapabilities, nlohmann::json canProduceByKind)
    : Transport(listener, std::move(id), std::move(appData), handler)
    , m_sendListener(listener)
    , m_sendHandler(std::move(handler))
    , m_extendedRtpCapabilities(std::move(extendedRtpCapabilities))
    , m_canProduceByKind(std::move(canProduceByKind))
{
}

// The order is fixed: the handler negotiates first, since it yields the RTP parameters that
// OnProduce announces, and the id that comes back is needed to build the Producer. The call blocks
// for the answer. No code here deletes the returned object; that is up to the caller.
Producer* SendTransport::Produce(Producer::Listener* producerListener, std::shared_ptr<MediaStreamTrack> track,
    const std::vector<nlohmann::json>* encodings, const nlohmann::json* codecOptions, const nlohmann::json* codec,
    const nlohmann::json& appData)
{
    if (IsClosed()) {
        throw std::logic_error("transport closed");
    }
    if (!m_sendHandler) {
        throw std::logic_error("no media handler");
    }
    if (!producerListener) {
        throw std::invalid_argument("missing producer listener");
    }
    if (!track) {
        throw std::invalid_argument("missing track");
    }
    const std::string kind = track->kind();
    // A kind missing from the table counts as one that cannot be produced.
    if (!m_canProduceByKind.value(kind, false)) {
        throw std::invalid_argument("cannot produce " + kind);
    }
    if (encodings && encodings->size() > Ortc::maxEncodings) {
        throw std::invalid_argument("too many encodings");
    }
    const json data = appData.is_object() ? appData : json::object();
    SendHandler::SendResult sent = m_sendHandler->send(
        track.get(), encodings, codecOptions, codec, [this](const json& dtls) { connectOnce(dtls); });
    std::string id;
    try {
        id = m_sendListener->OnProduce(this, kind, sent.rtpParameters, data).get();
    } catch (...) {
        // Undoes the send when the announcement fails; otherwise the track would go on being sent
        // with no Producer to stop it. The caller gets the original exception.
        m_sendHandler->stopSending(sent.localId);
        throw;
    }
    auto* producer = new Producer(
        m_core, producerListener, std::move(id), sent.localId, std::move(track), std::move(sent.rtpParameters), data);
    {
        // The transport may have been closed while OnProduce was awaited, so this is tested again
        // under the same lock that close() takes. The producer is either registered in time to be
        // told or comes back already closed; the result is never null.
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->closed) {
            m_core->producers.insert(producer);
            return producer;
        }
    }
    producer->m_closed = true;
    return producer;
}

RecvTransport::RecvTransport(Listener* listener, std::string id, nlohmann::json appData)
    : Transport(listener, std::move(id), std::move(appData))
{
}

RecvTransport::RecvTransport(Listener* listener, std::string id, nlohmann::json appData,
    std::shared_ptr<RecvHandler> handler, nlohmann::json extendedRtpCapabilities)
    : Transport(listener, std::move(id), std::move(appData), handler)
    , m_recvHandler(std::move(handler))
    , m_extendedRtpCapabilities(std::move(extendedRtpCapabilities))
{
}

// Takes the id and parameters the server has already assigned, so in contrast to Produce there is
// no announcement after the handler's work. The caller's rtpParameters are only read; a validated
// copy is used from here on.
Consumer* RecvTransport::Consume(Consumer::Listener* consumerListener, const std::string& id,
    const std::string& producerId, const std::string& kind, nlohmann::json* rtpParameters,
    const nlohmann::json& appData)
{
    if (IsClosed()) {
        throw std::logic_error("transport closed");
    }
    if (!m_recvHandler) {
        throw std::logic_error("no media handler");
    }
    if (!consumerListener) {
        throw std::invalid_argument("missing consumer listener");
    }
    if (!Ortc::isToken(id, 128) || !Ortc::isToken(producerId, 128)) {
        throw std::invalid_argument("consumer or producer id not a token");
    }
    if (kind != "audio" && kind != "video") {
        throw std::invalid_argument("unknown kind");
    }
    if (!rtpParameters) {
        throw std::invalid_argument("missing rtpParameters");
    }
    json params = Ortc::validateRtpParameters(*rtpParameters);
    // The first codec must be one the device receives, in the router's payload type.
    const json& first = params.at("codecs").at(0);
    bool receivable = false;
    // Kind and payload type must both fit: if the router's VP8 is 101, parameters that start with
    // 101 pass for "video" but not for "audio". Rtx numbers do not count, as they are not entries
    // of their own.
    for (const json& known : m_extendedRtpCapabilities.at("codecs")) {
        if (known.at("kind") == kind && known.at("remotePayloadType") == first.at("payloadType")) {
            receivable = true;
            break;
        }
    }
    if (!receivable) {
        throw std::invalid_argument("cannot consume these rtpParameters");
    }
    // The validation allows encodings to be missing, but a consumer needs the ssrc of its stream.
    // A value of 0 has already been refused there.
    if (params.at("encodings").empty() || !params.at("encodings").at(0).contains("ssrc")) {
        throw std::invalid_argument("rtpParameters.encodings without ssrc");
    }
    const json data = appData.is_object() ? appData : json::object();
    RecvHandler::RecvResult received
        = m_recvHandler->receive(id, kind, params, [this](const json& dtls) { connectOnce(dtls); });
    auto* consumer = new Consumer(
        m_core, consumerListener, id, received.localId, producerId, std::move(received.track), std::move(params), data);
    {
        // As in Produce, the transport may have closed during the negotiation; the consumer then
        // comes back marked closed and unregistered.
        std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->closed) {
            m_core->consumers.insert(consumer);
            return consumer;
        }
    }
    consumer->m_closed = true;
    return consumer;
}

/// A producer or consumer pauses by disabling its track (silence or black frames instead);
/// nothing changes once it is closed.
static void setPaused(const std::atomic<bool>& closed, std::atomic<bool>& paused, MediaStreamTrack& track, bool pause)
{
    // Keeps the paused flag and the track as they were at closing. Only the local track is
    // switched; no message goes to the server from here.
    if (closed) {
        return;
    }
    paused = pause;
    track.setEnabled(!pause);
}

// The track must not be null. Members are initialised in the order of their declaration, so m_kind
// must stay declared ahead of m_track, whose initialiser empties the track parameter.
Producer::Producer(std::shared_ptr<detail::TransportCore> core, Listener* listener, std::string id, std::string localId,
    std::shared_ptr<MediaStreamTrack> track, nlohmann::json rtpParameters, nlohmann::json appData)
    : m_core(core)
    , m_listener(listener)
    , m_id(std::move(id))
    , m_localId(std::move(localId))
    , m_kind(track->kind())
    , m_track(std::move(track))
    , m_rtpParameters(std::move(rtpParameters))
    , m_appData(std::move(appData))
{
}

Producer::~Producer()
{
    Close();
}

void Producer::Close()
{
    if (m_closed.exchange(true)) {
        return;
    }
    // The producer holds the core weakly and may outlive its transport; the lock then fails and
    // there is nothing to stop.
    if (std::shared_ptr<detail::TransportCore> core = m_core.lock()) {
        if (std::shared_ptr<Handler> handler = core->release(core->producers, this)) {
            // The cast holds because only SendTransport fills the producers set, and its core
            // carries a SendHandler.
            static_cast<SendHandler*>(handler.get())->stopSending(m_localId);
        }
    }
}

void Producer::Pause()
{
    setPaused(m_closed, m_paused, *m_track, true);
}

void Producer::Resume()
{
    setPaused(m_closed, m_paused, *m_track, false);
}

// Called by Transport::Close, which has already emptied the sets and closed the handler, so only
// the flag and the listener are left. A producer closed earlier by its owner is not reported
// again.
void Producer::transportClosed()
{
    if (m_closed.exchange(true)) {
        return;
    }
    m_listener->OnTransportClose(this);
}

// The same rule of order as for Producer applies: m_kind is read from the track before m_track
// takes it over.
Consumer::Consumer(std::shared_ptr<detail::TransportCore> core, Listener* listener, std::string id, std::string localId,
    std::string producerId, std::shared_ptr<MediaStreamTrack> track, nlohmann::json rtpParameters,
    nlohmann::json appData)
    : m_core(core)
    , m_listener(listener)
    , m_id(std::move(id))
    , m_localId(std::move(localId))
    , m_producerId(std::move(producerId))
    , m_kind(track->kind())
    , m_track(std::move(track))
    , m_rtpParameters(std::move(rtpParameters))
    , m_appData(std::move(appData))
{
}

Consumer::~Consumer()
{
    Close();
}

void Consumer::Close()
{
    if (m_closed.exchange(true)) {
        return;
    }
    if (std::shared_ptr<detail::TransportCore> core = m_core.lock()) {
        if (std::shared_ptr<Handler> handler = core->release(core->consumers, this)) {
            // Only RecvTransport registers consumers, so the handler here is a RecvHandler.
            static_cast<RecvHandler*>(handler.get())->stopReceiving(m_localId);
        }
    }
}

void Consumer::Pause()
{
    setPaused(m_closed, m_paused, *m_track, true);
}

void Consumer::Resume()
{
    setPaused(m_closed, m_paused, *m_track, false);
}

void Consumer::transportClosed()
{
    // Whichever comes first, this or Close, wins the exchange, so the listener is not called for a
    // consumer that was closed by hand.
    if (m_closed.exchange(true)) {
        return;
    }
    m_listener->OnTransportClose(this);
}

} // namespace mediasoupclient
