#pragma once

// Stand-in for the account's chat bridge: only what the view models call. It owns the
// account's chat context and chat list model for its whole life, looks up the account's chat
// service client, and announces every message that reaches the views (messageAddedV2). The
// bridge's own work (synchronisation, offline actions, the chat database) is not here yet.

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QObject>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace ChatV2 {
class ChatManager;
}

class ChatManagerBridge : public QObject
{
    Q_OBJECT

public:
    /// @p agent is not owned and must outlive the bridge.
    explicit ChatManagerBridge(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~ChatManagerBridge() override;

    ChatV2::ChatManager* manager() const { return m_context.manager(); }
    ChatGlobalContext& context() { return m_context; }
    const ChatGlobalContext& context() const { return m_context; }
    ChatItemModel& chatModel() { return m_chatModel; }
    const ChatItemModel& chatModel() const { return m_chatModel; }

Q_SIGNALS:
    /// A message reached the message model of its chat.
    void messageAddedV2(const MessageItem& item);

private:
    ChatGlobalContext m_context;
    ChatItemModel m_chatModel;
};
