// The chat list synchronisation at connection and the server's chat and message events.

#include "Forms/ChatV2/ChatManagerBridge.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Forms/ChatV2/Synchronization/MessageSynchronizer.h"
#include "Forms/ChatV2/Synchronization/MissedSync.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>

#include <algorithm>
#include <iterator>
#include <map>

namespace {

/// The sorted, distinct names of @p items.
template <typename T, typename Name>
QStringList sortedNames(const QList<T>& items, Name name)
{
    // The map sorts and removes duplicates in one go: names b, a, b come out as [a, b].
    // fetchChatList() feeds the results to std::set_difference, which gives a correct answer only
    // when both lists are sorted in the same order.
    std::map<QString, bool> names;
    for (const T& item : items) {
        names[name(item)] = true;
    }
    QStringList sorted;
    sorted.reserve(int(names.size()));
    for (const auto& entry : names) {
        sorted << entry.first;
    }
    return sorted;
}

} // namespace

// Compares the chats known here with the server's list, drops the ones the server no longer has
// and hands the server's names to fetchChatInfo(). When listChats() fails, the main handler is
// skipped, so no local chat is removed on the strength of a missing answer; just the closing step
// runs.
void ChatManagerBridge::fetchChatList()
{
    QPointer<ChatManagerBridge> self(this);
    QtPromise::resolve(m_manager->listChats())
        .then([self](const QList<ChatV2::ChatListEvent::Data>& list) {
            if (!self) {
                return;
            }
            const QStringList server
                = sortedNames(list, [](const ChatV2::ChatListEvent::Data& data) { return data.chat.chatName(); });
            const QStringList local
                = sortedNames(self->m_chatModel->chats(), [](const ChatV2::ChatInfo& info) { return info.chatName(); });
            // With local [a, b, c] and server [a, c, d] this gives [b]. The new chat d needs no
            // step here: fetchChatInfo() receives the whole server list and adds an unknown chat
            // when its reply arrives.
            QStringList removed;
            std::set_difference(
                local.cbegin(), local.cend(), server.cbegin(), server.cend(), std::back_inserter(removed));
            // readOfflineActions() puts the target chats of stored forwards into
            // m_forwardTargetChats. Such a chat stays even when the server does not list it,
            // because a forward still in the queue refers to it.
            removed.erase(std::remove_if(removed.begin(), removed.end(),
                              [&self](const QString& name) { return self->m_forwardTargetChats.contains(name); }),
                removed.end());
            for (const QString& name : removed) {
                ChatV2::ChatRemovedEvent event;
                event.setChatName(name);
                self->onChatRemove(event);
            }
            qDebug() << "Removed:" << removed;
            qDebug() << "Actual: " << server;
            self->fetchChatInfo(server);
        })
        .finally([self]() {
            // The exemption lasts for one listing. It is cleared after a failed listing too, so a
            // later one compares these chats like the others.
            if (self) {
                self->m_forwardTargetChats.clear();
            }
        });
}

