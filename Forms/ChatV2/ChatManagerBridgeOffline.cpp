// The offline start from the local database and the queue of offline actions.
//
// The queue runs its actions in the order the user made them: the actions restored from the
// database first, in their stored creation sequence (across the four kinds), then the ones made
// in this run, in the order they were made. An action runs at most once per messenger
// connection: at its creation when the session is up, else when the chat list synchronisation
// of the next connection ends. The chat core sends its commands in the order it is given them;
// an action that gives its command only later (a forward reads its source message first, a
// send with files uploads them first) holds the actions after it back until it has ended, so
// that none of them overtakes it.

#include "Forms/ChatV2/ChatManagerBridge.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "ChatV2/Session.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/DeleteMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/EditMessageOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/ForwardAction.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/MessageChangeAction.h"
#include "Forms/ChatV2/OfflineActions/SendAction.h"
#include "LibAssertion/Assert.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDebug>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {

/// How many of a chat's newest messages the offline start shows: 25 more than the unread ones,
/// at least 50, and never more than an int holds (the unread count comes from the server).
int newestCount(qint64 unread)
{
    const qint64 wanted = std::max<qint64>(unread, 0) + 25;
    return int(std::min<qint64>(std::max<qint64>(wanted, 50), std::numeric_limits<int>::max()));
}

} // namespace

void ChatManagerBridge::initOffline()
{
    if (m_manager && m_manager->agent()) {
        const QSharedPointer<XIMSSConnectionInfo> info = m_manager->agent()->getConnectionInfo();
        m_context.setSession(ChatV2::Session::create(info ? info->sessionInfo() : XIMSS::XIMSSSessionInfo()));
    }
    QPointer<ChatManagerBridge> self(this);
    QtPromise::resolve(m_database.readSessionSettings())
        .then([self](const ChatV2::SessionSettings& settings) {
            if (self) {
                ChatV2::Session session = self->m_context.session();
                session.setSettings(settings);
                self->m_context.setSession(session);
            }
        })
        .fail([]() {});
    // A failed read of the chat list leaves the flag unset (the stored actions stay stored); a
    // failed read of one chat's messages sets it at once, the other reads still land.
    m_database.getChats()
        .then([self](const QList<ChatV2::ChatInfo>& chats) {
            QList<QtPromise::QPromise<void>> reads;
            if (!self) {
                return;
            }
            for (const ChatV2::ChatInfo& info : chats) {
                const QString name = info.chatName();
                if (name.isEmpty()) {
                    continue;
                }
                ChatItem& item = self->addChatHelper(info);
                AsyncMessageDbProvider* provider = self->m_database.messageProvider(name);
                const auto fill = [self, name](bool pinned) {
                    return [self, name, pinned](const QList<ChatV2::Message>& messages) {
                        if (!self || !self->m_chatModel->hasChatItem(name)) {
                            return;
                        }
                        ChatItem& chat = self->m_chatModel->chatItem(name);
                        MessageItemModel* model = pinned ? chat.pinnedModel() : chat.messageModel();
                        for (const ChatV2::Message& message : messages) {
                            model->createItem(message);
                        }
                    };
                };
                // The spans stored whole first: the feed then tells the holes between them.
                if (SyncJournalDbProviderAsync* journal = self->m_database.syncJournalProvider()) {
                    reads
                        << QtPromise::resolve(journal->select(name)).then([self, name](const QList<SyncRange>& ranges) {
                               if (!self || !self->m_chatModel->hasChatItem(name)) {
                                   return;
                               }
                               MessageItemModel* model = self->m_chatModel->chatItem(name).messageModel();
                               for (const SyncRange& range : ranges) {
                                   if (range.synced) {
                                       model->markComplete(range.start, range.end);
                                   }
                               }
                           });
                }
                reads << QtPromise::resolve(provider->select(item.info().pinnedMessages())).then(fill(true));
                reads << QtPromise::resolve(provider->selectLast(newestCount(item.unreadCount()))).then(fill(false));
            }
            // A session already open when the bridge was made is listed once the stored chats
            // are in, so that the list compares the server's chats with them.
            const auto stored = [self]() {
                if (self) {
                    self->setSyncStateFlag(SyncStateFlag::Database);
                }
                // Looked at again: the flag's signal may have ended the bridge.
                if (self) {
                    self->joinOpenSession();
                }
            };
            QtPromise::all(reads).then(stored).fail(stored);
        })
        .fail([self]() {
            if (self) {
                self->joinOpenSession();
            }
        });
}

