#pragma once

// The per-account front of the chat module. It owns the account's chat list model, chat
// context and chat database service; it listens to the chat service client's events and keeps
// the models, the database and the server in step; it runs the user's message operations as
// offline actions (shown at once, stored, executed while connected, confirmed by the server's
// echo) and starts one history synchroniser per chat at every connection.
//
// Threads: the bridge, its models and every continuation it attaches live on the GUI thread;
// the database work runs on the pool given to the constructor; fetched photos are scaled on
// Qt's global pool, as images, and become pixmaps back on the GUI thread. Nothing is locked.
//
// Lifetime: continuations that may outlive the bridge hold a guarded pointer to it and the chat
// name, never a chat item; a chat's synchronisers and missed-message jobs are deleted when the
// chat is removed and in the destructor, before the chat items they refer to.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Draft.h"
#include "ChatV2/Events.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QFlags>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class IMessageSync;
class IOfflineAction;
class SendAction;
class MessageSynchronizer;
class QThreadPool;

namespace ChatV2 {
class ChatManager;
}

class ChatManagerBridge : public QObject
{
    Q_OBJECT

public:
    enum class SyncStateFlag { Database = 1, Remote = 2 };
    Q_ENUM(SyncStateFlag)
    Q_DECLARE_FLAGS(SyncState, SyncStateFlag)

    /// Selects the constructor that first shows the local database.
    struct OfflineFlag
    {
    };

    /// The user's edit of one message.
    struct EditMessagePayload
    {
        QString chatName;
        /// Never negative.
        qint64 id = 0;
        QString text;
        QList<ChatV2::Attachment> files;
        QList<ChatV2::TextObject> textObjects;
    };

    /// The user's deletion of messages of one chat.
    struct DeleteMessagesPayload
    {
        QString chatName;
        /// Never empty.
        QList<qint64> ids;
        /// For every member, not only the user.
        bool globally = false;
    };

