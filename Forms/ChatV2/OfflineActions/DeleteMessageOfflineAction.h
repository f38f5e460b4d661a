#pragma once

// Deletes messages of one chat, for the user alone (they leave the list) or for everyone (they
// stay, marked deleted, without files); see MessageChangeAction for its life. A deletion of one
// message answered "message not found" counts as done: the message is gone already. The service
// refuses a deletion of several messages as a whole when one of them is gone (and deletes none):
// the action then asks again for one message at a time, so that those still there go too.

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"
#include "Forms/ChatV2/OfflineActions/MessageChangeAction.h"

using DeleteMessageJournal = JournalledAction<MessageChangeAction, DeleteMessageOfflineActionData,
    &DatabaseService::saveOfflineDeleteMessage, &DatabaseService::removeOfflineDeleteMessage>;

class DeleteMessageOfflineAction : public DeleteMessageJournal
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

protected:
    bool isAlreadyDone(const ChatV2::ResponseException& refusal) const override;
    bool askAgainInSteps(const ChatV2::ResponseException& refusal) override;
    void requestAccepted() override;

private:
    /// The ids the next request names: all those left, or the first of them one at a time.
    QList<qint64> requestIds() const;

    /// The ids not yet deleted in this run (all of the record's at its start).
    QList<qint64> m_remaining;
    bool m_oneAtATime = false;
};
