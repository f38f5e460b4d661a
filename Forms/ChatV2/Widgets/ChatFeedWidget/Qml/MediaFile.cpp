#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MediaFile.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"

#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QTemporaryFile>

MediaFile::MediaFile(QObject* parent)
    : QObject(parent)
{
}

MediaFile::~MediaFile()
{
    reset();
}

QString MediaFile::pictureOnlyUrl() const
{
    return m_localUrl.isLocalFile() ? pictureOnlyUrl(m_localUrl.toLocalFile()) : QString();
}

QString MediaFile::pictureOnlyUrl(const QString& path)
{
    if (path.isEmpty()) {
        return QString();
    }
    QString quoted = path;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("gst-pipeline: filesrc location=\"%1\" ! decodebin ! videoconvert ! qtvideosink").arg(quoted);
}

void MediaFile::setSource(const QUrl& url)
{
    if (url == m_source) {
        return;
    }
    reset();
    m_source = url;
    Q_EMIT sourceChanged();
    setStatus(Null);
}

void MediaFile::reset()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_reply = nullptr;
    m_file.reset();
    m_written = 0;
    if (!m_localUrl.isEmpty()) {
        m_localUrl.clear();
        Q_EMIT localUrlChanged();
    }
}

void MediaFile::setStatus(Status status)
{
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

void MediaFile::fetch()
{
    if (m_status == Loading || m_status == Ready) {
        return;
    }
    if (m_source.isLocalFile()) {
        m_localUrl = m_source;
        Q_EMIT localUrlChanged();
        setStatus(Ready);
        return;
    }
    QQmlEngine* engine = qmlEngine(this);
    QNetworkAccessManager* network = engine ? engine->networkAccessManager() : nullptr;
    const QString scheme = m_source.scheme().toLower();
    if (!network || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        setStatus(Error);
        return;
    }
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("maerlune-media-XXXXXX")));
    if (!m_file->open()) {
        qWarning() << "no temporary file for a media attachment";
        m_file.reset();
        setStatus(Error);
        return;
    }
    m_written = 0;
    setStatus(Loading);
    QNetworkRequest request(m_source);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &MediaFile::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &MediaFile::onFinished);
}

void MediaFile::onReadyRead()
{
    if (!m_reply || !m_file) {
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (m_written + chunk.size() > MaxBytes || m_file->write(chunk) != chunk.size()) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
        m_file.reset();
        setStatus(Error);
        return;
    }
    m_written += chunk.size();
}

void MediaFile::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    onReadyRead();
    if (!m_reply) {
        return; // refused while reading
    }
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200) || !m_file || m_written == 0
        || !m_file->flush()) {
        // The address carries the session id: only where it points is logged.
        qWarning().noquote() << "fetching a media attachment failed:" << FeedNetworkAccess::forLog(m_source)
                             << reply->error();
        m_file.reset();
        setStatus(Error);
        return;
    }
    m_localUrl = QUrl::fromLocalFile(m_file->fileName());
    Q_EMIT localUrlChanged();
    setStatus(Ready);
}