    /// @p manager is the account's chat service client (not owned, outlives the bridge); the
    /// chat database is the account's, its work runs on @p pool (not owned). A bridge made while
    /// the messenger session is already open lists the chats at once, as at a connection (the
    /// offline start once the stored chats are in).
    ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool);
    /// The same, then shows the stored chats and messages and restores the stored offline
    /// actions (the Database flag) before the server answers.
    ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool, OfflineFlag);
    /// On a given chat database connection (not opened here), for headless programs and tests.
    /// A null @p manager makes a bridge of no server: models and context only, nothing sent.
    ChatManagerBridge(ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool);
    ChatManagerBridge(ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool, OfflineFlag);
    /// Deletes the synchronisers and the queued actions, empties the chat list model (its
    /// items refer to the context), then lets the model go at the next turn of the event loop.
    ~ChatManagerBridge() override;

    ChatManagerBridge(const ChatManagerBridge&) = delete;
    ChatManagerBridge& operator=(const ChatManagerBridge&) = delete;

    ChatItemModel* chatModel() const { return m_chatModel; }
    ChatGlobalContext& context() { return m_context; }
    const ChatGlobalContext& context() const { return m_context; }
    DatabaseService& database() { return m_database; }
    const DatabaseService& database() const { return m_database; }
    ChatV2::ChatManager* manager() { return m_manager; }
    const ChatV2::ChatManager* manager() const { return m_manager; }
    SyncState syncState() const { return m_syncState; }
    /// Whether the session offers conferences; false before the first session data.
    bool hasConferences() const;

    /// Adds @p flag and runs its follow-up: Database restores the stored offline actions;
    /// Remote starts the queued actions not yet started on this connection, then replays the
    /// message events of chats that were not listed. Emits syncStateChanged every time.
    void setSyncStateFlag(SyncStateFlag flag);

    // Chat and group commands.
    /// Opens a dialog with a peer; finished at once when the chat is listed, cancelled for an
    /// empty name.
    QFuture<void> createChat(const ChatV2::ChatName& chatName);
    /// Drops a chat from the local list and database only.
    void deleteLocalChat(const QString& chatName);
    void joinGroup(const QString& inviteId);
    void createGroup(const QString& subject, const QStringList& members);
    /// Deletes a chat; an owned group's pending invitations are revoked first.
    void deleteChat(const QString& chatName);
    void pinMessage(const QString& chatName, qint64 messageId, bool pinned);
    void editDraft(const QString& chatName, const ChatV2::Draft& draft);

    // Photos.
    void fetchGroupPhoto(const QString& chatName);
    void fetchUserPhoto(const QString& chatName);
    /// Shows and stores a fetched photo as the chat's 132 x 132 avatar.
    void setChatPhoto(const ChatV2::ChatName& chatName, const QFuture<QPixmap>& photo);
    /// What becomes of the file of an uploaded photo.
    enum class PhotoFile { Keep, RemoveAfterUpload };
    /// Uploads an image file and makes it the group's photo on the server.
    void setChatPhoto(const QString& chatName, const QString& path);
    /// The same; with RemoveAfterUpload the file (a temporary one) is removed once the upload
    /// has ended, whether it succeeded or not, or at once when it cannot be uploaded.
    void setChatPhoto(const QString& chatName, const QString& path, PhotoFile file);
    /// Asks the server to remove the chat's photo when @p remove is true.
    void setChatPhoto(const ChatV2::ChatName& chatName, bool remove);
    void removePhoto(const QString& chatName);

    // Message commands: each becomes an offline action.
    void sendMessage(SendActionPayload payload);
    void editMessage(const EditMessagePayload& payload);
    void deleteMessages(const DeleteMessagesPayload& payload);
    void forwardMessages(ForwardActionPayload payload);
    /// The user has read @p chatName up to @p messageId. The server is told; a member removed
    /// from the group is no longer answered there, so their read mark and unread count move
    /// on this device only.
    void readMessage(const QString& chatName, qint64 messageId);
    /// Cancels the pending send of @p chatName that shows the local message @p messageId.
    void deleteLocalMessage(const QString& chatName, qint64 messageId);
    /// The user's "Try again" on the pending send of @p chatName that shows the local message
    /// @p messageId; while the chat service is not connected the send waits for the connection.
    void retryLocalMessage(const QString& chatName, qint64 messageId);

    /// The queued actions in the order they run: the user's order.
    QList<IOfflineAction*> pendingActions() const;
    /// Takes the group @p chatName as the one an offline creation made; false when another
    /// creation of this bridge took it already (two creations are two groups).
    bool claimMadeGroup(const QString& chatName);
    /// The synchronisers and missed-message jobs still running for @p chatName.
    int runningSyncs(const QString& chatName) const;

Q_SIGNALS:
    void chatAdded(const ChatV2::ChatInfo& chat);
    void chatUpdated(const ChatV2::ChatInfo& chat);
    void chatRemoved(const ChatV2::ChatName& chatName);
    void chatAddedV2(ChatItem& item);
    void chatUpdatedV2(ChatItem& item);
    void messageAdded(const ChatV2::Message& message);
    void messageAddedV2(const MessageItem& item);
    void syncStateChanged(ChatManagerBridge::SyncState state);
    /// The history of @p chatName fetched from the server could not be stored (the disk is
    /// full); its sync tries again until it is stored. Sent once in the bridge's life, so that
    /// the user is told once.
    void historyNotStored(const QString& chatName);

private Q_SLOTS:
    void onConnected();
    void onChatAdd(const ChatV2::ChatAddedEvent& event);
    void onChatUpdate(const ChatV2::ChatUpdatedEvent& event);
    void onChatRemove(const ChatV2::ChatRemovedEvent& event);
    void onDraftUpdate(const ChatV2::DraftUpdatedEvent& event);
    void onMessage(const ChatV2::MessageEvent& event);
    void onMessageUpdate(const ChatV2::MessageUpdatedEvent& event);
    void onMessageRedact(const ChatV2::MessageRedactedEvent& event);
    void onMessagePin(const ChatV2::MessagePinnedEvent& event);
    void onMessageRemove(const ChatV2::MessageRemovedEvent& event);
    void onSessionData(const ChatV2::SessionDataEvent& event);

