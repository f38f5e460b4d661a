#pragma once

// Stand-in of the file-storage upload: it checks the local file and reports the transfer in
// a few progress steps from the event loop instead of sending it; the file-storage
// subsystem replaces it with the HTTP upload to the session's upload URL.

#include <QObject>
#include <QSharedPointer>
#include <QString>

class XIMSSConnectionInfo;

/// One upload of one local file under a fresh upload id. Emits either complete(),
/// exceptionReceived() or stopped() once per start().
class UploadManager : public QObject
{
    Q_OBJECT

public:
    /// Files above this size are never sent.
    static constexpr qint64 MaximumSize = 1073741823;

    explicit UploadManager(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr);
    ~UploadManager() override;

    void setLocalPath(const QString& path) { m_localPath = path; }
    QString localPath() const { return m_localPath; }
    QString uploadId() const { return m_uploadId; }

    /// Generates an upload id and starts; false when there is no session or no path.
    bool start();
    void stop();

    /// Stand-in control: while set, every started upload fails with this text after its
    /// first progress step (the way a broken connection fails it). Empty: uploads succeed.
    static void setSimulatedFailure(const QString& errorText);

Q_SIGNALS:
    void complete(const QString& uploadId, const QString& localPath);
    void updateProgress(qint64 sent, qint64 total);
    void exceptionReceived(const QString& error);
    void stopped();

private:
    void step();

    QSharedPointer<XIMSSConnectionInfo> m_info;
    QString m_localPath;
    QString m_uploadId;
    qint64 m_total = 0;
    int m_step = 0;
    quint64 m_run = 0;
    bool m_running = false;
};
