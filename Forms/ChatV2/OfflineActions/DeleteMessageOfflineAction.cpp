/*
 * Carries out a deletion as a change of the view and one or more requests. exec() sends the ids
 * that requestIds() picks; an accepted request ends the action or, in one-at-a-time mode, drops
 * the first id and calls exec() again until none is left. m_remaining and m_oneAtATime steer this
 * and are not written to the record, so an action rebuilt from it starts with all its ids in one
 * request.
 */
#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesGloballyUpdater.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessagesUpdater.h"

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent)
    : DeleteMessageJournal(bridge, { newUuid(), payload.chatName, payload.ids, payload.globally }, parent)
    , m_remaining(m_record.ids)
{
}

DeleteMessageOfflineAction::DeleteMessageOfflineAction(
    ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent)
    : DeleteMessageJournal(bridge, record, parent)
    , m_remaining(m_record.ids)
{
}

DeleteMessageOfflineAction::~DeleteMessageOfflineAction() = default;

DeleteMessageOfflineAction* DeleteMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const ChatManagerBridge::DeleteMessagesPayload& payload, QObject* parent)
{
    return created<DeleteMessageOfflineAction>(bridge, payload, parent);
}

DeleteMessageOfflineAction* DeleteMessageOfflineAction::Create(
    ChatManagerBridge* bridge, const DeleteMessageOfflineActionData& record, QObject* parent)
{
    return restored<DeleteMessageOfflineAction>(bridge, record, parent);
}

void DeleteMessageOfflineAction::applyViewFirst()
{
    // The return type is spelled out because the two branches make different updater types.
    show(m_record.chatName, [this](MessageItemModel& model) -> std::unique_ptr<IModelUpdater> {
        if (m_record.globally) {
            return std::make_unique<DeleteMessagesGloballyUpdater>(model, m_record.ids);
        }
        return std::make_unique<DeleteMessagesUpdater>(model, m_record.ids);
    });
}

QList<qint64> DeleteMessageOfflineAction::requestIds() const
{
    return m_oneAtATime ? m_remaining.mid(0, 1) : m_remaining;
}

void DeleteMessageOfflineAction::exec()
{
    // Captured by value, so the request names these ids even if m_remaining changes before the
    // lambda runs.
    const QList<qint64> ids = requestIds();
    send(m_record.chatName, ids,
        [this, ids]() { return bridge()->manager()->deleteMessages(m_record.chatName, ids, m_record.globally); });
}

namespace {

bool isNotFound(const ChatV2::ResponseException& refusal)
{
    return refusal.text() == QLatin1String("message not found");
}

} // namespace

bool DeleteMessageOfflineAction::isAlreadyDone(const ChatV2::ResponseException& refusal) const
{
    // An earlier run's request may have gone through before its answer came, or someone else
    // deleted the message meanwhile.
    return isNotFound(refusal) && requestIds().size() == 1;
}

bool DeleteMessageOfflineAction::askAgainInSteps(const ChatV2::ResponseException& refusal)
{
    // Switches mode at most once, and only when there is something to split. With ids 5, 6, 7 and
    // 6 gone, the joint request fails, then 5 is asked for alone.
    if (!isNotFound(refusal) || m_oneAtATime || m_remaining.size() < 2) {
        return false;
    }
    // Set before exec(), which reads it through requestIds().
    m_oneAtATime = true;
    exec();
    return true;
}

void DeleteMessageOfflineAction::requestAccepted()
{
    if (m_oneAtATime) {
        // The first id is the one just answered; left in place, it would be requested again.
        m_remaining.removeFirst();
        if (!m_remaining.isEmpty()) {
            exec();
            return;
        }
    }
    accepted();
}
