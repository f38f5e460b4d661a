/*
 * Keeps one ChatManagerBridge per account, keyed by the agent's peer, and turns bridge events into
 * an unread count and notifications. The constructor covers the agents that already exist;
 * AgentManager signals then add, switch and remove accounts. The count follows only the current
 * account, through the connections held in m_connections. Messages of every bridged account pass
 * from onMessage through canShowNotification and prepareNotification to makeNotification, which
 * emits the signal. The bridges share one thread pool and are deleted before it.
 */
#include "ChatV2Bridges.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MaerluneSdk/ChatV2ConferenceProviderFactory.h"
#include "Forms/ChatV2/MaerluneSdk/GroupInvitationUrlHandler.h"
#include "Forms/ChatV2/MessageDescription.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include <typeinfo>

using Kestrune::Environment::XIMSSAgent;

namespace {

using Op = ChatV2::ServiceOperation;

/// The service operations that notify: people joining and leaving.
const QList<Op::Type>& allowedOps()
{
    static const QList<Op::Type> ops { Op::Type::UserAdded, Op::Type::UserJoined, Op::Type::UserLeft,
        Op::Type::UserRemoved };
    return ops;
}

/// The user an operation concerns: its "userName" and "realName" attributes.
ChatV2::User concernedUser(const Op& operation)
{
    return ChatV2::User(operation.attribute(Op::Attribute::UserName).toString(),
        operation.attribute(Op::Attribute::RealName).toString());
}

/// The notification texts keep the chat page's translation context, where they were first
/// (marked with QT_TRANSLATE_NOOP where they are written).
QString pageText(const char* text)
{
    // The context must be the same string as in the QT_TRANSLATE_NOOP markers; otherwise the
    // lookup fails and the English source text is shown.
    return QCoreApplication::translate("ChatV2Widget", text);
}

} // namespace

ChatV2Bridges::ChatV2Bridges(QObject* parent)
    : QObject(parent)
    , m_threadPool(new QThreadPool(this))
{
    // A negative timeout keeps the worker thread alive while idle, so it is not ended and started
    // again between tasks.
    m_threadPool->setExpiryTimeout(-1);
    // With a single thread, tasks of equal priority run one at a time in the order they were
    // queued. onAgentRemoved relies on this when it queues the removal of a database behind
    // earlier work.
    m_threadPool->setMaxThreadCount(1);

    // Both handlers must exist before onAgentChanged runs below, since it hands them the current
    // bridge without a null check.
    m_invitationLinks = QSharedPointer<GroupInvitationUrlHandler>::create();
    GlobalUrlHandler::Register(m_invitationLinks);
    connect(
        m_invitationLinks.data(), &GroupInvitationUrlHandler::activated, this, &ChatV2Bridges::invitationLinkOpened);
    m_conferenceRooms = QSharedPointer<ChatV2ConferenceProviderFactory>::create();
    ConferenceProvider::Register(m_conferenceRooms);

    AgentManager* agents = AgentManager::instance();
    // Agents added from now on get an online bridge, while those already present get an offline
    // one in the loop below. An agent seen both ways still ends up with one bridge, because
    // createBridge skips a known peer.
    connect(agents, &AgentManager::agentAdded, this, [this](XIMSSAgent* agent) { createBridge(agent, false); });
    for (XIMSSAgent* agent : agents->getAgents()) {
        createBridge(agent, true);
    }
    connect(agents, &AgentManager::currentAgentChanged, this, &ChatV2Bridges::onAgentChanged);
    // The signal reports only later switches, so the account that is already current is set up by
    // hand. This has to follow the loop: before it, m_bridges is empty and no bridge would be
    // found.
    onAgentChanged();
    connect(agents, &AgentManager::agentRemoved, this, &ChatV2Bridges::onAgentRemoved);
}

ChatV2Bridges::~ChatV2Bridges()
{
    // Once these are cut, deleting the bridges below cannot reach countUnread through them; it
    // would look up m_bridges while the map still holds deleted pointers.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    GlobalUrlHandler::Remove(m_invitationLinks);
    ConferenceProvider::Remove(m_conferenceRooms);
    // The bridges' database work ends before the pool (a child) goes.
    for (ChatManagerBridge* bridge : qAsConst(m_bridges)) {
        delete bridge;
    }
    m_bridges.clear();
    m_threadPool->waitForDone();
}

ChatManagerBridge* ChatV2Bridges::currentBridge() const
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // Null means either no current agent or an agent without a bridge, for example one whose chat
    // manager was not found. Callers have to handle both.
    return agent ? m_bridges.value(agent->peer()) : nullptr;
}

