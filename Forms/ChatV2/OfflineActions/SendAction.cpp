#include "Forms/ChatV2/OfflineActions/SendAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"
#include "Forms/ChatV2/DataClasses/File/BoundedPicture.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"
#include "Forms/ChatV2/OfflineActions/SendMessageUpdater.h"
#include "Transactions/FutureThen.h"
#include "Utils/FileSystemUtils.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

/// The server's refusal of a message whose upload id it does not know (uploads belong to the
/// session that made them).
const QLatin1String UploadNotFound("upload not found");

/// Files of this size or more get a thumbnail: 1 MiB.
constexpr qint64 ThumbnailFromBytes = 0x100000;
constexpr int ThumbnailSide = 1500;
constexpr int ThumbnailQuality = 30;

} // namespace

SendAction::SendAction(ChatManagerBridge* bridge, SendActionPayload payload)
    : SendJournal(bridge, std::move(payload), bridge)
{
    const QString temporary = AppUtils::FileSystem::getTemporaryDirectory();
    const QString persistent = AppUtils::FileSystem::getPersistentTemporaryDirectory();
    for (QString& path : m_record.filePaths) {
        const QString moved = movedIntoPersistent(path, temporary, persistent);
        if (moved.isEmpty()) {
            continue;
        }
        // A rename never overwrites: when it fails (a file of that name is there already, maybe
        // another send's), the path stays, so that this send neither sends nor later deletes a
        // file that is not its own.
        QDir().mkpath(QFileInfo(moved).absolutePath());
        if (QFile::rename(path, moved)) {
            path = moved;
        }
    }
}

SendAction::~SendAction() = default;

SendAction* SendAction::CreateAndSaveToDatabase(ChatManagerBridge* bridge, SendActionPayload payload)
{
    payload.uid = newUuid();
    if (!payload.writtenAt.isValid()) {
        payload.writtenAt = QDateTime::currentDateTimeUtc();
    }
    return created<SendAction>(bridge, std::move(payload));
}

SendAction* SendAction::Create(ChatManagerBridge* bridge, SendActionPayload payload)
{
    return restored<SendAction>(bridge, std::move(payload));
}

QString SendAction::movedIntoPersistent(
    const QString& path, const QString& temporaryFolder, const QString& persistentFolder)
{
    if (path.isEmpty() || temporaryFolder.isEmpty() || persistentFolder.isEmpty()) {
        return QString();
    }
    const QString prefix = QDir::cleanPath(temporaryFolder) + QLatin1Char('/');
    const QString cleaned = QDir::cleanPath(path);
    if (!cleaned.startsWith(prefix)) {
        return QString();
    }
    return QDir::cleanPath(persistentFolder) + QLatin1Char('/') + cleaned.mid(prefix.size());
}

bool SendAction::isInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty()) {
        return false;
    }
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

std::optional<ChatV2::Thumbnail> SendAction::MakeThumbnail(const QString& path, const QPixmap& pixmap)
{
    QPixmap picture = pixmap;
    if (std::max(picture.width(), picture.height()) > ThumbnailSide) {
        picture = picture.scaled(ThumbnailSide, ThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "jpg", ThumbnailQuality)) {
        qWarning() << "Failed to write thumbnail to buffer for file" << name << "!";
        return std::nullopt;
    }
    const QString thumbnailPath = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("thumbnail"), QStringLiteral(".jpg")), bytes);
    if (thumbnailPath.isEmpty()) {
        qWarning() << "Failed to save thumbnail to file system for file" << name << "!";
        return std::nullopt;
    }
    qDebug() << "Thumbnail created! Thumbnail size is" << QFileInfo(thumbnailPath).size() << "bytes";
    return ChatV2::Thumbnail(thumbnailPath, QStringLiteral("image/jpeg"));
}

