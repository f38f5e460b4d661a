#include "Agent/Connection/XIMSSNetworkManager.h"

#include "Agent/Connection/AccountsDbWriter.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/XIMSSHttpAccess.h"
#include "Agent/Connection/XIMSSHttpPackage.h"
#include "Agent/Connection/XIMSSHttpReply.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "LibAssertion/ArgumentWarning.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/ArgumentGuard.h"
#include "Utils/BackgroundWorker.h"

#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <xmlParser/xmlParser.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr int MaxLoggedBody = 999999;
constexpr int BigDataPrefix = 200;

const QByteArray& ximssOpen()
{
    static const QByteArray tag = QByteArrayLiteral("<XIMSS>");
    return tag;
}

const QByteArray& ximssClose()
{
    static const QByteArray tag = QByteArrayLiteral("</XIMSS>");
    return tag;
}

/// Log lines show traffic bytes one by one as Latin-1 characters, up to a first zero byte.
QString latin1(const char* data)
{
    return QString::fromLatin1(data);
}

QString latin1(const QByteArray& data)
{
    return QString::fromLatin1(data.constData());
}

/// The signed decimal number at the start of @p text ("17;x" gives 17); 0 without leading digits.
int leadingNumber(const char* text)
{
    if (!text) {
        return 0;
    }
    const long long number = std::strtoll(text, nullptr, 10);
    return int(std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// The whole body of a finished reply. The transport's own replies share theirs; others are
/// read in one piece of its size: readAll() of a sequential device starts with a block of
/// 16 KiB, which is freed again at once, for every reply.
QByteArray readBody(QNetworkReply* reply)
{
    auto* own = qobject_cast<XIMSSHttpReply*>(reply);
    QByteArray body = own ? own->readUnread() : reply->read(reply->bytesAvailable());
    if (!reply->atEnd()) {
        body += reply->readAll();
    }
    return body;
}

/// Frees a buffer of the XML kit when it leaves scope.
struct XmlString
{
    explicit XmlString(XMLSTR text)
        : text(text)
    {
    }
    ~XmlString() { XMLNode::freeXMLString(text); }
    XmlString(const XmlString&) = delete;
    XmlString& operator=(const XmlString&) = delete;
    XMLSTR text;
};

} // namespace

namespace {

/// The outcome on a reply of Qt's own stack; the transport's own replies keep it in a member
/// (a dynamic property costs every package an allocation and a table).
const char* const XimssDocumentProperty = "ximssDocument";

} // namespace

std::atomic_bool XIMSSNetworkManager::s_isVerbose { false };

XIMSSNetworkManager::XIMSSNetworkManager(
    QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db, QObject* parent)
    : QObject(parent)
    , m_info(info)
    , m_database(db)
    , m_http(new XIMSSHttpAccess(this))
    , m_logger(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info))
    , m_sequenceWritePending(std::make_shared<std::atomic_bool>(false))
{
    qRegisterMetaType<TransactionErrorCode>("TransactionErrorCode");
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    m_http->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP

    m_masks = {
        { QRegularExpression(QStringLiteral("<BINVAL>.*?<\\/BINVAL>")), QStringLiteral("<BINVAL>...</BINVAL>") },
        // Message parts and instant-message texts are the user's mail and chats: a verbose log
        // keeps their element, never their content, also when a cut text leaves them open.
        { QRegularExpression(QStringLiteral("<MIME((?:\\s[^>]*)?)(?<!/)>(.*?)(?:<\\/MIME>|$)"),
              QRegularExpression::DotMatchesEverythingOption),
            QStringLiteral("<MIME\\1>...</MIME>") },
        { QRegularExpression(QStringLiteral("<body((?:\\s[^>]*)?)(?<!/)>(.*?)(?:<\\/body>|$)"),
              QRegularExpression::DotMatchesEverythingOption),
            QStringLiteral("<body\\1>...</body>") },
        { QRegularExpression(
              QStringLiteral("<fileData(.*?)>(.*?)<\\/fileData>"), QRegularExpression::DotMatchesEverythingOption),
            QStringLiteral("<fileData\\1>...</fileData>") },
        { QRegularExpression(QStringLiteral("<base64>.*?<\\/base64>")), QStringLiteral("<base64>...</base64>") },
    };

    connect(m_http, &QNetworkAccessManager::finished, this, &XIMSSNetworkManager::onReplyFinished);
    connect(m_http, &XIMSSHttpAccess::packageFinished, this, &XIMSSNetworkManager::onPackageFinished);

    m_sequenceWriteTimer = new QTimer(this);
    m_sequenceWriteTimer->setSingleShot(true);
    m_sequenceWriteTimer->setInterval(SequenceWriteDelay);
    connect(m_sequenceWriteTimer, &QTimer::timeout, this, &XIMSSNetworkManager::writeResponseSequence);
}

