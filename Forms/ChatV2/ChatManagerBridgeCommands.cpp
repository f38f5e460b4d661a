// The bridge's chat and group commands and the chat photos.

#include "Forms/ChatV2/ChatManagerBridge.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"
#include "LibAssertion/Assert.h"
#include "LibCore/RunOnPool.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/ImageUtils.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFutureInterface>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPixmap>
#include <QThreadPool>

namespace {

/// The logical side of a chat's avatar.
constexpr int AvatarSide = 132;

QFuture<void> finishedFuture(bool canceled)
{
    QFutureInterface<void> state;
    state.reportStarted();
    if (canceled) {
        state.cancel();
    }
    state.reportFinished();
    return state.future();
}

/// The centred square of @p image scaled to the avatar's device size: a pure image operation,
/// safe on any thread.
QImage avatarImage(const QImage& image, qreal ratio)
{
    if (image.isNull()) {
        return image;
    }
    const int side = std::min(image.width(), image.height());
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    const int device = qRound(AvatarSide * ratio);
    QImage scaled = square.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

QFuture<void> ChatManagerBridge::createChat(const ChatV2::ChatName& chatName)
{
    LIB_ASSERT(!chatName.isEmpty(), "Name cannot be empty!");
    if (chatName.isEmpty()) {
        return finishedFuture(true);
    }
    if (m_chatModel->hasChatItem(chatName)) {
        return finishedFuture(false);
    }
    return m_manager->createChat(chatName);
}

void ChatManagerBridge::deleteLocalChat(const QString& chatName)
{
    if (!m_chatModel->hasChatItem(chatName)) {
        return;
    }
    removeChatItem(chatName);
    Q_EMIT chatRemoved(chatName);
}

void ChatManagerBridge::joinGroup(const QString& inviteId)
{
    LIB_ASSERT(!inviteId.isEmpty(), "Invite ID cannot be empty!");
    if (!inviteId.isEmpty()) {
        m_manager->joinGroup(inviteId);
    }
}

void ChatManagerBridge::createGroup(const QString& subject, const QStringList& members)
{
    LIB_ASSERT(!subject.isEmpty(), "Subject cannot be empty!");
    if (!subject.isEmpty()) {
        ChatCommandOfflineActionData record;
        record.kind = ChatCommandOfflineActionData::Kind::CreateGroup;
        record.chatName = subject;
        record.members = members;
        // The moment the creation was asked for: a replay finds the group it made by it.
        record.messageId = QDateTime::currentMSecsSinceEpoch();
        prepareOfflineAction(ChatCommandOfflineAction::CreateAndSaveToDatabase(this, record, this));
    }
}

bool ChatManagerBridge::claimMadeGroup(const QString& chatName)
{
    if (m_madeGroups.contains(chatName)) {
        return false;
    }
    m_madeGroups.insert(chatName);
    return true;
}

void ChatManagerBridge::deleteChat(const QString& chatName)
{
    LIB_ASSERT(!chatName.isEmpty(), "Name cannot be empty!");
    if (chatName.isEmpty()) {
        return;
    }
    const bool ownedGroup = m_chatModel->hasChatItem(chatName)
        && m_chatModel->chatItem(chatName).type() == ChatV2::ChatType::Group
        && m_chatModel->chatItem(chatName).userRole() == ChatV2::MemberRole::Owner;
    if (!ownedGroup) {
        m_manager->deleteChat(chatName);
        return;
    }
    // The chain holds the manager, not the bridge: it may end after the bridge, and the
    // manager outlives every bridge of its account.
    QPointer<ChatV2::ChatManager> manager(m_manager);
    QtPromise::resolve(m_manager->getSettings(chatName))
        .then([manager, chatName](const ChatV2::Settings& settings) {
            QList<QtPromise::QPromise<void>> revocations;
            if (manager) {
                for (const ChatV2::PendingInvitation& invitation : settings.invitedUsers) {
                    revocations << QtPromise::resolve(manager->revokeInvitation(chatName, invitation.user.userName()));
                }
            }
            return QtPromise::all(revocations);
        })
        .then([manager, chatName]() {
            return manager ? QtPromise::resolve(manager->deleteChat(chatName)) : QtPromise::resolve();
        })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([]() {});
}

void ChatManagerBridge::pinMessage(const QString& chatName, qint64 messageId, bool pinned)
{
    if (chatName.isEmpty()) {
        return;
    }
    ChatCommandOfflineActionData record;
    record.kind = pinned ? ChatCommandOfflineActionData::Kind::Pin : ChatCommandOfflineActionData::Kind::Unpin;
    record.chatName = chatName;
    record.messageId = messageId;
    prepareOfflineAction(ChatCommandOfflineAction::CreateAndSaveToDatabase(this, record, this));
}

void ChatManagerBridge::editDraft(const QString& chatName, const ChatV2::Draft& draft)
{
    if (chatName.isEmpty() || !m_chatModel->hasChatItem(chatName)) {
        return;
    }
    // Kept here at once (the chat's Draft column), and sent like any other change: now when
    // the chat service is there, at the next connection otherwise, also after a restart.
    ChatItem& item = m_chatModel->chatItem(chatName);
    ChatV2::DraftUpdatedEvent kept;
    kept.setChatName(chatName);
    kept.setDraft(draft);
    item.processEvent(kept);
    m_chatModel->updateChat(chatName);
    Q_EMIT chatUpdated(item.info());
    if (hasQueuedDraft(chatName)) {
        // One not yet sent sends the chat's draft as it is when it goes: this one.
        return;
    }
    ChatCommandOfflineActionData record;
    record.kind = ChatCommandOfflineActionData::Kind::Draft;
    record.chatName = chatName;
    prepareOfflineAction(ChatCommandOfflineAction::CreateAndSaveToDatabase(this, record, this));
}

bool ChatManagerBridge::hasQueuedDraft(const QString& chatName, bool startedToo) const
{
    for (const QueuedAction& entry : m_pendingActions) {
        const auto* command = qobject_cast<const ChatCommandOfflineAction*>(entry.action);
        if (command && !command->isOver() && command->record().kind == ChatCommandOfflineActionData::Kind::Draft
            && command->record().chatName == chatName && (startedToo || command->sendsLater())) {
            return true;
        }
    }
    return false;
}

void ChatManagerBridge::fetchGroupPhoto(const QString& chatName)
{
    setChatPhoto(chatName, m_manager->getChatPhoto(chatName));
}

void ChatManagerBridge::fetchUserPhoto(const QString& chatName)
{
    setChatPhoto(chatName, m_manager->getUserPhoto(chatName));
}

void ChatManagerBridge::setChatPhoto(const ChatV2::ChatName& chatName, const QFuture<QPixmap>& photo)
{
    QPointer<ChatManagerBridge> self(this);
    // A pixmap belongs to the GUI thread: it becomes an image here, the image is cut and
    // scaled on the pool, and the finished avatar becomes a pixmap back here.
    const qreal ratio = AppUtils::Image::devicePixelRatio();
    QtPromise::resolve(photo)
        .then([ratio](const QPixmap& pixmap) {
            const QImage image = pixmap.toImage();
            return LibCore::RunOnPool(
                QThreadPool::globalInstance(), [image, ratio]() { return avatarImage(image, ratio); });
        })
        .then([self, chatName](const QImage& avatar) {
            if (!self || !self->m_chatModel->hasChatItem(chatName)) {
                return;
            }
            const QPixmap pixmap = QPixmap::fromImage(avatar);
            ChatItem& item = self->m_chatModel->chatItem(chatName);
            item.setAvatar(pixmap);
            self->m_chatModel->updateChat(item);
            self->m_database.onChatUpdated(item.info());
            if (item.type() == ChatV2::ChatType::Dialog) {
                AvatarStorage::instance()->setUserAvatar(chatName, pixmap);
            }
        })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([chatName](const ChatV2::NullPhotoException&) { qDebug() << "Null photo for chat" << chatName; })
        .fail([]() {});
}

void ChatManagerBridge::removePhoto(const QString& chatName)
{
    if (!m_chatModel->hasChatItem(chatName)) {
        return;
    }
    ChatItem& item = m_chatModel->chatItem(chatName);
    item.setAvatar(QPixmap());
    m_chatModel->updateChat(item);
    m_database.onChatUpdated(item.info());
}

void ChatManagerBridge::setChatPhoto(const QString& chatName, const QString& path)
{
    setChatPhoto(chatName, path, PhotoFile::Keep);
}

void ChatManagerBridge::setChatPhoto(const QString& chatName, const QString& path, PhotoFile file)
{
    const bool removeFile = file == PhotoFile::RemoveAfterUpload;
    LIB_ASSERT(!chatName.isEmpty(), "Chat name cannot be empty!");
    if (chatName.isEmpty()) {
        if (removeFile && !path.isEmpty()) {
            QFile::remove(path);
        }
        return;
    }
    LIB_ASSERT(!path.isEmpty(), "File path cannot be empty!");
    if (path.isEmpty()) {
        return;
    }
    LIB_ASSERT(QFile::exists(path), "File must exist!");
    if (!QFile::exists(path)) {
        return;
    }
    QImageReader reader(path);
    if (QPixmap::fromImageReader(&reader).isNull()) {
        qWarning() << "File" << path << "is not an image or it has been corrupted!";
        if (removeFile) {
            QFile::remove(path);
        }
        return;
    }
    // The bridge's child: it goes with the bridge at the latest.
    auto* upload = new UploadManager(m_context.ximssSessionPtr(), this);
    upload->setLocalPath(path);
    if (removeFile) {
        // The upload object goes when the upload has ended in any way (or with the bridge).
        connect(upload, &QObject::destroyed, [path]() { QFile::remove(path); });
    }
    QPointer<ChatManagerBridge> self(this);
    QPointer<UploadManager> guarded(upload);
    connect(upload, &UploadManager::complete, this,
        [self, guarded, chatName](const QString& uploadId, const QString& localPath) {
            const QString type = QMimeDatabase().mimeTypeForFile(localPath).name();
            QtPromise::resolve(self->m_manager->setChatPhoto(chatName, uploadId, type))
                .then([]() { qDebug() << "set photo success!"; })
                .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
                .fail([]() {})
                .finally([guarded]() {
                    if (guarded) {
                        guarded->deleteLater();
                    }
                });
        });
    // A failed or stopped upload ends here too: its object is freed (the completion never
    // comes). Every failure says exceptionReceived; only some say exceptionReceived2 as well.
    connect(upload, &UploadManager::exceptionReceived, upload, &QObject::deleteLater);
    connect(upload, &UploadManager::stopped, upload, &QObject::deleteLater);
    if (!upload->start()) {
        qDebug() << QStringLiteral("Failed to start upload for '%1'.").arg(path);
        delete upload;
    }
}

void ChatManagerBridge::setChatPhoto(const ChatV2::ChatName& chatName, bool remove)
{
    if (!remove) {
        return;
    }
    QtPromise::resolve(m_manager->setChatPhoto(chatName, true))
        .then([]() { qDebug() << "remove photo success!"; })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([]() {});
}