void ChatManagerBridge::sendMessage(SendActionPayload payload)
{
    if (!m_chatModel->hasChatItem(payload.chatName)) {
        qWarning() << "Chat '" << payload.chatName << "' does not exist!";
        qWarning() << "You should manually create a chat before sending a message to it!";
        return;
    }
    ChatItem& item = m_chatModel->chatItem(payload.chatName);
    if (item.hasDraft()) {
        ChatV2::DraftUpdatedEvent cleared;
        cleared.setChatName(payload.chatName);
        cleared.setDraft(ChatV2::Draft());
        item.processEvent(cleared);
    }
    prepareOfflineAction(SendAction::CreateAndSaveToDatabase(this, std::move(payload)));
}

void ChatManagerBridge::editMessage(const EditMessagePayload& payload)
{
    LIB_ASSERT(payload.id >= 0, "Message ID cannot be less null!");
    if (payload.id < 0 || !m_chatModel->hasChatItem(payload.chatName)) {
        return;
    }
    prepareOfflineAction(EditMessageOfflineAction::Create(this, payload, this));
}

void ChatManagerBridge::deleteMessages(const DeleteMessagesPayload& data)
{
    LIB_ASSERT(!data.ids.isEmpty(), "Messages cannot be empty!");
    if (data.ids.isEmpty() || !m_chatModel->hasChatItem(data.chatName)) {
        return;
    }
    prepareOfflineAction(DeleteMessageOfflineAction::Create(this, data, this));
}

void ChatManagerBridge::forwardMessages(ForwardActionPayload payload)
{
    LIB_ASSERT(!payload.targetChatName.isEmpty(), "Target chat name cannot be empty!");
    if (payload.targetChatName.isEmpty()) {
        return;
    }
    prepareOfflineAction(ForwardAction::CreateAndSaveToDatabase(this, std::move(payload)));
}

void ChatManagerBridge::prepareOfflineAction(IOfflineAction* action, std::optional<qint64> restoredOrder)
{
    LIB_ASSERT(action, "IOfflineAction cannot be null!");
    if (!action) {
        return;
    }
    const QString uuid = action->uuid();
    if (m_pendingActions.contains(uuid)) {
        // The same record read twice (an action made in this run is also in the table that
        // the offline start reads): the one already queued stays, the copy goes.
        if (m_pendingActions.value(uuid).action != action) {
            delete action;
        }
        return;
    }
    // The send and forward actions come without a parent: the queue owns them, and the
    // destructor deletes whatever is still queued, so no action outlives the bridge.
    QueuedAction entry;
    entry.action = action;
    entry.restored = restoredOrder.has_value();
    entry.order = restoredOrder.value_or(m_nextOrder++);
    m_pendingActions.insert(uuid, entry);

    QPointer<ChatManagerBridge> self(this);
    connect(
        action, &IOfflineAction::endedAfterRefusal, this, [this, uuid]() { removeOfflineAction(uuid); },
        Qt::QueuedConnection);
    QtPromise::resolve(action->future())
        .then([self, uuid]() {
            if (self) {
                self->removeOfflineAction(uuid);
            }
        })
        .fail([self, uuid](const IOfflineAction::CancelException&) {
            if (self) {
                self->removeOfflineAction(uuid);
            }
        })
        .fail([self, uuid](const ChatV2::ResponseException& error) {
            qDebug() << error.text();
            // An action the server refused for good (an edit, a deletion) has taken its record
            // back and sends nothing more: kept, it would stay queued for the bridge's whole life.
            if (self) {
                const IOfflineAction* action = self->m_pendingActions.value(uuid).action;
                if (action && action->isOver()) {
                    self->removeOfflineAction(uuid);
                }
            }
        })
        .fail([]() {})
        .finally([self, uuid]() {
            if (self) {
                self->actionEnded(uuid);
            }
        });
    if (m_manager && m_manager->isConnected()) {
        // A bridge made while its account was already connected counts that as its first
        // connection.
        m_connection = std::max<quint64>(m_connection, 1);
        runQueue();
    }
}

