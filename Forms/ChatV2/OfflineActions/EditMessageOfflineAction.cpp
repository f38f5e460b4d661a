/*
 * Turns the edit of one message into a stored action that is shown locally first and then sent
 * through the chat manager. Both the view change and the request are built from m_record, so an
 * edit restored after a restart takes the same path as a new one. The inherited show() and send()
 * decide whether the updater or the request is made at all.
 */
#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/MessageEdit.h"
#include "Forms/ChatV2/OfflineActions/EditMessageUpdater.h"

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent)
    : EditMessageJournal(
        bridge, { newUuid(), payload.chatName, payload.id, payload.text, payload.files, payload.textObjects }, parent)
{
}

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent)
    : EditMessageJournal(bridge, record, parent)
{
}

EditMessageOfflineAction::~EditMessageOfflineAction() = default;

EditMessageOfflineAction* EditMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent)
{
    return created<EditMessageOfflineAction>(bridge, payload, parent);
}

EditMessageOfflineAction* EditMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent)
{
    return restored<EditMessageOfflineAction>(bridge, record, parent);
}

void EditMessageOfflineAction::applyViewFirst()
{
    show(m_record.chatName, [this](MessageItemModel& model) {
        // The attachments play no part in what is shown.
        qint64 id = m_record.messageId;
        // EditMessageUpdater takes non-const references, so it is given copies and cannot change
        // m_record through them.
        QString text = m_record.body;
        QList<ChatV2::TextObject> objects = m_record.textObjects;
        return std::make_unique<EditMessageUpdater>(model, id, text, objects);
    });
}

void EditMessageOfflineAction::exec()
{
    // The id list names the message that is marked with the error after a refusal. The lambda runs
    // only once send() has passed its guards.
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
