#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;
class QTcpSocket;

/// Downloads one URL into one file, block by block as the body arrives, so that memory stays
/// flat whatever the file's size.
///
/// The body goes to a part file of its own beside the target ("<target>.part", or
/// "<target>.<n>.part" while another download holds that name); only a complete body is renamed
/// to the target, so a failed or stopped download never leaves a truncated file under the
/// target's name. The part file stays after a failure: resume() asks the server for the rest with a
/// byte range and appends it, or starts over when the server answers with the whole file or
/// the file changed meanwhile. Each download ends with exactly one of complete(), stopped()
/// or exceptionReceived().
///
/// Where no proxy applies, the GET goes over a connection of its own, and the body is read from
/// the socket straight into the part file in large blocks (Qt 5's network layer hands each
/// piece of a body from its HTTP thread to this one, a signal and two copies per piece). An
/// answer that redirects or comes in chunks, and every request through a proxy, go through Qt's
/// stack.
class HttpFileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit HttpFileDownloader(QObject* parent = nullptr);
    ~HttpFileDownloader() override;

    /// Where a file named @p serverName by the server is saved in @p folder: the name must be
    /// a single plain name (not empty, ".", "..", and without "/", "\\" or NUL) and the path
    /// stays in the folder after cleaning; control and bidirectional formatting characters
    /// become "_" as in every name from outside (AppUtils::FileSystem::sanitizeAsFilename); a
    /// name already taken there becomes "name (2).ext", "name (3).ext" and so on. Empty when the
    /// name is refused.
    static QString targetPathIn(const QString& folder, const QString& serverName);

    /// The GET of @p url as every download sends it: the client's User-Agent, the transfer
    /// time-out, safe redirects only and, for https, verified peers.
    static QNetworkRequest prepareRequest(const QUrl& url);

    void setDownloadUrl(const QUrl& url);
    QUrl downloadUrl() const { return m_url; }
    /// The file the complete body is saved as; @p expectedSize (0: unknown) is checked
    /// against the free space of its volume. Refused (false, with exceptionReceived()) while
    /// downloading, for an empty path, a missing folder or too little space.
    bool setTargetFilePath(const QString& path, qint64 expectedSize);
    QString targetFilePath() const { return m_targetPath; }
    /// The file the body is written to until it is complete (chosen when the download starts).
    QString partFilePath() const;
    /// Whether what a failed, stopped or abandoned download wrote stays for resume() (the
    /// default); a downloader whose owner never resumes removes its part file then.
    void setResumable(bool resumable) { m_resumable = resumable; }

    /// Starts the download from the first byte. False when it cannot start (already running,
    /// no valid URL or target, the part file cannot be written).
    bool start();
    /// Continues an interrupted download after the bytes its part file already holds, when an
    /// earlier answer of this downloader named the file's version (Last-Modified), which the
    /// server must still match; otherwise it starts from the first byte.
    bool resume();
    /// Aborts the running download, which then ends with stopped(); nothing when idle.
    void stop();
    bool isRunning() const { return !m_reply.isNull() || m_socket; }

Q_SIGNALS:
    void complete();
    void updateProgress(qint64 received, qint64 total);
    void stopped();
    void exceptionReceived(const QString& text);

protected:
    /// Called right after complete() has reached every receiver.
    virtual void afterComplete() { }

private:
    bool send(qint64 offset);
    /// Opens the part file: this downloader's own one again, or a new one that nothing held.
    bool openPart(qint64 offset);
    void sendThroughQt();
    /// Checks the answer's head once: false (with m_failure set) when the body must not be kept.
    bool acceptAnswer(int status, qint64 length, const QByteArray& contentRange, const QByteArray& lastModified);
    /// Bytes the answer announced that the part file does not hold (0 when unknown).
    qint64 missingBytes() const;
    void writeAvailable();
    void onFinished();
    /// Ends the running download: @p networkError is the transport's failure, empty when none.
    void finishDownload(const QString& networkError);
    void reportProgress(qint64 received, qint64 total);
    void fail(const QString& text);
    /// Removes the part file of a downloader that is never resumed.
    void dropPartUnlessResumable();

    // The connection of its own.
    void startDirect();
    void onDirectConnected();
    void onDirectReadyRead();
    void onDirectClosed();
    /// Reads the answer's head from m_head; true once it is whole and the download goes on here.
    bool takeDirectHead();
    void writeDirectBody(const char* data, qint64 size);
    void finishDirect(const QString& networkError);
    void releaseSocket();

    QUrl m_url;
    QString m_targetPath;
    QFile m_part;
    QString m_partPath; ///< the part file this downloader created; empty before it starts
    qint64 m_offset = 0; ///< bytes the part file held when the running request was sent
    bool m_answerChecked = false;
    qint64 m_expectedLength = -1; ///< the running answer's Content-Length; -1 when not given
    bool m_stopping = false;
    QString m_failure; ///< set when the running request is abandoned for this reason
    QByteArray m_validator; ///< the first answer's Last-Modified, sent back as If-Range
    bool m_resumable = true;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    qint64 m_lastReported = -1; ///< the last progress reported, of the running request's body

    QTcpSocket* m_socket = nullptr;
    QTimer m_timeout;
    QByteArray m_block; ///< the read buffer of the connection of its own
    QByteArray m_head; ///< the answer's head as it arrives
    bool m_headParsed = false;
    int m_status = 0;
    QByteArray m_reason;
    qint64 m_received = 0; ///< of the answer's body
};
