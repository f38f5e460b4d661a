/*
 * Runs the poll loop: polling() sends a GET and onFinish() judges its end, sending the next at
 * once, after a delay, or not at all. The messages have been handed on by then, because the
 * transport handles a reply before the reply's own finished(). onConnect() and dropTransport() cut
 * m_poll off before they remove a transport, so that its end is not taken for a failure. The mutex
 * is recursive because these methods call one another while holding it.
 */
#include "Agent/Connection/XIMSSListenManager.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OwnThread.h"
#include "Utils/ReplyTimeout.h"

#include <QMutexLocker>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <algorithm>

XIMSSListenManager::XIMSSListenManager(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_logger(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info))
    , m_delayTimer(new QTimer(this))
{
    m_delayTimer->setSingleShot(true);
    connect(m_delayTimer, &QTimer::timeout, this, &XIMSSListenManager::polling);
}

XIMSSListenManager::~XIMSSListenManager()
{
    QMutexLocker locker(&m_mutex);
    dropTransport();
}

void XIMSSListenManager::onConnect(QSharedPointer<XIMSSConnectionInfo> connection, const QSqlDatabase& dbEngine)
{
    QMutexLocker locker(&m_mutex);
    if (m_transport) {
        // The poll of the old transport ends by our own hand: it is not a lost connection.
        if (m_poll) {
            m_poll->disconnect(this);
        }
        delete m_transport;
        m_transport = nullptr;
    }
    // A delayed poll still pending would go out beside the one sent below.
    m_delayTimer->stop();
    m_invalidReplies = 0;
    m_transport = new XIMSSNetworkManager(connection, dbEngine, this);
    connect(m_transport, &XIMSSNetworkManager::messageReceived, this, &XIMSSListenManager::inMessageHandler,
        Qt::DirectConnection);
    m_info = connection;
    m_logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(connection);
    polling();
}

void XIMSSListenManager::onDisconnect()
{
    // The change of thread comes before the lock, since the listener's thread takes the same mutex
    // to do the work.
    if (QThread::currentThread() != thread()) {
        onOwnThread(this, [this]() { onDisconnect(); });
        return;
    }
    QMutexLocker locker(&m_mutex);
    dropTransport();
}

void XIMSSListenManager::dropTransport()
{
    m_delayTimer->stop();
    if (!m_transport) {
        return;
    }
    if (m_poll) {
        m_poll->disconnect(this);
    }
    // Cleared before stop(), whose aborts report at once: a slot that calls polling() meanwhile
    // finds no transport and sends nothing.
    XIMSSNetworkManager* transport = std::exchange(m_transport, nullptr);
    transport->stop();
    // onFinish() comes here while a reply owned by the transport is emitting finished(), so the
    // transport must outlive this call.
    transport->deleteLater();
}

void XIMSSListenManager::polling()
{
    QMutexLocker locker(&m_mutex);
    if (!m_transport) {
        return;
    }
    QNetworkReply* reply = m_transport->get(
        XIMSS::Urls::sessionUrlWithWaitAsync(m_info, MaxWait), XIMSSNetworkManager::AuthMethod::None);
    // MaxWait is 60 s and PollTimeout 120 s, so a poll held for the full wait still has a minute
    // to arrive.
    new ReplyTimeout(m_logger, reply, PollTimeout);
    m_poll = reply;
    connect(reply, &QNetworkReply::finished, this, &XIMSSListenManager::onFinish);
}

void XIMSSListenManager::onFinish()
{
    QMutexLocker locker(&m_mutex);
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    LibAssertion::Assert(reply != nullptr, "reply", LIBASSERTION_LOCATION);
    if (!reply) {
        return;
    }
    if (reply->error() == QNetworkReply::NoError) {
        if (XIMSSNetworkManager::isXimssDocument(reply)) {
            m_invalidReplies = 0;
            polling();
        } else {
            ++m_invalidReplies;
            // With the default delays the pauses are 1, 2, 4, 8, 16 and then 30 s, as the doubled
            // 32 s exceeds the maximum.
            const auto delay = m_invalidReplyDelays.after(m_invalidReplies);
            KLOG_WARNING(m_logger, "Poll answered without an XIMSS document; next poll in {} ms", delay.count());
            m_delayTimer->start(delay);
        }
        return;
    }

    KLOG_INFO(m_logger, "Lisiner finished pooling with error code {} error message {}", int(reply->error()),
        LogMasking::maskSessionIds(reply->errorString()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0) {
        // 550: the server no longer knows the session (it restarted, or ended the session): the
        // restore and a new login follow, an expected event. Any other status is a fault.
        KLOG_AT(m_logger, status == 550 ? Kestrune::LoggerLevel::warning : Kestrune::LoggerLevel::critical,
            "Listener ended by the server with status {}: {}", status,
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    // Dropped before the signal, so that a slot which calls onConnect() at once keeps the
    // transport it makes.
    dropTransport();
    Q_EMIT disconnected();
}
