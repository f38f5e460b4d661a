/*
 * Uploads one local file, first as a single request and, when the server refuses the size and
 * segments are allowed, in parts. The first part is sent again in smaller sizes until one is
 * accepted; that size then holds for the rest. Signals of the one HttpFileUploader drive the
 * steps, but after an accepted part the owner must ask for the next with uploadNextChunk().
 * m_bytesRead is the file offset at the end of the part in flight and m_partLength its length;
 * progress, resending and resuming are computed from the two.
 */
#include "Agent/Modules/Storage/UploadManager.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileUploader.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// One text for the whole process: the static setter writes through this reference and send() of
// every UploadManager reads it.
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
{
    // Registered so that these enums can be signal arguments over queued connections.
    qRegisterMetaType<UploadManager::PartType>();
    qRegisterMetaType<UploadManager::Error>();
    // The session's network access carries the requests that go through Qt's stack (a proxy
    // applies), when it lives on this thread; otherwise the uploader brings its own.
    m_uploader = new HttpFileUploader(this, network && network->thread() == thread() ? network : nullptr);
    connect(m_uploader, &HttpFileUploader::uploadProgress, this, [this](qint64 sent, qint64) {
        // While segments are sent, the uploader counts within one part, so the bytes before that
        // part are added: with 20 bytes read, a part of 10 and 4 sent, the progress is 14. Before
        // that stage the request starts at offset 0 and the count fits as it is.
        m_reported = m_stage == SegmentedUpload ? sent + m_bytesRead - m_partLength : sent;
        Q_EMIT updateProgress(m_reported, m_total);
    });
    connect(m_uploader, &HttpFileUploader::success, this, &UploadManager::onSuccess);
    connect(m_uploader, &HttpFileUploader::stopped, this, [this]() {
        m_running = false;
        m_file.close();
        Q_EMIT stopped();
    });
    connect(m_uploader, &HttpFileUploader::error, this, [this](int status, QNetworkReply::NetworkError error) {
        const QString reason = m_uploader->errorString();
        qWarning().noquote() << QStringLiteral("Upload of '%1' failed with %2 %3")
                                    .arg(m_localPath)
                                    .arg(status)
                                    .arg(reason.isEmpty() ? QString::number(int(error)) : reason);
        onError(status, error, reason);
    });
}

// The uploader is a child object, deleted by the QObject base destructor when the members of this
// class are already gone.
UploadManager::~UploadManager()
{
    // Nothing is reported from here on: a running request just ends.
    m_uploader->disconnect(this);
}

void UploadManager::setSimulatedFailure(const QString& errorText)
{
    simulatedFailure() = errorText;
}

// Gives ids such as "aBcDeF-1", then "aBcDeF-2": six random letters chosen once per setLocalPath()
// and a counter. The bound is the array size less its terminating zero, and bounded() excludes it,
// so the index runs from 0 to 51.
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

void UploadManager::setLocalPath(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        // Kept all the same: the upload then fails with the missing file's name.
        qWarning().noquote() << QStringLiteral("File with path '%1' doesn't exist!").arg(path);
    }
    m_localPath = path;
    m_contentType = contentTypeOf(path);
    m_total = QFileInfo(path).size();
    // An empty prefix makes nextUploadId() draw new letters, so the ids of another file start a
    // series of their own.
    m_idPrefix.clear();
    m_idCounter = 0;
}