private:
    /// One queued action with its place in the user's order.
    struct QueuedAction
    {
        IOfflineAction* action = nullptr;
        /// Restored actions come before the ones made in this run, each group in its order.
        bool restored = false;
        qint64 order = 0;
        /// The connection in which exec() last ran; 0 for none.
        quint64 startedIn = 0;
    };

    /// Whether a draft of @p chatName waits in the offline queue with no request on its way
    /// (it sends the chat's draft as it is when it goes), or with @p startedToo also one on
    /// its way.
    bool hasQueuedDraft(const QString& chatName, bool startedToo = false) const;
    ChatManagerBridge(ChatV2::ChatManager* manager, QThreadPool* pool, bool offline);
    ChatManagerBridge(ChatV2::ChatManager* manager, const QSqlDatabase& database, QThreadPool* pool, bool offline);
    /// Makes the connections, then starts from the database (@p offline) or joins the session
    /// when it is already open.
    void start(bool offline);
    /// Lists the chats now when the messenger session was already up at the bridge's making
    /// (no messengerConnected comes for it) and nothing has listed them yet.
    void joinOpenSession();
    void initBridgeConnections();
    void initContextConnections();
    void initDatabaseConnections();

    // Chat list synchronisation at connection.
    void fetchChatList();
    void fetchChatInfo(const QList<QString>& names);

    // Chat events.
    void upsertChatHelper(const ChatV2::ChatInfo& chat);
    ChatItem& addChatHelper(const ChatV2::ChatInfo& chat);
    /// Deletes the chat's synchronisers and jobs, then the chat item.
    void removeChatItem(const QString& chatName);
    void trackSync(const QString& chatName, QObject* sync);
    /// Deletes the chat's running synchronisers and jobs (before its database front goes).
    void endSyncs(const QString& chatName);

    // Message events.
    void addMessageHelper(const ChatV2::Message& message);
    void redoMessageEvents();

    // Offline start and the action queue.
    void initOffline();
    void readOfflineActions();
    /// Queues @p action; @p restoredOrder is a restored action's place (its stored sequence),
    /// none for an action made in this run.
    void prepareOfflineAction(IOfflineAction* action, std::optional<qint64> restoredOrder = std::nullopt);
    void execOfflineCommands();
    void removeOfflineAction(QString uuid);
    void startAction(QueuedAction& entry);
    /// Starts, in the user's order, the actions not yet started in this connection, up to
    /// the first one that hands its request to the chat core only later (a forward, a send
    /// that uploads first): the rest wait until that one has ended.
    void runQueue();
    /// The action the queue waits for has ended (or gone): the queue goes on.
    void actionEnded(const QString& uuid);
    QList<QString> orderedActionIds() const;
    /// The queued send of @p chatName that shows the local message @p messageId; null for none.
    SendAction* pendingSend(const QString& chatName, qint64 messageId) const;

    ChatV2::ChatManager* m_manager;
    ChatItemModel* m_chatModel;
    ChatGlobalContext m_context;
    DatabaseService m_database;
    SyncState m_syncState;
    QMap<QString, QueuedAction> m_pendingActions;
    /// The groups found made by offline creations (claimMadeGroup()).
    QSet<QString> m_madeGroups;
    QSet<QString> m_forwardTargetChats;
    QList<ChatV2::MessageEvent> m_pendingMessageEvents;
    /// The running synchronisers and missed-message jobs by chat name.
    QMultiHash<QString, QPointer<QObject>> m_syncs;
    /// Counts the messenger connections; an action runs at most once per connection.
    quint64 m_connection = 0;
    /// The chat list has been asked for at least once (a connection, or the session found open).
    bool m_listed = false;
    qint64 m_nextOrder = 1;
    bool m_offlineActionsRead = false;
    /// historyNotStored() was sent.
    bool m_toldNotStored = false;
    /// The started action that the rest of the queue waits for in this connection; empty for none.
    QString m_waitingFor;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ChatManagerBridge::SyncState)
Q_DECLARE_METATYPE(ChatManagerBridge::SyncState)
