/*
 * Takes the requests of a composer and a message feed and turns them into calls on the current
 * chat's model, its message database, the bridge and the manager. Chat, context and bridge are
 * held by guarded pointers and may be set, replaced or destroyed between two requests, so the
 * handlers test the ones they need when they run. Deleting and forwarding pass through a dialog in
 * the single overlay slot, and what the dialog acts on is copied before it opens. Jumps and
 * delivery information finish asynchronously, and their continuations test guarded pointers again.
 * The records that getMessageInfo() stores are what showMessageInfo() displays later.
 */
#include "FeedMessageActions.h"

#include "FeedChecks.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "MessageDeleteConfirmationWidget.h"
#include "MessageInfoWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageInfoModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/Controllers/ReadTimeoutController.h"
#include "Forms/ChatV2/Widgets/Controllers/WebSnippetController.h"
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

Kestrune::Logger actionsLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

FeedMessageActions::FeedMessageActions(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
}

// Call this once per object: a second call would connect the same signals again, and one click
// would then run its action twice. Chat, bridge and context need not be set yet, because the slots
// look them up when they run.
void FeedMessageActions::connectComposerAndFeed()
{
    InputWidget* input = m_parts.input;
    connect(input, &InputWidget::forwardMessages, this, &FeedMessageActions::forwardMessages);
    connect(input, &InputWidget::deleteMessages, this, &FeedMessageActions::deleteMessages);
    connect(input, &InputWidget::deleteEditMessage, this, &FeedMessageActions::deleteEditMessage);
    connect(input, &InputWidget::editLastMessage, this, &FeedMessageActions::editLastMessage);

    ChatQmlConnector* connector = m_parts.connector;
    connect(connector, &ChatQmlConnector::messageReply, this, &FeedMessageActions::replyToMessage);
    // The feed names a single message, while the composer sends a list. Wrapping the id in a
    // one-element list lets both take the same path. With this object as the context, the
    // connection ends when the actions are destroyed.
    connect(
        connector, &ChatQmlConnector::messageForward, this, [this](ChatV2::MessageId id) { forwardMessages({ id }); });
    connect(
        connector, &ChatQmlConnector::messageRemove, this, [this](ChatV2::MessageId id) { deleteMessages({ id }); });
    connect(connector, &ChatQmlConnector::messageEdit, this, &FeedMessageActions::editMessage);
    connect(connector, &ChatQmlConnector::markAsRead, this, &FeedMessageActions::messageEnteredView);
    connect(connector, &ChatQmlConnector::jumpToMessage, this, &FeedMessageActions::jumpToMessage);
    connect(connector, &ChatQmlConnector::jumpToOriginalMessage, this, &FeedMessageActions::jumpToOriginalMessage);
    connect(connector, &ChatQmlConnector::getMessageInfo, this, &FeedMessageActions::getMessageInfo);
    connect(connector, &ChatQmlConnector::showMessageInfo, this, &FeedMessageActions::showMessageInfo);
    connect(connector, &ChatQmlConnector::requestJumpToMessage, this, &FeedMessageActions::jumpToMessage);
}

// The second check runs only if the first passes, so with both missing just the bridge is logged.
// Callers must still return on false, since the check itself only logs.
bool FeedMessageActions::checkBridgeAndContext() const
{
    return FEED_CHECK(m_bridge, "_bridge", "Bridge must be initialized!")
        && FEED_CHECK(m_context, "_context", "Context must be initialized!");
}

void FeedMessageActions::showFloatingText(const QString& text)
{
    // Kept so that lastFloatingText() can tell what was shown last.
    m_lastFloatingText = text;
    SpawnMessageBubble(m_parts.feed, text);
}

// Overlays.

void FeedMessageActions::showOverlay(QWidget* content, bool stretchWidth)
{
    closeOverlay();
    auto* overlay = new OverlayWidget(content, m_parts.host);
    overlay->setStretchWidth(stretchWidth);
    m_overlay = overlay;
    overlay->show();
}

void FeedMessageActions::closeOverlay()
{
    // The pointer is guarded, so an overlay that was destroyed by other means reads as null here,
    // and a repeated call does nothing.
    if (m_overlay) {
        m_overlay->close();
        m_overlay = nullptr;
    }
}

