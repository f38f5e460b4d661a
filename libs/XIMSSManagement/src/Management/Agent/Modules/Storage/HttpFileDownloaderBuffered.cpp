/*
 * Runs one GET through QNetworkAccessManager and gathers the body in m_data, which m_buffer writes
 * into. start() resets the state and connects the reply. Progress reports then move the newly
 * arrived bytes from the reply into the array, and the finished handler takes the rest, closes the
 * buffer and picks the one closing signal. The non-null m_reply is what marks a download as
 * running, and m_stopping tells a requested abort from a failure.
 */
#include "Agent/Modules/Storage/HttpFileDownloaderBuffered.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include <QDebug>
#include <QNetworkReply>

HttpFileDownloaderBuffered::HttpFileDownloaderBuffered(QObject* parent)
    : QObject(parent)
    , m_buffer(&m_data)
{
}

HttpFileDownloaderBuffered::~HttpFileDownloaderBuffered()
{
    // Disconnecting comes before abort(), which emits finished() at once and would otherwise run
    // onDownloadFinished() on an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpFileDownloaderBuffered::setDownloadUrl(const QUrl& url)
{
    if (!url.isValid()) {
        qWarning() << "Input argument 'downloadUrl' is not valid!";
        return;
    }
    if (isRunning()) {
        qCritical() << "Already downloading";
        return;
    }
    m_url = url;
}

bool HttpFileDownloaderBuffered::start()
{
    if (isRunning()) {
        qCritical() << "Already downloading!";
        return false;
    }
    if (!m_url.isValid()) {
        qCritical() << "Invalid Url!";
        return false;
    }
    // The buffer writes straight into m_data, so it is closed before the array is emptied; opening
    // it again puts the write position back at the start.
    m_buffer.close();
    m_data.clear();
    if (!m_buffer.open(QIODevice::WriteOnly)) {
        qCritical().noquote() << "Open buffer failed! Error: " + m_buffer.errorString();
        return false;
    }
    m_lastReceived = -1;
    m_stopping = false;
    m_reply = m_network.get(HttpFileDownloader::prepareRequest(m_url));
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileDownloaderBuffered::onDownloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownloaderBuffered::onDownloadFinished);
    return true;
}

void HttpFileDownloaderBuffered::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_stopping || !m_reply) {
        return;
    }
    // Qt reports running totals, while read() needs the size of the new piece: reports of 4096 and
    // then 10000 give blocks of 4096 and 5904. The value -1 means nothing has been reported yet.
    const qint64 delta = m_lastReceived < 0 ? bytesReceived : bytesReceived - m_lastReceived;
    m_lastReceived = bytesReceived;
    if (delta <= 0) {
        Q_EMIT updateProgress(bytesReceived, bytesTotal);
        return;
    }
    const QByteArray block = m_reply->read(delta);
    if (block.isEmpty()) {
        qCritical().noquote() << "Read data failed! Error: " + LogMasking::maskSessionIds(m_reply->errorString());
        return;
    }
    if (m_buffer.write(block) != block.size()) {
        qCritical().noquote() << "Write raw data failed! Error: " + m_buffer.errorString();
        return;
    }
    Q_EMIT updateProgress(bytesReceived, bytesTotal);
    Q_EMIT downloadData(block, block.size());
}

void HttpFileDownloaderBuffered::onDownloadFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    if (!m_stopping && reply->error() == QNetworkReply::NoError && reply->bytesAvailable() > 0) {
        m_buffer.write(reply->readAll()); // what arrived after the last progress report
    }
    m_buffer.close();
    // Cleared before any signal goes out, so isRunning() is already false and a receiver may call
    // start() from its slot. The local pointer stays usable below because deleteLater() waits for
    // the event loop.
    m_reply = nullptr;
    reply->deleteLater();
    if (m_stopping) {
        Q_EMIT stopped();
        return;
    }
    QString failure;
    // With 1000 bytes announced and 900 stored, the text says that 100 bytes did not arrive, even
    // though the reply itself reports no error.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->error() != QNetworkReply::NoError) {
        // Qt's error texts name the address, and with it the session id.
        failure = LogMasking::maskSessionIds(reply->errorString());
    } else if (announced.isValid() && announced.toLongLong() != m_data.size()) {
        // A connection that ended early is not the whole body.
        failure = tr("%1 bytes of the file did not arrive").arg(announced.toLongLong() - m_data.size());
    }
    if (!failure.isEmpty()) {
        qCritical().noquote() << "Download failed: " + failure;
        Q_EMIT exceptionReceived(tr("Download failed: %1.").arg(failure));
        return;
    }
    Q_EMIT complete();
}

void HttpFileDownloaderBuffered::stop()
{
    if (!m_reply) {
        return;
    }
    // Set before abort(), because onDownloadFinished() runs inside that call and reads the flag to
    // report stopped() instead of a failure.
    m_stopping = true;
    m_reply->abort();
}