// True means that the upload is scheduled, not that the file could be read; later failures arrive
// as signals. The size is read again here because the file may have changed since setLocalPath().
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
    // m_running alone cannot tell an outdated timer: after start() as run 1, stop() makes it 2 and
    // another start() makes it 3 with m_running true again. The first timer still holds 1 and does
    // nothing.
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
    m_stage = FullHttpRequest;
    m_partFailed = false;
    m_closeRetried = false;
    // The whole file counts as one part that is already read, so onSuccess() can compare the
    // reported progress with m_bytesRead in every stage.
    m_bytesRead = m_total;
    m_partLength = m_total;
    m_reported = 0;
    Q_EMIT updateProgress(0, m_total);
    if (!simulatedFailure().isEmpty()) {
        m_running = false;
        Q_EMIT exceptionReceived(simulatedFailure());
        return;
    }
    if (m_total > MaximumSize) {
        // Never tried in one request: counts as the server refusing the size.
        onError(0, QNetworkReply::RemoteHostClosedError, QString());
        return;
    }
    if (!XIMSS::Urls::uploadFileUrl(m_info, m_uploadId).isValid() || !put(QByteArray())) {
        m_running = false;
        qWarning().noquote() << QStringLiteral("Failed to open file '%1'!").arg(m_localPath);
        Q_EMIT exceptionReceived(tr("File %1 not found.").arg(m_localPath));
        return;
    }
}

// Sends the local file by its path in the FullHttpRequest stage, where the argument is ignored,
// and the given bytes otherwise. On false the uploader emits nothing, so the caller has to report
// the failure itself.
bool UploadManager::put(const QByteArray& part)
{
    m_uploader->setDestination(XIMSS::Urls::uploadFileUrl(m_info, m_uploadId));
    m_uploader->setContentTypeHeader(m_contentType);
    if (m_stage == FullHttpRequest) {
        m_uploader->setSource(m_localPath);
    } else {
        m_uploader->setSource(part);
    }
    return m_uploader->start();
}

// Closes the step that the accepted request belonged to. m_running is cleared before the signals
// that end an upload, so a slot may call start() for the next one.
void UploadManager::onSuccess()
{
    m_closeRetried = false;
    // The network layer may leave out its last report: an accepted request shows all it sent.
    if (m_reported != m_bytesRead) {
        m_reported = m_bytesRead;
        Q_EMIT updateProgress(m_reported, m_total);
    }
    switch (m_stage) {
    case Idle:
        return;
    case FullHttpRequest:
        m_running = false;
        m_file.close();
        Q_EMIT complete(m_uploadId, m_localPath);
        return;
    case DetectingAcceptableSize:
        m_stage = SegmentedUpload; // the part size is settled
        break;
    case SegmentedUpload:
        break;
    }
    // With parts of 10 and a file of 25, the offsets 10, 20 and 25 give First, Middle and Last,
    // and Last is followed by complete(). A file that fits into one part gives First alone,
    // without complete().
    if (m_bytesRead <= m_chunkSizeMax) {
        if (m_bytesRead >= m_total) {
            // The whole file fitted into its first part: the owner sees the end by the progress.
            m_running = false;
            m_file.close();
        }
        Q_EMIT completePart(m_uploadId, First);
    } else if (m_bytesRead >= m_total) {
        m_running = false;
        m_file.close();
        Q_EMIT completePart(m_uploadId, Last);
        Q_EMIT complete(QString(), m_localPath);
    } else {
        Q_EMIT completePart(m_uploadId, Middle);
    }
}

// Without an answer, a closed connection or an unknown network error counts as a refused size.
// With an answer, it takes status 500 and exactly this phrase.
bool UploadManager::fileExceedsRequestSize(
    int statusCode, QNetworkReply::NetworkError error, const QString& reason) const
{
    if (statusCode == 0) {
        return error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::UnknownNetworkError;
    }
    return statusCode == 500 && reason == QLatin1String("HTTP request body is too large");
}