void SendAction::applyViewFirst()
{
    if (m_updater || !bridge()) {
        return;
    }
    ChatItemModel* chats = bridge()->chatModel();
    // Shown only into a listed chat: the lookup of an unlisted one hands out the model's
    // shared empty item, which must stay empty.
    if (!chats || !chats->hasChatItem(m_record.chatName)) {
        return;
    }
    ChatItem& chat = chats->chatItem(m_record.chatName);
    if (!chat.messageModel()) {
        return;
    }

    m_message = ChatV2::MessageOut();
    m_message.chatName = m_record.chatName;
    m_message.body = m_record.text;
    m_message.textObjects = m_record.textObjects;
    const QMimeDatabase mimes;
    for (const QString& path : qAsConst(m_record.filePaths)) {
        const QFileInfo info(path);
        ChatV2::AttachmentOut file;
        file.name = info.fileName();
        file.uploadId = path;
        file.mimeType = mimes.mimeTypeForFile(path).name();
        if (const std::optional<QImage> image = BoundedPicture::fromFile(path)) {
            const QPixmap pixmap = QPixmap::fromImage(*image);
            file.size = pixmap.size();
            if (info.size() >= ThumbnailFromBytes) {
                file.thumbnail = MakeThumbnail(path, pixmap);
            }
        }
        if (info.fileName().startsWith(QLatin1String("voice-message"))) {
            file.voiceMessage = true;
        }
        m_message.files.append(file);
    }
    for (const QString& path : qAsConst(m_record.storageFilePaths)) {
        ChatV2::AttachmentOut file;
        file.name = QFileInfo(path).fileName();
        file.source = QLatin1Char('/') + path;
        // By name only: a storage path is no local file.
        file.mimeType = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        m_message.files.append(file);
    }
    // The record's identifier in braces: the same in every run, so that the service recognises
    // a send that comes again after a restart (the first may have arrived before the echo could
    // end the action) and answers it with the first one's echo instead of a second message.
    m_message.senderMessageId = QLatin1Char('{') + uuid() + QLatin1Char('}');
    if (m_record.replyTo) {
        m_message.replyId = *m_record.replyTo;
    }

    MessageItemModel* model = chat.messageModel();
    auto updater = std::make_unique<SendMessageUpdater>(*model, m_message, m_record.writtenAt);
    updater->apply();
    m_sendUpdater = updater.get();
    m_updater = std::move(updater);
    m_model = model;
    chats->updateChat(m_record.chatName);
    m_localMessageId = m_sendUpdater->messageId();
    m_senderMessageId = m_message.senderMessageId;

    for (const AttachmentItem& item : model->messageItem(m_localMessageId).files()) {
        connect(item.object(), &IAttachment::success, this, &SendAction::checkIfUploadFinished);
        connect(item.object(), &IAttachment::fail, this, &SendAction::handleFileError);
    }
    handleFileError();
}

QList<AttachmentItem> SendAction::attachmentItems() const
{
    if (!m_model) {
        return {};
    }
    return m_model->messageItem(m_localMessageId).files();
}

bool SendAction::isShown()
{
    if (m_updater && !m_model) {
        // The chat went with its message model: the updater must never reach it.
        m_updater.reset();
        m_sendUpdater = nullptr;
        m_localMessageId = 0;
    }
    return m_updater != nullptr;
}

void SendAction::exec()
{
    if (!bridge() || m_ended) {
        return;
    }
    if (!isShown()) {
        applyViewFirst();
    }
    if (!isShown()) {
        // Not before its chat is listed: the message would have no item to show its state.
        qDebug() << "Send into chat" << m_record.chatName << "waits for the chat to be listed";
        return;
    }
    ChatV2::ChatManager* manager = bridge()->manager();
    if (!manager) {
        return;
    }
    if (!m_echoConnection) {
        m_echoConnection = connect(manager, &ChatV2::ChatManager::message, this, &SendAction::onMessage);
    }
    m_uploadedAgain = false;
    if (m_record.filePaths.isEmpty()) {
        sendMessage();
    } else {
        uploadFiles();
    }
}

void SendAction::uploadFiles()
{
    // Finished transfers and running uploads stay as they are; the others start (again). A file
    // reads "Upload" from its start, so the running ones are those started and not yet failed.
    for (AttachmentItem& item : attachmentItems()) {
        if (item.state() != FileState::Value::Success && !m_transfers.contains(item.id())) {
            m_transfers.insert(item.id());
            item.start(QString());
        }
    }
    checkIfUploadFinished();
}

