/*
 * Turns the transports' callbacks into Qt signals and answers with ready results instead of
 * waiting for the server. Connect and produce callbacks emit first and then return an already
 * fulfilled future; connection states are logged, and only the failure of a transport still open
 * is signalled. DTLS parameters cross as Qt JSON, while RTP parameters stay library JSON.
 */
#include "Conference/MediaSoup/TransportListeners.h"

#include <QDebug>
#include <QJsonDocument>

namespace {

// A queued connection copies its arguments through Qt's meta-type system, looked up by type name,
// so both types are registered before a listener can emit. Registering them again for the next
// listener changes nothing.
void registerTypes()
{
    qRegisterMetaType<nlohmann::json>("nlohmann::json");
    qRegisterMetaType<mediasoupclient::Transport*>("mediasoupclient::Transport*");
}

template <typename T>
std::future<T> fulfilled(T value)
{
    // The shared state outlives the local promise, so the returned future is ready and its get()
    // does not block.
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
}

std::future<void> fulfilled()
{
    std::promise<void> promise;
    promise.set_value();
    return promise.get_future();
}

/// The report of a state change; true when it is a failure to pass on.
bool reportState(const char* side, mediasoupclient::Transport* transport, const std::string& connectionState)
{
    qInfo() << side << "transport connection state changed to" << QString::fromStdString(connectionState);
    // A failure that a closing transport still reports is no reason to restart its ICE.
    return isFailedState(connectionState) && transport && !transport->IsClosed();
}

} // namespace

bool isFailedState(const std::string& connectionState)
{
    return connectionState.size() == 6 && connectionState.compare("failed") == 0;
}

QJsonObject ConferenceJson::toQt(const nlohmann::json& value)
{
    // dump() throws when a string in the value is not valid UTF-8; that exception passes to the
    // caller.
    const std::string text = value.dump();
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

nlohmann::json ConferenceJson::fromQt(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // With exceptions off, unparsable text gives a discarded value, which is no object and so ends
    // as an empty one.
    nlohmann::json value = nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}

SendTransportListener::SendTransportListener(QObject* parent)
    : QObject(parent)
{
    registerTypes();
}

SendTransportListener::~SendTransportListener() = default;

std::future<std::string> SendTransportListener::OnProduce(mediasoupclient::SendTransport* transport,
    const std::string& kind, nlohmann::json rtpParameters, const nlohmann::json& appData)
{
    Q_UNUSED(kind)
    qInfo() << "Send transport rtp parameters produced";
    // A directly connected slot finishes before the future is returned; a queued one gets copies
    // and may run later.
    Q_EMIT produceRtpParameters(transport, rtpParameters, appData);
    // The producer id handed back is empty: the server's id does not travel through this future.
    return fulfilled(std::string());
}

std::future<std::string> SendTransportListener::OnProduceData(mediasoupclient::SendTransport* transport,
    const nlohmann::json& sctpStreamParameters, const std::string& label, const std::string& protocol,
    const nlohmann::json& appData)
{
    // No signal is emitted here, so a data producer's request goes no further than this empty id.
    Q_UNUSED(transport)
    Q_UNUSED(sctpStreamParameters)
    Q_UNUSED(label)
    Q_UNUSED(protocol)
    Q_UNUSED(appData)
    return fulfilled(std::string());
}

std::future<void> SendTransportListener::OnConnect(
    mediasoupclient::Transport* transport, const nlohmann::json& dtlsParameters)
{
    qInfo() << "Send transport connected";
    Q_EMIT dtlsReceived(transport, ConferenceJson::toQt(dtlsParameters));
    return fulfilled();
}

void SendTransportListener::OnConnectionStateChange(
    mediasoupclient::Transport* transport, const std::string& connectionState)
{
    if (reportState("Send", transport, connectionState)) {
        Q_EMIT failed(transport);
    }
}

RecvTransportListener::RecvTransportListener(QObject* parent)
    : QObject(parent)
{
    registerTypes();
}

RecvTransportListener::~RecvTransportListener() = default;

std::future<void> RecvTransportListener::OnConnect(
    mediasoupclient::Transport* transport, const nlohmann::json& dtlsParameters)
{
    qInfo() << "Recv transport connected";
    Q_EMIT dtlsReceived(transport, ConferenceJson::toQt(dtlsParameters));
    return fulfilled();
}

void RecvTransportListener::OnConnectionStateChange(
    mediasoupclient::Transport* transport, const std::string& connectionState)
{
    if (reportState("Recv", transport, connectionState)) {
        Q_EMIT failed(transport);
    }
}