void UploadManager::onError(int statusCode, QNetworkReply::NetworkError error, const QString& reason)
{
    // A connection closed without an answer is either the server refusing the size or a broken
    // connection (the network or the server went). A refusal comes again for the same request,
    // a broken connection does not: the same request is sent once more before the close counts
    // as a refusal of the size. The file over the largest single request is never sent at all.
    const bool closed = statusCode == 0 && fileExceedsRequestSize(statusCode, error, reason);
    const bool retriable = m_stage == FullHttpRequest || m_stage == DetectingAcceptableSize;
    // m_total is tested because send() reports an oversized file as a closed connection without
    // having sent it; there is no request to repeat.
    if (closed && retriable && !m_closeRetried && m_total <= MaximumSize && !m_stopping) {
        m_closeRetried = true;
        qWarning().noquote()
            << QStringLiteral("The connection closed while uploading '%1'; sending it again").arg(m_localPath);
        if (m_stage == FullHttpRequest) {
            m_reported = 0;
            if (!put(QByteArray())) {
                failWithNetworkError(statusCode, error);
            }
        } else {
            // Goes back to the start of the part just sent. The length is taken off m_bytesRead
            // because uploadChunk() adds it again; the seek comes first since it needs the old
            // value.
            m_file.seek(m_bytesRead - m_partLength);
            m_bytesRead -= m_partLength;
            uploadChunk(KeepId);
        }
        return;
    }
    // Cleared so that the next, smaller part size gets a resend of its own after a closed
    // connection.
    m_closeRetried = false;
    if (m_segmentedAllowed) {
        calculateNextChunk(statusCode, error, reason);
        return;
    }
    m_running = false;
    Q_EMIT exceptionReceived2(fileExceedsRequestSize(statusCode, error, reason) ? RequestTooLarge : NetworkFailure);
    Q_EMIT exceptionReceived(tr("Network error: %1 (%2)").arg(statusCode).arg(int(error)));
}

// Ends the upload but leaves m_bytesRead and m_partLength as they are, since
// resumeSegmentedUpload() finds the failed part by them. A failure before the part size is settled
// does not set m_partFailed and cannot be resumed.
void UploadManager::failWithNetworkError(int statusCode, QNetworkReply::NetworkError error)
{
    m_running = false;
    m_partFailed = m_stage == SegmentedUpload;
    m_file.close();
    Q_EMIT exceptionReceived2(NetworkFailure);
    Q_EMIT exceptionReceived(tr("Network error: %1 (%2)").arg(statusCode).arg(int(error)));
}

void UploadManager::calculateNextChunk(int statusCode, QNetworkReply::NetworkError error, const QString& reason)
{
    // Once a part has been accepted, a refused size is reported as a network failure too, and the
    // part size stays as it is.
    if (!fileExceedsRequestSize(statusCode, error, reason) || m_stage == SegmentedUpload || m_stage == Idle) {
        // Only the size is worth another try, and only while the part size is being found.
        failWithNetworkError(statusCode, error);
        return;
    }
    if (m_stage == FullHttpRequest) {
        qWarning().noquote() << QStringLiteral(
            "'%1' has failed for file '%2'! Attempting a segmented upload with starting value '%3'!")
                                    .arg(QStringLiteral("Stage::FullHttpRequest"), m_localPath)
                                    .arg(m_chunkSizeMax);
        // The file stays open from here on, so successive reads in uploadChunk() continue where
        // the last part ended.
        m_file.setFileName(m_localPath);
        if (!m_file.open(QIODevice::ReadOnly)) {
            const QString text = QStringLiteral("Failed to open file '%1'!").arg(m_localPath);
            qWarning().noquote() << text;
            m_running = false;
            Q_EMIT exceptionReceived(text);
            Q_EMIT exceptionReceived2(FileOpenFailed);
            return;
        }
        m_bytesRead = 0;
        m_stage = DetectingAcceptableSize;
        uploadChunk(KeepId);
        return;
    }
    // Detecting the part size: one step smaller, under the same id.
    qWarning().noquote() << QStringLiteral("'%1' has failed for file '%2' with part size '%3', adjusting to '%4'!")
                                .arg(QStringLiteral("Stage::DetectingAcceptableSize"), m_localPath)
                                .arg(m_chunkSizeMax)
                                .arg(m_chunkSizeMax - ChunkSizeStep);
    // If the step were 10 and the size 30, parts of 30, 20 and 10 would be tried; the next
    // subtraction gives 0, which is below one step and ends the search.
    m_chunkSizeMax -= ChunkSizeStep;
    if (m_chunkSizeMax >= ChunkSizeStep) {
        m_file.seek(0);
        m_bytesRead = 0;
        uploadChunk(KeepId);
        return;
    }
    m_file.close();
    const QString text = QStringLiteral(
        "'%1' has reached minimum value of '%2' ('%3') and transfer has not been successful, aborting!")
                             .arg(QStringLiteral("Stage::DetectingAcceptableSize"), QStringLiteral("_chunkSizeMax"))
                             .arg(m_chunkSizeMax);
    qWarning().noquote() << text;
    m_running = false;
    Q_EMIT exceptionReceived(text);
    Q_EMIT exceptionReceived2(RequestTooLarge);
}

