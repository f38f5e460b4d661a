#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

/// Downloads one URL into a byte array of its own (mail attachments and other small bodies
/// that are wanted in memory), block by block as the body arrives: each block is appended and
/// reported with updateProgress() and downloadData(). Each download ends with exactly one of
/// complete(), stopped() (after stop()) or exceptionReceived("Download failed: %1."); a body
/// shorter than the length the server announced is a failure, whatever the network says.
/// The array is emptied when a download starts; read it with targetByteArray() after
/// complete(). TLS peers are verified. One thread (the creator's).
class HttpFileDownloaderBuffered : public QObject
{
    Q_OBJECT

public:
    explicit HttpFileDownloaderBuffered(QObject* parent = nullptr);
    ~HttpFileDownloaderBuffered() override;

    /// Refused (logged) for an invalid URL and while downloading.
    void setDownloadUrl(const QUrl& url);
    QUrl downloadUrl() const { return m_url; }
    /// False when already downloading or without a valid URL.
    bool start();
    /// Aborts the running download, which then ends with stopped(); nothing when idle.
    void stop();
    bool isRunning() const { return !m_reply.isNull(); }
    /// What the last download received.
    QByteArray targetByteArray() const { return m_data; }

Q_SIGNALS:
    void downloadData(const QByteArray& data, int length);
    void complete();
    void updateProgress(qint64 bytesReceived, qint64 bytesTotal);
    void exceptionReceived(const QString& errorText);
    void stopped();

private:
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onDownloadFinished();

    QUrl m_url;
    QByteArray m_data;
    QBuffer m_buffer;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    qint64 m_lastReceived = -1;
    bool m_stopping = false;
};
