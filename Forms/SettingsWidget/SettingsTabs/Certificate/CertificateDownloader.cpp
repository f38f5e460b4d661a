/*
 * Drives one download as a chain of asynchronous steps: start() asks for the unlock, the unlock
 * signal starts the transfer, and the end of the reply leads to finished() or exception(). The
 * state decides which crypto signals still count, while a separate flag records whether a lock is
 * still owed. Bytes collect in a memory buffer that is passed on only after a transfer without
 * error.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloader.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CryptoManager.h"

#include <QtCore/QDebug>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace {

/// What went wrong, without the address (it holds the password).
QString failureText(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP status takes precedence over the error kind. A 404 with the reason "Not Found" gives
    // "the server answered 404 Not Found"; with an empty reason, trimmed() drops the space left
    // behind.
    if (status.isValid()) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return CertificateDownloader::tr("the server answered %1 %2").arg(status.toInt()).arg(reason).trimmed();
    }
    switch (reply->error()) {
    case QNetworkReply::TimeoutError:
    // The worker disconnects from the reply before its own aborts, so a cancelled reply that gets
    // here was ended by the transfer timeout.
    case QNetworkReply::OperationCanceledError:
        return CertificateDownloader::tr("the transfer timed out");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
        return CertificateDownloader::tr("the server could not be reached");
    case QNetworkReply::SslHandshakeFailedError:
        return CertificateDownloader::tr("the server's certificate was not accepted");
    default:
        return CertificateDownloader::tr("network error %1").arg(int(reply->error()));
    }
}

} // namespace

CertificateDownloader::CertificateDownloader(const QString& password, QObject* parent)
    : QObject(parent)
    , m_agent(AgentManager::instance()->getCurrentAgent())
    , m_password(password)
    , m_network(new QNetworkAccessManager(this))
{
    if (m_agent)
        m_crypto = m_agent->getPlugin<CryptoManager>();
    if (m_crypto) {
        connect(m_crypto, &CryptoManager::smimeUnlocked, this, &CertificateDownloader::startDownload);
        connect(m_crypto, &CryptoManager::smimeUnlockFailed, this, &CertificateDownloader::onUnlockFailed);
    }
}

CertificateDownloader::~CertificateDownloader()
{
    if (m_reply) {
        // abort() emits finished() at once, which would run onReplyFinished() and send exception()
        // from a worker being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    lockIfUnlocked();
    m_password.fill(QLatin1Char('\0'));
    m_buffer.fill('\0');
}

void CertificateDownloader::start()
{
    if (!m_crypto) {
        qCritical() << "Current XIMSS agent equal nullptr!";
        m_state = State::Done;
        Q_EMIT exception(tr("The download of the certificate could not start"));
        return;
    }
    // Set before the request, because both answer handlers ignore signals in any other state.
    m_state = State::Unlocking;
    m_crypto->unlockSmime(m_password);
}

void CertificateDownloader::onUnlockFailed()
{
    if (m_state != State::Unlocking)
        return;
    m_state = State::Done;
    Q_EMIT exception(tr("S/MIME unlock failed!"));
}

void CertificateDownloader::startDownload()
{
    // The crypto service announces every unlock of the account; only the one asked for counts.
    if (m_state != State::Unlocking)
        return;
    // Recorded before anything can fail, so the invalid address path below also locks the key
    // again.
    m_unlocked = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    const QUrl url = m_agent ? XIMSS::Urls::downloadCertirifacteUrl(m_agent->getConnectionInfo(), m_password) : QUrl();
    m_buffer.clear();
    if (!url.isValid()) {
        lockIfUnlocked();
        m_state = State::Done;
        Q_EMIT exception(tr("The download of the certificate could not start"));
        return;
    }
    QNetworkRequest request = XIMSS::sessionRequest(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    m_state = State::Downloading;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_buffer.append(m_reply->readAll()); });
    connect(m_reply, &QNetworkReply::finished, this, &CertificateDownloader::onReplyFinished);
}

void CertificateDownloader::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    // Cleared first, so a stop() called by a receiver of the final signal finds no reply to abort.
    m_reply = nullptr;
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below although this slot
    // runs inside its own signal.
    reply->deleteLater();
    m_buffer.append(reply->readAll());
    if (reply->error() != QNetworkReply::NoError) {
        m_buffer.fill('\0');
        m_buffer.clear();
        onException(tr("Download failed: %1.").arg(failureText(reply)));
        return;
    }
    onCertificateDownloaded();
}

void CertificateDownloader::onCertificateDownloaded()
{
    lockIfUnlocked();
    m_state = State::Done;
    Q_EMIT finished(m_buffer);
}

void CertificateDownloader::onException(const QString& message)
{
    lockIfUnlocked();
    m_state = State::Done;
    qWarning().noquote() << "The certificate download failed:" << message;
    Q_EMIT exception(message);
}

void CertificateDownloader::stop()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // An unlock still under way ends here too: a late confirmation starts nothing.
    const bool waitingForUnlock = m_state == State::Unlocking;
    m_state = State::Done;
    // While the unlock is pending, m_unlocked is still false and lockIfUnlocked() would do
    // nothing, so the lock is requested here directly. The old state had to be read before Done
    // replaced it.
    if (waitingForUnlock && m_crypto)
        m_crypto->lockSmime();
    lockIfUnlocked();
}

void CertificateDownloader::lockIfUnlocked()
{
    if (!m_unlocked)
        return;
    // Clearing the flag makes one unlock lead to one lock, even when a finished download is
    // followed by stop() and the destructor.
    m_unlocked = false;
    if (m_crypto)
        m_crypto->lockSmime();
}
