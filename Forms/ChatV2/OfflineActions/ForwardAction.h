#pragma once

// Forwards one message of one chat into another. Shows a local copy in the target chat once the
// source message has been read from the local database (adding the target chat to the chat list
// when it is not there yet); executed, it makes sure the target chat exists and forwards the
// message under the action's own identifier as client-side id (the same across restarts); it
// ends when the server reports the forwarded message back with that id.

#include "ChatV2/Events.h"
#include "ChatV2/Message.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"

#include <QException>
#include <QFuture>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>

class IModelUpdater;
class ForwardMessageUpdater;
class MessageItemModel;

using ForwardJournal = JournalledAction<IOfflineAction, ForwardActionPayload,
    &DatabaseService::saveOfflineForwardMessage, &DatabaseService::removeOfflineForwardMessage>;

class ForwardAction : public ForwardJournal
{
    Q_OBJECT

public:
    ForwardAction(ChatManagerBridge* bridge, ForwardActionPayload payload);
    ~ForwardAction() override;

    static ForwardAction* CreateAndSaveToDatabase(ChatManagerBridge* bridge, ForwardActionPayload payload);
    static ForwardAction* Create(ChatManagerBridge* bridge, ForwardActionPayload payload);

    void exec() override;
    /// Does nothing: a forward cannot be withdrawn.
    void cancel() override;
    void applyViewFirst() override;
    bool isOver() const override { return m_ended; }

    QString senderMessageId() const { return m_senderMessageId; }
    /// The local copy's id in the target chat; 0 until it is shown.
    qint64 messageId() const;

private Q_SLOTS:
    void onMessage(const ChatV2::MessageEvent& event);

private:
    QFuture<void> doForwardMessage();
    void onResponseException(const ChatV2::ResponseException& error);
    /// Steps 2 and 3 of exec(): the target chat, then the forward.
    void ensureChat(const ChatV2::Message& source);
    void onFailure(const QException* error);
    /// Reads the source message unless a read is running or has delivered.
    void readSource();
    void showSource(const ChatV2::Message& source);
    /// Whether the local copy is shown; drops the updater when the target chat went.
    bool isShown();

    std::unique_ptr<IModelUpdater> m_updater;
    ForwardMessageUpdater* m_forwardUpdater = nullptr;
    QPointer<MessageItemModel> m_model;
    QString m_senderMessageId;
    QFuture<ChatV2::Message> m_sourceMessage;
    QMetaObject::Connection m_echoConnection;
    /// One exec() chain at a time.
    bool m_running = false;
    /// The echo came: nothing more is sent or shown.
    bool m_ended = false;
};
