#include "Forms/ChatV2/ChatManagerBridge.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/Synchronization/IMessageSync.h"
#include "Forms/ChatV2/Synchronization/MessageSynchronizer.h"
#include "Forms/ChatV2/Synchronization/MissedSync.h"

#include <QDebug>

#include <algorithm>

namespace {

Kestrune::Environment::XIMSSAgent* agentOf(ChatV2::ChatManager* manager)
{
    return manager ? manager->agent() : nullptr;
}

} // namespace

ChatManagerBridge::ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool)
    : ChatManagerBridge(manager, pool, false)
{
}

ChatManagerBridge::ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool, OfflineFlag)
    : ChatManagerBridge(manager, pool, true)
{
}

ChatManagerBridge::ChatManagerBridge(ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool)
    : ChatManagerBridge(manager, database, pool, false)
{
}

ChatManagerBridge::ChatManagerBridge(
    ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool, OfflineFlag)
    : ChatManagerBridge(manager, database, pool, true)
{
}

ChatManagerBridge::ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool, bool offline)
    : QObject(nullptr)
    , m_manager(manager)
    , m_chatModel(new ChatItemModel(m_context))
    , m_context(agentOf(manager), *this)
    , m_database(agentOf(manager), pool)
{
    start(offline);
}

ChatManagerBridge::ChatManagerBridge(
    ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool, bool offline)
    : QObject(nullptr)
    , m_manager(manager)
    , m_chatModel(new ChatItemModel(m_context))
    , m_context(agentOf(manager), *this)
    , m_database(database, pool)
{
    start(offline);
}

ChatManagerBridge::~ChatManagerBridge()
{
    // The synchronisers and jobs refer to chat items, the actions to the bridge and the items:
    // they go before the items, and the items (which refer to the context) before the context.
    const QList<QPointer<QObject>> syncs = m_syncs.values();
    m_syncs.clear();
    for (const QPointer<QObject>& sync : syncs) {
        delete sync.data();
    }
    const QMap<QString, QueuedAction> actions = m_pendingActions;
    m_pendingActions.clear();
    for (const QueuedAction& entry : actions) {
        delete entry.action;
    }
    // Finished actions whose deferred deletion has not run yet, and jobs made with the bridge
    // as parent: they still refer to the database and the models, which go before the QObject
    // base would delete them.
    qDeleteAll(findChildren<IOfflineAction*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<IMessageSync*>(QString(), Qt::FindDirectChildrenOnly));
    m_chatModel->removeAll();
    m_chatModel->deleteLater();
}

void ChatManagerBridge::start(bool offline)
{
    qRegisterMetaType<ChatManagerBridge::SyncState>("ChatManagerBridge::SyncState");
    initBridgeConnections();
    initContextConnections();
    initDatabaseConnections();
    if (offline) {
        initOffline();
    } else {
        joinOpenSession();
    }
}

bool ChatManagerBridge::hasConferences() const
{
    return m_context.session().hasConferences();
}

void ChatManagerBridge::setSyncStateFlag(SyncStateFlag flag)
{
    m_syncState |= flag;
    if (flag == SyncStateFlag::Database) {
        readOfflineActions();
    } else if (flag == SyncStateFlag::Remote) {
        execOfflineCommands();
        redoMessageEvents();
    }
    Q_EMIT syncStateChanged(m_syncState);
}

int ChatManagerBridge::runningSyncs(const QString& chatName) const
{
    int running = 0;
    for (auto it = m_syncs.constFind(chatName); it != m_syncs.cend() && it.key() == chatName; ++it) {
        running += it.value() ? 1 : 0;
    }
    return running;
}

void ChatManagerBridge::trackSync(const QString& chatName, QObject* sync)
{
    // Forget the entries of jobs that ended, so that the table does not grow with every
    // connection.
    for (auto it = m_syncs.find(chatName); it != m_syncs.end() && it.key() == chatName;) {
        it = it.value() ? std::next(it) : m_syncs.erase(it);
    }
    m_syncs.insert(chatName, QPointer<QObject>(sync));
    const auto tellOnce = [this](const QString& name) {
        if (!m_toldNotStored) {
            m_toldNotStored = true;
            Q_EMIT historyNotStored(name);
        }
    };
    if (auto* synchronizer = qobject_cast<MessageSynchronizer*>(sync)) {
        connect(synchronizer, &MessageSynchronizer::historyNotStored, this, tellOnce);
    } else if (auto* missed = qobject_cast<MissedSync*>(sync)) {
        connect(missed, &MissedSync::historyNotStored, this, tellOnce);
    }
}

