#pragma once

// One GET of a media file (a voice message, an audio or video attachment) through the network
// its caller hands over: the one of the view that shows the file, which verifies the server
// as the client's own connection does (the media players' own network stacks know nothing of
// that trust). The body is kept in memory or written to a private temporary file, and bounded
// in size: a declared or received length over the bound ends the fetch. GUI thread (the
// network's thread) only.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QTemporaryFile;

class MediaFetch : public QObject
{
    Q_OBJECT

public:
    /// Where the body goes.
    enum class Into { Memory, TemporaryFile };
    enum class Outcome {
        Done, ///< HTTP 200 and the whole body (possibly empty) is in data() or the file
        Failed, ///< a transport or HTTP error (see error and httpStatus), or the file could not be completed
        TooLarge, ///< more than the bound was declared or received
        WriteFailed, ///< the temporary file took less than it was given
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int httpStatus = 0;
    };

    /// Fetches @p url with @p network (which must outlive the fetch) once start() is called.
    /// With Into::TemporaryFile the file is made from @p fileTemplate (a QTemporaryFile
    /// template, a full path). Redirects are followed only when they are no less safe.
    MediaFetch(QNetworkAccessManager* network, const QUrl& url, qint64 maxBytes, Into into,
        const QString& fileTemplate = QString(), QObject* parent = nullptr);
    /// Aborts a running fetch (finished() is not emitted) and removes a file not taken.
    ~MediaFetch() override;

    /// Sends the request; finished() follows once, later. False (nothing sent, nothing emitted)
    /// when no temporary file could be made.
    [[nodiscard]] bool start();
    bool isRunning() const { return m_reply != nullptr; }

    const QUrl& url() const { return m_url; }
    /// The body so far (Into::Memory).
    const QByteArray& data() const { return m_data; }
    /// The bytes received so far.
    qint64 size() const { return m_written; }
    /// The written file (Into::TemporaryFile, after Done): the caller owns it from then on.
    std::unique_ptr<QTemporaryFile> takeFile();

Q_SIGNALS:
    /// The fetch is over; the object then deletes itself (later: the receiver may read data()
    /// or take the file, and must not delete it at once).
    void finished(const MediaFetch::Result& result);

private:
    void onReadyRead();
    void onFinished();
    void finish(Outcome outcome);

    QNetworkAccessManager* const m_network;
    const QUrl m_url;
    const qint64 m_maxBytes;
    const Into m_into;
    const QString m_fileTemplate;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_data;
    qint64 m_written = 0;
};