// Requests the details of the named chats without waiting for one reply before the next request.
// Each reply updates the chat, its photo and its last message, then creates a synchroniser for its
// history. onChatUpdate() uses the same path for a single chat.
void ChatManagerBridge::fetchChatInfo(const QList<QString>& names)
{
    QPointer<ChatManagerBridge> self(this);
    QList<QtPromise::QPromise<void>> chats;
    for (const QString& name : names) {
        // A snapshot taken before the request goes out. By the time the reply is handled,
        // upsertChatHelper() has overwritten the item, so the photo comparison and the
        // synchroniser need this copy to know the earlier state. A chat not yet in the model keeps
        // a default-constructed one.
        ChatV2::ChatInfo local;
        if (m_chatModel->hasChatItem(name)) {
            ChatItem& item = m_chatModel->chatItem(name);
            item.setSyncState(ChatItem::Syncing);
            local = item.info();
        }
        // Bounded like the history pages: a "getChat" the server never answers (or refuses) ends
        // the wait of a listed chat as incomplete, so that its page shows what is stored instead of
        // "loading" until a later sync; that sync asks again and fills it in.
        const QtPromise::QPromise<ChatV2::ChatInfoEvent::Data> details = HistoryPage::bounded(m_manager->getChat(name));
        // This handler is a side branch: its result is not put into the list, so the failure still
        // reaches the combined promise below through the other branch. Just a chat still marked
        // Syncing is changed, so a state set in the meantime is not overwritten.
        details.fail([self, name]() {
            if (self && self->m_chatModel->hasChatItem(name)) {
                ChatItem& item = self->m_chatModel->chatItem(name);
                if (item.syncState() == ChatItem::Syncing) {
                    item.setSyncState(ChatItem::Incomplete);
                }
            }
        });
        chats << details.then([self, name, local](const ChatV2::ChatInfoEvent::Data& data) {
            if (!self) {
                return;
            }
            // Must come before the lookups below, since it creates the item of a chat seen for the
            // first time.
            self->upsertChatHelper(data.chat);
            if (!self->m_chatModel->hasChatItem(name)) {
                // The reply named another chat than the one asked for.
                return;
            }
            ChatItem& item = self->m_chatModel->chatItem(name);
            if (data.chat.type() == ChatV2::ChatType::Group) {
                if (!data.chat.photoHash().isEmpty()) {
                    // The picture is loaded again when its hash differs from the snapshot's or
                    // when no picture was kept. The same hash with a picture at hand costs no
                    // request. Dialogs have no such comparison here, so their photo is requested
                    // with each reply.
                    if (data.chat.photoHash() != local.photoHash() || local.photo.isNull()) {
                        self->fetchGroupPhoto(name);
                    }
                } else {
                    self->removePhoto(name);
                }
            } else if (!item.isSelf()) {
                self->fetchUserPhoto(name);
            }
            if (data.lastMessage.isValid()) {
                self->addMessageHelper(data.lastMessage);
            }
            // A synchroniser of an earlier fetch that never ended (a refused range, a pin that
            // never came) gives way to the new one, which covers the same history.
            self->endSyncs(name);
            auto* synchronizer = new MessageSynchronizer(*self->m_manager, item,
                *self->m_database.messageProvider(name), *self->m_database.syncJournalProvider(), local, data);
            self->trackSync(name, synchronizer);
            // The handlers look the chat up by name instead of holding the item, because the chat
            // can be removed while its history is still being read.
            QObject::connect(synchronizer, &MessageSynchronizer::finished, self, [self, name]() {
                if (self && self->m_chatModel->hasChatItem(name)) {
                    self->m_chatModel->chatItem(name).setSyncState(ChatItem::Idle);
                }
            });
            QObject::connect(synchronizer, &MessageSynchronizer::historyIncomplete, self, [self, name]() {
                if (self && self->m_chatModel->hasChatItem(name)) {
                    self->m_chatModel->chatItem(name).setSyncState(ChatItem::Incomplete);
                }
            });
            // Deferred, because the synchroniser is still emitting its signal when this slot runs.
            QObject::connect(synchronizer, &MessageSynchronizer::finished, synchronizer, &QObject::deleteLater);
        });
    }
    // Both outcomes set the Remote flag, so one refused chat cannot keep the synchronisation open.
    // The combined promise rejects at the first failure, so the flag can then be set while other
    // replies are still on their way. It waits for the replies to be handled, not for the
    // synchronisers to finish.
    QtPromise::all(chats)
        .then([self]() {
            if (self) {
                qDebug() << "chat list sync finished";
                self->setSyncStateFlag(SyncStateFlag::Remote);
            }
        })
        .fail([self]() {
            if (self) {
                qDebug() << "chat list sync finished";
                self->setSyncStateFlag(SyncStateFlag::Remote);
            }
        });
}