void SendAction::uploadAgain()
{
    for (AttachmentItem& item : attachmentItems()) {
        if (item.isLocal()) {
            m_transfers.insert(item.id());
            item.start(QString());
        }
    }
    checkIfUploadFinished();
}

void SendAction::retry()
{
    if (m_ended || m_sending) {
        return;
    }
    if (isShown()) {
        // Read as trying again: the files tell their own errors once more if they fail.
        const MessageItem item = m_model->messageItem(m_localMessageId);
        if (!item.isNull() && item.error() != MessageError::Value::NoError) {
            setMessageError(MessageError::Value::NoError);
        }
    }
    exec();
}

void SendAction::checkIfUploadFinished()
{
    const QList<AttachmentItem> items = attachmentItems();
    if (m_ended || !isShown()) {
        return;
    }
    for (const AttachmentItem& item : items) {
        if (item.state() != FileState::Value::Success) {
            return;
        }
    }
    QList<ChatV2::AttachmentOut> files;
    for (const AttachmentItem& item : items) {
        files.append(item.toAttachmentOut());
    }
    m_message.files = files;
    sendMessage();
}

void SendAction::handleFileError()
{
    if (const auto* failed = qobject_cast<const IAttachment*>(sender())) {
        // Ended: the next exec() starts it again.
        m_transfers.remove(failed->id());
    }
    const QList<AttachmentItem> items = attachmentItems();
    const auto hasError = [&items](auto predicate) { return std::any_of(items.begin(), items.end(), predicate); };
    if (hasError([](const AttachmentItem& item) {
            return item.error() == FileError::Value::LocalFileDoesNotExist
                || item.error() == FileError::Value::StorageFileDoesNotExist;
        })) {
        setMessageError(MessageError::Value::FileDoesNotExists);
    } else if (hasError([](const AttachmentItem& item) { return item.error() != FileError::Value::NoError; })) {
        setMessageError(MessageError::Value::UnknownFileError);
    } else {
        setMessageError(MessageError::Value::NoError);
    }
}

void SendAction::sendMessage()
{
    ChatManagerBridge* owner = bridge();
    if (m_sending || m_ended || !owner || !owner->manager()) {
        return;
    }
    m_sending = true;
    Futures::Then(
        owner->manager()->sendMessage(m_message), this,
        [this]() {
            // Accepted: the echo ends the action.
            m_sending = false;
            resetRetry();
        },
        [this](const QException* error) {
            m_sending = false;
            switch (OfflineActionErrors::failureOf(error)) {
            case OfflineActionErrors::Failure::Refusal:
                onRefused(*OfflineActionErrors::refusalOf(error));
                break;
            case OfflineActionErrors::Failure::Transient:
            case OfflineActionErrors::Failure::Other:
                // No answer: the message may have arrived all the same, so it is not sent again
                // before the next connection's exec() (nor is it marked refused).
                break;
            }
        });
}

void SendAction::onRefused(const ChatV2::ResponseException& error)
{
    resetRetry();
    if (error.text() == UploadNotFound && !m_uploadedAgain && !m_record.filePaths.isEmpty()) {
        // The uploads were made in a session the server has forgotten: the same files go up
        // again and the message follows them; the queue keeps waiting for this send meanwhile.
        qInfo() << "The server no longer knows the uploads of a message to" << m_record.chatName
                << ": uploading its files again";
        m_uploadedAgain = true;
        uploadAgain();
        return;
    }
    const MessageError::Value mark = OfflineActionErrors::messageError(error.text());
    if (mark == MessageError::Value::FileDoesNotExists) {
        setStorageFileError(FileError::Value::StorageFileDoesNotExist);
    }
    setMessageError(mark);
    reportRefusal(error);
}

void SendAction::setMessageError(MessageError::Value error)
{
    if (!isShown()) {
        return;
    }
    MessageItem item = m_model->messageItem(m_localMessageId);
    if (item.isNull()) {
        return;
    }
    item.setError(error);
    m_model->updateMessage(item.id());
}