XIMSSNetworkManager::~XIMSSNetworkManager()
{
    stop();
    // A write still waiting is made now: the record's sequence outlives the transport.
    if (m_sequenceWriteTimer->isActive()) {
        m_sequenceWriteTimer->stop();
        writeResponseSequence();
    }
}

QNetworkReply* XIMSSNetworkManager::get(const QUrl& url, AuthMethod method)
{
    QNetworkRequest request = XIMSS::sessionRequest(url);
    if (method == AuthMethod::Basic) {
        const QByteArray credentials = (m_info->getLogin() + QLatin1Char(':') + m_info->getPassword()).toUtf8();
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Basic ") + credentials.toBase64());
    }
    request.setRawHeader(QByteArrayLiteral("X-ReasonText"), QByteArrayLiteral("yes"));
    // Authentication is left to Qt's stack; the long poll and other plain GETs go the short way.
    request.setAttribute(XIMSSHttpAccess::DirectAttribute, method == AuthMethod::None);
    return m_http->send(QNetworkAccessManager::GetOperation, request, QByteArray());
}

QNetworkReply* XIMSSNetworkManager::put(const QUrl& url, const QByteArray& body, const QString& contentType)
{
    return post(postRequest(url, contentType), body);
}

QNetworkRequest XIMSSNetworkManager::postRequest(const QUrl& url, const QString& contentType)
{
    // Every package of a session goes to the same address with the same headers: the request
    // of the last post is kept while they stay. Not over TLS, whose settings are read anew for
    // every request (the trusted authorities may change).
    if (!m_lastPost || m_lastPost->url != url || m_lastPost->contentType != contentType) {
        QNetworkRequest request = XIMSS::sessionRequest(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        request.setAttribute(XIMSSHttpAccess::DirectAttribute, true);
        if (url.scheme() != QLatin1String("http")) {
            m_lastPost.reset();
            return request;
        }
        m_lastPost = LastPost { url, contentType, request };
    }
    return m_lastPost->request;
}

QNetworkReply* XIMSSNetworkManager::post(const QNetworkRequest& request, const QByteArray& body)
{
    return m_http->send(QNetworkAccessManager::PostOperation, request, postBody(body));
}

QByteArray XIMSSNetworkManager::postBody(const QByteArray& body) const
{
    QByteArray data;
    // Appended as bytes: += of a whole array into an empty one would share it and drop the
    // reserved block.
    data.reserve(ximssOpen().size() + body.size() + ximssClose().size());
    data.append(ximssOpen().constData(), ximssOpen().size());
    data.append(body.constData(), body.size());
    data.append(ximssClose().constData(), ximssClose().size());
    logSending(data);
    return data;
}

void XIMSSNetworkManager::logSending(const QByteArray& data) const
{
    if (!isVerbose()) {
        return;
    }
    if (data.size() <= MaxLoggedBody) {
        KLOG_INFO(m_logger, "Sending: {}", maskedForLog(latin1(data)));
    } else {
        // The cut may fall inside a secret or a message part: the masking takes an
        // unterminated value or part whole.
        KLOG_INFO(m_logger, "Sending big data: {} ...", maskedForLog(latin1(data.left(BigDataPrefix))));
    }
}

QNetworkReply* XIMSSNetworkManager::putTransaction(const QByteArray& body)
{
    return put(transactionSessionUrl(), body, QStringLiteral("application/xml"));
}

XIMSSHttpPackage* XIMSSNetworkManager::sendPackage(const QByteArray& body, QVector<QString> ids)
{
    const QNetworkRequest request = postRequest(transactionSessionUrl(), QStringLiteral("application/xml"));
    // The root element's tags are written around the body straight into the request.
    if (isVerbose()) {
        logSending(ximssOpen() + body + ximssClose());
    }
    return m_http->sendPackage(
        request, XIMSSHttpAccess::Body { ximssOpen(), body, ximssClose() }, ExpectedIds(std::move(ids)));
}

QUrl XIMSSNetworkManager::transactionSessionUrl() const
{
    // Built again only when what it is made of has changed.
    SyncUrl current { m_info->getSSL(), m_info->getServer(), m_info->getRemotePort(), m_info->getSessionId(), {} };
    if (!m_syncUrl || m_syncUrl->ssl != current.ssl || m_syncUrl->port != current.port
        || m_syncUrl->server != current.server || m_syncUrl->sessionId != current.sessionId) {
        current.url = XIMSS::Urls::sessionUrl(m_info);
        m_syncUrl = std::move(current);
    }
    return m_syncUrl->url;
}

QString XIMSSNetworkManager::maskedForLog(const QString& text) const
{
    QString masked = text;
    for (const auto& mask : m_masks) {
        masked.replace(mask.first, mask.second);
    }
    return LogMasking::maskSecrets(masked);
}

/// A reply's end, as settle() reads it.
class XIMSSNetworkManager::ReplyEnd
{
public:
    explicit ReplyEnd(QNetworkReply* reply)
        : m_reply(reply)
        , m_own(qobject_cast<XIMSSHttpReply*>(reply))
    {
    }
    QNetworkReply::NetworkError error() const { return m_reply->error(); }
    QString errorString() const { return m_reply->errorString(); }
    int status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QString reason() const { return m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(); }
    QByteArray body() const { return readBody(m_reply); }
    ExpectedIds* expectedIds() const { return m_own ? &m_own->expectedIds() : nullptr; }
    void tellFinished(XIMSSNetworkManager* transport) const { Q_EMIT transport->replyFinished(m_reply); }
    XIMSSHttpReply* own() const { return m_own; }

private:
    QNetworkReply* const m_reply;
    XIMSSHttpReply* const m_own;
};

/// A package's end, as settle() reads it.
class XIMSSNetworkManager::PackageEnd
{
public:
    explicit PackageEnd(XIMSSHttpPackage* package)
        : m_package(package)
    {
    }
    QNetworkReply::NetworkError error() const { return m_package->error(); }
    QString errorString() const { return m_package->errorString(); }
    int status() const { return m_package->statusCode(); }
    QString reason() const { return m_package->reasonPhrase(); }
    const QByteArray& body() const { return m_package->body(); }
    ExpectedIds* expectedIds() const { return &m_package->expectedIds(); }
    void tellFinished(XIMSSNetworkManager* transport) const { Q_EMIT transport->packageFinished(m_package); }

private:
    XIMSSHttpPackage* const m_package;
};

template <class End>
bool XIMSSNetworkManager::settle(const End& end)
{
    // The texts are named with their class: the tools that list them read this template's
    // parameter as the class.
    if (end.error() == QNetworkReply::OperationCanceledError) {
        reportFailure(end, ReplyCanceled, XIMSSNetworkManager::tr("Network reply was canceled!"));
        return false;
    }
    if (end.error() != QNetworkReply::NoError) {
        // The error text names the URL, and a session URL names the session id: the text
        // becomes a transaction's response text, which is logged and shown.
        reportFailure(end, NetworkFailure,
            XIMSSNetworkManager::tr("Network failed: %1.").arg(LogMasking::maskSessionIds(end.errorString())));
        return false;
    }
    const QByteArray body = end.body().trimmed();
    if (body.isEmpty()) {
        reportFailure(end, NetworkFailure, XIMSSNetworkManager::tr("Empty data received!"));
        return false;
    }
    end.tellFinished(this);
    if (body == "<XIMSS/>") {
        return true;
    }
    Q_EMIT receivedData(body);
    if (body.startsWith("<XIMSS") && body.endsWith("</XIMSS>")) {
        processReceiveData(body, end.expectedIds());
        return m_lastParseSucceeded;
    }
    Q_EMIT transactionErrorCode(
        ProtocolNotSupported, XIMSSNetworkManager::tr("XIMSS protocol is not supported by server!"));
    return false;
}

void XIMSSNetworkManager::onReplyFinished(QNetworkReply* reply)
{
    if (XIMSSHttpAccess::isPackageCarrier(reply)) {
        // Its package tells the end (onPackageFinished()).
        return;
    }
    // Set once, when the reply has been handled: its readers are told of the reply's end after
    // this (QNetworkReply::finished, connected after the access manager's own handler).
    const ReplyEnd end(reply);
    const bool document = settle(end);
    if (XIMSSHttpReply* own = end.own()) {
        own->setXimssDocument(document);
    } else {
        reply->setProperty(XimssDocumentProperty, document);
    }
    reply->deleteLater();
}

void XIMSSNetworkManager::onPackageFinished(XIMSSHttpPackage* package)
{
    settle(PackageEnd(package));
}

bool XIMSSNetworkManager::isXimssDocument(const QNetworkReply* reply)
{
    if (const auto* own = qobject_cast<const XIMSSHttpReply*>(reply)) {
        return own->isXimssDocument();
    }
    return reply->property(XimssDocumentProperty).toBool();
}

template <class End>
void XIMSSNetworkManager::reportFailure(const End& end, TransactionErrorCode code, const QString& text)
{
    const int status = end.status();
    const QString reason = end.reason();
    if (code == ReplyCanceled) {
        // Only the program cancels a reply (its stop, a request's time-out, which warns itself).
        KLOG_INFO(m_logger, "HTTP request cancelled");
    } else {
        // A server that restarts refuses or drops the connection and then no longer knows the
        // session (550); the connection manager answers with a reconnection or a new login, so
        // these are told as warnings. Every other failure is critical.
        const QNetworkReply::NetworkError error = end.error();
        const bool connectionLoss = error == QNetworkReply::ConnectionRefusedError
            || error == QNetworkReply::RemoteHostClosedError || status == 550;
        const Kestrune::LoggerLevel level
            = connectionLoss ? Kestrune::LoggerLevel::warning : Kestrune::LoggerLevel::critical;
        KLOG_AT(m_logger, level, "HTTP request failed!");
        KLOG_AT(m_logger, level, "  NetworkError={}, statusCode={}, reasonText='{}'", int(error), status, reason);
    }
    Q_EMIT transactionErrorCode(code, text);
    end.tellFinished(this);
}

void XIMSSNetworkManager::processReceiveData(const QByteArray& data)
{
    processReceiveData(data, nullptr);
}

void XIMSSNetworkManager::processReceiveData(const QByteArray& data, ExpectedIds* expected)
{
    m_lastParseSucceeded = false;
    if (data.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("data"), "' is empty!");
        return;
    }

    XMLResults results;
    XMLNode root;
    try {
        root = XMLNode::parseString(data.constData(), static_cast<std::size_t>(data.size()), nullptr, &results);
    } catch (const std::bad_alloc& error) {
        KLOG_CRITICAL(m_logger, "bad_alloc exception handled.\n {}", error.what());
        return;
    }
    if (results.error != eXMLErrorNone || root.isEmpty()) {
        if (results.error == eXMLErrorOutOfMemory) {
            KLOG_CRITICAL(m_logger, "bad_alloc exception handled.\n {}", XMLNode::getError(results.error));
            return;
        }
        KLOG_CRITICAL(m_logger,
            "===== XML PARSE ERROR =========\nError Line:   {}\nError Column: {}\nError Text:   {}\n"
            "===== END XML PARSE ERROR =====",
            results.nLine, results.nColumn, XMLNode::getError(results.error));
        // The raw body may carry session ids and passwords like any other logged traffic.
        KLOG_CRITICAL(m_logger, "Received packed: {}", maskedForLog(latin1(data)));
        return;
    }
    m_lastParseSucceeded = true;

    if (qstrcmp(root.getName(), "XIMSS") != 0) {
        if (const QSharedPointer<InMessageBase> message = m_storage.createFrom(root)) {
            Q_EMIT messageReceived(message);
            Q_EMIT messagesReceived(InMessages { message });
        } else {
            KLOG_CRITICAL(m_logger, "Can't restore message {}", latin1(root.getName()));
        }
        return;
    }

    if (root.isAttributeSet("respSeq")) {
        storeResponseSequence(leadingNumber(root.getAttribute("respSeq")));
    }

    // Every element is read first and the messages are handed on back to back: their receivers
    // pass them to another thread, which then takes them in one go instead of being woken
    // for each.
    const int count = root.nChildNode();
    InMessages messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        const XMLNode element = root.getChildNode(i);
        QSharedPointer<InMessageBase> message = m_storage.createFrom(element, expected);
        if (!message) {
            KLOG_CRITICAL(m_logger, "Can't restore message {}", latin1(element.getName()));
            continue;
        }
        if (isVerbose()) {
            const XmlString text(element.createXMLString(1));
            const QString id = message->id();
            KLOG_INFO(m_logger, "Processing message {} ({})", message->printableName(),
                id == QLatin1String("none") ? QStringLiteral("async") : QStringLiteral("id = %1").arg(id));
            KLOG_INFO(m_logger, "Incoming message: {}", maskedForLog(latin1(text.text)));
        }
        messages.append(std::move(message));
    }
    // A worker that takes them is woken once for the lot.
    const BackgroundWorker::WakeBatch wakeOnce;
    // The transaction manager's transport has no receiver of single messages: a reply of many
    // answers then costs no emission per message.
    static const QMetaMethod singleMessage = QMetaMethod::fromSignal(&XIMSSNetworkManager::messageReceived);
    if (isSignalConnected(singleMessage)) {
        for (const QSharedPointer<InMessageBase>& message : qAsConst(messages)) {
            Q_EMIT messageReceived(message);
        }
    }
    if (!messages.isEmpty()) {
        Q_EMIT messagesReceived(messages);
    }
}