// Does nothing without a context, which the picker takes by reference. The callback may run long
// after this method returned, so it must hold its data by value.
void FeedMessageActions::openForwardPicker(std::function<void(const QString&, const QString&)> chosen)
{
    if (!m_context) {
        return;
    }
    auto* picker = new ChatSelectorWidget(*m_context);
    connect(picker, &ChatSelectorWidget::userSelected, this,
        [this, chosen](const QString& userName, const QString& displayName) {
            // The callback runs before the overlay is closed. A callback that opened an overlay of
            // its own would therefore see it closed again by the next line.
            chosen(userName, displayName);
            closeOverlay();
        });
    showOverlay(picker, true);
}

// Reply and edit.

void FeedMessageActions::replyToMessage(ChatV2::MessageId id)
{
    if (m_chat) {
        m_parts.input->setReply(m_chat->messageModel()->messageItem(id));
    }
}

void FeedMessageActions::editMessage(ChatV2::MessageId id)
{
    if (m_chat) {
        m_parts.input->setEdit(m_chat->messageModel()->messageItem(id));
    }
}

void FeedMessageActions::editLastMessage()
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->messageModel()->lastEditableItem();
    // A local item is passed over because an edit names the message by its id on the server.
    if (!item.isNull() && !item.isLocal()) {
        editMessage(item.id());
    }
}

// Delete and forward.

void FeedMessageActions::deleteMessages(const QList<qint64>& ids)
{
    if (!checkBridgeAndContext() || !m_chat || ids.isEmpty()) {
        return;
    }
    const QString own = m_context->session().userName();
    // Starts from the chat's capability and can only be lowered by the loop. One message from
    // another sender, or one already deleted, withdraws the offer for the whole selection: of ids
    // 7, 8 and 9, a foreign 8 leaves the "for me" dialog for the three of them.
    bool forEveryone = m_chat->capabilities().canDeleteMessage();
    QString chatName;
    for (qint64 id : ids) {
        const ChatV2::Message message = m_chat->message(id).toMessage();
        // The first message that knows its chat supplies the name for the whole request. If none
        // does, the name of the current chat is used below.
        if (chatName.isEmpty()) {
            chatName = message.chatName;
        }
        if (message.sender.userName() != own || message.deleted) {
            forEveryone = false;
        }
    }
    if (chatName.isEmpty()) {
        chatName = m_chat->chatName();
    }
    auto* confirmation = new MessageDeleteConfirmationWidget(
        forEveryone ? MessageDeleteConfirmationWidget::ForEveryone : MessageDeleteConfirmationWidget::ForMe);
    // Name and ids are captured by value, so the request still names the chat the messages were
    // picked in if another chat is set while the dialog is open.
    connect(confirmation, &MessageDeleteConfirmationWidget::finished, this, [this, confirmation, chatName, ids]() {
        const int result = confirmation->result();
        // A result of 0 deletes nothing. A result of 2 deletes for everyone, and any other
        // non-zero result deletes without the global flag.
        if (result != 0) {
            ChatManagerBridge::DeleteMessagesPayload payload;
            payload.chatName = chatName;
            payload.ids = ids;
            payload.globally = result == 2;
            // The bridge is looked up when the user answers, not when the dialog opens. The
            // context's bridge comes first, and the stored one serves if the context is gone by
            // then.
            if (ChatManagerBridge* bridge = m_context ? m_context->bridge() : m_bridge.data()) {
                bridge->deleteMessages(payload);
            }
            m_parts.connector->clearMessages();
        }
        closeOverlay();
    });
    showOverlay(confirmation, false);
}

void FeedMessageActions::deleteEditMessage(qint64 messageId)
{
    if (!checkBridgeAndContext() || !m_chat) {
        return;
    }
    // The item is copied now, so the answer applies to this message whatever the composer or the
    // current chat hold by then.
    const MessageItem item = m_chat->message(messageId);
    auto* confirmation = new MessageDeleteConfirmationWidget(MessageDeleteConfirmationWidget::ForMe);
    connect(confirmation, &MessageDeleteConfirmationWidget::finished, this, [this, confirmation, item]() {
        if (confirmation->result() != 0) {
            ChatManagerBridge::DeleteMessagesPayload payload;
            payload.chatName = item.chatName();
            payload.ids = { item.id() };
            payload.globally = true;
            if (ChatManagerBridge* bridge = m_context ? m_context->bridge() : m_bridge.data()) {
                bridge->deleteMessages(payload);
            }
            m_parts.connector->clearMessages();
            // Ends the edit once the deletion is confirmed. The composer did not clear itself when
            // it asked, so after a refusal it is still in edit mode with the same message.
            m_parts.input->clear();
        }
        closeOverlay();
    });
    showOverlay(confirmation, false);
}

