#include "Agent/Connection/IHttpApi.h"

#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/Connection/XIMSSHttpAccess.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/ReplyTimeout.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>

namespace {

/// The most bytes of a piece that are looked at for an error object of the service.
constexpr int MaxErrorObject = 65536;

std::optional<IHttpApi::Error> messengerError(const QByteArray& bytes)
{
    if (bytes.size() > MaxErrorObject) {
        return std::nullopt;
    }
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.startsWith('{')) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(trimmed);
    const QJsonObject object = document.object();
    if (!document.isObject() || !object.contains(QStringLiteral("errorNum"))
        || !object.contains(QStringLiteral("errorText"))) {
        return std::nullopt;
    }
    const QJsonValue number = object.value(QStringLiteral("errorNum"));
    const double value = number.toDouble();
    const int code = number.isDouble() && value == double(qint64(value)) ? int(value) : 0;
    return IHttpApi::Error { IHttpApi::ErrorType::Messenger, object.value(QStringLiteral("errorText")).toString(),
        code };
}

} // namespace

IHttpApi::IHttpApi(const XIMSSConnectionInfo& info, QObject* parent)
    : QObject(parent)
    , m_info(info)
    , m_logger(
          Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("network-%1").arg(info.getUserName())))
{
}

IHttpApi::~IHttpApi()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QNetworkAccessManager* IHttpApi::manager()
{
    // Made on first use, where the downloads run, and gone with the application.
    static QPointer<XIMSSHttpAccess> shared;
    LIB_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
        "Chat downloads run on the GUI thread");
    if (!shared) {
        shared = new XIMSSHttpAccess(QCoreApplication::instance());
    }
    return shared;
}

QUrl IHttpApi::url(const XIMSSConnectionInfo& info)
{
    QUrl url;
    url.setScheme(info.currentProtocol());
    url.setHost(info.getServer());
    if (info.isRemotePortSet()) {
        url.setPort(info.getRemotePort());
    }
    url.setPath(QStringLiteral("/sys/imserver.wtlx"));
    return url;
}

QByteArray IHttpApi::payload(std::optional<qint64> offset) const
{
    QJsonObject parameters = params();
    if (offset) {
        parameters.insert(QStringLiteral("offset"), double(*offset));
        parameters.insert(QStringLiteral("size"), double(MaxChunkSize));
    }
    const QJsonObject body { { QStringLiteral("sessionId"), m_info.getSessionId() },
        { QStringLiteral("op"), operation() }, { QStringLiteral("params"), parameters } };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void IHttpApi::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    request(m_expectedSize > MaxChunkSize ? std::optional<qint64>(0) : std::nullopt);
}

void IHttpApi::stop()
{
    if (!m_reply || !m_running) {
        return;
    }
    m_stopped = true;
    m_reply->abort();
}

void IHttpApi::request(std::optional<qint64> offset)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    QNetworkRequest request(url(m_info));
    // The peer is verified; the demo's loopback server is trusted through its own authority.
    request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(request.url()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setHeader(QNetworkRequest::UserAgentHeader,
        QStringLiteral("MaerluneDesktop/%1").arg(QCoreApplication::applicationVersion()).toUtf8());
    // A download of unknown size (the account's chat probe at every sign-in, a photo) leaves in
    // one write on a connection with low delay: Qt's own stack writes the body apart from the
    // headers, and an ordinary server's delayed acknowledgement of those holds the body back
    // by up to 40 ms. A file of known size keeps Qt's stack, which reports its progress as the
    // bytes come (a direct reply hands its body over whole).
    request.setAttribute(XIMSSHttpAccess::DirectAttribute, m_expectedSize == InvalidSize);
    m_requestStart = m_data.size();
    m_reply = manager()->post(request, payload(offset));
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &IHttpApi::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &IHttpApi::onFinished);
    if (m_timeout.count() > 0) {
        new ReplyTimeout(m_logger, m_reply, m_timeout);
    }
}

void IHttpApi::onReadyRead()
{
    if (!m_reply || !m_reply->isOpen()) {
        return;
    }
    m_data += m_reply->readAll();
    Q_EMIT progress(quint64(m_data.size()), quint64(m_expectedSize));
}

void IHttpApi::keepFirstError(const Error& error)
{
    if (m_error.type == ErrorType::None) {
        m_error = error;
    }
}

void IHttpApi::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    if (m_stopped) {
        KLOG_WARNING(m_logger, "Stopped");
        end(Error { ErrorType::Http, QStringLiteral("Stopped by the client"), 0 });
        return;
    }
    if (reply->isOpen()) {
        m_data += reply->readAll();
    }
    if (reply->error() != QNetworkReply::NoError) {
        keepFirstError(Error { ErrorType::Http, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() });
    } else if (auto error = messengerError(m_data.mid(int(m_requestStart)))) {
        keepFirstError(*error);
    }
    const qint64 brought = m_data.size() - m_requestStart;
    if (!hasError() && m_expectedSize != InvalidSize && m_data.size() < m_expectedSize) {
        if (brought == 0) {
            // The same offset again would bring nothing again.
            keepFirstError(Error { ErrorType::Http, QStringLiteral("No data received"), 0 });
        } else {
            request(m_data.size());
            return;
        }
    }
    if (!hasError()) {
        if (auto refusal = complete()) {
            keepFirstError(*refusal);
        }
    }
    end(m_error);
}

void IHttpApi::end(const Error& error)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_running = false;
    if (m_stopped) {
        m_error = error;
        Q_EMIT fail(error.code, error.text);
    } else if (error.type != ErrorType::None) {
        KLOG_WARNING(m_logger, "Failed: {}/{}", error.code, error.text);
        Q_EMIT fail(error.code, error.text);
    } else {
        Q_EMIT success();
    }
    Q_EMIT finished();
}