// Destroys the chat's tracked synchronisers at once, not through the event loop, so it must not be
// called from a signal of one of them. The entries leave the map before the objects are deleted.
// An object already gone reads as null from its QPointer, and deleting null does nothing.
void ChatManagerBridge::endSyncs(const QString& chatName)
{
    const QList<QPointer<QObject>> syncs = m_syncs.values(chatName);
    m_syncs.remove(chatName);
    for (const QPointer<QObject>& sync : syncs) {
        delete sync.data();
    }
}

// Takes in chat data from the server, whether from a reply or an event. A known chat is changed in
// place and reported as updated, an unknown one is created and reported as added. The signals go
// out after the model has changed, so listeners see the new state.
void ChatManagerBridge::upsertChatHelper(const ChatV2::ChatInfo& chat)
{
    if (m_chatModel->hasChatItem(chat.chatName())) {
        ChatItem& item = m_chatModel->chatItem(chat.chatName());
        // The second argument makes a draft command count that has already started but is not
        // over, since this chat data may have been produced before the server handled it. With
        // "hello" queued here and "hi" in the server's data, the item takes over the server's data
        // but keeps "hello".
        if (hasQueuedDraft(chat.chatName(), true)) {
            // The draft kept here while the server was away is newer than the server's: it
            // stays until its own command has reached the server.
            ChatV2::ChatInfo newer = chat;
            newer.setDraft(item.info().draft());
            item.setChat(newer);
        } else {
            item.setChat(chat);
        }
        m_chatModel->updateChat(chat.chatName());
        Q_EMIT chatUpdated(item.info());
        Q_EMIT chatUpdatedV2(item);
        return;
    }
    ChatItem& item = addChatHelper(chat);
    Q_EMIT chatAdded(chat);
    Q_EMIT chatAddedV2(item);
}

// Creates the item, makes sure of its context and connects both of its message models. It emits no
// signal, so initOffline() can load the stored chats with it, while upsertChatHelper() announces
// the new chat itself. It does not check whether the chat is already listed.
ChatItem& ChatManagerBridge::addChatHelper(const ChatV2::ChatInfo& chat)
{
    ChatItem* item = m_chatModel->createItem(chat);
    const QString name = chat.chatName();
    // Every chat has its context, whichever way it came (the server's list, an event, the
    // database): the typing and recording reports of a chat without one were dropped.
    if (!m_context.hasContext(name)) {
        m_context.createChatContext(chat);
    }
    // One handler serves the ordinary and the pinned model, and sender() tells which of them
    // asked. That is valid only while the slot runs, so the model is determined before the
    // database read begins and then held by a QPointer, as it may be gone when the message
    // arrives.
    const auto fetchSource = [this, name](ChatV2::MessageId id) {
        auto* model = qobject_cast<MessageItemModel*>(sender());
        if (!model) {
            qWarning() << "Message model for chat" << name << "not valid!";
            return;
        }
        QPointer<MessageItemModel> asking(model);
        QtPromise::resolve(m_database.fetchMessage(name, id))
            .then([asking](const ChatV2::Message& message) {
                if (asking) {
                    asking->addSourceMessage(message);
                }
            })
            .fail([id, name]() { qWarning() << "Failed to fetch message" << id << "for" << name; });
    };
    connect(item->messageModel(), &MessageItemModel::fetchSourceMessage, this, fetchSource);
    connect(item->pinnedModel(), &MessageItemModel::fetchSourceMessage, this, fetchSource);
    return *item;
}

