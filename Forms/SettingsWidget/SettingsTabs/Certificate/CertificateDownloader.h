#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class CryptoManager;
class QNetworkAccessManager;
class QNetworkReply;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Fetches the account's own S/MIME certificate and key: has the server unlock the key with
/// the password, downloads "CertAndKey.pfx" of the session into memory (never to disk) and
/// has the server lock the key again. Ends with exactly one of finished() or exception(),
/// unless stopped.
///
/// The download address carries the password, so it is never logged nor shown: failures are
/// described from the HTTP status or the kind of network error. Once the key is unlocked it is
/// locked again however the worker ends: after the transfer, when it cannot start, on stop()
/// and when the worker is destroyed. GUI thread only.
class CertificateDownloader : public QObject
{
    Q_OBJECT

public:
    /// Longest wait for the next bytes of the transfer.
    static constexpr int TransferTimeoutMs = 60000;

    explicit CertificateDownloader(const QString& password, QObject* parent = nullptr);
    ~CertificateDownloader() override;

    void start();
    /// Ends the unlock wait or the transfer without a signal.
    void stop();

Q_SIGNALS:
    void finished(const QByteArray& data);
    void exception(const QString& message);

public Q_SLOTS:
    void onCertificateDownloaded();
    void onException(const QString& message);
    void startDownload();

private:
    enum class State { Idle, Unlocking, Downloading, Done };

    void onUnlockFailed();
    void onReplyFinished();
    void lockIfUnlocked();

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QPointer<CryptoManager> m_crypto;
    QString m_password;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    State m_state = State::Idle;
    bool m_unlocked = false;
};
