#pragma once

// The chat database "messenger_v2" of one account: it opens the account's connection, has the
// schema brought up to date on the chat database's worker before any table is touched, hands
// out the asynchronous fronts of the chat tables (keeping the long-lived ones), writes the chat
// bridge's chat and message events, and deletes the database when the account goes.
//
// Everything here runs on the service's thread (the GUI thread); every statement runs on the
// one thread of the worker pool, in the order tasks were queued (see AsyncFront.h). The fronts
// the service keeps are released with it; the fronts it makes on request (createMessageProvider,
// fileProvider, textObjectProvider) belong to the caller.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "ChatV2/SessionSettings.h"
#include "Forms/ChatV2/Database/OfflineQueueFronts.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class AsyncChatDbProvider;
class AsyncMessageDbProvider;
class AsyncSessionSettingsDbProvider;
class FileViewDbProviderAsync;
class QThreadPool;
class SyncJournalDbProviderAsync;
class TextObjectDbProviderAsync;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class DatabaseService : public QObject
{
    Q_OBJECT

public:
    /// The account's database "<peer>_messenger_v2.db" in the database folder; the pool is the
    /// chat module page's (one thread that never expires), not owned.
    DatabaseService(Kestrune::Environment::XIMSSAgent* agent, QThreadPool* pool);
    /// The same on a given connection (not opened here; its file is the database).
    DatabaseService(const QSqlDatabase& connection, QThreadPool* pool);
    ~DatabaseService() override;

    AsyncChatDbProvider* chatProvider();
    AsyncSessionSettingsDbProvider* sessionSettingsProvider();
    SyncJournalDbProviderAsync* syncJournalProvider();
    SendActionPayloadDbProviderAsync* getOfflineMessageProvider();
    OfflineDeleteMessageDbProviderAsync* getOfflineDeleteMessageProvider();
    OfflineEditMessageDbProviderAsync* getOfflineEditMessageProvider();
    ForwardActionPayloadDbProviderAsync* getOfflineForwardMessageDbProvider();
    OfflineChatCommandDbProviderAsync* offlineChatCommandProvider();
    /// The chat's cached front, made on first use.
    AsyncMessageDbProvider* getMessageProvider(const QString& chatName);
    AsyncMessageDbProvider* messageProvider(const QString& chatName);
    /// New fronts on every call; the caller owns them.
    AsyncMessageDbProvider* createMessageProvider(const QString& chatName);
    FileViewDbProviderAsync* fileProvider(const QString& chatName);
    TextObjectDbProviderAsync* textObjectProvider(const QString& chatName);

    /// Every stored chat; rejected with QtPromise::QPromiseCanceledException without a pool.
    QtPromise::QPromise<QList<ChatV2::ChatInfo>> getChats();
    QFuture<ChatV2::Message> getLastMessage(const QString& chatName);
    QFuture<QList<ChatV2::Message>> getLastMessages(const QString& chatName, int count);
    /// Up to @p count messages below @p id, highest first.
    QFuture<QList<ChatV2::Message>> getMessages(const QString& chatName, long long id, int count);
    QFuture<ChatV2::Message> fetchMessage(const QString& chatName, long long id);
    QFuture<ChatV2::SessionSettings> readSessionSettings();
    void updateSessionSettings(const ChatV2::SessionSettings& settings);

    QFuture<QList<SendActionPayload>> fetchOfflineMessages();
    QFuture<bool> saveOfflineMessage(const SendActionPayload& payload);
    QFuture<bool> removeOfflineMessage(const SendActionPayload& payload);
    QFuture<QList<DeleteMessageOfflineActionData>> fetchOfflineDeleteMessages();
    QFuture<bool> saveOfflineDeleteMessage(const DeleteMessageOfflineActionData& payload);
    QFuture<bool> removeOfflineDeleteMessage(const DeleteMessageOfflineActionData& payload);
    QFuture<QList<EditMessageOfflineActionData>> fetchOfflineEditMessages();
    QFuture<bool> saveOfflineEditMessage(const EditMessageOfflineActionData& payload);
    QFuture<bool> removeOfflineEditMessage(const EditMessageOfflineActionData& payload);
    QFuture<QList<ForwardActionPayload>> fetchOfflineForwardMessages();
    QFuture<bool> saveOfflineForwardMessage(const ForwardActionPayload& payload);
    QFuture<bool> removeOfflineForwardMessage(const ForwardActionPayload& payload);
    QFuture<QList<ChatCommandOfflineActionData>> fetchOfflineChatCommands();
    QFuture<bool> saveOfflineChatCommand(const ChatCommandOfflineActionData& payload);
    QFuture<bool> removeOfflineChatCommand(const ChatCommandOfflineActionData& payload);

    /// Queues, behind every task already queued, one task that closes and unregisters the
    /// account's connections and deletes the database file with its journal files; a file that
    /// cannot be deleted gives the warning "Failed to remove database file" with its path.
    /// Finishes once that task has run (cancelled without a pool).
    QFuture<void> removeDatabase();

public Q_SLOTS:
    /// Writes the chat's row and makes sure the chat has a cached message front.
    void onChatAdded(const ChatV2::ChatInfo& chat);
    void onChatUpdated(const ChatV2::ChatInfo& chat);
    /// Deletes the chat's row, then (when it has a cached front) its messages with their parts,
    /// then its journal ranges; the cached front goes once its deletion has run.
    void onChatRemoved(const ChatV2::ChatName& name);
    void onMessageAdded(const ChatV2::Message& message);
    /// Stores each chat's messages through that chat's cached front; messages of a chat
    /// without one are not stored.
    void onMessagesAdded(const QList<ChatV2::Message>& messages);
    void onMessageUpdated(const ChatV2::Message& message);
    void onMessageRemoved(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void onMessagesRemoved(const ChatV2::ChatName& name);

private:
    struct Worker;

    QSqlDatabase m_connection;
    QThreadPool* m_pool;
    /// The worker's connection name, written by the set-up task on the worker.
    std::shared_ptr<Worker> m_worker;
    std::unique_ptr<AsyncChatDbProvider> m_chatProvider;
    std::unique_ptr<AsyncSessionSettingsDbProvider> m_sessionSettingsProvider;
    QMap<QString, AsyncMessageDbProvider*> m_messageProviders;
    std::unique_ptr<SyncJournalDbProviderAsync> m_syncJournalProvider;
    std::unique_ptr<SendActionPayloadDbProviderAsync> m_offlineSendProvider;
    std::unique_ptr<OfflineDeleteMessageDbProviderAsync> m_offlineDeleteProvider;
    std::unique_ptr<OfflineEditMessageDbProviderAsync> m_offlineEditProvider;
    std::unique_ptr<ForwardActionPayloadDbProviderAsync> m_offlineForwardProvider;
    std::unique_ptr<OfflineChatCommandDbProviderAsync> m_offlineChatCommandProvider;
};
