#pragma once

// The conference's answers to its send and receive transports: the library's callbacks become
// Qt signals, which the conference window answers with conference events through the chat
// core. No state, no locks, no waiting on the server: every future handed back is fulfilled.

#include "Conference/MediaSoup/mediasoupclient/Transport.h"

#include <QJsonObject>
#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(nlohmann::json)
Q_DECLARE_METATYPE(mediasoupclient::Transport*)

namespace ConferenceJson {
/// Library JSON as a Qt object (compact text parsed again); anything that is not an object
/// gives an empty object.
QJsonObject toQt(const nlohmann::json& value);
/// A Qt object as library JSON.
nlohmann::json fromQt(const QJsonObject& object);
} // namespace ConferenceJson

class SendTransportListener : public QObject, public mediasoupclient::SendTransport::Listener
{
    Q_OBJECT

public:
    explicit SendTransportListener(QObject* parent = nullptr);
    ~SendTransportListener() override;

    std::future<std::string> OnProduce(mediasoupclient::SendTransport* transport, const std::string& kind,
        nlohmann::json rtpParameters, const nlohmann::json& appData) override;
    std::future<std::string> OnProduceData(mediasoupclient::SendTransport* transport,
        const nlohmann::json& sctpStreamParameters, const std::string& label, const std::string& protocol,
        const nlohmann::json& appData) override;
    std::future<void> OnConnect(mediasoupclient::Transport* transport, const nlohmann::json& dtlsParameters) override;
    void OnConnectionStateChange(mediasoupclient::Transport* transport, const std::string& connectionState) override;

Q_SIGNALS:
    void dtlsReceived(mediasoupclient::Transport* transport, const QJsonObject& dtlsParameters);
    /// The transport's connection failed (emitted on the signalling thread; connect it
    /// automatically or queued). Never for a transport already closed.
    void failed(mediasoupclient::Transport* transport);
    void produceRtpParameters(
        mediasoupclient::Transport* transport, const nlohmann::json& rtpParameters, const nlohmann::json& appData);
};

class RecvTransportListener : public QObject, public mediasoupclient::RecvTransport::Listener
{
    Q_OBJECT

public:
    explicit RecvTransportListener(QObject* parent = nullptr);
    ~RecvTransportListener() override;

    std::future<void> OnConnect(mediasoupclient::Transport* transport, const nlohmann::json& dtlsParameters) override;
    void OnConnectionStateChange(mediasoupclient::Transport* transport, const std::string& connectionState) override;

Q_SIGNALS:
    void dtlsReceived(mediasoupclient::Transport* transport, const QJsonObject& dtlsParameters);
    /// As SendTransportListener::failed.
    void failed(mediasoupclient::Transport* transport);
};

/// Whether a reported connection state is exactly "failed".
bool isFailedState(const std::string& connectionState);
