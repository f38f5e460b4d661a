#include "Forms/ChatV2/OfflineActions/DeleteMessagesUpdater.h"

#include "Forms/ChatV2/MessageItemModel.h"

DeleteMessagesUpdater::DeleteMessagesUpdater(MessageItemModel& model, const QList<qint64>& ids)
    : IMessageModelUpdater(model)
{
    for (const qint64 id : ids) {
        m_messages.append(model.messageItem(id).toMessage());
    }
}

void DeleteMessagesUpdater::apply()
{
    for (const ChatV2::Message& message : qAsConst(m_messages)) {
        if (message.isValid()) {
            m_model.removeMessage(message.id);
        }
    }
}

void DeleteMessagesUpdater::revert()
{
    // An id that was no server message saved an empty one: re-creating it would add an empty
    // row under id 0.
    for (const ChatV2::Message& message : qAsConst(m_messages)) {
        if (message.isValid()) {
            m_model.createItem(message);
        }
    }
}