// The chat is inserted before its message, because addMessageHelper() ignores messages of chats
// that are not listed. The empty name is turned away first, since the lookup further down relies
// on the item existing.
void ChatManagerBridge::onChatAdd(const ChatV2::ChatAddedEvent& event)
{
    const ChatV2::ChatInfo chat = event.chat();
    const QString name = chat.chatName();
    if (name.isEmpty()) {
        return;
    }
    upsertChatHelper(chat);
    addMessageHelper(event.message());
    ChatItem& item = m_chatModel->chatItem(name);
    if (chat.type() == ChatV2::ChatType::Group && !chat.photoHash().isEmpty()) {
        fetchGroupPhoto(name);
    }
    if (chat.type() == ChatV2::ChatType::Dialog && !item.isSelf()) {
        fetchUserPhoto(name);
    }
    // A group that comes with an invitation starts no history synchronisation. onChatUpdate()
    // catches up through fetchChatInfo() once the invitation has been cleared.
    if (chat.type() == ChatV2::ChatType::Group && chat.hasInvitaion()) {
        return;
    }
    // The id of the event's message is passed to the job, so without a valid message there is
    // nothing to start from. The job is tracked and connected before start(), so that even an end
    // reported from within start() is handled.
    if (event.message().isValid()) {
        auto* job = new MissedSync(*m_manager, item, *m_database.messageProvider(name),
            *m_database.syncJournalProvider(), event.message().id, this);
        trackSync(name, job);
        connect(job, &IMessageSync::finished, job, &QObject::deleteLater);
        job->start();
    }
}

void ChatManagerBridge::onChatUpdate(const ChatV2::ChatUpdatedEvent& event)
{
    const QString name = event.chatName();
    if (!m_chatModel->hasChatItem(name)) {
        return;
    }
    ChatItem& item = m_chatModel->chatItem(name);
    using Field = ChatV2::ChatUpdatedEvent::Field;
    if (event.hasField(Field::PinnedMessages)) {
        // Sorted copies, as std::set_difference requires; the order in the item and in the event
        // is left alone. With current [5, 3] and next [3, 9], 5 is unpinned, 9 is newly pinned and
        // 3 is left as it is.
        ChatV2::MessageIds current = item.info().pinnedMessages();
        ChatV2::MessageIds next = event.pinnedMessages();
        std::sort(current.begin(), current.end());
        std::sort(next.begin(), next.end());
        ChatV2::MessageIds unpinned;
        ChatV2::MessageIds pinned;
        std::set_difference(current.cbegin(), current.cend(), next.cbegin(), next.cend(), std::back_inserter(unpinned));
        std::set_difference(next.cbegin(), next.cend(), current.cbegin(), current.cend(), std::back_inserter(pinned));
        for (const ChatV2::MessageId id : unpinned) {
            item.pinnedModel()->removeMessage(id);
            item.processEvent(event);
        }
        QPointer<ChatManagerBridge> self(this);
        for (const ChatV2::MessageId id : pinned) {
            // The event carries just ids, so the message behind each newly pinned one is requested
            // separately. The event is applied once more after the reply, when the pinned model
            // holds the message. A failed request is ignored; the event itself is still applied at
            // the end of this method.
            QtPromise::resolve(m_manager->getHistory(name, id, -1, 1))
                .then([self, name, event](const QList<ChatV2::Message>& messages) {
                    if (!self || !self->m_chatModel->hasChatItem(name)) {
                        return;
                    }
                    ChatItem& chat = self->m_chatModel->chatItem(name);
                    if (!messages.isEmpty()) {
                        chat.pinnedModel()->createItem(messages.first());
                    }
                    chat.processEvent(ChatV2::ChatUpdatedEvent(event));
                })
                .fail([]() {});
        }
    }
    if (event.hasField(Field::Photo)) {
        if (!event.photoHash().isEmpty()) {
            fetchGroupPhoto(name);
        } else {
            removePhoto(name);
        }
    }
    if (event.hasField(Field::Invitation)) {
        const ChatV2::Invitation invitation = event.invitation();
        // An invitation with neither inviter nor invited user means that it has ended. The event
        // is applied before fetchChatInfo(), which takes its snapshot of the item immediately and
        // would otherwise still see the old invitation.
        if (invitation.inviter.userName().isEmpty() && invitation.invited.isNull()) {
            item.processEvent(event);
            fetchChatInfo({ name });
        }
    }
    // The steps above may have removed the chat (a photo fetch never does, but keep the item
    // looked up again rather than trusting the reference).
    if (!m_chatModel->hasChatItem(name)) {
        return;
    }
    ChatItem& updated = m_chatModel->chatItem(name);
    updated.processEvent(event);
    m_chatModel->updateChat(updated);
    m_context.onChatUpdated(event);
    Q_EMIT chatUpdated(updated.info());
}

