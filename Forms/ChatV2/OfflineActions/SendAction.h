#pragma once

// Sends one message with its text, text objects, reply and files. Shown at once as a local item
// (with a thumbnail for a large local image); local files that live in the temporary folder are
// moved into the persistent temporary folder so that a restart finds them; executed, it uploads
// the local files and sends the message under its identifier in braces as client-side id (the
// same across restarts, so that a message sent again is not doubled); it ends when the
// server reports the message back with that id (the bridge has listed the server's copy by
// then), or when the user cancels. A refusal marks the local item and keeps the record. A
// refusal because the server no longer knows an upload (a new session after a restart of the
// server) uploads the local files again and sends once more, before the refusal counts; the
// user's "Try again" (retry) sends a refused message again.

#include "ChatV2/Events.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class AttachmentItem;
class IModelUpdater;
class MessageItemModel;
class SendMessageUpdater;

using SendJournal = JournalledAction<IOfflineAction, SendActionPayload, &DatabaseService::saveOfflineMessage,
    &DatabaseService::removeOfflineMessage>;

class SendAction : public SendJournal
{
    Q_OBJECT

public:
    /// Takes the payload under its own uid; moves its temporary files (see movedIntoPersistent).
    SendAction(ChatManagerBridge* bridge, SendActionPayload payload);
    ~SendAction() override;

    /// A new send: a new identifier, shown, stored.
    static SendAction* CreateAndSaveToDatabase(ChatManagerBridge* bridge, SendActionPayload payload);
    /// A stored send rebuilt under its identifier and shown; not stored again.
    static SendAction* Create(ChatManagerBridge* bridge, SendActionPayload payload);

    void exec() override;
    /// The user's "Try again": failed uploads start again and a refused message is sent again.
    void retry();
    void cancel() override;
    void applyViewFirst() override;
    /// The record, and the files this action moved into the persistent folder.
    void removeFromDatabase() override;
    bool isOver() const override { return m_ended; }

    /// The local item's id (0 before it is shown).
    qint64 messageId() const { return m_localMessageId; }
    QString chatName() const { return m_record.chatName; }
    /// The message as it goes to the server (its files carry upload ids once uploaded).
    const ChatV2::MessageOut& message() const { return m_message; }
    QString senderMessageId() const { return m_senderMessageId; }

    /// A JPEG thumbnail (quality 30, at most 1500 pixels on its longer side) in a new file of the
    /// temporary folder; nothing when it cannot be written (with a warning).
    static std::optional<ChatV2::Thumbnail> MakeThumbnail(const QString& path, const QPixmap& pixmap);

    /// @p path moved from @p temporaryFolder into @p persistentFolder: both compared after
    /// cleaning, as folders (the folder's path plus "/"), the leading folder replaced once.
    /// Empty when @p path is not inside @p temporaryFolder.
    static QString movedIntoPersistent(
        const QString& path, const QString& temporaryFolder, const QString& persistentFolder);
    /// Whether @p path, cleaned, lies inside @p folder (cleaned, plus "/").
    static bool isInsideFolder(const QString& path, const QString& folder);

private Q_SLOTS:
    void onMessage(const ChatV2::MessageEvent& event);
    void checkIfUploadFinished();
    void handleFileError();

private:
    void uploadFiles();
    /// Uploads every local file again (its earlier upload is unknown to the server), then sends.
    void uploadAgain();
    void sendMessage();
    void onRefused(const ChatV2::ResponseException& error);
    void setMessageError(MessageError::Value error);
    void setStorageFileError(FileError::Value error);
    /// Done: the record and moved files go, the local item goes, the future ends.
    void finish();
    /// Keeps the recordings of the voice messages in @p sent as their downloaded copies.
    void keepVoiceRecordings(const ChatV2::Message& sent);
    /// Dates the listed and stored copy of @p sent by when the user wrote it.
    void keepWrittenDate(const ChatV2::Message& sent);
    /// Takes the local item back and refreshes the chat's row.
    void withdraw();
    /// Whether the local item is shown; drops the updater when its chat went.
    bool isShown();
    /// The local item's attachments; none when it is not shown.
    QList<AttachmentItem> attachmentItems() const;

    std::unique_ptr<IModelUpdater> m_updater;
    SendMessageUpdater* m_sendUpdater = nullptr;
    /// The message model the updater works on; null once its chat is gone.
    QPointer<MessageItemModel> m_model;
    ChatV2::MessageOut m_message;
    qint64 m_localMessageId = 0;
    QString m_senderMessageId;
    /// The one connection to the chat core's message signal, made by the first exec().
    QMetaObject::Connection m_echoConnection;
    /// The attachments whose transfer this action started and that have not failed since.
    QSet<QString> m_transfers;
    /// A sendMessage request is on its way (not sent again until it is answered).
    bool m_sending = false;
    /// The local files went up again in this run (exec or retry) after the server refused an
    /// upload it no longer knew: a second such refusal counts.
    bool m_uploadedAgain = false;
    /// Done or cancelled: nothing more is sent or shown.
    bool m_ended = false;
};
