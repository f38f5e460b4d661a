/*
 * Holds the chat contexts and user statuses of one account and tells the interface about changes
 * that concern the open chat. Incoming events update the stored values whichever chat is open;
 * stateChanged, statusChanged and displayNameChagned are emitted only when they touch m_chat. A
 * context comes into being through setSession or createChatContext, and typing reports for a chat
 * without one are dropped.
 */
#include "Forms/ChatV2/ChatGlobalContext.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "LibAssertion/Assert.h"
#include "Transactions/CallSignalRequests.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDateTime>

ChatGlobalContext::ChatGlobalContext(Kestrune::Environment::XIMSSAgent* agent, ChatManagerBridge& bridge)
    : m_agent(agent)
    , m_bridge(&bridge)
{
    if (m_agent) {
        m_manager = m_agent->getPlugin<ChatV2::ChatManager>();
        const QSharedPointer<XIMSSConnectionInfo> info = m_agent->getConnectionInfo();
        const QString device = info ? info->getAgentName() : QString();
        m_agent->startTransaction(new tran_SignalBind(device, false, nullptr, nullptr));
    }
    connect(
        &bridge, &ChatManagerBridge::messageAddedV2, &bridge,
        [this](const MessageItem& item) {
            // A message that has arrived ends its author's typing or recording state in that chat,
            // without waiting for the timer to run out.
            const auto found = m_contexts.find(item.chatName());
            if (found != m_contexts.end()) {
                found->second->removeUser(item.author().userName());
            }
        },
        Qt::DirectConnection);
}

ChatGlobalContext::ChatGlobalContext() = default;

ChatGlobalContext::~ChatGlobalContext() = default;

// An existing context is assigned to, not replaced, so references handed out earlier, its timers
// and its relay connection stay in place. The value's lists come along, so a freshly built value
// empties the typing and recording lists.
ChatContext& ChatGlobalContext::contextFor(const QString& chatName, const ChatContext& value)
{
    auto found = m_contexts.find(chatName);
    if (found != m_contexts.end()) {
        *found->second = value;
        return *found->second;
    }
    auto context = std::make_unique<ChatContext>(value);
    // The one relay of this context: every state change of the open chat is told once.
    connect(context.get(), &ChatContext::stateChanged, this, [this, chatName]() {
        if (m_chat && m_chat->chatName() == chatName) {
            Q_EMIT stateChanged(chatName);
        }
    });
    // The reference is taken before the move, after which the local pointer is null.
    ChatContext& result = *context;
    m_contexts.emplace(chatName, std::move(context));
    return result;
}

void ChatGlobalContext::setSession(const ChatV2::Session& session)
{
    m_session = session;
    // The agent's own names take precedence for display, while the map key stays the session's
    // user name in either case.
    const QString own = m_agent ? m_agent->peer() : session.userName();
    const QString fullName = m_agent ? m_agent->displayName() : session.realName();
    contextFor(session.userName(), ChatContext(own, fullName, ChatV2::ChatType::Dialog));
    // The own user counts as online from here on; forgetStatuses leaves that entry alone.
    setStatus(session.userName(), ChatV2::UserStatus(true));
}

void ChatGlobalContext::createChatContext(const ChatV2::ChatInfo& info)
{
    contextFor(info.chatName(), ChatContext(info.chatName(), info.displayName(), info.type()));
}

void ChatGlobalContext::onChatAdded(const ChatV2::ChatAddedEvent& event)
{
    createChatContext(event.chat());
}

void ChatGlobalContext::onChatUpdated(const ChatV2::ChatUpdatedEvent& event)
{
    // Other changed fields are ignored here; just the typing or recording state is taken from the
    // event.
    if (event.hasField(ChatV2::ChatUpdatedEvent::Field::ChatState)) {
        setState(event.chatName(), event.chatState());
    }
}

void ChatGlobalContext::onUserStatus(const ChatV2::UserStatusEvent& event)
{
    setStatus(event.userName(), event.status());
}

