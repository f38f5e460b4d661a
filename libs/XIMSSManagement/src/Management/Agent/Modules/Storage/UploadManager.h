#pragma once

// One local file sent to the session's upload URL with HTTP PUTs; the server keeps the data
// under the upload id, which mail, chat and file storage requests then name. The file goes
// whole in one request; when the server refuses that size and the owner allows it, the file
// goes in parts instead, each under an id of its own, at the largest part size the server
// takes (found by shrinking it in steps of 1 MiB).

#include <QByteArray>
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class HttpFileUploader;
class XIMSSConnectionInfo;
class QNetworkAccessManager;

/// One upload of one local file under a fresh upload id. A whole-file upload emits either
/// complete(), exceptionReceived() or stopped() once per start(). A segmented upload reports
/// each accepted part with completePart(); its owner deals with the part and then asks for the
/// next with uploadNextChunk(); after the last part complete() follows with an empty id.
class UploadManager : public QObject
{
    Q_OBJECT

public:
    /// Files above this size never go in one request.
    static constexpr qint64 MaximumSize = 1073741823;
    /// The part size a new manager starts from, the step it shrinks by and its least value.
    static constexpr qint64 InitialChunkSize = 10485760;
    static constexpr qint64 ChunkSizeStep = 1048576;

    enum Stage { Idle = 0, FullHttpRequest = 1, DetectingAcceptableSize = 2, SegmentedUpload = 3 };
    Q_ENUM(Stage)
    enum PartType { First = 0, Middle = 1, Last = 2 };
    Q_ENUM(PartType)
    enum Error { FileOpenFailed = 0, RequestTooLarge = 1, NetworkFailure = 2 };
    Q_ENUM(Error)
    enum IdUpdatePolicy { KeepId = 0, NewId = 1 };

    /// Sends over @p network, the session's shared network access (the agent's, XIMSSActiveSession::networkAccess),
    /// when it is given and lives on this object's thread; otherwise over a network access of its own.
    explicit UploadManager(
        QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr, QNetworkAccessManager* network = nullptr);
    ~UploadManager() override;

    void setLocalPath(const QString& path);
    QString localPath() const { return m_localPath; }
    QString uploadId() const { return m_uploadId; }

    /// Off by default: a file the server refuses in one request fails with RequestTooLarge.
    /// On (the file storage's uploads): it goes in parts instead.
    void setSegmentedUploadsAllowed(bool allowed) { m_segmentedAllowed = allowed; }
    bool segmentedUploadsAllowed() const { return m_segmentedAllowed; }
    Stage stage() const { return m_stage; }
    /// The part size: InitialChunkSize at first, lowered while the server refuses parts and
    /// kept for later uploads of this manager.
    qint64 chunkSizeMax() const { return m_chunkSizeMax; }

    /// Draws a new upload id and starts sending; false when there is no account, no path or
    /// an upload is already running.
    bool start();
    void stop();
    /// Sends the next part of a segmented upload under a new id; the owner calls it once it
    /// has dealt with the part completePart() reported.
    void uploadNextChunk();
    /// After a segmented upload failed with NetworkFailure: sends the part that failed again,
    /// under a new id, and goes on from there; the parts accepted before stay as they are.
    /// False when there is no such upload to resume.
    bool resumeSegmentedUpload();

    /// Test control: while set, every started upload fails with this text after its first
    /// progress report, without a request (the way a broken connection fails it). Empty:
    /// uploads go to the server.
    static void setSimulatedFailure(const QString& errorText);

Q_SIGNALS:
    void complete(const QString& uploadId, const QString& localPath);
    void completePart(const QString& uploadId, UploadManager::PartType part);
    void updateProgress(qint64 sent, qint64 total);
    void exceptionReceived(const QString& error);
    void exceptionReceived2(UploadManager::Error error);
    void stopped();

protected:
    /// Bytes of the file known to be sent, and the file's size.
    qint64 progress() const { return m_reported; }
    qint64 fileSize() const { return m_total; }

private:
    void send();
    /// PUTs the whole file (in the whole-file stage) or else @p part to the current id's URL;
    /// false when nothing could be sent.
    bool put(const QByteArray& part);
    void onSuccess();
    void onError(int statusCode, QNetworkReply::NetworkError error, const QString& reason);
    void calculateNextChunk(int statusCode, QNetworkReply::NetworkError error, const QString& reason);
    bool fileExceedsRequestSize(int statusCode, QNetworkReply::NetworkError error, const QString& reason) const;
    void failWithNetworkError(int statusCode, QNetworkReply::NetworkError error);
    void uploadChunk(IdUpdatePolicy policy);
    QString nextUploadId();

    QSharedPointer<XIMSSConnectionInfo> m_info;
    HttpFileUploader* m_uploader = nullptr;
    QString m_localPath;
    QString m_uploadId;
    QString m_idPrefix;
    int m_idCounter = 0;
    QFile m_file; ///< open only during a segmented upload
    QByteArray m_contentType;
    qint64 m_total = 0;
    qint64 m_reported = 0; ///< the last progress reported of the running request
    qint64 m_bytesRead = 0; ///< of the file, read into parts so far (whole file: its size)
    qint64 m_partLength = 0; ///< of the part in flight
    qint64 m_chunkSizeMax = InitialChunkSize;
    Stage m_stage = Idle;
    bool m_segmentedAllowed = false;
    /// The request that the connection's close ended was sent once more (see onError()).
    bool m_closeRetried = false;
    bool m_partFailed = false; ///< a part of a segmented upload failed; resumeSegmentedUpload() sends it again
    quint64 m_run = 0;
    bool m_running = false;
    bool m_stopping = false;
};
