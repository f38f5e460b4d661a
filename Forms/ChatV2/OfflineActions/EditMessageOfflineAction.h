#pragma once

// Edits the text, text objects and attachments of one message the server has (see
// MessageChangeAction for its life): shown at once, ended when the server accepts the edit.

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"
#include "Forms/ChatV2/OfflineActions/MessageChangeAction.h"

using EditMessageJournal = JournalledAction<MessageChangeAction, EditMessageOfflineActionData,
    &DatabaseService::saveOfflineEditMessage, &DatabaseService::removeOfflineEditMessage>;

class EditMessageOfflineAction : public EditMessageJournal
{
    Q_OBJECT

public:
    EditMessageOfflineAction(
        ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent);
    EditMessageOfflineAction(ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent);
    ~EditMessageOfflineAction() override;

    static EditMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent);
    static EditMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent);

    void exec() override;
    void applyViewFirst() override;
};