void FeedMessageActions::forwardMessages(const QList<qint64>& ids)
{
    if (!checkBridgeAndContext() || !m_chat) {
        return;
    }
    QList<qint64> sorted = ids;
    // Ids may arrive in the order of selection. Sorting them makes the items go out by ascending
    // id, for example 12, 9, 10 as 9, 10, 12.
    std::sort(sorted.begin(), sorted.end());
    QList<MessageItem> items;
    for (qint64 id : qAsConst(sorted)) {
        items << m_chat->messageModel()->messageItem(id);
    }
    // The items and the chat's name are fixed before the picker opens, and the choice is compared
    // with this name, not with the chat set at that moment.
    const QString current = m_chat->chatName();
    openForwardPicker([this, items, current](const QString& userName, const QString& displayName) {
        m_parts.connector->clearMessages();
        // This test comes before the one for the current chat, so choosing oneself forwards at
        // once even when the chat with oneself is the open one.
        if (m_context && userName == m_context->session().userName()) {
            // The chat with oneself: each message at once, as an offline forward action of its own.
            for (const MessageItem& item : items) {
                ForwardActionPayload payload;
                payload.targetChatName = userName;
                payload.displayName = displayName;
                payload.fromChatName = item.chatName();
                payload.messageId = item.id();
                if (m_bridge) {
                    m_bridge->forwardMessages(payload);
                }
            }
        } else if (userName == current) {
            // For the open chat the items only go to the composer, which sends them when the user
            // does. For another chat the signal leaves it to the receiver to take them there.
            m_parts.input->setForward(items);
        } else {
            Q_EMIT forwardMessagesToChat(userName, items);
        }
    });
}

// Jumps.

void FeedMessageActions::jumpToMessage(ChatV2::MessageId id)
{
    if (!m_chat || !m_bridge) {
        return;
    }
    MessageItemModel* model = m_chat->messageModel();
    const int row = model->messageItemIndex(id);
    if (row >= 0) {
        KLOG_DEBUG(actionsLog(), "Jumping to Message id={}, row={}", id, row);
        Q_EMIT m_parts.connector->jumpToRow(row);
        return;
    }
    // An empty model reads the whole window around the target (there is no gap to fill).
    const MessageItem first = model->firstMessageItem();
    // Example: for target 100 with first loaded id 500, the window is 80 to 120 and the gap 121 to
    // 499. With first loaded id 110 the window ends at 109 and no gap is left. An empty model
    // gives 121 here, so the window is 80 to 120 and the gap is empty. For target 5 the lower end
    // is held at 1.
    const qint64 firstId = first.isNull() ? id + JumpWindow + 1 : first.id();
    const qint64 lower = id - JumpWindow <= 0 ? 1 : id - JumpWindow;
    const qint64 upper = qMin(id + JumpWindow, firstId - 1);
    KLOG_DEBUG(actionsLog(), "Reading messages from {} to {}...", lower, upper);
    m_jumpReads.clear();
    m_jumpReads << qMakePair(lower, upper);
    AsyncMessageDbProvider* provider = m_bridge->database().messageProvider(m_chat->chatName());
    if (!provider) {
        return;
    }
    // The continuations hold the chat by a guarded pointer: a chat removed meanwhile is left alone.
    const QPointer<ChatItem> chat(m_chat);
    const QPointer<FeedMessageActions> self(this);
    const auto lookUp = [self, chat, id, upper, firstId]() {
        if (!self || !chat) {
            return;
        }
        // The row must be looked up after the read, because creating items changes which row a
        // message has.
        const int found = chat->messageModel()->messageItemIndex(id);
        if (found >= 0) {
            KLOG_DEBUG(actionsLog(), "Jumping to Message id={}, row={}", id, found);
            Q_EMIT self->m_parts.connector->jumpToRow(found);
        } else {
            KLOG_DEBUG(actionsLog(), "Failed to find Message with id={}", id);
            Q_EMIT self->m_parts.connector->jumpToEnd();
            self->showFloatingText(tr("Message is not found"));
        }
        // Then the gap between the window and what was loaded already.
        self->fillGap(chat, upper + 1, firstId - 1);
    };
    QtPromise::resolve(provider->selectBetween(lower, upper))
        .each([chat](const ChatV2::Message& message) {
            if (chat) {
                chat->messageModel()->createItem(message);
            }
        })
        .finally(lookUp);
}