// Reads the next part from the current file position and sends it. The callers must have set that
// position and m_bytesRead to the same offset.
void UploadManager::uploadChunk(IdUpdatePolicy policy)
{
    if (m_stopping) {
        qWarning().noquote() << QStringLiteral("stop has been called!");
        m_running = false;
        m_file.close();
        Q_EMIT stopped();
        return;
    }
    // One part in memory at a time: at most the part size per upload.
    const QByteArray part = m_file.read(m_chunkSizeMax);
    // Reading nothing before the expected end means that the file became shorter or unreadable;
    // going on would send an empty part.
    if (!m_file.isOpen() || (part.isEmpty() && m_bytesRead < m_total)) {
        const QString text = QStringLiteral("Failed to open file '%1'!").arg(m_localPath);
        qWarning().noquote() << text;
        m_running = false;
        m_file.close();
        Q_EMIT exceptionReceived(text);
        Q_EMIT exceptionReceived2(FileOpenFailed);
        return;
    }
    m_bytesRead += part.size();
    m_partLength = part.size();
    // A repeated or resized first part keeps its id; a following or resumed part gets a new one.
    if (policy == NewId) {
        m_uploadId = nextUploadId();
    }
    if (!put(part)) {
        failWithNetworkError(0, QNetworkReply::ProtocolUnknownError);
    }
}

// Called by the owner after completePart(). It does nothing while a part is in flight, before the
// part size is settled or after the last part, and it gives no sign of that.
void UploadManager::uploadNextChunk()
{
    if (!m_running || m_stage != SegmentedUpload || m_uploader->isRunning() || m_bytesRead >= m_total) {
        return;
    }
    uploadChunk(NewId);
}

// Sends the failed part again and leaves the accepted ones alone. If the third part of 10 failed,
// m_bytesRead is 30, so reading restarts at 20 and progress counts on from there. On false
// m_partFailed is unchanged, so a later call can try again.
bool UploadManager::resumeSegmentedUpload()
{
    if (m_running || !m_partFailed || m_stage != SegmentedUpload || m_bytesRead < m_partLength) {
        return false;
    }
    m_file.setFileName(m_localPath);
    if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_bytesRead - m_partLength)) {
        m_file.close();
        return false;
    }
    m_partFailed = false;
    m_bytesRead -= m_partLength;
    m_reported = m_bytesRead;
    m_running = true;
    m_stopping = false;
    uploadChunk(NewId);
    return true;
}

// A running request is ended by the uploader, whose stopped() signal does the cleanup in the
// constructor's handler. Before the deferred send or between two parts there is no request, so the
// cleanup and the signal happen here.
void UploadManager::stop()
{
    if (!m_running) {
        qDebug().noquote() << QStringLiteral("all already finished");
        return;
    }
    m_stopping = true;
    // Makes a send() still waiting in the event loop outdated, even if start() is called again
    // before it runs.
    ++m_run;
    if (m_uploader->isRunning()) {
        m_uploader->stop(); // reports the stop
        return;
    }
    m_running = false;
    m_file.close();
    Q_EMIT stopped();
}
