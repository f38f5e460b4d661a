#pragma once

// Deletes messages of one chat, for the user alone (they leave the list) or for everyone (they
// stay, marked deleted, without files). Shown at once; ends when the server accepts. A refusal
// ends it for good: the record goes, the messages come back with the error; a failure of the
// transport is tried again after a growing pause.

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"

#include <QPointer>

#include <memory>

class IModelUpdater;
class MessageItemModel;

class DeleteMessageOfflineAction : public IOfflineAction
{
    Q_OBJECT

public:
    DeleteMessageOfflineAction(
        ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent);
    DeleteMessageOfflineAction(
        ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent);
    ~DeleteMessageOfflineAction() override;

    static DeleteMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent);
    static DeleteMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent);

    void exec() override;
    /// Does nothing.
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

    const DeleteMessageOfflineActionData& record() const { return m_record; }
    bool isRefused() const { return m_refused; }

private:
    void onAccepted();
    void onRefused(const ChatV2::ResponseException& error);
    /// Whether the change is shown; drops the updater when its chat went.
    bool isShown();

    std::unique_ptr<IModelUpdater> m_updater;
    DeleteMessageOfflineActionData m_record;
    /// The message model the updater works on; null once its chat is gone.
    QPointer<MessageItemModel> m_model;
    /// Accepted or refused: nothing more is sent.
    bool m_ended = false;
    bool m_refused = false;
};