QList<QString> ChatManagerBridge::orderedActionIds() const
{
    QList<QString> ids = m_pendingActions.keys();
    std::stable_sort(ids.begin(), ids.end(), [this](const QString& a, const QString& b) {
        const QueuedAction& left = m_pendingActions[a];
        const QueuedAction& right = m_pendingActions[b];
        if (left.restored != right.restored) {
            return left.restored;
        }
        return left.order < right.order;
    });
    return ids;
}

QList<IOfflineAction*> ChatManagerBridge::pendingActions() const
{
    QList<IOfflineAction*> actions;
    for (const QString& uuid : orderedActionIds()) {
        actions << m_pendingActions[uuid].action;
    }
    return actions;
}

void ChatManagerBridge::startAction(QueuedAction& entry)
{
    if (entry.startedIn == m_connection) {
        return;
    }
    entry.startedIn = m_connection;
    entry.action->exec();
}

void ChatManagerBridge::execOfflineCommands()
{
    runQueue();
}

namespace {

/// Whether @p action hands its request to the chat core within exec(): a change of messages,
/// a pin and a send without local files do; a forward, a send that uploads first and a new
/// group that looks for an earlier run's group first do it later.
bool requestsAtOnce(IOfflineAction* action)
{
    if (const auto* command = qobject_cast<ChatCommandOfflineAction*>(action)) {
        return !command->looksFirst();
    }
    if (qobject_cast<MessageChangeAction*>(action)) {
        return true;
    }
    const auto* send = qobject_cast<SendAction*>(action);
    return send && send->record().filePaths.isEmpty();
}

} // namespace

void ChatManagerBridge::runQueue()
{
    // exec() never settles a future synchronously, so no entry leaves the map during the walk;
    // the entries are looked up again all the same.
    for (const QString& uuid : orderedActionIds()) {
        if (!m_waitingFor.isEmpty()) {
            return;
        }
        auto found = m_pendingActions.find(uuid);
        if (found == m_pendingActions.end() || found.value().startedIn == m_connection) {
            continue;
        }
        startAction(found.value());
        if (!requestsAtOnce(found.value().action) && !found.value().action->future().isFinished()) {
            m_waitingFor = uuid;
            qDebug() << "Offline queue waits for" << found.value().action->metaObject()->className() << uuid;
        }
    }
}

void ChatManagerBridge::actionEnded(const QString& uuid)
{
    if (!uuid.isEmpty() && m_waitingFor == uuid) {
        m_waitingFor.clear();
        runQueue();
    }
}

void ChatManagerBridge::removeOfflineAction(QString uuid)
{
    const auto found = m_pendingActions.find(uuid);
    if (found == m_pendingActions.end()) {
        return;
    }
    IOfflineAction* action = found.value().action;
    m_pendingActions.erase(found);
    // As the bridge's child until then, so that a bridge destroyed first takes it along.
    action->setParent(this);
    action->deleteLater();
    actionEnded(uuid);
}

SendAction* ChatManagerBridge::pendingSend(const QString& chatName, qint64 messageId) const
{
    if (!m_chatModel->hasChatItem(chatName)) {
        return nullptr;
    }
    for (const QString& uuid : orderedActionIds()) {
        auto* send = qobject_cast<SendAction*>(m_pendingActions[uuid].action);
        if (send && send->chatName() == chatName && send->messageId() == messageId) {
            return send;
        }
    }
    return nullptr;
}

void ChatManagerBridge::deleteLocalMessage(const QString& chatName, qint64 messageId)
{
    if (SendAction* send = pendingSend(chatName, messageId)) {
        send->cancel();
    }
}

void ChatManagerBridge::retryLocalMessage(const QString& chatName, qint64 messageId)
{
    SendAction* send = pendingSend(chatName, messageId);
    if (send && m_manager && m_manager->isConnected()) {
        send->retry();
    }
}

