#pragma once

// Stand-in of the file storage's in-memory downloader; the file-storage subsystem replaces it.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

/// One HTTP(S) GET into a byte buffer it owns. Emits complete(), stopped() (after stop())
/// or exceptionReceived("Download failed: %1.") once.
class HttpFileDownloaderBuffered : public QObject
{
    Q_OBJECT

public:
    explicit HttpFileDownloaderBuffered(QObject* parent = nullptr);
    ~HttpFileDownloaderBuffered() override;

    void setDownloadUrl(const QUrl& url) { m_url = url; }
    QUrl downloadUrl() const { return m_url; }
    bool start();
    void stop();
    QByteArray targetByteArray() const { return m_data; }

Q_SIGNALS:
    void complete();
    void stopped();
    void exceptionReceived(const QString& text);

private:
    void onFinished();

    QUrl m_url;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
};
