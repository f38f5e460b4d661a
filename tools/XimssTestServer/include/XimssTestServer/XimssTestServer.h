#pragma once

#include <QJsonObject>

#include "XimssTestServer/Endpoint.h"
#include "XimssTestServer/Fault.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RecordedRequest.h"
#include "XimssTestServer/ScriptedReply.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/Session.h"

#include <QDateTime>
#include <QObject>
#include <QRecursiveMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVector>
#include <functional>
#include <optional>

namespace XimssTest {

class ServerCore;

/// A loopback stand-in for the groupware server's XIMSS endpoints, for tests.
///
/// The server runs on a thread of its own, so a client under test may block
/// its thread (a local event loop, a blocking queued call) without stalling
/// the server. Every method here may be called from the thread that created
/// the object; none may be called from a request handler.
///
///   XimssTestServer server;
///   server.loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json"));
///   QVERIFY(server.listen());                    // HTTP on 127.0.0.1, a free port
///   const QUrl base = server.baseUrl();          // "http://127.0.0.1:<port>"
///   server.queueMessage(sessionId, XmlElement("alert").setText("hello"));
///   server.scriptReply("noop", ScriptedReply::error(5, "busy"));
///   server.injectFault(Fault::status(503).on(Endpoint::Sync));
///   server.requests();                           // what the client sent
class XimssTestServer : public QObject
{
    Q_OBJECT

public:
    explicit XimssTestServer(QObject* parent = nullptr);
    ~XimssTestServer() override;

    // State.
    bool loadFixture(const QString& path, QString* error = nullptr);
    bool loadFixtureJson(const QByteArray& json, QString* error = nullptr);
    void addAccount(const Account& account);
    /// Runs @p change on the state under the server's lock, then answers held
    /// polls that now have something to deliver.
    void withState(const std::function<void(ServerState&)>& change);
    /// Tests: one request straight to the conference's SFU peer (for example "stats" or
    /// "silenceTransport", with "room" and "peer"), starting it when needed; its result, or
    /// nullopt with the reason in @p error.
    std::optional<QJsonObject> sfuRequest(const QString& op, const QJsonObject& args, QString* error = nullptr);
    /// Keeps the server's durable state (settings, accounts with their mail, preferences and
    /// files, the messages sent) in @p path across restarts of the server: when the file exists,
    /// its state replaces what fixtures gave so far (but the skin files, which the fixtures'
    /// replace: they are installed with the server); otherwise the current state is written
    /// there. From then on every change is written before the request that made it is
    /// answered, and every change made through this object before the call returns.
    /// Sessions are not kept: a restarted server has ended them all. False (with @p error)
    /// when the file cannot be read or written.
    bool useStateFile(const QString& path, QString* error = nullptr);
    /// Writes the durable state (as useStateFile() keeps it) to @p path once, for a server
    /// program started on it (--state); the state file in use, if any, stays the one in use.
    bool saveState(const QString& path, QString* error = nullptr) const;
    /// Replaces the durable state by the one kept in @p path (what a server program left
    /// there), without keeping @p path in use; sessions stay as they are. False (with @p error,
    /// the state unchanged) when the file cannot be read.
    bool loadState(const QString& path, QString* error = nullptr);
    /// Registers (or replaces) the XIMSS behaviour of one request tag.
    void registerHandler(const QString& tag, const RequestHandler& handler, HandlerScope scope = HandlerScope::Session);

    // Listening on 127.0.0.1.
    bool listen(quint16 port = 0);
    bool listenTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port = 0);
    void close();
    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    bool isTls() const { return m_tls; }
    /// "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QUrl baseUrl() const;
    QString errorString() const { return m_errorString; }

    // Sessions.
    /// Opens a session as a successful login would; empty when the login is unknown.
    QString openSession(const QString& login);
    /// Live sessions, of one account when @p login is given.
    QStringList sessionIds(const QString& login = QString()) const;
    bool hasSession(const QString& id) const;
    /// A copy of the session, live or not.
    std::optional<Session> session(const QString& id) const;
    /// Forgets the session: from now on it is an "unknown session".
    bool endSession(const QString& id);
    /// Completes a pending second factor on the server's side (as an approval
    /// on a phone would) and queues the asynchronous "x2authCompleted".
    bool completeSecondFactor(const QString& sessionId);
    /// Sets a named datum from outside the session (as a bound device does)
    /// and queues the asynchronous "sessionDataModified".
    bool setSessionData(const QString& sessionId, const QString& name, const QString& value);
    /// True when nothing is in flight for the session (every live session when @p sessionId
    /// is empty): no request is being received or handled and no reply is being sent or held
    /// back by a delay fault; nothing is queued for its polls or handed out unacknowledged;
    /// and, once the session has polled, a poll is parked. A request the client has not sent
    /// yet is beyond what the server can know: settled says what the server has done, not
    /// what the client will do with it.
    bool isSettled(const QString& sessionId = QString());
    /// Runs this thread's event loop until isSettled(@p sessionId) holds, at most
    /// @p timeoutMs; false at the time-out.
    bool waitSettled(int timeoutMs = 10000, const QString& sessionId = QString());

