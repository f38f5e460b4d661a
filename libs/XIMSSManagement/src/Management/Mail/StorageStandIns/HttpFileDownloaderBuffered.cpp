/*
 * Runs one GET at a time and keeps the whole body in memory. A non-null reply pointer marks a
 * running transfer; success, failure and cancellation all end in the finished handler, which
 * clears that pointer and then emits exactly one signal.
 */
#include "Mail/StorageStandIns/HttpFileDownloaderBuffered.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpFileDownloaderBuffered::HttpFileDownloaderBuffered(QObject* parent)
    : QObject(parent)
{
}

HttpFileDownloaderBuffered::~HttpFileDownloaderBuffered()
{
    if (m_reply) {
        // abort() emits finished(), so the connection is cut first; otherwise the handler would
        // emit signals from an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool HttpFileDownloaderBuffered::start()
{
    if (m_reply || !m_url.isValid()) {
        return false;
    }
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_url.scheme() == QLatin1String("https")) {
        request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(m_url));
    }
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownloaderBuffered::onFinished);
    return true;
}

void HttpFileDownloaderBuffered::stop()
{
    if (m_reply) {
        // The abort reaches onFinished() as OperationCanceledError, which becomes stopped().
        m_reply->abort();
    }
}

void HttpFileDownloaderBuffered::onFinished()
{
    QNetworkReply* reply = m_reply;
    // Cleared before any signal, so a connected slot may already call start() again.
    m_reply = nullptr;
    m_data = reply->readAll();
    reply->deleteLater();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        Q_EMIT stopped();
    } else if (reply->error() != QNetworkReply::NoError) {
        qCritical().noquote() << "Download failed: " + reply->errorString();
        Q_EMIT exceptionReceived(tr("Download failed: %1.").arg(reply->errorString()));
    } else {
        Q_EMIT complete();
    }
}
