#pragma once

// Stand-in of the file-storage downloader: a plain HTTP(S) GET into a file, enough for the
// server's skin files; the file-storage subsystem replaces it.

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

/// Downloads one URL into one file. The target is opened (and emptied) when the download
/// starts. Emits complete(), stopped() or exceptionReceived() once.
class HttpFileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit HttpFileDownloader(QObject* parent = nullptr);
    ~HttpFileDownloader() override;

    void setDownloadUrl(const QUrl& url) { m_url = url; }
    QUrl downloadUrl() const { return m_url; }
    QString targetFilePath() const { return m_file.fileName(); }
    void setTargetFilePath(const QString& path, qint64 expectedSize);
    bool start();
    void stop();

Q_SIGNALS:
    void complete();
    void updateProgress(qint64 received, qint64 total);
    void stopped();
    void exceptionReceived(const QString& text);

private:
    void onFinished();

    QUrl m_url;
    QFile m_file;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
};
