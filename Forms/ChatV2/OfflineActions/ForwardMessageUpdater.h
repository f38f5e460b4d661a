#pragma once

// Shows a forwarded message in the target chat as a local copy under the source's id + 1078,
// sent by the own user, with the source's sender as its forward author.

#include "ChatV2/Message.h"
#include "ChatV2/Session.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QtGlobal>

class ForwardMessageUpdater : public IMessageModelUpdater
{
public:
    ForwardMessageUpdater(MessageItemModel& model, const ChatV2::Session& session, const ChatV2::Message& source);

    /// When the target chat already holds a message under the source's id + 1078, the copy
    /// takes the next free id above it, so that it never hides or replaces that message.
    void apply() override;
    /// Removes the local copy only; a server message under the same id stays.
    void revert() override;

    /// The local copy's id; valid after apply().
    qint64 messageId() const { return m_messageId; }

private:
    qint64 m_messageId = 0;
    ChatV2::Message m_source;
    ChatV2::Session m_session;
};