void ChatGlobalContext::forgetStatuses()
{
    const QString own = m_session.userName();
    // The keys are copied first because setStatus writes to the map during the loop.
    const QStringList users = m_statuses.keys();
    for (const QString& user : users) {
        const ChatV2::UserStatus status = m_statuses.value(user);
        // Users still marked online get a status with the current UTC time. Those already offline
        // keep theirs, so a time recorded earlier is not overwritten.
        if (user != own && status.isOnline()) {
            setStatus(user, ChatV2::UserStatus(QDateTime::currentDateTimeUtc()));
        }
    }
}

void ChatGlobalContext::setState(const QString& chatName, const ChatV2::ChatState& state)
{
    const auto found = m_contexts.find(chatName);
    if (found == m_contexts.end()) {
        return;
    }
    found->second->setState(state);
}

void ChatGlobalContext::setStatus(const QString& userName, const ChatV2::UserStatus& status)
{
    // The status is stored before the open chat is checked, so status() can answer for users of
    // chats opened later.
    m_statuses.insert(userName, status);
    if (!m_chat) {
        return;
    }
    // In a dialog the chat's name is the other user's name; in a group the user has to be among
    // the members.
    if (m_chat->chatName() == userName || m_chat->memberModel()->hasMember(userName)) {
        // The model is refreshed before the signal, so listeners that read it find the new status.
        m_chat->memberModel()->updateItem(userName);
        Q_EMIT statusChanged(userName);
    }
}

void ChatGlobalContext::setDisplayName(const QString& chatName, const QString& displayName)
{
    const bool known = m_contexts.count(chatName) > 0;
    LibAssertion::Assert(known, "_data.contains(chatName)", "Chat must exist!", LIBASSERTION_LOCATION);
    // The assertion reports an unknown chat, and this return keeps at() below from throwing for
    // it.
    if (!known) {
        return;
    }
    m_contexts.at(chatName)->setDisplayName(displayName);
    if (m_chat && m_chat->chatName() == chatName) {
        Q_EMIT displayNameChagned(chatName);
    }
}

void ChatGlobalContext::setChat(ChatItem* chat)
{
    // Null means that no chat is open: updates are still stored, but nothing is signalled.
    m_chat = chat;
}

ChatV2::UserStatus ChatGlobalContext::status(const QString& userName) const
{
    // An unknown user is reported as offline, and the lookup adds no entry to the map.
    return m_statuses.value(userName, ChatV2::UserStatus(false));
}

QString ChatGlobalContext::displayName(const QString& chatName) const
{
    const auto found = m_contexts.find(chatName);
    // An unknown chat gives an empty string, whereas a known chat without a display name gives its
    // name.
    return found == m_contexts.end() ? QString() : found->second->displayName();
}

QStringList ChatGlobalContext::typing(const QString& chatName) const
{
    const auto found = m_contexts.find(chatName);
    return found == m_contexts.end() ? QStringList() : found->second->typing();
}

QStringList ChatGlobalContext::typing() const
{
    // Without an open chat the list is empty, the same answer as for a chat in which nobody is
    // typing.
    return m_chat ? typing(m_chat->chatName()) : QStringList();
}

QStringList ChatGlobalContext::recording(const QString& chatName) const
{
    const auto found = m_contexts.find(chatName);
    return found == m_contexts.end() ? QStringList() : found->second->recording();
}

QStringList ChatGlobalContext::recording() const
{
    return m_chat ? recording(m_chat->chatName()) : QStringList();
}

QSharedPointer<XIMSSConnectionInfo> ChatGlobalContext::ximssSessionPtr() const
{
    return m_agent ? m_agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
}

XIMSSConnectionInfo ChatGlobalContext::ximssSession() const
{
    const QSharedPointer<XIMSSConnectionInfo> info = ximssSessionPtr();
    // Callers get a copy, default-constructed when there is no connection, so they need no null
    // check as they do with ximssSessionPtr.
    return info ? *info : XIMSSConnectionInfo();
}

ChatItem* ChatGlobalContext::chat() const
{
    return m_chat.data();
}