void SendAction::setStorageFileError(FileError::Value error)
{
    if (!isShown()) {
        return;
    }
    const MessageItem message = m_model->messageItem(m_localMessageId);
    for (AttachmentItem& item : attachmentItems()) {
        if (!item.isStorage()) {
            continue;
        }
        item.setError({}, error);
        if (message.fileModel()) {
            message.fileModel()->updateItem(item.id());
        }
    }
}

void SendAction::onMessage(const ChatV2::MessageEvent& event)
{
    if (!event.hasOptional(ChatV2::MessageEvent::Optional::SenderMessageId)) {
        return;
    }
    if (m_senderMessageId.isEmpty() || event.senderMessageId() != m_senderMessageId) {
        return;
    }
    keepVoiceRecordings(event.message());
    keepWrittenDate(event.message());
    finish();
}

void SendAction::keepWrittenDate(const ChatV2::Message& sent)
{
    // The bridge has listed and stored the service's copy (it takes the message first): both
    // take the moment the user wrote it, which a later copy from the service does not undo.
    if (!m_record.writtenAt.isValid() || !bridge() || !m_model || !m_model->hasMessageItem(sent.id)) {
        return;
    }
    ChatV2::Message shown = m_model->messageItem(sent.id).toMessage();
    if (!shown.isValid()) {
        return;
    }
    shown.writtenDate = m_record.writtenAt;
    m_model->replaceItem(sent.id, shown);
    if (AsyncMessageDbProvider* stored = bridge()->database().messageProvider(sent.chatName)) {
        stored->setWrittenDate(sent.id, shown.sender.userName(), m_record.writtenAt);
    }
}

void SendAction::keepVoiceRecordings(const ChatV2::Message& sent)
{
    // The sender has her recording: as the sent message's own copy (where a download would put
    // it) it shows its length in her feed at once and plays without a download. Matched by name,
    // as the service keeps the names it was sent.
    const QString persistent = AppUtils::FileSystem::getPersistentTemporaryDirectory();
    for (const QString& path : qAsConst(m_record.filePaths)) {
        const QFileInfo info(path);
        if (!info.fileName().startsWith(QLatin1String("voice-message")) || !isInsideFolder(path, persistent)) {
            continue;
        }
        const auto file = std::find_if(sent.files.cbegin(), sent.files.cend(),
            [&info](const ChatV2::Attachment& a) { return a.name == info.fileName() && !a.fileId.isEmpty(); });
        if (file == sent.files.cend() || !DownloadTarget::existingPathFor(sent.chatName, *file).isEmpty()) {
            continue;
        }
        const QString target = DownloadTarget::pathFor(sent.chatName, *file);
        if (!QFile::rename(path, target) && !QFile::copy(path, target)) {
            qWarning() << "The sent voice message's recording could not be kept";
            continue;
        }
        // The row may be there already (the bridge took the message first): it reads it again.
        if (m_model && m_model->hasMessageItem(sent.id)) {
            if (ChatAttachmentItemModel* files = m_model->messageItem(sent.id).fileModel()) {
                files->updateItem(file->fileId);
            }
        }
    }
}

void SendAction::withdraw()
{
    if (isShown()) {
        m_updater->revert();
    }
    if (bridge() && bridge()->chatModel() && bridge()->chatModel()->hasChatItem(m_record.chatName)) {
        bridge()->chatModel()->updateChat(m_record.chatName);
    }
}

void SendAction::finish()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    disconnect(m_echoConnection);
    removeFromDatabase();
    withdraw();
    reportSuccess();
}

void SendAction::cancel()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    disconnect(m_echoConnection);
    for (AttachmentItem& item : attachmentItems()) {
        item.stop();
    }
    m_transfers.clear();
    withdraw();
    removeFromDatabase();
    reportCancelled();
}

void SendAction::removeFromDatabase()
{
    SendJournal::removeFromDatabase();
    // Only the files this action moved: nothing outside the persistent folder is deleted.
    const QString persistent = AppUtils::FileSystem::getPersistentTemporaryDirectory();
    for (const QString& path : qAsConst(m_record.filePaths)) {
        if (isInsideFolder(path, persistent)) {
            QFile::remove(path);
        }
    }
}
