#pragma once

#include "XimssTestServer/Fault.h"
#include "XimssTestServer/HttpResponse.h"
#include "XimssTestServer/RecordedRequest.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <atomic>
#include <optional>

class QRecursiveMutex;
class QTimer;

namespace XimssTest {

class HttpConnection;
class ServerState;
class TlsTcpServer;
struct Session;

/// The network side of the server. It lives on the server's own thread:
/// accepts connections, records and routes each request, runs the XIMSS
/// handlers under the state lock, holds long polls, and applies the faults.
class ServerCore : public QObject
{
    Q_OBJECT

public:
    ServerCore(ServerState& state, QRecursiveMutex& mutex);
    ~ServerCore() override;

    /// Listens on 127.0.0.1; with a certificate, speaks TLS. Port 0 picks a free port.
    bool listen(quint16 port, const QSslCertificate& certificate, const QSslKey& key, QString* error);
    void close();
    quint16 port() const;
    void setVerbose(bool verbose) { m_verbose = verbose; }
    /// Applies to connections accepted from now on.
    void setQuickAcknowledgements(bool on) { m_quickAcknowledgements = on; }
    /// Applies to connections accepted from now on; negative: no limit of its own.
    void setLargestUpload(qint64 bytes) { m_largestUpload = bytes; }
    /// requestRecorded() is emitted from now on; before, nothing listens to it (each emission
    /// crosses to another thread).
    void announceRequests() { m_announceRequests = true; }

    /// Answers every held poll whose session has something to deliver or is gone.
    void servicePolls();
    /// Nothing is in flight for the session (see XimssTestServer::isSettled); every live
    /// session when @p sessionId is empty. On the server's thread only.
    bool isSettled(const QString& sessionId) const;
    /// Sends the replies a hold fault kept back, in the order they were made.
    void releaseHeld();
    /// How many replies a hold fault keeps back now.
    int heldCount() const;

Q_SIGNALS:
    void requestRecorded(const XimssTest::RecordedRequest& request);

private:
    struct HeldPoll
    {
        QPointer<HttpConnection> connection;
        int sequence = 0;
        QTimer* timer = nullptr;
        std::optional<Fault> fault;
    };

    void acceptConnections();
    void handleRequest(HttpConnection* connection, const HttpRequest& request);
    HttpResponse route(
        HttpConnection* connection, const RecordedRequest& entry, const XmlElement& package, const QString& parseError);
    /// Answers a package: each request's data elements and "response", in order.
    HttpResponse answerPackage(const XmlElement& package, const QString& parseError, Session* session);
    void startPoll(HttpConnection* connection, const RecordedRequest& entry, const std::optional<Fault>& fault);
    void answerPoll(const QString& sessionId);
    QByteArray pollReply(Session& session);
    void deliver(
        HttpConnection* connection, int sequence, const HttpResponse& response, const std::optional<Fault>& fault);
    void forgetPollsOf(HttpConnection* connection);
    void logRequest(const RecordedRequest& entry) const;
    void logReply(int sequence, const HttpResponse& response, const QString& note = QString()) const;

    ServerState& m_state;
    QRecursiveMutex& m_mutex;
    TlsTcpServer* m_server;
    QHash<QString, HeldPoll> m_polls; ///< by session id; one poll per session
    /// Sessions that have polled at least once: they are settled only with a poll held.
    QSet<QString> m_polling;
    /// Replies held back by a delay or hold fault, by session id.
    QHash<QString, int> m_heldBack;
    struct HeldReply
    {
        QPointer<HttpConnection> connection;
        int sequence = 0;
        HttpResponse response;
        QString sessionId;
    };
    QList<HeldReply> m_held; ///< kept by a hold fault until releaseHeld()
    int m_nextConnectionId = 1;
    std::atomic<bool> m_verbose { false };
    std::atomic<bool> m_quickAcknowledgements { false };
    std::atomic<qint64> m_largestUpload { -1 };
    std::atomic<bool> m_announceRequests { false };
};

} // namespace XimssTest