// Reads one slice and calls itself for the next when that read has ended, until the start passes
// the end. A gap of 121 to 5000 is read as 121 to 2120, 2121 to 4120 and 4121 to 5000. A chat,
// bridge or actions object that disappears in between ends the chain.
void FeedMessageActions::fillGap(QPointer<ChatItem> chat, qint64 from, qint64 to)
{
    // A jump far back would otherwise ask for thousands of small ranges at once; a few large
    // reads, one after the other, fill the same gap and keep the feed responsive in between.
    if (!chat || from > to || !m_bridge) {
        return;
    }
    AsyncMessageDbProvider* provider = m_bridge->database().messageProvider(chat->chatName());
    if (!provider) {
        return;
    }
    const qint64 end = qMin(from + GapReadSize - 1, to);
    m_jumpReads << qMakePair(from, end);
    const QPointer<FeedMessageActions> self(this);
    QtPromise::resolve(provider->selectBetween(from, end))
        .each([chat](const ChatV2::Message& message) {
            if (chat) {
                chat->messageModel()->createItem(message);
            }
        })
        .finally([self, chat, end, to]() {
            // The next slice is also requested after a failed one, so a failure leaves a hole of
            // one slice and does not stop the rest.
            if (self) {
                self->fillGap(chat, end + 1, to);
            }
        });
}

void FeedMessageActions::jumpToOriginalMessage(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    // The other chat is not opened here; the signal asks the receiver for it, and only for a chat
    // the model knows.
    if (m_bridge && m_bridge->chatModel() && m_bridge->chatModel()->hasChatItem(name)) {
        Q_EMIT originalMessageRequested(name, id);
    } else {
        showFloatingText(tr("Chat is not found"));
    }
}

// Delivery information.

void FeedMessageActions::getMessageInfo(ChatV2::MessageId id)
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->message(id);
    if (item.isNull()) {
        KLOG_WARNING(actionsLog(), "Chat({}, {}, {}) null message {}", m_chat->chatName().toStdString(),
            m_chat->displayName().toStdString(), m_chat->isGroupChat() ? "Group" : "P2P", id);
        return;
    }
    // Delivery records are requested only for one's own messages that are no longer local.
    if (item.isLocal() || !item.isFromMe()) {
        return;
    }
    // Old records are dropped before the request, so a slow or failed one leaves an empty list and
    // not the records of another message.
    m_parts.infoModel->clearData();
    m_infoRecords.clear();
    const ChatGlobalContext* context = m_chat->context();
    ChatV2::ChatManager* manager = context ? context->manager() : nullptr;
    if (!manager) {
        // The signal is also sent when there is nobody to ask, so that a feed waiting for the
        // answer is not left waiting.
        Q_EMIT m_parts.connector->messageInfoReceived();
        return;
    }
    const QPointer<FeedMessageActions> self(this);
    QtPromise::resolve(manager->getMessageInfo(m_chat->chatName(), id))
        .then([self](const QList<ChatV2::MessageInfoAtom>& records) {
            if (self) {
                self->m_infoRecords = records;
                self->m_parts.infoModel->addData(records);
            }
        })
        .fail(
            [](const ChatV2::ResponseException& error) { KLOG_DEBUG(actionsLog(), "{}", error.text().toStdString()); })
        .finally([self]() {
            if (self) {
                Q_EMIT self->m_parts.connector->messageInfoReceived();
            }
        });
}

void FeedMessageActions::showMessageInfo(ChatV2::MessageId id)
{
    Q_UNUSED(id) // the records are those of the last getMessageInfo
    showOverlay(new MessageInfoWidget(m_infoRecords), true);
}

// Seen messages.

void FeedMessageActions::messageEnteredView(ChatV2::MessageId id)
{
    if (!m_chat) {
        return;
    }
    const MessageItem item = m_chat->message(id);
    if (item.isNull()) {
        return;
    }
    QWidget* host = m_parts.host;
    if (!item.isFromMe() && host->window()->isActiveWindow()) {
        // Nothing is read while an overlay or another window covers the middle of the host.
        const QPoint centre = host->mapToGlobal(host->rect().center());
        // The widget at the host's centre stands for what the user sees. It is null when none of
        // the application's widgets is there, and then nothing is marked as read.
        const QWidget* onTop = QApplication::widgetAt(centre);
        // The overlays are children of the host's window, yet they cover the feed.
        const bool covered = m_overlay && (onTop == m_overlay || m_overlay->isAncestorOf(onTop));
        if (onTop && !covered && (onTop == host || host->isAncestorOf(onTop))) {
            m_parts.readTimer->setMessageId(id);
        }
    }
    // Outside the condition on purpose of order: own messages and those shown in an inactive
    // window are queued for previews as well.
    m_parts.snippets->enqueue(item);
}
