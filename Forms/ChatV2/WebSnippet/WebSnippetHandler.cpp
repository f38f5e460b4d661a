#include "Forms/ChatV2/WebSnippet/WebSnippetHandler.h"

#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetParser.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextCodec>
#include <QtConcurrent>

namespace {

/// The page text of a body (up to its first zero byte, or decoded with the charset the
/// Content-Type names) read into its preview. Worker thread.
WebSnippet readPage(const QByteArray& body, const QString& contentType, const QString& pageUrl)
{
    const int zero = body.indexOf('\0');
    QString text = QString::fromUtf8(zero == -1 ? body : body.left(zero));
    const int charset = contentType.indexOf(QLatin1String("charset="));
    if (!body.isEmpty() && charset != -1) {
        QString name = contentType.mid(contentType.indexOf(QLatin1Char('=')) + 1).trimmed();
        name.remove(QLatin1Char('"'));
        name.remove(QLatin1Char('\''));
        QTextCodec* codec = QTextCodec::codecForName(name.toUtf8());
        if (!codec) {
            qWarning().noquote() << "invalid codec " + name;
        } else if (codec->name() != "UTF-8") {
            text = codec->toUnicode(body);
        }
    }
    return WebSnippetParser::Parse(text, pageUrl);
}

/// Errors after which the next checked address of the host is tried: nothing was exchanged.
bool isConnectFailure(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError
        || error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::TemporaryNetworkFailureError
        || error == QNetworkReply::NetworkSessionFailedError;
}

} // namespace

WebSnippetHandler::WebSnippetHandler(const QUrl& url, QObject* parent)
    : QObject(parent)
    , m_url(url)
    , m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &WebSnippetHandler::onReplyFinished);
    connect(&m_reading, &QFutureWatcher<WebSnippet>::finished, this, &WebSnippetHandler::onPageRead);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        if (m_reply) {
            m_reply->abort();
        } else {
            refuse();
        }
    });
}

WebSnippetHandler::~WebSnippetHandler()
{
    if (m_lookupId != -1) {
        QHostInfo::abortHostLookup(m_lookupId);
    }
}

void WebSnippetHandler::start()
{
    if (m_done) {
        return;
    }
    m_body.clear();
    m_contentType.clear();
    m_timer.start(m_timeoutMs);
    if (!PreviewAddressPolicy::isAllowedScheme(m_url) || m_url.toEncoded().size() > MaxUrlBytes) {
        refuse();
        return;
    }
    const QString host = m_url.host();
    if (const auto local = PreviewAddressPolicy::answeredLocally(host)) {
        request(*local);
        return;
    }
    if (const auto& resolver = PreviewAddressPolicy::testResolver()) {
        request(resolver(host));
        return;
    }
    m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
        m_lookupId = -1;
        request(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
    });
}

void WebSnippetHandler::request(const QList<QHostAddress>& addresses)
{
    if (!PreviewAddressPolicy::isAllowed(m_url, addresses)) {
        qDebug() << "Link preview refused for a host of this machine or its networks";
        refuse();
        return;
    }
    m_addresses = addresses;
    m_requested << m_url;
    send();
}

void WebSnippetHandler::send()
{
    const QHostAddress address = m_addresses.takeFirst();
    QNetworkRequest request(m_url);
    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::AutoVerifyPeer);
    request.setSslConfiguration(tls);
    if (QHostAddress(m_url.host()).isNull()) {
        // Pinned to the address that was checked: a second lookup could answer otherwise.
        QUrl pinned = m_url;
        pinned.setHost(address.toString());
        request.setUrl(pinned);
        QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
        const int defaultPort = m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
        if (m_url.port() != -1 && m_url.port() != defaultPort) {
            host += ':' + QByteArray::number(m_url.port());
        }
        request.setRawHeader("Host", host);
        request.setPeerVerifyName(m_url.host());
    }
    request.setRawHeader("User-Agent", "facebookexternalhit/1.1");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WebSnippetHandler::onMetaData);
    connect(m_reply, &QIODevice::readyRead, this, &WebSnippetHandler::onReadyRead);
}

void WebSnippetHandler::onMetaData()
{
    if (!m_reply) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 301 || status == 302) {
        return;
    }
    m_contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (!m_contentType.trimmed().startsWith(QLatin1String("text/html"), Qt::CaseInsensitive)) {
        // Not a page: nothing of it is read.
        m_reply->abort();
    }
}

void WebSnippetHandler::onReadyRead()
{
    if (!m_reply) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 301 || status == 302) {
        m_reply->readAll();
        return;
    }
    m_body += m_reply->read(MaxBodyBytes - m_body.size());
    if (m_body.size() >= MaxBodyBytes) {
        m_reply->abort();
    }
}

void WebSnippetHandler::onReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (m_done || reply != m_reply) {
        return;
    }
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 && m_body.isEmpty() && !m_addresses.isEmpty() && isConnectFailure(reply->error())) {
        m_contentType.clear();
        send();
        return;
    }
    if (status == 301 || status == 302) {
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
        // Against the address as named, not the pinned one the reply went to.
        const QUrl next = m_url.resolved(location);
        qDebug() << "Link preview redirected";
        if (!location.isValid() || location.isEmpty() || ++m_redirects > MaxRedirects) {
            refuse();
            return;
        }
        m_url = next;
        start();
        return;
    }
    if (reply->bytesAvailable() > 0 && m_body.size() < MaxBodyBytes) {
        m_body += reply->read(MaxBodyBytes - m_body.size());
    }
    const bool isPage = m_contentType.trimmed().startsWith(QLatin1String("text/html"), Qt::CaseInsensitive);
    finish(isPage ? m_body : QByteArray(), m_contentType);
}

void WebSnippetHandler::refuse()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->abort();
    }
    finish(QByteArray(), QString());
}

void WebSnippetHandler::finish(const QByteArray& body, const QString& contentType)
{
    if (m_done) {
        return;
    }
    m_done = true;
    m_timer.stop();
    m_reading.setFuture(QtConcurrent::run(readPage, body, contentType, m_url.toString()));
    m_body.clear();
}

void WebSnippetHandler::onPageRead()
{
    m_snippet = m_reading.result();
    Q_EMIT finished();
}