void ChatManagerBridge::readOfflineActions()
{
    if (m_offlineActionsRead) {
        return;
    }
    m_offlineActionsRead = true;
    // The kinds are read together and merged by their creation sequence, so that the
    // restored actions are rebuilt (and run) in the order the user made them.
    struct Reads
    {
        QList<SendActionPayload> sends;
        QList<DeleteMessageOfflineActionData> deletions;
        QList<EditMessageOfflineActionData> edits;
        QList<ForwardActionPayload> forwards;
        QList<ChatCommandOfflineActionData> commands;
    };
    auto reads = std::make_shared<Reads>();
    QPointer<ChatManagerBridge> self(this);
    const auto keep = [](auto& target) { return [&target](const auto& records) { target = records; }; };
    QList<QtPromise::QPromise<void>> all;
    all << QtPromise::resolve(m_database.fetchOfflineMessages()).then(keep(reads->sends)).fail([]() {});
    all << QtPromise::resolve(m_database.fetchOfflineDeleteMessages()).then(keep(reads->deletions)).fail([]() {});
    all << QtPromise::resolve(m_database.fetchOfflineEditMessages()).then(keep(reads->edits)).fail([]() {});
    all << QtPromise::resolve(m_database.fetchOfflineForwardMessages()).then(keep(reads->forwards)).fail([]() {});
    all << QtPromise::resolve(m_database.fetchOfflineChatCommands()).then(keep(reads->commands)).fail([]() {});
    QtPromise::all(all).then([self, reads]() {
        if (!self) {
            return;
        }
        struct Entry
        {
            qint64 sequence;
            int kind;
            int index;
        };
        QList<Entry> entries;
        for (int i = 0; i < reads->sends.size(); ++i) {
            entries.append({ reads->sends[i].sequence, 0, i });
        }
        for (int i = 0; i < reads->deletions.size(); ++i) {
            entries.append({ reads->deletions[i].sequence, 1, i });
        }
        for (int i = 0; i < reads->edits.size(); ++i) {
            entries.append({ reads->edits[i].sequence, 2, i });
        }
        for (int i = 0; i < reads->forwards.size(); ++i) {
            entries.append({ reads->forwards[i].sequence, 3, i });
        }
        for (int i = 0; i < reads->commands.size(); ++i) {
            entries.append({ reads->commands[i].sequence, 4, i });
        }
        // Records of an older database have no sequence (0): they keep the order of the
        // table reads, before the ones that have one.
        std::stable_sort(
            entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
        qint64 fallback = 0;
        for (const Entry& entry : entries) {
            // A restored action's place: its sequence, or for an old record one before all.
            const qint64 place = entry.sequence > 0 ? entry.sequence : ++fallback - (qint64(1) << 40);
            IOfflineAction* action = nullptr;
            switch (entry.kind) {
            case 0:
                if (!self->m_pendingActions.contains(reads->sends[entry.index].uid)) {
                    action = SendAction::Create(self, reads->sends[entry.index]);
                }
                break;
            case 1:
                if (!self->m_pendingActions.contains(reads->deletions[entry.index].uid)) {
                    action = DeleteMessageOfflineAction::Create(self, reads->deletions[entry.index], self);
                }
                break;
            case 2:
                if (!self->m_pendingActions.contains(reads->edits[entry.index].uid)) {
                    action = EditMessageOfflineAction::Create(self, reads->edits[entry.index], self);
                }
                break;
            case 3:
                self->m_forwardTargetChats.insert(reads->forwards[entry.index].targetChatName);
                if (!self->m_pendingActions.contains(reads->forwards[entry.index].uid)) {
                    action = ForwardAction::Create(self, reads->forwards[entry.index]);
                }
                break;
            case 4:
                if (!self->m_pendingActions.contains(reads->commands[entry.index].uid)) {
                    action = new ChatCommandOfflineAction(self, reads->commands[entry.index], self);
                }
                break;
            }
            if (action) {
                self->prepareOfflineAction(action, place);
            }
        }
    });
}