// The signal is sent without checking that the chat was listed, unlike in deleteLocalChat().
// fetchChatList() also comes through here, so a chat missing from the server's list is reported
// just like one removed by an event.
void ChatManagerBridge::onChatRemove(const ChatV2::ChatRemovedEvent& event)
{
    const QString name = event.chatName();
    removeChatItem(name);
    Q_EMIT chatRemoved(name);
}

void ChatManagerBridge::onDraftUpdate(const ChatV2::DraftUpdatedEvent& event)
{
    const QString name = event.chatName();
    if (!m_chatModel->hasChatItem(name)) {
        return;
    }
    ChatItem& item = m_chatModel->chatItem(name);
    item.processEvent(event);
    m_chatModel->updateChat(name);
    Q_EMIT chatUpdated(item.info());
}

void ChatManagerBridge::onMessage(const ChatV2::MessageEvent& event)
{
    const ChatV2::Message message = event.message();
    if (!message.isValid()) {
        return;
    }
    // A message can arrive before its chat is known. Its event is kept in arrival order and
    // redoMessageEvents() plays it again later.
    if (!m_chatModel->hasChatItem(message.chatName)) {
        qWarning() << "Chat" << message.chatName << "for this message is not found!";
        m_pendingMessageEvents.append(event);
        return;
    }
    ChatItem& item = m_chatModel->chatItem(message.chatName);
    const MessageItem created = item.messageModel()->createItem(message);
    item.processEvent(event);
    // Writing in a chat counts as having read it. After an own message 120 in a chat with 4 unread
    // ones, both pointers stand at 120 and the unread count is 0. This comes after the message's
    // own event, so that the zero is what remains.
    if (created.isFromMe()) {
        ChatV2::ChatUpdatedEvent own;
        own.setChatName(message.chatName);
        own.setUserAckId(message.id);
        own.setUserReadId(message.id);
        own.setNUnread(0);
        item.processEvent(own);
        Q_EMIT chatUpdated(item.info());
    }
    m_chatModel->updateChat(item);
    Q_EMIT messageAdded(message);
    Q_EMIT messageAddedV2(created);
}

// Normally the report just goes to the manager and nothing changes here. For a group the user was
// removed from, the server is not asked: an update event is built locally and sent through
// onChatUpdate(), so that the model, the context and the listeners follow as for a server event.
void ChatManagerBridge::readMessage(const QString& chatName, qint64 messageId)
{
    if (!m_chatModel->hasChatItem(chatName)) {
        return;
    }
    ChatItem& item = m_chatModel->chatItem(chatName);
    if (!item.isRemovedFromGroup()) {
        if (m_manager) {
            m_manager->readMessage(chatName, messageId);
        }
        return;
    }
    // The read pointer moves forward only: at 40, a report for 35 or 40 is dropped and one for 41
    // goes on.
    if (messageId <= item.info().pointers().userReadId) {
        return;
    }
    ChatV2::ChatUpdatedEvent read;
    read.setChatName(chatName);
    read.setUserReadId(messageId);
    // The acknowledged pointer never falls behind the read one and never goes back. Reading 50
    // raises 45 to 50 but leaves 60 as it is. The unread count is worked out anew from the
    // messages in the chat's model.
    read.setUserAckId(qMax(messageId, item.info().pointers().userAckId));
    read.setNUnread(item.messageModel()->countFromOthersAfter(messageId));
    onChatUpdate(read);
}

void ChatManagerBridge::redoMessageEvents()
{
    // onMessage() appends to the same list when a chat is still missing, so the replay walks a
    // copy and the list is emptied first.
    const QList<ChatV2::MessageEvent> snapshot = m_pendingMessageEvents;
    m_pendingMessageEvents.clear();
    for (const ChatV2::MessageEvent& event : snapshot) {
        onMessage(event);
    }
    // Events whose chat is still missing were appended again during the replay: dropped.
    m_pendingMessageEvents.clear();
}

