#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesGloballyUpdater.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesUpdater.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"

#include <QDebug>

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent)
    : IOfflineAction(GenerateUuid {}, parent)
{
    setBridge(bridge);
    m_record.uid = uuid();
    m_record.chatName = payload.chatName;
    m_record.ids = payload.ids;
    m_record.globally = payload.globally;
}

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent)
    : IOfflineAction(record.uid, parent)
    , m_record(record)
{
    setBridge(bridge);
}

DeleteMessageOfflineAction::~DeleteMessageOfflineAction() = default;

DeleteMessageOfflineAction* DeleteMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent)
{
    auto* action = new DeleteMessageOfflineAction(bridge, payload, parent);
    action->applyViewFirst();
    action->saveToDatabase();
    return action;
}

DeleteMessageOfflineAction* DeleteMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent)
{
    auto* action = new DeleteMessageOfflineAction(bridge, record, parent);
    action->applyViewFirst();
    return action;
}

bool DeleteMessageOfflineAction::isShown()
{
    if (m_updater && !m_model) {
        m_updater.reset();
    }
    return m_updater != nullptr;
}

void DeleteMessageOfflineAction::applyViewFirst()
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
    if (m_record.globally) {
        m_updater = std::make_unique<DeleteMessagesGloballyUpdater>(*model, m_record.ids);
    } else {
        m_updater = std::make_unique<DeleteMessagesUpdater>(*model, m_record.ids);
    }
    m_model = model;
    m_updater->apply();
    chats->updateChat(m_record.chatName);
}

void DeleteMessageOfflineAction::exec()
{
    ChatManagerBridge* owner = bridge();
    if (m_ended || requestPending() || !owner || !owner->manager()) {
        return;
    }
    applyViewFirst();
    watchRepeatableRequest(
        owner->manager()->deleteMessages(m_record.chatName, m_record.ids, m_record.globally),
        [this]() { onAccepted(); }, [this](const ChatV2::ResponseException& error) { onRefused(error); });
}

void DeleteMessageOfflineAction::onAccepted()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    removeFromDatabase();
    reportSuccess();
}

void DeleteMessageOfflineAction::onRefused(const ChatV2::ResponseException& error)
{
    if (m_ended) {
        return;
    }
    qDebug() << "Deletion of" << m_record.ids.size() << "messages in chat" << m_record.chatName
             << "refused:" << error.text();
    // Refused for good: the messages come back as the server has them, with the error.
    m_ended = true;
    m_refused = true;
    removeFromDatabase();
    if (isShown()) {
        m_updater->revert();
        const MessageError::Value mark = OfflineActionErrors::messageError(error.text());
        for (const qint64 id : qAsConst(m_record.ids)) {
            MessageItem item = m_model->messageItem(id);
            if (!item.isNull()) {
                item.setError(mark);
                m_model->updateMessage(id);
            }
        }
        if (bridge() && bridge()->chatModel() && bridge()->chatModel()->hasChatItem(m_record.chatName)) {
            bridge()->chatModel()->updateChat(m_record.chatName);
        }
    }
    reportRefusal(error);
}

void DeleteMessageOfflineAction::cancel()
{
}

void DeleteMessageOfflineAction::saveToDatabase()
{
    if (bridge()) {
        bridge()->database().saveOfflineDeleteMessage(m_record);
    }
}

void DeleteMessageOfflineAction::removeFromDatabase()
{
    if (bridge()) {
        bridge()->database().removeOfflineDeleteMessage(m_record);
    }
}
