#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/MessageEdit.h"
#include "Forms/ChatV2/OfflineActions/EditMessageUpdater.h"

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent)
    : MessageChangeAction(GenerateUuid {}, parent)
    , m_record { uuid(), payload.chatName, payload.id, payload.text, payload.files, payload.textObjects }
{
    setBridge(bridge);
}

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent)
    : MessageChangeAction(record.uid, parent)
    , m_record(record)
{
    setBridge(bridge);
}

EditMessageOfflineAction::~EditMessageOfflineAction() = default;

EditMessageOfflineAction* EditMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent)
{
    auto* action = new EditMessageOfflineAction(bridge, payload, parent);
    action->applyViewFirst();
    action->saveToDatabase();
    return action;
}

EditMessageOfflineAction* EditMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent)
{
    auto* action = new EditMessageOfflineAction(bridge, record, parent);
    action->applyViewFirst();
    return action;
}

void EditMessageOfflineAction::applyViewFirst()
{
    show(m_record.chatName, [this](MessageItemModel& model) {
        // The attachments play no part in what is shown.
        qint64 id = m_record.messageId;
        QString text = m_record.body;
        QList<ChatV2::TextObject> objects = m_record.textObjects;
        return std::make_unique<EditMessageUpdater>(model, id, text, objects);
    });
}

void EditMessageOfflineAction::exec()
{
    send(m_record.chatName, { m_record.messageId }, [this]() {
        ChatV2::MessageEdit edit;
        edit.setChat(m_record.chatName);
        edit.setId(m_record.messageId);
        edit.setBody(m_record.body);
        edit.setAttachments(m_record.files);
        edit.setTextObjects(m_record.textObjects);
        return bridge()->manager()->editMessage(edit);
    });
}

void EditMessageOfflineAction::saveToDatabase()
{
    if (bridge()) {
        bridge()->database().saveOfflineEditMessage(m_record);
    }
}

void EditMessageOfflineAction::removeFromDatabase()
{
    if (bridge()) {
        bridge()->database().removeOfflineEditMessage(m_record);
    }
}
