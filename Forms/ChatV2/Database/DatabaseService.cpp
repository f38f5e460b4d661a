#include "DatabaseService.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Forms/ChatV2/Database/AsyncChatDbProvider.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/AsyncSessionSettingsDbProvider.h"
#include "Forms/ChatV2/Database/ChatDatabaseSchema.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/Database/TextObjectDbProviderAsync.h"
#include "LibCore/RunOnPool.h"

#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

struct DatabaseService::Worker
{
    QMutex mutex;
    QString connectionName;
};

namespace {

template <typename Front>
Front* cached(std::unique_ptr<Front>& front, const QSqlDatabase& connection, QThreadPool* pool)
{
    if (!front) {
        front = std::make_unique<Front>(connection, pool);
    }
    return front.get();
}

/// Closes and unregisters the calling thread's own connection @p name.
void removeOwnConnection(const QString& name)
{
    if (name.isEmpty() || !QSqlDatabase::contains(name)) {
        return;
    }
    {
        QSqlDatabase database = QSqlDatabase::database(name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

DatabaseService::DatabaseService(Kestrune::Environment::XIMSSAgent* agent, QThreadPool* pool)
    : DatabaseService(
        AgentManager::instance()->createDbConnection(agent->peer(), ChatDatabase::Schema::databaseName()), pool)
{
}

DatabaseService::DatabaseService(const QSqlDatabase& connection, QThreadPool* pool)
    : m_connection(connection)
    , m_pool(pool)
    , m_worker(std::make_shared<Worker>())
{
    LibCore::RunOnPool(m_pool, [connection = m_connection, worker = m_worker]() {
        {
            QMutexLocker lock(&worker->mutex);
            worker->connectionName = AppUtils::Database::ConnectionNameForCurrentThread(connection);
        }
        ChatDatabase::Schema::update(AppUtils::Database::CloneForCurrentThread(connection));
    });
}

DatabaseService::~DatabaseService()
{
    qDeleteAll(m_messageProviders);
}

AsyncChatDbProvider* DatabaseService::chatProvider()
{
    return cached(m_chatProvider, m_connection, m_pool);
}

AsyncSessionSettingsDbProvider* DatabaseService::sessionSettingsProvider()
{
    return cached(m_sessionSettingsProvider, m_connection, m_pool);
}

SyncJournalDbProviderAsync* DatabaseService::syncJournalProvider()
{
    return cached(m_syncJournalProvider, m_connection, m_pool);
}

SendActionPayloadDbProviderAsync* DatabaseService::getOfflineMessageProvider()
{
    return cached(m_offlineSendProvider, m_connection, m_pool);
}

OfflineDeleteMessageDbProviderAsync* DatabaseService::getOfflineDeleteMessageProvider()
{
    return cached(m_offlineDeleteProvider, m_connection, m_pool);
}

OfflineEditMessageDbProviderAsync* DatabaseService::getOfflineEditMessageProvider()
{
    return cached(m_offlineEditProvider, m_connection, m_pool);
}

ForwardActionPayloadDbProviderAsync* DatabaseService::getOfflineForwardMessageDbProvider()
{
    return cached(m_offlineForwardProvider, m_connection, m_pool);
}

OfflineChatCommandDbProviderAsync* DatabaseService::offlineChatCommandProvider()
{
    return cached(m_offlineChatCommandProvider, m_connection, m_pool);
}

QFuture<QList<ChatCommandOfflineActionData>> DatabaseService::fetchOfflineChatCommands()
{
    return offlineChatCommandProvider()->select();
}

QFuture<bool> DatabaseService::saveOfflineChatCommand(const ChatCommandOfflineActionData& payload)
{
    return offlineChatCommandProvider()->upsert(payload);
}

QFuture<bool> DatabaseService::removeOfflineChatCommand(const ChatCommandOfflineActionData& payload)
{
    return offlineChatCommandProvider()->remove(payload);
}

AsyncMessageDbProvider* DatabaseService::getMessageProvider(const QString& chatName)
{
    auto found = m_messageProviders.find(chatName);
    if (found == m_messageProviders.end()) {
        found = m_messageProviders.insert(chatName, createMessageProvider(chatName));
    }
    return found.value();
}

AsyncMessageDbProvider* DatabaseService::messageProvider(const QString& chatName)
{
    return getMessageProvider(chatName);
}

AsyncMessageDbProvider* DatabaseService::createMessageProvider(const QString& chatName)
{
    return new AsyncMessageDbProvider(m_connection, chatName, m_pool);
}

FileViewDbProviderAsync* DatabaseService::fileProvider(const QString& chatName)
{
    return new FileViewDbProviderAsync(m_connection, chatName, m_pool);
}

TextObjectDbProviderAsync* DatabaseService::textObjectProvider(const QString& chatName)
{
    return new TextObjectDbProviderAsync(m_connection, chatName, m_pool);
}

QtPromise::QPromise<QList<ChatV2::ChatInfo>> DatabaseService::getChats()
{
    return QtPromise::resolve(chatProvider()->select());
}

QFuture<ChatV2::Message> DatabaseService::getLastMessage(const QString& chatName)
{
    return getMessageProvider(chatName)->selectLast();
}

QFuture<QList<ChatV2::Message>> DatabaseService::getLastMessages(const QString& chatName, int count)
{
    return getMessageProvider(chatName)->selectLast(count);
}

QFuture<QList<ChatV2::Message>> DatabaseService::getMessages(const QString& chatName, long long id, int count)
{
    return getMessageProvider(chatName)->selectBefore(id, count);
}

QFuture<ChatV2::Message> DatabaseService::fetchMessage(const QString& chatName, long long id)
{
    return getMessageProvider(chatName)->select(id);
}

QFuture<ChatV2::SessionSettings> DatabaseService::readSessionSettings()
{
    return sessionSettingsProvider()->select();
}

void DatabaseService::updateSessionSettings(const ChatV2::SessionSettings& settings)
{
    sessionSettingsProvider()->upsert(settings);
}

QFuture<QList<SendActionPayload>> DatabaseService::fetchOfflineMessages()
{
    return getOfflineMessageProvider()->select();
}

QFuture<bool> DatabaseService::saveOfflineMessage(const SendActionPayload& payload)
{
    return getOfflineMessageProvider()->upsert(payload);
}

QFuture<bool> DatabaseService::removeOfflineMessage(const SendActionPayload& payload)
{
    return getOfflineMessageProvider()->remove(payload);
}

QFuture<QList<DeleteMessageOfflineActionData>> DatabaseService::fetchOfflineDeleteMessages()
{
    return getOfflineDeleteMessageProvider()->select();
}

QFuture<bool> DatabaseService::saveOfflineDeleteMessage(const DeleteMessageOfflineActionData& payload)
{
    return getOfflineDeleteMessageProvider()->upsert(payload);
}

QFuture<bool> DatabaseService::removeOfflineDeleteMessage(const DeleteMessageOfflineActionData& payload)
{
    return getOfflineDeleteMessageProvider()->remove(payload);
}

QFuture<QList<EditMessageOfflineActionData>> DatabaseService::fetchOfflineEditMessages()
{
    return getOfflineEditMessageProvider()->select();
}

QFuture<bool> DatabaseService::saveOfflineEditMessage(const EditMessageOfflineActionData& payload)
{
    return getOfflineEditMessageProvider()->upsert(payload);
}

QFuture<bool> DatabaseService::removeOfflineEditMessage(const EditMessageOfflineActionData& payload)
{
    return getOfflineEditMessageProvider()->remove(payload);
}

QFuture<QList<ForwardActionPayload>> DatabaseService::fetchOfflineForwardMessages()
{
    return getOfflineForwardMessageDbProvider()->select();
}

QFuture<bool> DatabaseService::saveOfflineForwardMessage(const ForwardActionPayload& payload)
{
    return getOfflineForwardMessageDbProvider()->upsert(payload);
}

QFuture<bool> DatabaseService::removeOfflineForwardMessage(const ForwardActionPayload& payload)
{
    return getOfflineForwardMessageDbProvider()->remove(payload);
}

QFuture<void> DatabaseService::removeDatabase()
{
    const QString name = m_connection.connectionName();
    const QString path = m_connection.databaseName();
    // The connection handle of this object would keep the connection in use.
    m_connection = QSqlDatabase();
    return LibCore::RunOnPool(m_pool, [name, path, worker = m_worker]() {
        QString workerName;
        {
            QMutexLocker lock(&worker->mutex);
            workerName = worker->connectionName;
        }
        removeOwnConnection(workerName);
        // The account's connection is never opened (only cloned): unregistering is all.
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::removeDatabase(name);
        }
        if (!QFile::remove(path)) {
            qWarning().noquote() << QStringLiteral("Failed to remove database file \"%1\"").arg(path);
        }
        for (const char* suffix : { "-wal", "-shm", "-journal" }) {
            QFile::remove(path + QLatin1String(suffix));
        }
    });
}

void DatabaseService::onChatAdded(const ChatV2::ChatInfo& chat)
{
    chatProvider()->upsert(chat);
    getMessageProvider(chat.chatName());
}

void DatabaseService::onChatUpdated(const ChatV2::ChatInfo& chat)
{
    onChatAdded(chat);
}

void DatabaseService::onChatRemoved(const ChatV2::ChatName& name)
{
    chatProvider()->remove(name);
    AsyncMessageDbProvider* front = m_messageProviders.take(name);
    if (front) {
        // The front goes once its deletion has run: its release queues behind it.
        std::shared_ptr<AsyncMessageDbProvider> owned(front);
        QtPromise::resolve(owned->removeAll()).finally([owned]() mutable { owned.reset(); });
    }
    syncJournalProvider()->remove(name);
}

void DatabaseService::onMessageAdded(const ChatV2::Message& message)
{
    onMessagesAdded({ message });
}

void DatabaseService::onMessagesAdded(const QList<ChatV2::Message>& messages)
{
    // Grouped by chat, in the order the chats first appear; each group through its own front.
    QStringList order;
    QMap<QString, QList<ChatV2::Message>> byChat;
    for (const ChatV2::Message& message : messages) {
        if (!byChat.contains(message.chatName)) {
            order << message.chatName;
        }
        byChat[message.chatName].append(message);
    }
    for (const QString& chatName : qAsConst(order)) {
        if (AsyncMessageDbProvider* front = m_messageProviders.value(chatName)) {
            front->upsert(byChat.value(chatName));
        }
    }
}

void DatabaseService::onMessageUpdated(const ChatV2::Message& message)
{
    if (AsyncMessageDbProvider* front = m_messageProviders.value(message.chatName)) {
        front->upsert(message);
    }
}

void DatabaseService::onMessageRemoved(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    if (AsyncMessageDbProvider* front = m_messageProviders.value(name)) {
        front->remove(static_cast<long long>(id));
    }
}

void DatabaseService::onMessagesRemoved(const ChatV2::ChatName& name)
{
    if (AsyncMessageDbProvider* front = m_messageProviders.value(name)) {
        front->removeAll();
    }
}
