#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/MessageEdit.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/EditMessageUpdater.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"

#include <QDebug>

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent)
    : IOfflineAction(GenerateUuid {}, parent)
{
    setBridge(bridge);
    m_record.uid = uuid();
    m_record.chatName = payload.chatName;
    m_record.messageId = payload.id;
    m_record.body = payload.text;
    m_record.files = payload.files;
    m_record.textObjects = payload.textObjects;
}

EditMessageOfflineAction::EditMessageOfflineAction(
    ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent)
    : IOfflineAction(record.uid, parent)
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

bool EditMessageOfflineAction::isShown()
{
    if (m_updater && !m_model) {
        m_updater.reset();
    }
    return m_updater != nullptr;
}

void EditMessageOfflineAction::applyViewFirst()
{
    if (isShown() || m_ended || !bridge()) {
        return;
    }
    ChatItemModel* chats = bridge()->chatModel();
    if (!chats || !chats->hasChatItem(m_record.chatName)) {
        return;
    }
    MessageItemModel* model = chats->chatItem(m_record.chatName).messageModel();
    if (!model) {
        return;
    }
    qint64 id = m_record.messageId;
    QString text = m_record.body;
    QList<ChatV2::TextObject> objects = m_record.textObjects;
    m_updater = std::make_unique<EditMessageUpdater>(*model, id, text, objects);
    m_model = model;
    m_updater->apply();
    chats->updateChat(m_record.chatName);
}

void EditMessageOfflineAction::exec()
{
    ChatManagerBridge* owner = bridge();
    if (m_ended || requestPending() || !owner || !owner->manager()) {
        return;
    }
    applyViewFirst();
    ChatV2::MessageEdit edit;
    edit.setChat(m_record.chatName);
    edit.setId(m_record.messageId);
    edit.setBody(m_record.body);
    edit.setAttachments(m_record.files);
    edit.setTextObjects(m_record.textObjects);
    watchRepeatableRequest(
        owner->manager()->editMessage(edit), [this]() { onAccepted(); },
        [this](const ChatV2::ResponseException& error) { onRefused(error); });
}

void EditMessageOfflineAction::onAccepted()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    removeFromDatabase();
    reportSuccess();
}

void EditMessageOfflineAction::onRefused(const ChatV2::ResponseException& error)
{
    if (m_ended) {
        return;
    }
    qDebug() << "Edit of message" << m_record.messageId << "in chat" << m_record.chatName
             << "refused:" << error.text();
    // Refused for good: asking again would be refused again, and the record would bring the
    // edit back at every start. The message shows what the server has, with the error.
    m_ended = true;
    m_refused = true;
    removeFromDatabase();
    if (isShown()) {
        m_updater->revert();
        MessageItem item = m_model->messageItem(m_record.messageId);
        if (!item.isNull()) {
            item.setError(OfflineActionErrors::messageError(error.text()));
            m_model->updateMessage(item.id());
        }
        if (bridge() && bridge()->chatModel() && bridge()->chatModel()->hasChatItem(m_record.chatName)) {
            bridge()->chatModel()->updateChat(m_record.chatName);
        }
    }
    reportRefusal(error);
}

void EditMessageOfflineAction::cancel()
{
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
