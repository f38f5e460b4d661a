/*
 * Loads a message's details if they are missing, then downloads its file parts in parallel and
 * keeps them in memory. start() leads through fetchDetails(), and where needed a folder read, to
 * fetchAttachments(), which creates one HTTP downloader for each accepted part. m_downloaders
 * holds the downloads still outstanding, and the handler that empties it emits finished().
 * m_success begins as true and is cleared by failures. Receivers should be connected before
 * start(), because finished() can be emitted from within that call.
 */
#include "Mail/EmailDownloader.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloaderBuffered.h"
#include "Agent/XIMSSAgent.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/OwnThread.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QMetaObject>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using Kestrune::Mail::MIME;

EmailDownloader::EmailDownloader(XIMSSAgent* agent, QSharedPointer<EMail> email, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_email(std::move(email))
{
    LIB_ASSERT(m_agent, QStringLiteral("%1 must be valid!").arg(QStringLiteral("agent (XIMSSAgent*)")).toStdString());
    LIB_ASSERT(m_email, QStringLiteral("%1 must be valid!").arg(QStringLiteral("email (EMail)")).toStdString());
}

EmailDownloader::~EmailDownloader()
{
    // The downloaders are created without a parent, so those still listed are deleted here.
    // Released ones have left the list and are deleted by the event loop, so none is deleted
    // twice.
    for (HttpFileDownloaderBuffered* downloader : qAsConst(m_downloaders)) {
        delete downloader;
    }
}

void EmailDownloader::start()
{
    if (!m_agent || !m_email) {
        return;
    }
    qDebug().noquote() << QStringLiteral("Downloading E-mail (messageId: '%1')").arg(m_email->getMessageId());
    fetchDetails();
}

void EmailDownloader::fetchDetails()
{
    // Details already present save the request to the server. A message with details but no files
    // is complete at once.
    if (!m_email->getDetails().isEmpty()) {
        if (!m_email->getAllFiles().isEmpty()) {
            QMetaObject::invokeMethod(this, "fetchAttachments", Qt::QueuedConnection);
        } else {
            Q_EMIT finished();
        }
        return;
    }
    if (m_agent->state() != XIMSSAgent::Authorized) {
        m_success = false;
        Q_EMIT finished();
        return;
    }
    // The report handler holds its own shared pointer, so the message it updates stays alive
    // independently of this object.
    const QSharedPointer<EMail> email = m_email;
    m_agent->startTransaction(new tran_FolderRead_2(
        Mailbox::fetchViewName(email->getMailboxName()), email->uid(),
        [email](QSharedPointer<InMsg_FolderMessage> message) { email->update(message); }, this,
        [this](Transaction* transaction) { onTransactionFinished(transaction); }));
}

void EmailDownloader::onTransactionFinished(Transaction* transaction)
{
    // The result is read before the hand-over, so the queued function carries a plain bool and
    // does not depend on how long the transaction lives.
    const bool success = transaction->isSuccess();
    // Back on the downloader's thread, as every other end is, and always queued, as before;
    // the message's reports were stored in the message before the hand-over.
    laterOnOwnThread(this, [this, success]() {
        m_success = success;
        if (m_success && !m_email->getAllFiles().isEmpty()) {
            fetchAttachments();
            return;
        }
        Q_EMIT finished();
    });
}

bool EmailDownloader::isOwnSessionPartUrl(const QSharedPointer<XIMSSConnectionInfo>& info, const QUrl& url)
{
    // Without a session id the prefix below would name no particular session, so such an address
    // is refused.
    if (!info || !url.isValid() || info->getSessionId().isEmpty()) {
        return false;
    }
    const QUrl session = XIMSS::Urls::sessionUrl(info);
    // The prefix is tested on the path with its dot segments resolved: for session S1,
    // "/Session/S1/MIME/../x" becomes "/Session/S1/x" and fails. The last comparison also refuses
    // a path that merely changes when resolved, such as "/Session/S1/MIME/a/../b". Ports are
    // compared as written, so an explicit 443 does not match an address that names no port.
    const QUrl normalized = url.adjusted(QUrl::NormalizePathSegments);
    const QString prefix = QStringLiteral("/Session/%1/MIME/").arg(info->getSessionId());
    return normalized.scheme() == session.scheme() && normalized.host() == session.host()
        && normalized.port() == session.port() && normalized.userInfo().isEmpty() && !normalized.hasQuery()
        && !normalized.hasFragment() && normalized.path().startsWith(prefix) && url.path() == normalized.path();
}

void EmailDownloader::fetchAttachments()
{
    // Checked again because this runs after a queued call or a server reply, and the session may
    // have ended in the meantime.
    if (m_agent->state() != XIMSSAgent::Authorized) {
        m_success = false;
        Q_EMIT finished();
        return;
    }
    const EMail::Files files = m_email->getAllFiles();
    if (files.isEmpty()) {
        m_success = true;
        Q_EMIT finished();
        return;
    }
    const QSharedPointer<XIMSSConnectionInfo> info = m_agent->getConnectionInfo();
    const QString view = Mailbox::fetchViewName(m_email->getMailboxName());
    const int uid = m_email->uid();
    for (const auto& file : files) {
        const MIME& part = file.second;
        // Link parts get no download and no entry in attachments().
        if (part.type() == MimeType::Text && part.subtype() == MimeSubtype::AttachmentLink) {
            continue;
        }
        const QString partId = part.hasPartID() ? part.partID() : part.uploadID();
        QUrl url = XIMSS::Urls::attachmentDownloadUrl(info, view, uid, partId);
        // An attached message is requested with the suffix, so a path ending in "/3" becomes
        // "/3.eml". This comes before the address check, which then sees the final address.
        if (part.type() == MimeType::Message && part.subtype() == MimeSubtype::Rfc822) {
            url.setPath(url.path() + QStringLiteral(".eml"));
        }
        if (!url.isValid() || !isOwnSessionPartUrl(info, url)) {
            qCritical().noquote() << QStringLiteral("Scope variable '%1': invalid!").arg(QStringLiteral("url"));
            continue;
        }
        auto* downloader = new HttpFileDownloaderBuffered();
        // All downloaders are listed before the first one starts, so that an early completion does
        // not find the list empty while other parts are still waiting to start.
        m_downloaders.append(downloader);
        downloader->setDownloadUrl(url);
        downloader->setProperty("partId", part.partID());
        connect(downloader, &HttpFileDownloaderBuffered::complete, this, &EmailDownloader::onDownloadCompleted);
        connect(
            downloader, &HttpFileDownloaderBuffered::exceptionReceived, this, &EmailDownloader::onDownloadException);
        // The entry is created without data, which onDownloadCompleted() fills in. After a failed
        // download it remains without data, so isSuccess() has to be read as well.
        m_attachments.insert(part.partID(), EmailAttachment(part));
    }
    if (m_downloaders.isEmpty()) {
        m_success = true;
        Q_EMIT finished();
        return;
    }
    // Iterates over a copy, because release() removes entries from m_downloaders inside the loop.
    const auto downloaders = m_downloaders;
    for (HttpFileDownloaderBuffered* downloader : downloaders) {
        if (!downloader->start()) {
            m_success = false;
            release(downloader);
        }
    }
    // When no download could be started, no completion signal will arrive, so the end has to be
    // announced here.
    if (m_downloaders.isEmpty()) {
        Q_EMIT finished();
    }
}

void EmailDownloader::release(HttpFileDownloaderBuffered* downloader)
{
    // Leaving the list marks the download as done, and disconnecting stops further signals from
    // being counted. Deletion is deferred because this can run inside a slot called by the
    // downloader's own signal.
    m_downloaders.removeOne(downloader);
    downloader->disconnect(this);
    downloader->deleteLater();
}

void EmailDownloader::onDownloadCompleted()
{
    auto* downloader = qobject_cast<HttpFileDownloaderBuffered*>(sender());
    LIB_ASSERT(downloader, "This method must not be called directly!");
    if (!downloader) {
        return;
    }
    const QString partId = downloader->property("partId").toString();
    // The bytes are kept as Base64 text, so "abc" is stored as "YWJj". They are read before
    // release() gives the downloader up.
    m_attachments[partId].setData(downloader->targetByteArray().toBase64());
    release(downloader);
    if (m_downloaders.isEmpty()) {
        Q_EMIT finished();
    }
}

void EmailDownloader::onDownloadException()
{
    auto* downloader = qobject_cast<HttpFileDownloaderBuffered*>(sender());
    LIB_ASSERT(downloader, "This method must not be called directly!");
    if (!downloader) {
        return;
    }
    // One failed part makes the whole result unsuccessful, but the other downloads run on, and
    // finished() waits for the last of them.
    m_success = false;
    release(downloader);
    if (m_downloaders.isEmpty()) {
        Q_EMIT finished();
    }
}

void EmailDownloader::stop()
{
    m_success = false;
    const auto downloaders = m_downloaders;
    for (HttpFileDownloaderBuffered* downloader : downloaders) {
        // Disconnected before stop(), so that signals sent while stopping do not enter the
        // handlers and change the list or emit finished() from there.
        downloader->disconnect(this);
        downloader->stop();
        downloader->deleteLater();
    }
    // Both containers are emptied before the signal, so a receiver that reads attachments() finds
    // no partial result.
    m_downloaders.clear();
    m_attachments.clear();
    Q_EMIT finished();
}