// Counts chats, not messages: a chat with five unread messages adds one. With three unread chats,
// one of them muted, the result is 2.
int ChatV2Bridges::unreadCount() const
{
    ChatManagerBridge* bridge = currentBridge();
    if (!bridge) {
        return 0;
    }
    int count = 0;
    for (const ChatItem* chat : bridge->chatModel()->chatItems()) {
        if (chat->hasUnread() && !chat->isHidden() && !chat->isMuted()) {
            ++count;
        }
    }
    return count;
}

void ChatV2Bridges::createBridge(XIMSSAgent* agent, bool offline)
{
    if (!agent || m_bridges.contains(agent->peer())) {
        return;
    }
    // The cast gives null both for a null plugin and for one of another type, so the single test
    // below covers both. Such an account stays without a bridge.
    auto* manager = dynamic_cast<ChatV2::ChatManager*>(
        agent->getPluginAtName(XIMSSAgent::pluginName(typeid(ChatV2::ChatManager))));
    if (!manager) {
        qWarning() << "Manager not found!";
        return;
    }
    auto* bridge = offline ? new ChatManagerBridge(manager, m_threadPool, ChatManagerBridge::OfflineFlag {})
                           : new ChatManagerBridge(manager, m_threadPool);
    m_bridges.insert(agent->peer(), bridge);
    // The manager belongs to the account's agent and can go before this object does. The guarded
    // pointer then turns null and the handlers below do nothing.
    QPointer<ChatV2::ChatManager> guardedManager(manager);
    connect(bridge, &ChatManagerBridge::messageAddedV2, this, [this, guardedManager](const MessageItem& message) {
        if (guardedManager) {
            onMessage(*guardedManager, message);
        }
    });
    connect(bridge, &ChatManagerBridge::historyNotStored, this, [this, guardedManager](const QString&) {
        if (guardedManager) {
            // The callback passed here is empty, so a receiver of the notification signal must
            // test it before calling it.
            makeNotification(guardedManager->agent(), tr("Chat history not stored"),
                tr("The disk is full: the messages fetched from the server could not be stored. They are "
                   "stored as soon as there is space again."),
                QPixmap(), {});
        }
    });
}

void ChatV2Bridges::onAgentChanged()
{
    // The old connections go first; otherwise the previous account would keep triggering recounts,
    // and a repeated call for the same bridge would connect it twice.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    ChatManagerBridge* bridge = currentBridge();
    // Passed on even when null, ahead of the early return, so that neither handler keeps the
    // bridge of an account that is no longer current.
    m_invitationLinks->setBridge(bridge);
    m_conferenceRooms->setBridge(bridge);
    if (!bridge) {
        return;
    }
    m_connections << connect(bridge, &ChatManagerBridge::messageAdded, this, &ChatV2Bridges::countUnread);
    m_connections << connect(bridge, &ChatManagerBridge::chatUpdated, this, &ChatV2Bridges::countUnread);
    m_connections << connect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatV2Bridges::countUnread);
    countUnread();
}

void ChatV2Bridges::onAgentRemoved(const QString& peer)
{
    // Taking the entry out first ensures that onAgentChanged cannot pick this bridge again, even
    // if the removed agent is still reported as current.
    ChatManagerBridge* bridge = m_bridges.take(peer);
    if (!bridge) {
        return;
    }
    // What followed the account's bridge follows what is current now.
    onAgentChanged();
    // The bridge is still alive during this signal; directly connected receivers must let go of it
    // before they return, as it is deleted below.
    Q_EMIT bridgeAboutToBeRemoved(bridge);
    // The bridge's work ends before its file goes: no more events reach it, the removal is
    // queued behind the database work already queued, and the bridge goes now, while the
    // account's chat core (deleted with the agent right after this signal) still lives.
    if (ChatV2::ChatManager* manager = bridge->manager()) {
        disconnect(manager, nullptr, bridge, nullptr);
    }
    disconnect(bridge, nullptr, this, nullptr);
    bridge->database().removeDatabase();
    delete bridge;
}

void ChatV2Bridges::countUnread()
{
    Q_EMIT unreadCountChanged(unreadCount());
}

void ChatV2Bridges::onMessage(ChatV2::ChatManager& manager, const MessageItem& message)
{
    if (canShowNotification(manager, message)) {
        prepareNotification(manager, message);
    }
}

