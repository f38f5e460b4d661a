/*
 * Adds a local item to the message model and takes it back by an id worked out in step with the
 * model's own.
 */
#include "Forms/ChatV2/OfflineActions/SendMessageUpdater.h"

#include "Forms/ChatV2/MessageItemModel.h"

SendMessageUpdater::SendMessageUpdater(
    MessageItemModel& model, const ChatV2::MessageOut& message, const QDateTime& written)
    : IMessageModelUpdater(model)
    , m_message(message)
    , m_written(written)
    , m_messageId(MessageItemModel::LocalIdOffset)
{
}

void SendMessageUpdater::apply()
{
    // The model gives the local item the same id: the newest row's id + 1078.
    if (m_model.hasMessages()) {
        // Read before createItem() adds a row: newest id 5000 gives 6078. The sum accumulates, so
        // one updater takes one apply().
        m_messageId += m_model.lastMessageItem().id();
    }
    m_model.createItem(m_message, m_written);
}

void SendMessageUpdater::revert()
{
    if (m_model.messageItem(m_messageId).isLocal()) {
        m_model.removeMessage(m_messageId);
    }
}
