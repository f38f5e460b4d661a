/*
 * Runs a two-stage job: a network fetch, then a signature check on a worker thread, with the
 * outcome leaving through one signal. start() parks the sender and trust data in members until
 * onSourceFetched() needs them, and the future watcher brings the worker's result back to this
 * object's thread.
 */
#include "MailViewForm/SignatureCheck.h"

#include "Agent/Connection/XIMSSUrls.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtNetwork/QNetworkReply>

SignatureCheck::SignatureCheck(QObject* parent)
    : QObject(parent)
{
    connect(
        &m_watcher, &QFutureWatcher<SmimeSignature>::finished, this, [this]() { Q_EMIT finished(m_watcher.result()); });
}

SignatureCheck::~SignatureCheck()
{
    if (m_reply) {
        m_reply->abort();
    }
    // A check still running finishes on its own; its result goes nowhere.
    m_watcher.disconnect(this);
}

void SignatureCheck::start(const QUrl& sourceUrl, const QString& senderAddress, const SmimeSignature::Trust& trust)
{
    m_sender = senderAddress;
    m_trust = trust;
    QNetworkRequest request = XIMSS::sessionRequest(sourceUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &SignatureCheck::onSourceFetched);
}

void SignatureCheck::onSourceFetched()
{
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    m_reply.clear();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT finished(SmimeSignature());
        return;
    }
    const QByteArray source = reply->readAll();
    // The worker gets its own copies and never touches this object, which may be gone before it
    // ends.
    const QString sender = m_sender;
    const SmimeSignature::Trust trust = m_trust;
    m_watcher.setFuture(
        QtConcurrent::run([source, sender, trust]() { return SmimeSignature::check(source, sender, trust); }));
}
