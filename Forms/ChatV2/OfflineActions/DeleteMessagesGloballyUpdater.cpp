/*
 * Takes copies of the messages when constructed and swaps items in the model by id, so apply() and
 * revert() both work from the same saved state.
 */
#include "Forms/ChatV2/OfflineActions/DeleteMessagesGloballyUpdater.h"

#include "Forms/ChatV2/MessageItemModel.h"

DeleteMessagesGloballyUpdater::DeleteMessagesGloballyUpdater(MessageItemModel& model, const QList<qint64>& ids)
    : IMessageModelUpdater(model)
{
    for (const qint64 id : ids) {
        m_messages.append(model.messageItem(id).toMessage());
    }
}

void DeleteMessagesGloballyUpdater::apply()
{
    for (const ChatV2::Message& message : qAsConst(m_messages)) {
        if (!message.isValid()) {
            continue;
        }
        // Changes a second copy: m_messages must keep the files, since revert() restores them from
        // there.
        ChatV2::Message deleted = message;
        deleted.deleted = true;
        deleted.files.clear();
        m_model.replaceItem(message.id, deleted);
    }
}

void DeleteMessagesGloballyUpdater::revert()
{
    for (const ChatV2::Message& message : qAsConst(m_messages)) {
        if (!message.isValid()) {
            continue;
        }
        ChatV2::Message restored = message;
        restored.deleted = false;
        m_model.replaceItem(message.id, restored);
    }
}
