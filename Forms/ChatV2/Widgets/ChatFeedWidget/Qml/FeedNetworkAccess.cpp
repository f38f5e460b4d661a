/*
 * Sorts every request of a QML feed's network manager into one of four ways: passed straight
 * through, sent to the account's server with its own TLS settings, fetched under guard, or
 * refused. The managers a factory makes share one policy object, so a changed account applies from
 * their next request on. A guarded fetch first gets the host's addresses, has them judged, and
 * only then starts an inner request, whose headers and body it copies into its own reply while
 * counting the bytes. Two helpers strip addresses of their confidential parts before they are
 * logged.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"

#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace FeedNetworkAccess {

void Policy::setAccount(const Account& account)
{
    QMutexLocker lock(&m_mutex);
    m_account = account;
}

// Returns a copy, so a caller compares scheme, host and port of one and the same account without
// holding the lock.
Account Policy::account() const
{
    QMutexLocker lock(&m_mutex);
    return m_account;
}

bool Policy::isAccountAddress(const QUrl& url) const
{
    // The QML engine's loader threads ask while the GUI thread may change the account.
    const Account own = account();
    // An empty host means no account is set, and then no address counts as its own.
    if (own.host.isEmpty()) {
        return false;
    }
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    const int accountDefault = own.scheme == QLatin1String("https") ? 443 : 80;
    // A port left out on either side stands for its scheme's default: an https account with port
    // -1 matches https URLs of its host with no port or with 443, but not with 8443, and no http
    // URL.
    return url.scheme() == own.scheme && url.host().compare(own.host, Qt::CaseInsensitive) == 0
        && url.port(defaultPort) == (own.port > 0 ? own.port : accountDefault);
}

bool Policy::mayFetch(const QUrl& url) const
{
    if (url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data") || isAccountAddress(url)) {
        return true;
    }
    if (!PreviewAddressPolicy::isAllowedScheme(url)) {
        return false;
    }
    const QHostAddress literal(url.host());
    return literal.isNull() || PreviewAddressPolicy::isAllowed(url, { literal });
}

QString forLog(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString redactWarning(const QString& text)
{
    // Any address in the text loses what follows its path: the attachment addresses carry
    // the session id in their query.
    static const QRegularExpression address(
        QStringLiteral(R"(([a-zA-Z][a-zA-Z0-9+.-]*://)([^\s/?#"']*@)?([^\s?#"']*)([?#][^\s"']*)?)"));
    QString out = text;
    out.replace(address, QStringLiteral("\\1\\3"));
    return out;
}

namespace {

/// A reply from outside the account's server: the host's addresses are checked first (a name
/// that resolves to this machine or a private network is refused), then the body is read up
/// to MaxReplyBytes.
class GuardedReply : public QNetworkReply
{
public:
    using Fetch = std::function<QNetworkReply*(const QNetworkRequest&)>;

    GuardedReply(const QNetworkRequest& request, Fetch fetch, QObject* parent)
        : QNetworkReply(parent)
        , m_fetch(std::move(fetch))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        const QString host = request.url().host();
        if (const auto local = PreviewAddressPolicy::answeredLocally(host)) {
            // Deferred to the event loop, since the caller can connect to the reply's signals only
            // after the constructor returns.
            QTimer::singleShot(0, this, [this, addresses = *local] { proceed(addresses); });
            return;
        }
        if (const auto& resolver = PreviewAddressPolicy::testResolver()) {
            QTimer::singleShot(0, this, [this, addresses = resolver(host)] { proceed(addresses); });
            return;
        }
        m_lookup = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
            // Marks the lookup as over, so that the destructor does not abort it.
            m_lookup = -1;
            proceed(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
    }

    ~GuardedReply() override
    {
        if (m_lookup >= 0) {
            QHostInfo::abortHostLookup(m_lookup);
        }
    }

    void abort() override
    {
        // Aborting the inner reply can already end this one through its finished handler; the fail
        // below then does nothing. Before the inner reply exists, fail alone ends it, and a later
        // proceed stops at m_done.
        if (m_inner) {
            m_inner->abort();
        }
        fail(OperationCanceledError, QStringLiteral("Operation canceled"));
    }

    qint64 bytesAvailable() const override { return m_buffer.size() + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    // Hands out bytes from the front of the buffer and removes them. An empty buffer gives 0 while
    // more may come and -1, the end, once m_done is set.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_buffer.size());
        memcpy(data, m_buffer.constData(), size_t(n));
        m_buffer.remove(0, int(n));
        if (n == 0 && m_done) {
            return -1;
        }
        return n;
    }

private:
    void proceed(const QList<QHostAddress>& addresses)
    {
        if (m_done) {
            return;
        }
        if (!PreviewAddressPolicy::isAllowed(url(), addresses)) {
            fail(ContentAccessDenied, QStringLiteral("Address refused"));
            return;
        }
        QNetworkRequest inner = request();
        // A redirect could lead anywhere, this machine included: none is followed.
        inner.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_inner = m_fetch(inner);
        // Ties the inner reply's lifetime to this one instead of the manager's.
        m_inner->setParent(this);
        connect(m_inner, &QNetworkReply::metaDataChanged, this, [this] {
            for (const auto& pair : m_inner->rawHeaderPairs()) {
                setRawHeader(pair.first, pair.second);
            }
            setAttribute(
                QNetworkRequest::HttpStatusCodeAttribute, m_inner->attribute(QNetworkRequest::HttpStatusCodeAttribute));
            // A declared length over the limit stops the download before its body is read:
            // 10485760 bytes pass, 10485761 do not. The abort reaches the reader through the
            // finished handler.
            const QVariant length = m_inner->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > MaxReplyBytes) {
                m_inner->abort();
                return;
            }
            Q_EMIT metaDataChanged();
        });
        connect(m_inner, &QIODevice::readyRead, this, [this] {
            const QByteArray chunk = m_inner->readAll();
            // The limit applies to all bytes received, not to the buffer, which shrinks as the
            // reader takes from it.
            m_total += chunk.size();
            m_buffer += chunk;
            if (m_total > MaxReplyBytes) {
                m_buffer.clear();
                m_inner->abort();
                return;
            }
            Q_EMIT readyRead();
        });
        connect(m_inner, &QNetworkReply::finished, this, [this] {
            if (m_done) {
                return;
            }
            if (m_total > MaxReplyBytes) {
                fail(UnknownContentError, QStringLiteral("Reply too large"));
                return;
            }
            // Takes bytes that no readyRead announced; they count towards the limit too.
            const QByteArray rest = m_inner->readAll();
            m_total += rest.size();
            if (m_total > MaxReplyBytes) {
                fail(UnknownContentError, QStringLiteral("Reply too large"));
                return;
            }
            m_buffer += rest;
            if (m_inner->error() != NoError) {
                fail(m_inner->error(), QStringLiteral("Download failed"));
                return;
            }
            // Set before the signal, so that a reader who drains the buffer in its slot gets the
            // end of the data.
            m_done = true;
            setFinished(true);
            Q_EMIT finished();
        });
    }

    // Ends the reply with an error; the first ending wins. The state is set at once, while the
    // signals wait for the event loop, and are dropped if the reply is deleted before then.
    void fail(NetworkError code, const QString& text)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        setError(code, text);
        setFinished(true);
        QTimer::singleShot(0, this, [this, code] {
            Q_EMIT errorOccurred(code);
            Q_EMIT finished();
        });
    }

    Fetch m_fetch;
    QPointer<QNetworkReply> m_inner;
    QByteArray m_buffer;
    qint64 m_total = 0;
    int m_lookup = -1;
    bool m_done = false;
};

/// A reply that fails at once: the address is not one the feed may reach.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("Address refused"));
        setFinished(true);
        // Deferred for the same reason as in GuardedReply: nobody is connected yet.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT errorOccurred(ContentAccessDenied);
            Q_EMIT finished();
        });
    }
    void abort() override { }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

class FeedManager : public QNetworkAccessManager
{
public:
    FeedManager(QSharedPointer<Policy> policy, QObject* parent)
        : QNetworkAccessManager(parent)
        , m_policy(std::move(policy))
    {
    }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        const QUrl url = request.url();
        if (url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data") || url.isLocalFile()) {
            return QNetworkAccessManager::createRequest(op, request, data);
        }
        // Comes before the address rules, so that an account server on this machine or a private
        // network stays reachable, and with any operation, not just GET.
        if (m_policy->isAccountAddress(url)) {
            // The account's server is verified as its connection verifies it: with the system's
            // authorities and, for the loopback server the program was told to trust, its own.
            QNetworkRequest verified(request);
            verified.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(url));
            return QNetworkAccessManager::createRequest(op, verified, data);
        }
        if (op != GetOperation || !m_policy->mayFetch(url)) {
            return new RefusedReply(request, this);
        }
        return new GuardedReply(
            request,
            [this](const QNetworkRequest& inner) {
                // The base class is called by name: going through the virtual method would wrap
                // the inner request in another GuardedReply, without end.
                return QNetworkAccessManager::createRequest(GetOperation, inner, nullptr);
            },
            this);
    }

private:
    QSharedPointer<Policy> m_policy;
};

} // namespace

Factory::Factory(QSharedPointer<Policy> policy)
    : m_policy(std::move(policy))
{
}

QNetworkAccessManager* Factory::create(QObject* parent)
{
    auto* manager = new FeedManager(m_policy, parent);
    // The default for requests that set no redirect policy of their own, such as those passed on
    // to the account's server; GuardedReply overrides it for its inner request.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

} // namespace FeedNetworkAccess