    // Mail.
    /// Delivers a message (RFC 5322 text) to a mailbox of the account, as
    /// mail from outside would arrive; open views on it are notified.
    /// Returns the new UID, or 0 when there is no such account or mailbox.
    int deliverMessage(const QString& login, const QByteArray& raw, const QStringList& flags = {},
        const QString& mailbox = QStringLiteral("INBOX"));
    /// The same for a message that arrived at @p received (its INTERNALDATE), as mail
    /// already waiting in the mailbox.
    int deliverMessage(const QString& login, const QByteArray& raw, const QStringList& flags, const QString& mailbox,
        const QDateTime& received);
    /// Fills a mailbox with @p count generated messages (the same for the same seed).
    bool generateMessages(const QString& login, const QString& mailbox, int count, quint32 seed = 1);
    /// A copy of one mailbox of an account.
    std::optional<Mailbox> mailbox(const QString& login, const QString& name) const;
    /// The messages sessions submitted or redirected, oldest first.
    QVector<SentMessage> sentMessages() const;

    // The chat service (see src/Handlers/Chat/ChatSessionRequests.h). Users and chats are named
    // as a client names them: a bare user name gets the server's domain, a dialog is named
    // after the other user.
    /// Posts @p body to the chat as @p user, as the user's client would; the new message's id,
    /// or 0 when the user is not in such a chat.
    qint64 postChatMessage(const QString& user, const QString& chatName, const QString& body);
    /// Tells the chat's other participants that @p user is typing ("typing") or recording.
    bool setChatState(const QString& user, const QString& chatName, const QString& state = QStringLiteral("typing"));
    /// Forces the user's presence, told to everyone who has a dialog with the user.
    bool setChatPresence(const QString& user, bool online);
    /// Sends "ping" to the user's chat sessions (every chat session when @p user is empty);
    /// returns how many got it.
    int pingChatSessions(const QString& user = QString());
    /// Ends the chat session of the XIMSS session, as the service would on its side: its task
    /// reference is unknown from then on. False when there is none.
    bool endChatSession(const QString& ximssSessionId);
    /// The task reference of the XIMSS session's chat session; empty when it has none.
    QString chatTaskRef(const QString& ximssSessionId) const;
    /// How many "pong" commands that chat session has sent.
    int chatPongs(const QString& ximssSessionId) const;
    /// The next @p count chat commands named @p eventName (of any user; negative: every one until
    /// cleared) are refused with @p error, as the service refuses a command (its "response"
    /// carries the error), instead of being carried out. An empty @p error clears the refusal.
    void refuseChatCommand(const QString& eventName, const QString& error, int count = 1);
    /// The next @p count chat commands named @p eventName (of any user; negative: every one until
    /// cleared with a count of 0) are taken and never answered.
    void silenceChatCommand(const QString& eventName, int count = 1);
    /// The next @p count chat commands named @p eventName (negative: every one until cleared with
    /// a count of 0) are answered with the reply @p reply carrying @p data (and the command's
    /// "id") instead of being carried out.
    void scriptChatAnswer(const QString& eventName, const QString& reply, const QJsonObject& data, int count = 1);
    /// A copy of the chat that @p user knows as @p chatName.
    std::optional<Chat> chat(const QString& user, const QString& chatName) const;

    // Asynchronous messages: delivered by the session's next poll.
    bool queueMessage(const QString& sessionId, const XmlElement& message);
    /// The same with the message written as XML text; false when it does not parse.
    bool queueMessage(const QString& sessionId, const QString& xml);

    // Scripted replies and faults.
    void scriptReply(const QString& requestTag, const ScriptedReply& reply);
    void injectFault(const Fault& fault);
    void clearScriptsAndFaults();
    /// Sends every reply a hold fault has kept back (Fault::hold()), in order.
    void releaseHeldReplies();
    /// How many replies a hold fault keeps back now: a test waits for a request to be held.
    int heldReplies() const;

    // The request log.
    QVector<RecordedRequest> requests() const;
    QVector<RecordedRequest> requests(Endpoint endpoint) const;
    void clearRequests();
    /// Keeps only the newest @p limit requests; negative keeps all (the default).
    void setRequestLogLimit(int limit);
    /// Logs every request and reply (category "ximss.testserver", info level),
    /// with passwords, credentials, codes and session ids masked.
    void setVerbose(bool verbose);
    /// Off by default: the server acknowledges like an ordinary one (the kernel delays the
    /// acknowledgement of a read by up to 40 ms), so a client that stalls on delayed
    /// acknowledgements shows it. On: every read is acknowledged at once (Linux only).
    /// Applies to connections accepted afterwards.
    void setQuickAcknowledgements(bool on);

    // Uploads to the session's "UPLOAD" URL.
    /// PUTs announcing a body above @p bytes are answered 500 "HTTP request body is too large"
    /// and their connection is closed before the body is read, as a server with a request
    /// size limit does. Negative (the default): no such limit. Applies to connections
    /// accepted afterwards.
    void setLargestUpload(qint64 bytes);

Q_SIGNALS:
    /// A request arrived (emitted on this object's thread).
    void requestReceived(const XimssTest::RecordedRequest& request);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    bool startListening(quint16 port, const QSslCertificate& certificate, const QSslKey& key);
    /// Under m_mutex: the durable state of @p path in place of the present one.
    bool takeKeptState(const QString& path, QString* error);
    // Runs @p step on the server's thread and waits until it has run.
    void onServerThreadAndWait(const std::function<void()>& step);
    void wakePolls();

    mutable QRecursiveMutex m_mutex;
    ServerState m_state;
    QThread m_thread;
    ServerCore* m_core;
    quint16 m_port = 0;
    bool m_tls = false;
    QString m_errorString;
};

} // namespace XimssTest
