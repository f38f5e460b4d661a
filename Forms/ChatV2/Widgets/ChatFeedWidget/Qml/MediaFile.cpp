#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MediaFile.h"

#include "Forms/ChatV2/DataClasses/File/VoiceDuration.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedNetworkAccess.h"
#include "Transactions/FutureThen.h"

#include "Utils/MediaFetch.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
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
    // The player reads the pipeline back out of the address percent-decoded once and then as
    // Latin-1: a path in it would lose its other characters (to "?") and could end its quotes
    // with a "%22". The file goes in as a file URI of ASCII letters, digits, "-._~/" and
    // percent escapes of every other byte of its name, each "%" escaped once more for that
    // decoding; such a URI holds nothing that the pipeline's own syntax reads either.
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri = "file://";
    for (const char byte : QFile::encodeName(QFileInfo(path).absoluteFilePath())) {
        const uchar c = uchar(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/') {
            uri += char(c);
        } else {
            uri += "%25";
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return QStringLiteral("gst-pipeline: uridecodebin uri=%1 ! videoconvert ! qtvideosink").arg(QLatin1String(uri));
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
    delete m_fetch; // aborts a running fetch
    m_file.reset();
    if (!m_localUrl.isEmpty()) {
        m_localUrl.clear();
        m_duration = 0;
        Q_EMIT localUrlChanged();
        Q_EMIT durationChanged();
    }
}

void MediaFile::setLocalUrl(const QUrl& url)
{
    m_localUrl = url;
    m_duration = 0;
    Q_EMIT localUrlChanged();
    // Read on a worker; a length that comes for a file no longer shown is dropped.
    Futures::Then(
        VoiceDuration::ofFileLater(url.toLocalFile()), this,
        [this, url](const std::optional<qint64>& length) {
            if (length && m_localUrl == url && m_duration != *length) {
                m_duration = *length;
                Q_EMIT durationChanged();
            }
        },
        [](const QException*) {});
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
        setLocalUrl(m_source);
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
    delete m_fetch;
    m_fetch = new MediaFetch(network, m_source, MaxBytes, MediaFetch::Into::TemporaryFile,
        QDir::temp().filePath(QStringLiteral("maerlune-media-XXXXXX")), this);
    connect(m_fetch, &MediaFetch::finished, this, [this, fetch = m_fetch.data()](const MediaFetch::Result& result) {
        switch (result.outcome) {
        case MediaFetch::Outcome::TooLarge:
        case MediaFetch::Outcome::WriteFailed:
            setStatus(Error);
            return;
        case MediaFetch::Outcome::Failed:
        case MediaFetch::Outcome::Done:
            break;
        }
        if (result.outcome != MediaFetch::Outcome::Done || fetch->size() == 0) {
            // The address carries the session id: only where it points is logged.
            qWarning().noquote() << "fetching a media attachment failed:" << FeedNetworkAccess::forLog(m_source)
                                 << result.error;
            setStatus(Error);
            return;
        }
        m_file = fetch->takeFile();
        setLocalUrl(QUrl::fromLocalFile(m_file->fileName()));
        setStatus(Ready);
    });
    if (!m_fetch->start()) {
        qWarning() << "no temporary file for a media attachment";
        delete m_fetch;
        setStatus(Error);
        return;
    }
    setStatus(Loading);
}