void XIMSSNetworkManager::storeResponseSequence(int sequence)
{
    // Replies of the transaction manager's and the listener's transports can be settled in
    // either order: the record only ever moves forward.
    if (!m_info->raiseLastRespSeq(sequence)) {
        return;
    }
    if (!m_database.isValid() || m_sequenceWritePending->exchange(true)) {
        return;
    }
    // The write runs on the database's thread (the GUI thread), so it waits a little: the
    // reply's messages go first (a call's dialog paints meanwhile) and one write covers every
    // reply of a burst. A stored sequence that lags is harmless: a session restored from it
    // is sent again what came after it, and handling a message twice changes nothing.
    m_sequenceWriteTimer->start();
}

void XIMSSNetworkManager::writeResponseSequence()
{
    // Only the sequence column is written, on the thread that owns the connection, with the
    // record's value at the time of the write (one write covers every advance before it).
    const auto info = m_info;
    const auto pending = m_sequenceWritePending;
    AccountsDbWriter::post(m_database, [info, pending](const QSqlDatabase& db) {
        pending->store(false);
        AgentConnectionDbProvider provider(db);
        if (!provider.updateLastSeq(info->getId(), info->getLastRespSeq())) {
            qWarning() << "Updating connection information in the database failed!";
        }
    });
}

void XIMSSNetworkManager::stop()
{
    // Replies belong to the transport's thread; a stop asked from another thread runs there.
    if (QThread::currentThread() != thread()) {
        onOwnThread(this, [this]() { stop(); });
        return;
    }
    const auto replies = m_http->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        if (reply->isRunning() && !XIMSSHttpAccess::isPackageCarrier(reply)) {
            reply->abort();
        }
    }
    m_http->abortPackages();
}

void XIMSSNetworkManager::setVerbose(bool verbose)
{
    s_isVerbose.store(verbose, std::memory_order_relaxed);
}

bool XIMSSNetworkManager::isVerbose()
{
    return s_isVerbose.load(std::memory_order_relaxed);
}
