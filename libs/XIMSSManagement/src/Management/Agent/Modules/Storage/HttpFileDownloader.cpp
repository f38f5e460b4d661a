#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpFileDownloader::HttpFileDownloader(QObject* parent)
    : QObject(parent)
{
}

HttpFileDownloader::~HttpFileDownloader()
{
    if (m_reply) {
        m_reply->abort();
    }
}

void HttpFileDownloader::setTargetFilePath(const QString& path, qint64 expectedSize)
{
    Q_UNUSED(expectedSize)
    m_file.setFileName(path);
}

bool HttpFileDownloader::start()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text
            = tr("Unable to save file to %1. Error text: %2.").arg(m_file.fileName(), m_file.errorString());
        QTimer::singleShot(0, this, [this, text]() { Q_EMIT exceptionReceived(text); });
        return false;
    }
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_url.scheme() == QLatin1String("https")) {
        request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(m_url));
    }
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this]() { m_file.write(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileDownloader::updateProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownloader::onFinished);
    return true;
}

void HttpFileDownloader::stop()
{
    if (m_reply) {
        m_reply->abort();
    }
}

void HttpFileDownloader::onFinished()
{
    QNetworkReply* reply = m_reply;
    m_file.write(reply->readAll());
    m_file.close();
    reply->deleteLater();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        Q_EMIT stopped();
    } else if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT exceptionReceived(reply->errorString());
    } else {
        Q_EMIT complete();
    }
}
