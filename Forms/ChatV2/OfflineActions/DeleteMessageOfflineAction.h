#pragma once

// Deletes messages of one chat, for the user alone (they leave the list) or for everyone (they
// stay, marked deleted, without files); see MessageChangeAction for its life. A deletion
// answered "message not found" counts as done: the messages are gone already.

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/MessageChangeAction.h"

class DeleteMessageOfflineAction : public MessageChangeAction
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
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

    const DeleteMessageOfflineActionData& record() const { return m_record; }

protected:
    bool isAlreadyDone(const ChatV2::ResponseException& refusal) const override;

private:
    DeleteMessageOfflineActionData m_record;
};
