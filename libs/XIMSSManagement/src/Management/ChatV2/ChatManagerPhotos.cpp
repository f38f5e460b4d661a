// The chat manager's photos and attachments: group photos and attachments over the chat
// helper page, user photos from the users' vCards.

#include "ChatV2/ChatManager.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/Downloads/ChatPhotoDownloader.h"
#include "ChatV2/Downloads/MessageAttachmentDownloader.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PresenceMessages.h"
#include "Utils/Gui/ImageUtils.h"

#include <QMutexLocker>
#include <QTimer>

namespace ChatV2 {

// Asks for the same chat share one download: m_chatPhotos holds its promise while the download
// runs, and a second ask gets the future of that promise. The entry goes when the download
// finishes, so a later ask downloads again, unlike getUserPhoto(), which keeps its answers.
QFuture<QPixmap> ChatManager::getChatPhoto(const QString& chatName)
{
    if (const auto existing = m_chatPhotos.value(chatName)) {
        return existing->future();
    }
    auto promise = std::make_shared<LibCore::QPromise<QPixmap>>();
    m_chatPhotos.insert(chatName, promise);
    const auto info = m_agent->getConnectionInfo();
    auto* download = new ChatPhotoDownloader(info ? *info : XIMSSConnectionInfo(), chatName);
    download->setParent(this);
    connect(download, &IHttpApi::success, this, [download, promise]() {
        const QPixmap pixmap = download->pixmap();
        // A download can succeed and still give no usable picture; askers then get an exception,
        // so a result is never a null pixmap.
        if (pixmap.isNull()) {
            promise->setException(NullPhotoException());
        } else {
            promise->addResult(pixmap);
        }
    });
    connect(download, &IHttpApi::fail, this,
        [promise](int, const QString& text) { promise->setException(ResponseException(text)); });
    connect(download, &IHttpApi::finished, this, [this, chatName, promise]() {
        // Only this download's own entry is removed; a newer promise under the same name would
        // stay. Removal comes before finish(), so code that reacts to the finished future by
        // asking again starts a new download instead of getting the old future.
        if (m_chatPhotos.value(chatName) == promise) {
            m_chatPhotos.remove(chatName);
        }
        promise->finish();
    });
    // Deferred deletion keeps the download alive while the handlers above, which read from it,
    // still run.
    connect(download, &IHttpApi::finished, download, &QObject::deleteLater);
    download->start();
    return promise->future();
}

QFuture<QByteArray> ChatManager::getMsgAttachment(const ChatInfo& chat, const Attachment& attachment)
{
    // The chat name is part of the key, so the same file id in two chats is two downloads: chat
    // "team" and file "f7" give "team/f7".
    const QString key = chat.chatName() + QLatin1Char('/') + attachment.fileId;
    if (const auto existing = m_attachments.value(key)) {
        return existing->future();
    }
    auto promise = std::make_shared<LibCore::QPromise<QByteArray>>();
    m_attachments.insert(key, promise);
    const auto info = m_agent->getConnectionInfo();
    auto* download = new MessageAttachmentDownloader(info ? *info : XIMSSConnectionInfo(), chat, attachment);
    download->setParent(this);
    connect(download, &IHttpApi::success, this, [download, promise]() { promise->addResult(download->data()); });
    connect(download, &IHttpApi::fail, this,
        [promise](int, const QString& text) { promise->setException(ResponseException(text)); });
    connect(download, &IHttpApi::finished, this, [this, key, promise]() {
        if (m_attachments.value(key) == promise) {
            m_attachments.remove(key);
        }
        promise->finish();
    });
    connect(download, &IHttpApi::finished, download, &QObject::deleteLater);
    download->start();
    return promise->future();
}

// Sends a vCard request and ties the answer to it by message id: m_userPhotoRequests leads from
// the id to the user name, and m_userPhotos from the name to the promise. An answer, even one
// without a photo, stays in m_userPhotos; a failure removes the entry, so the next ask sends a new
// request.
QFuture<QPixmap> ChatManager::getUserPhoto(const QString& userName)
{
    if (const auto existing = m_userPhotos.value(userName)) {
        return existing->future();
    }
    auto promise = std::make_shared<LibCore::QPromise<QPixmap>>();
    m_userPhotos.insert(userName, promise);
    const QPointer<ChatManager> self(this);
    auto* request = new tran_IqGetVCard(userName, this, [self](Transaction* transaction) {
        auto* vcard = dynamic_cast<tran_IqGetVCard*>(transaction);
        // Success completes nothing here; the promise waits for onUserPhotoAnswered() or the
        // timeout.
        if (!vcard || vcard->isSuccess()) {
            return;
        }
        const QString iqId = vcard->outMessageId();
        const QString text = vcard->responseText();
        // The callback copies the id and text and leaves the work to onOwnThread(), because
        // failUserPhoto() changes maps that no lock guards.
        onOwnThread(self, [self, iqId, text]() {
            KLOG_INFO(self->m_logger, "Failed to get vCard! Reason: {}", text);
            self->failUserPhoto(iqId, text);
        });
    });
    request->setPriority(Transaction::Normal);
    const QString iqId = request->outMessageId();
    // The id is registered here and in m_routeVCardIds before the transaction starts, so even an
    // immediate answer finds it.
    m_userPhotoRequests.insert(iqId, userName);
    {
        QMutexLocker locker(&m_routeMutex);
        m_routeVCardIds.insert(iqId);
    }
    // A vCard that never comes does not keep its askers waiting for ever.
    QTimer::singleShot(m_policy.photoTimeout, this,
        [this, iqId]() { failUserPhoto(iqId, QStringLiteral("No answer to the vCard request")); });
    m_agent->startTransaction(request);
    return promise->future();
}

// Reached from both a failed transaction and the timer, which is not cancelled. Whichever comes
// first erases the request, and a later call, also one after an answer, finds no id and returns.
void ChatManager::failUserPhoto(const QString& iqId, const QString& text)
{
    const auto it = m_userPhotoRequests.find(iqId);
    if (it == m_userPhotoRequests.end()) {
        return;
    }
    // Copied before erase(), which invalidates the iterator.
    const QString userName = it.value();
    m_userPhotoRequests.erase(it);
    {
        QMutexLocker locker(&m_routeMutex);
        m_routeVCardIds.remove(iqId);
    }
    const SharedPromise<QPixmap> promise = m_userPhotos.take(userName);
    if (promise) {
        promise->setException(ResponseException(text));
        promise->finish();
    }
}

void ChatManager::onUserPhotoAnswered(const QString& iqId, const QByteArray& avatar, bool hasVCard)
{
    Q_UNUSED(hasVCard)
    const auto it = m_userPhotoRequests.find(iqId);
    // An answer that arrives after the timeout ends here, as failUserPhoto() has already dropped
    // its id.
    if (it == m_userPhotoRequests.end()) {
        return;
    }
    const SharedPromise<QPixmap> promise = m_userPhotos.value(it.value());
    m_userPhotoRequests.erase(it);
    if (!promise) {
        return;
    }
    const QPixmap pixmap = avatar.isEmpty()
        ? QPixmap()
        : ChatPhotoDownloader::decode(QByteArray::fromBase64(avatar), AppUtils::Image::devicePixelRatio(), false);
    // The exception is kept like a photo, so repeated asks for a user without an avatar send no
    // further request.
    if (pixmap.isNull()) {
        promise->setException(NullPhotoException());
    } else {
        promise->addResult(pixmap);
    }
    // The entry stays: later asks for this user get the same answer.
    promise->finish();
}

} // namespace ChatV2
