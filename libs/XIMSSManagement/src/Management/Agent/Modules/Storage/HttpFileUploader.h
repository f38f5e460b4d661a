#pragma once

// One HTTP PUT of a local file or of a block of bytes, with progress, success and failure.
//
// Why not only Qt's access manager: Qt 5 hands a request body from the caller's thread to its
// HTTP thread 16 KiB at a time, one round trip between the threads per piece, which holds a
// file upload over a fast network to a fraction of what the link carries. Where no proxy
// applies, the request goes over a connection of its own instead: the file is read in large
// blocks as the socket drains (never more than a few MiB ahead of the network), and the
// answer is read as it comes, also while the body is still being sent (a server that refuses
// the size answers early). Through a proxy the request goes through Qt's stack as before.

#include <QByteArray>
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QTcpSocket;

class HttpFileUploader : public QObject
{
    Q_OBJECT

public:
    /// A transfer that moves nothing for this long fails with QNetworkReply::TimeoutError.
    static constexpr int TransferTimeoutMs = 30000;

    /// Requests that go through Qt's stack (a proxy applies) go over @p network when it is given
    /// and lives on this object's thread, otherwise over an access manager of the uploader's own.
    explicit HttpFileUploader(QObject* parent = nullptr, QNetworkAccessManager* network = nullptr);
    ~HttpFileUploader() override;

    /// The body: the file at @p filePath, read as it is sent, or @p data.
    void setSource(const QString& filePath);
    void setSource(const QByteArray& data);
    void setDestination(const QUrl& url) { m_url = url; }
    QUrl destination() const { return m_url; }
    void setContentTypeHeader(const QByteArray& type) { m_contentType = type; }
    /// The HTTP reason phrase of the last answer.
    QString errorString() const { return m_reason; }
    bool isRunning() const { return m_running; }

    /// Sends the request; false (with a warning, nothing sent) without a source or destination,
    /// or when the file cannot be opened. Otherwise exactly one of success(), error() or
    /// stopped() follows, then finished().
    bool start();
    /// Ends a running request: stopped(), then finished(), are emitted before it returns.
    /// Without one it logs "all already finished" and emits nothing.
    void stop();

    /// Whether a request to @p url may go over the uploader's own connection: http or https
    /// and no proxy for it, as @p network (none: the application's settings) would choose.
    static bool sendsDirectly(const QUrl& url, const QNetworkAccessManager* network);
    /// A connection of @p owner's own to @p url's server: for https verified as the session's
    /// requests are (TLS errors fail it); @p ready runs once it can carry the request. A plain
    /// connection is opened with @p plainMode.
    static QTcpSocket* openConnection(const QUrl& url, QObject* owner, const std::function<void()>& ready,
        QIODevice::OpenMode plainMode = QIODevice::ReadWrite);
    /// Closes @p socket at once, tells @p owner nothing more of it, and forgets it.
    static void closeConnection(QTcpSocket*& socket, QObject* owner);

Q_SIGNALS:
    /// Bytes of the body handed to the network so far; never 0.
    void uploadProgress(qint64 sent, qint64 total);
    void success();
    void stopped();
    /// @p statusCode is 0 when no answer came.
    void error(int statusCode, QNetworkReply::NetworkError error);
    void finished();

private:
    enum class Outcome { Success, Failure, Stopped };

    void startDirect();
    void startThroughQt();
    void onConnected();
    void writeBody();
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onSocketError();
    void onTimeout();
    /// Reads the answer's head and body from m_answer; true once the answer is whole.
    bool answerComplete();
    QByteArray requestHead() const;
    void finish(Outcome outcome, int statusCode = 0, QNetworkReply::NetworkError error = QNetworkReply::NoError);
    void releaseTransport();

    QUrl m_url;
    QString m_filePath;
    QByteArray m_data;
    bool m_fromFile = false;
    bool m_hasSource = false;
    QByteArray m_contentType = QByteArrayLiteral("application/data");
    QString m_reason;

    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    QTcpSocket* m_socket = nullptr;
    QFile m_file;
    QByteArray m_block; ///< the read buffer for the file
    QTimer m_timeout;
    qint64 m_total = 0;
    qint64 m_queued = 0; ///< of the body, handed to the socket
    qint64 m_sent = 0; ///< of the body, written to the network
    qint64 m_headLeft = 0; ///< of the request head, not written to the network yet
    bool m_headWritten = false; ///< the request head is handed to the socket
    bool m_running = false;
    bool m_stopping = false;

    // The answer.
    QByteArray m_answer;
    bool m_headParsed = false;
    int m_status = 0;
    qint64 m_answerLength = -1; ///< -1: until the connection closes
};
