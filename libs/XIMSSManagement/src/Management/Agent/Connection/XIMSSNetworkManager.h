#pragma once

#include "Agent/Connection/TransactionErrorCode.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageStorage.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QUrl>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>

class InMessageBase;
class QNetworkAccessManager;
class XIMSSHttpAccess;
class XIMSSHttpPackage;
class QNetworkReply;
class QTimer;

/// The HTTP(S) transport of XIMSS for one user of one account. Every user (connection
/// manager, transaction manager, listener, launcher) owns its own instance, on its own
/// thread. A reply document becomes incoming message objects, emitted one by one; every
/// failure is reported as a TransactionErrorCode; the server's response sequence is kept in
/// the connection record and in the accounts table.
///
/// A transport is used on its owner's thread only (a stop() asked from another thread runs
/// there), so it has no lock of its own: its owners lock themselves both around their calls
/// into it and in the handlers of its signals, and a lock of its own, held through both,
/// took the two in both orders.
class XIMSSNetworkManager : public QObject
{
    Q_OBJECT

public:
    enum class AuthMethod { None = 0, Basic = 1, Negotiate = 2 };
    Q_ENUM(AuthMethod)

    /// Whether the body of @p reply, finished and handled by its transport, was an XIMSS document
    /// (parsed, or the empty "<XIMSS/>"); false for an HTML page, an unparsable body or a failure.
    static bool isXimssDocument(const QNetworkReply* reply);

    XIMSSNetworkManager(QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db, QObject* parent);
    ~XIMSSNetworkManager() override;

    /// A GET; Basic sends the record's credentials, Negotiate leaves the challenge to the HTTP stack.
    QNetworkReply* get(const QUrl& url, AuthMethod method);
    /// A POST of @p body wrapped in the "XIMSS" root element.
    QNetworkReply* put(const QUrl& url, const QByteArray& body, const QString& contentType);
    /// A POST of request elements to the session's sync address.
    QNetworkReply* putTransaction(const QByteArray& body);
    /// The same as a package of requests of the ids @p ids, in order (their answers share those
    /// strings): the same bytes on the wire, the same handling of the answer and the same signals,
    /// with packageFinished() where a reply tells replyFinished(). The package is valid until
    /// packageFinished() for it has been handled; it is told for every package, also when stop()
    /// or the transport's end aborts it.
    XIMSSHttpPackage* sendPackage(const QByteArray& body, QVector<QString> ids);
    QUrl transactionSessionUrl() const;

    /// Parses an XIMSS reply document: stores its "respSeq" and emits one message per element.
    void processReceiveData(const QByteArray& data);

    static void setVerbose(bool verbose);
    static bool isVerbose();

    /// The form in which XIMSS text may reach a log: binary payloads cut, credentials and
    /// session ids masked.
    QString maskedForLog(const QString& text) const;

public Q_SLOTS:
    /// Aborts every pending reply and package; each is reported as ReplyCanceled.
    void stop();
    /// Handles the end of every reply of this transport.
    void onReplyFinished(QNetworkReply* reply);

Q_SIGNALS:
    void messageReceived(QSharedPointer<InMessageBase> message);
    /// Every message of one reply, after each was told through messageReceived().
    void messagesReceived(const InMessages& messages);
    void receivedData(const QByteArray& data);
    void transactionErrorCode(TransactionErrorCode code, const QString& errorText);
    void replyFinished(QNetworkReply* reply);
    /// A package of sendPackage() has ended (where a reply tells replyFinished()).
    void packageFinished(XIMSSHttpPackage* package);

private:
    class ReplyEnd;
    class PackageEnd;
    /// Handles the end of a reply or a package, told by @p end; returns whether its body was
    /// an XIMSS document.
    template <class End>
    bool settle(const End& end);
    void onPackageFinished(XIMSSHttpPackage* package);
    /// The same as the public one; answers whose ids are among @p expected (may be null) share them.
    void processReceiveData(const QByteArray& data, ExpectedIds* expected);
    /// Posts @p body wrapped in the root element with @p request.
    QNetworkReply* post(const QNetworkRequest& request, const QByteArray& body);
    /// The request of a post of @p contentType to @p url.
    QNetworkRequest postRequest(const QUrl& url, const QString& contentType);
    /// @p body wrapped in the root element, as a post sends it (and logs it when verbose).
    QByteArray postBody(const QByteArray& body) const;
    /// Logs the body @p data of a post when the log is verbose.
    void logSending(const QByteArray& data) const;
    template <class End>
    void reportFailure(const End& end, TransactionErrorCode code, const QString& text);
    void storeResponseSequence(int sequence);
    /// Posts the write of the record's response sequence to the accounts database's thread.
    void writeResponseSequence();

    QSharedPointer<XIMSSConnectionInfo> m_info;
    QSqlDatabase m_database;
    XIMSSHttpAccess* m_http = nullptr;
    /// Log masks: binary payloads in logged XML are cut to "...".
    QVector<QPair<QRegularExpression, QString>> m_masks;
    InMessageStorage m_storage;
    Kestrune::Logger m_logger;
    /// Set while a write of the response sequence waits for the accounts database's thread;
    /// shared with that write, which may outlive the transport.
    std::shared_ptr<std::atomic_bool> m_sequenceWritePending;
    /// Holds a write of the response sequence back for SequenceWriteDelay.
    QTimer* m_sequenceWriteTimer = nullptr;
    static constexpr int SequenceWriteDelay = 250; // ms
    /// Whether the last body given to processReceiveData() parsed.
    bool m_lastParseSucceeded = false;

    /// The session's sync address and what it was made of.
    struct SyncUrl
    {
        bool ssl = false;
        QString server;
        int port = 0;
        QString sessionId;
        QUrl url;
    };
    mutable std::optional<SyncUrl> m_syncUrl;
    /// The request of the last plain-HTTP post.
    struct LastPost
    {
        QUrl url;
        QString contentType;
        QNetworkRequest request;
    };
    std::optional<LastPost> m_lastPost;

    static std::atomic_bool s_isVerbose;
};