void ChatManagerBridge::removeChatItem(const QString& chatName)
{
    endSyncs(chatName);
    if (m_chatModel->hasChatItem(chatName)) {
        m_chatModel->removeChat(chatName);
    }
}

void ChatManagerBridge::initBridgeConnections()
{
    if (!m_manager) {
        return;
    }
    using ChatV2::ChatManager;
    connect(m_manager, &ChatManager::messengerConnected, this, &ChatManagerBridge::onConnected);
    connect(m_manager, &ChatManager::sessionData, this, &ChatManagerBridge::onSessionData);
    connect(m_manager, &ChatManager::chatAdd, this, &ChatManagerBridge::onChatAdd);
    connect(m_manager, &ChatManager::chatUpdate, this, &ChatManagerBridge::onChatUpdate);
    connect(m_manager, &ChatManager::chatRemove, this, &ChatManagerBridge::onChatRemove);
    connect(m_manager, &ChatManager::draftUpdate, this, &ChatManagerBridge::onDraftUpdate);
    connect(m_manager, &ChatManager::message, this, &ChatManagerBridge::onMessage);
    connect(m_manager, &ChatManager::messageUpdate, this, &ChatManagerBridge::onMessageUpdate);
    connect(m_manager, &ChatManager::messageRedact, this, &ChatManagerBridge::onMessageRedact);
    connect(m_manager, &ChatManager::messagePin, this, &ChatManagerBridge::onMessagePin);
    connect(m_manager, &ChatManager::messageRemove, this, &ChatManagerBridge::onMessageRemove);
}

void ChatManagerBridge::initContextConnections()
{
    if (!m_manager) {
        return;
    }
    connect(m_manager, &ChatV2::ChatManager::chatUpdate, &m_context, &ChatGlobalContext::onChatUpdated);
    connect(m_manager, &ChatV2::ChatManager::userStatus, &m_context, &ChatGlobalContext::onUserStatus);
    // The chat list reads the presence when it paints a row: a change repaints the rows.
    connect(m_manager, &ChatV2::ChatManager::userStatus, this, [this](const ChatV2::UserStatusEvent& event) {
        if (m_chatModel->hasChatItem(event.userName())) {
            m_chatModel->updateChat(event.userName());
        }
    });
    connect(m_manager, &ChatV2::ChatManager::pluginDisconnected, this, [this]() {
        m_context.forgetStatuses();
        for (ChatItem* item : m_chatModel->chatItems()) {
            if (item->type() == ChatV2::ChatType::Dialog) {
                m_chatModel->updateChat(*item);
            }
        }
    });
}

void ChatManagerBridge::initDatabaseConnections()
{
    connect(this, &ChatManagerBridge::chatAdded, &m_database, &DatabaseService::onChatAdded);
    connect(this, &ChatManagerBridge::chatUpdated, &m_database, &DatabaseService::onChatUpdated);
    connect(this, &ChatManagerBridge::chatRemoved, &m_database, &DatabaseService::onChatRemoved);
    connect(this, &ChatManagerBridge::messageAdded, &m_database, &DatabaseService::onMessageAdded);
}

void ChatManagerBridge::onConnected()
{
    m_listed = true;
    ++m_connection;
    // What the queue waited for in the last connection starts again in this one, in its place.
    m_waitingFor.clear();
    fetchChatList();
}

void ChatManagerBridge::joinOpenSession()
{
    using Status = ChatV2::ChatManager::MessengerSessionStatus;
    if (m_listed || !m_manager || m_manager->sessionStatus() != Status::Online) {
        return;
    }
    // The session opened before this bridge was made (a main window made again over the same
    // account): its messengerConnected went to the bridge before, which may have gone before
    // its chat list was in. This bridge lists the chats itself, in the session's first
    // connection as the queue counts it (an action made here already ran in it).
    m_listed = true;
    m_connection = std::max<quint64>(m_connection, 1);
    // Nor does its sessionData come here: what the session offers (conferences) is the chat
    // core's; the settings stay those stored or known.
    ChatV2::Session session = m_context.session();
    session.setConferenceAvailable(m_manager->session().hasConferences());
    m_context.setSession(session);
    fetchChatList();
}

void ChatManagerBridge::onSessionData(const ChatV2::SessionDataEvent& event)
{
    const ChatV2::SessionSettings known = m_context.session().settings();
    ChatV2::Session session = m_manager->session();
    session.setSettings(event.settings().value_or(known));
    session.setConferenceAvailable(event.hasConfereces());
    m_context.setSession(session);
    m_database.updateSessionSettings(session.settings());
}
