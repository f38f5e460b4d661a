#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesGloballyUpdater.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesUpdater.h"

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent)
    : MessageChangeAction(GenerateUuid {}, parent)
    , m_record { uuid(), payload.chatName, payload.ids, payload.globally }
{
    setBridge(bridge);
}

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent)
    : MessageChangeAction(record.uid, parent)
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

void DeleteMessageOfflineAction::applyViewFirst()
{
    show(m_record.chatName, [this](MessageItemModel& model) -> std::unique_ptr<IModelUpdater> {
        if (m_record.globally) {
            return std::make_unique<DeleteMessagesGloballyUpdater>(model, m_record.ids);
        }
        return std::make_unique<DeleteMessagesUpdater>(model, m_record.ids);
    });
}

void DeleteMessageOfflineAction::exec()
{
    send(m_record.chatName, m_record.ids,
        [this]() { return bridge()->manager()->deleteMessages(m_record.chatName, m_record.ids, m_record.globally); });
}

bool DeleteMessageOfflineAction::isAlreadyDone(const ChatV2::ResponseException& refusal) const
{
    // An earlier run's request may have gone through before its answer came.
    return refusal.text() == QLatin1String("message not found");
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