bool ChatV2Bridges::canShowNotification(ChatV2::ChatManager&, const MessageItem& message) const
{
    const ChatItem* chat = message.chat();
    if (message.isFromMe() || !chat) {
        return false;
    }
    if (chat->isMuted() || chat->isHidden()) {
        return false;
    }
    // The callback is optional: while it is unset, no chat counts as being looked at and the
    // message goes on to the next check.
    if (m_lookedAt && m_lookedAt(chat->chatName())) {
        return false;
    }
    if (message.isServiceMessage()) {
        return allowedOps().contains(message.toMessage().serviceOperation.type());
    }
    return true;
}

void ChatV2Bridges::prepareNotification(ChatV2::ChatManager& manager, const MessageItem& message)
{
    const ChatItem* chat = message.chat();
    if (!chat) {
        return;
    }
    const QPixmap image = chat->avatar();
    const QString chatName = chat->chatName();
    // The click can come long after the message, so the callback keeps only a guarded pointer and
    // the chat's name, not the chat or message. The name is looked up in the bridge current at
    // that moment; if the account was switched meanwhile and the new one lacks that chat, only a
    // warning is logged.
    QPointer<ChatV2Bridges> self(this);
    auto callback = [self, chatName]() {
        if (!self) {
            return;
        }
        ChatManagerBridge* bridge = self->currentBridge();
        if (bridge && bridge->chatModel()->hasChatItem(chatName)) {
            Q_EMIT self->notifiedChatClicked(chatName);
        } else {
            qWarning().noquote() << QStringLiteral("Chat with name '%1' doesn't exist!").arg(chatName);
        }
    };

    QString title;
    QString subtitle;
    if (message.isServiceMessage()) {
        const Op operation = message.toMessage().serviceOperation;
        const ChatV2::User user = concernedUser(operation);
        switch (operation.type()) {
        case Op::Type::UserAdded:
            title = pageText(QT_TRANSLATE_NOOP("ChatV2Widget", "%1 joined the group")).arg(user.displayName());
            break;
        case Op::Type::UserLeft:
            title = pageText(QT_TRANSLATE_NOOP("ChatV2Widget", "%1 left the group")).arg(user.displayName());
            break;
        // The wording depends on who reads it. If A removes B, A sees "You removed B from the
        // group", an admin or owner sees the name of the message's author as the remover, and
        // other members only see "B left the group".
        case Op::Type::UserRemoved: {
            const ChatV2::MemberRole role = chat->info().role();
            if (operation.attribute(Op::Attribute::RemovedBy).toString() == manager.session().userName()) {
                title = pageText(QT_TRANSLATE_NOOP("ChatV2Widget", "You removed %1 from the group"))
                            .arg(user.displayName());
            } else if (role == ChatV2::MemberRole::Admin || role == ChatV2::MemberRole::Owner) {
                // Both names go into one arg call, which replaces the markers in a single pass.
                // With chained calls, a first name containing "%2" would itself be filled in with
                // the second name.
                title = pageText(QT_TRANSLATE_NOOP("ChatV2Widget", "%1 removed %2 from the group"))
                            .arg(message.author().displayName(), user.displayName());
            } else {
                title = pageText(QT_TRANSLATE_NOOP("ChatV2Widget", "%1 left the group")).arg(user.displayName());
            }
            break;
        }
        default:
            // A user who joined by a link has no sentence here: the empty title drops it.
            break;
        }
        subtitle = chat->displayName();
    } else {
        title = message.author().displayName();
        if (chat->isGroupChat()) {
            // In a group the title names both: author "Ann" in the group "Team" gives "Ann @
            // Team".
            title += QStringLiteral(" @ ") + chat->displayName();
        }
        if (message.hasFiles()) {
            // Without a description the subtitle stays empty, and makeNotification then drops the
            // notification.
            if (const auto description = MessageDescription(message).describeEmoji()) {
                subtitle = description->first + QLatin1Char(' ') + description->second;
            }
        } else {
            subtitle = message.text();
        }
    }
    makeNotification(manager.agent(), title, subtitle, image, callback);
}

void ChatV2Bridges::makeNotification(Kestrune::Environment::XIMSSAgent* agent, const QString& title,
    const QString& subtitle, const QPixmap& image, std::function<void()> callback)
{
    // An empty title or subtitle is how prepareNotification signals that there is nothing to show,
    // so this check also decides which messages stay silent.
    if (title.isEmpty() || subtitle.isEmpty()) {
        qWarning() << "Notification requested with empty title or subtitle!";
        return;
    }
    Q_EMIT notification(agent, title, subtitle, image, std::move(callback));
}
