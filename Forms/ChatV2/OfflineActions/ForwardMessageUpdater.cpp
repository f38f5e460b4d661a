#include "Forms/ChatV2/OfflineActions/ForwardMessageUpdater.h"

#include "Forms/ChatV2/MessageItemModel.h"

#include <QDateTime>

ForwardMessageUpdater::ForwardMessageUpdater(
    MessageItemModel& model, const ChatV2::Session& session, const ChatV2::Message& source)
    : IMessageModelUpdater(model)
    , m_source(source)
    , m_session(session)
{
}

void ForwardMessageUpdater::apply()
{
    m_messageId = m_source.id + MessageItemModel::LocalIdOffset;
    // The target chat's ids are its own: one of them may equal the source's id + 1078. The
    // model would then hand back that message instead of inserting the copy.
    while (m_model.hasMessageItem(m_messageId)) {
        ++m_messageId;
    }
    ChatV2::Message copy = m_source;
    copy.id = m_messageId;
    copy.date = QDateTime::currentDateTimeUtc();
    copy.sender = ChatV2::User(m_session.userName(), m_session.realName());
    copy.origFrom = m_source.sender;
    m_model.createItem(copy, MessageItem::Local);
}

void ForwardMessageUpdater::revert()
{
    if (m_model.messageItem(m_messageId).isLocal()) {
        m_model.removeMessage(m_messageId);
    }
}
