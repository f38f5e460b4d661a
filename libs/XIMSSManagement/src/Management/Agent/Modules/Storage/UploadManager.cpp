#include "Agent/Modules/Storage/UploadManager.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>

namespace {

constexpr int TransferTimeoutMs = 30000;

QString& simulatedFailure()
{
    static QString text;
    return text;
}

QByteArray contentTypeOf(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return type.isValid() ? type.name().toLatin1() : QByteArrayLiteral("application/data");
}

} // namespace

UploadManager::UploadManager(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent, QNetworkAccessManager* network)
    : QObject(parent)
    , m_info(std::move(info))
    , m_network(network)
{
    if (!m_network || m_network->thread() != thread()) {
        // Without the session's network access (or with one of another thread, which could not
        // be used from here), the upload brings its own.
        m_network = new QNetworkAccessManager(this);
    }
}

UploadManager::~UploadManager()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UploadManager::setSimulatedFailure(const QString& errorText)
{
    simulatedFailure() = errorText;
}

QString UploadManager::nextUploadId()
{
    if (m_idPrefix.isEmpty()) {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int i = 0; i < 6; ++i) {
            m_idPrefix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
        }
    }
    return QStringLiteral("%1-%2").arg(m_idPrefix).arg(++m_idCounter);
}

bool UploadManager::start()
{
    if (m_info.isNull() || m_localPath.isEmpty() || m_running) {
        return false;
    }
    m_uploadId = nextUploadId();
    m_total = QFileInfo(m_localPath).size();
    m_running = true;
    m_stopping = false;
    // Started from the event loop, so that the caller connects its handlers first.
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run]() {
        if (run == m_run) {
            send();
        }
    });
    return true;
}

void UploadManager::send()
{
    if (!m_running) {
        return;
    }
    if (!QFileInfo::exists(m_localPath)) {
        m_running = false;
        Q_EMIT exceptionReceived(tr("File %1 not found.").arg(m_localPath));
        return;
    }
    if (m_total > MaximumSize) {
        m_running = false;
        Q_EMIT exceptionReceived(tr("The file is too large to upload."));
        return;
    }
    Q_EMIT updateProgress(0, m_total);
    if (!simulatedFailure().isEmpty()) {
        m_running = false;
        Q_EMIT exceptionReceived(simulatedFailure());
        return;
    }
    const QUrl url = XIMSS::Urls::uploadFileUrl(m_info, m_uploadId);
    auto* file = new QFile(m_localPath);
    if (!url.isValid() || !file->open(QIODevice::ReadOnly)) {
        delete file;
        m_running = false;
        qWarning().noquote() << QStringLiteral("Failed to open file '%1'!").arg(m_localPath);
        Q_EMIT exceptionReceived(tr("File %1 not found.").arg(m_localPath));
        return;
    }
    QNetworkRequest request = XIMSS::sessionRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentTypeOf(m_localPath));
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    request.setRawHeader("Connection", "Keep-Alive");
    request.setTransferTimeout(TransferTimeoutMs);

    if (!m_network) {
        m_network = new QNetworkAccessManager(this); // the session's went with its agent
    }
    QNetworkReply* reply = m_network->put(request, file);
    file->setParent(reply);
    m_reply = reply;
    m_reported = 0;
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent != 0) {
            m_reported = sent;
            Q_EMIT updateProgress(sent, m_total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { onFinished(reply); });
}

void UploadManager::onFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply) {
        return;
    }
    m_reply.clear();
    m_running = false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError && m_stopping) {
        Q_EMIT stopped();
        return;
    }
    if (error == QNetworkReply::NoError) {
        // The network layer may leave out its last report: a finished upload shows all of it.
        if (m_reported != m_total) {
            m_reported = m_total;
            Q_EMIT updateProgress(m_total, m_total);
        }
        Q_EMIT complete(m_uploadId, m_localPath);
        return;
    }
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    qWarning().noquote() << QStringLiteral("Upload of '%1' failed with %2 %3")
                                .arg(m_localPath)
                                .arg(status)
                                .arg(reason.isEmpty() ? reply->errorString() : reason);
    Q_EMIT exceptionReceived(tr("Network error: %1 (%2)").arg(status).arg(int(error)));
}

void UploadManager::stop()
{
    if (!m_running) {
        return;
    }
    m_stopping = true;
    ++m_run;
    if (m_reply) {
        // The reply finishes as cancelled and reports the stop.
        m_reply->abort();
        return;
    }
    m_running = false;
    Q_EMIT stopped();
}
