#pragma once

// One local file sent whole to the session's upload URL with an HTTP PUT; the server keeps
// the data under the upload id, which mail and chat requests then name. Files that need a
// segmented upload (a server that refuses the request size) are the file storage's concern.

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class XIMSSConnectionInfo;
class QNetworkAccessManager;
class QNetworkReply;

/// One upload of one local file under a fresh upload id. Emits either complete(),
/// exceptionReceived() or stopped() once per start().
class UploadManager : public QObject
{
    Q_OBJECT

public:
    /// Files above this size are never sent.
    static constexpr qint64 MaximumSize = 1073741823;

    /// Sends over @p network, the session's shared network access (the agent's, XIMSSActiveSession::networkAccess),
    /// when it is given and lives on this object's thread; otherwise over a network access of its own.
    explicit UploadManager(
        QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr, QNetworkAccessManager* network = nullptr);
    ~UploadManager() override;

    void setLocalPath(const QString& path) { m_localPath = path; }
    QString localPath() const { return m_localPath; }
    QString uploadId() const { return m_uploadId; }

    /// Draws a new upload id and starts sending; false when there is no account, no path or
    /// an upload is already running.
    bool start();
    void stop();

    /// Test control: while set, every started upload fails with this text after its first
    /// progress report, without a request (the way a broken connection fails it). Empty:
    /// uploads go to the server.
    static void setSimulatedFailure(const QString& errorText);

Q_SIGNALS:
    void complete(const QString& uploadId, const QString& localPath);
    void updateProgress(qint64 sent, qint64 total);
    void exceptionReceived(const QString& error);
    void stopped();

private:
    void send();
    void onFinished(QNetworkReply* reply);
    QString nextUploadId();

    QSharedPointer<XIMSSConnectionInfo> m_info;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    QString m_localPath;
    QString m_uploadId;
    QString m_idPrefix;
    int m_idCounter = 0;
    qint64 m_total = 0;
    qint64 m_reported = 0; ///< the last progress reported of the running request
    quint64 m_run = 0;
    bool m_running = false;
    bool m_stopping = false;
};