namespace {

/// Applies a message event to its chat's item when the chat is listed; the chat's stored
/// messages, to be changed as well (null for an event without chat name).
template <typename Event>
AsyncMessageDbProvider* applyToChat(ChatItemModel& chats, DatabaseService& database, const Event& event)
{
    // The two effects are independent: an event for a chat that is not listed changes no item, but
    // its stored messages are still returned for the caller to change.
    const QString name = event.chatName();
    if (chats.hasChatItem(name)) {
        ChatItem& item = chats.chatItem(name);
        item.processEvent(event);
        chats.updateChat(item);
    }
    return name.isEmpty() ? nullptr : database.messageProvider(name);
}

/// Stores the "Pinned"/"Unpinned" lines of @p chatName that quote one of @p ids as the chat
/// item shows them now (after an edit or a deletion for everyone requoted them).
void storePinLines(
    ChatItemModel& chats, AsyncMessageDbProvider& stored, const QString& chatName, const ChatV2::MessageIds& ids)
{
    // Must run after applyToChat(), because it saves the lines as the model shows them at this
    // moment. Lines that are not in the chat's message model are not touched.
    if (!chats.hasChatItem(chatName)) {
        return;
    }
    MessageItemModel* model = chats.chatItem(chatName).messageModel();
    QList<ChatV2::Message> lines;
    for (const ChatV2::MessageId id : ids) {
        for (const ChatV2::MessageId line : model->pinLinesAbout(id)) {
            lines.append(model->messageItem(line).toMessage());
        }
    }
    // The lines for all the ids are written in one call, and none is made when nothing quotes
    // them.
    if (!lines.isEmpty()) {
        stored.upsert(lines);
    }
}

} // namespace

void ChatManagerBridge::onMessageUpdate(const ChatV2::MessageUpdatedEvent& event)
{
    if (AsyncMessageDbProvider* stored = applyToChat(*m_chatModel, m_database, event)) {
        stored->update(event.messageId(), event.body(), event.objects(), event.attachments(), event.editDate());
        storePinLines(*m_chatModel, *stored, event.chatName(), { event.messageId() });
    }
}

void ChatManagerBridge::onMessageRedact(const ChatV2::MessageRedactedEvent& event)
{
    // One event can name several messages; the stored copies and the lines quoting them are
    // handled with the same list of ids.
    if (AsyncMessageDbProvider* stored = applyToChat(*m_chatModel, m_database, event)) {
        stored->redact(event.messageIds());
        storePinLines(*m_chatModel, *stored, event.chatName(), event.messageIds());
    }
}

void ChatManagerBridge::onMessagePin(const ChatV2::MessagePinnedEvent& event)
{
    if (AsyncMessageDbProvider* stored = applyToChat(*m_chatModel, m_database, event)) {
        stored->pin(event.messageId(), event.pinned());
    }
}

void ChatManagerBridge::onMessageRemove(const ChatV2::MessageRemovedEvent& event)
{
    AsyncMessageDbProvider* stored = applyToChat(*m_chatModel, m_database, event);
    if (!stored) {
        return;
    }
    // An event for the whole chat clears its stored messages without looking at the ids; otherwise
    // just the named ones go.
    if (event.isRemoveAll()) {
        stored->removeAll();
    } else {
        stored->remove(event.messageIds());
    }
}

// Puts a message into both the model and the database without emitting messageAdded, unlike
// onMessage(). Validity is checked here because onChatAdd() passes its event's message on
// unchecked.
void ChatManagerBridge::addMessageHelper(const ChatV2::Message& message)
{
    if (!message.isValid() || !m_chatModel->hasChatItem(message.chatName)) {
        return;
    }
    m_chatModel->chatItem(message.chatName).messageModel()->createItem(message);
    m_database.messageProvider(message.chatName)->upsert(message);
}
