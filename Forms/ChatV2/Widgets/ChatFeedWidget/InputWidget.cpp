/*
 * Holds what the user is composing for one chat and sends it through the context's bridge. The
 * mode decides which of the reply, edit and forward data counts, and the setters change mode and
 * data together, then refresh the banner. Enter in the text field leads through the event filter
 * to onSendClicked(), which edits, forwards or sends according to the mode and then clears the
 * composer. Deleting an emptied message and editing the last one are only requested by signal.
 * setChat() discards the unsent state, so a draft worth keeping must be fetched with getDraft()
 * before it.
 */
#include "InputWidget.h"

#include "ChatV2TextEdit.h"
#include "FeedChecks.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QUuid>
#include <QVBoxLayout>

InputWidget::InputWidget(QWidget* parent)
    : QWidget(parent)
    , m_textEdit(new ChatV2TextEdit(this))
{
    setObjectName(QStringLiteral("inputWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(4);
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("lblBanner"));
    m_banner->setTextFormat(Qt::PlainText); // quotes of other users' messages are text
    m_banner->hide();
    layout->addWidget(m_banner);
    m_textEdit->setMinimumHeight(28);
    m_textEdit->setMaximumHeight(56);
    m_textEdit->setPlaceholderText(tr("Write a message..."));
    layout->addWidget(m_textEdit);
    // The filter sees the field's key presses before the field does, which lets Enter send instead
    // of inserting a line break.
    m_textEdit->installEventFilter(this);
    connect(m_textEdit, &QTextEdit::textChanged, this, &InputWidget::textChanged);
    connect(m_textEdit, &ChatV2TextEdit::uploadFile, this, &InputWidget::addAttachment);
    connect(m_textEdit, &ChatV2TextEdit::uploadImage, this, &InputWidget::addImageAttachment);
}

void InputWidget::setContext(ChatGlobalContext* context)
{
    // A null context is logged and refused, and the one set before stays in use.
    if (!FEED_CHECK(context != nullptr, "context", "Context must be valid!")) {
        return;
    }
    m_context = context;
}

void InputWidget::setQmlConnector(ChatQmlConnector* connector)
{
    m_connector = connector;
}

// Resets the composer and then restores the new chat's draft. With a null chat the capabilities of
// the previous one remain, but canSend() tests the chat as well and stays false.
void InputWidget::setChat(ChatItem* chat)
{
    m_chat = chat;
    m_mode = Mode::Normal;
    m_reply = MessageItem();
    m_edit = MessageItem();
    m_forward.clear();
    m_attachments.clear();
    m_textEdit->clear();
    if (chat) {
        setCapabilities(chat->capabilities());
        if (chat->hasDraft()) {
            m_textEdit->setPlainText(chat->draft().body);
            if (chat->draft().replyId > 0) {
                m_reply = chat->message(chat->draft().replyId);
                // If the message the draft replied to cannot be found, the text is kept and
                // becomes an ordinary message.
                m_mode = m_reply.isNull() ? Mode::Normal : Mode::Reply;
            }
        }
    }
    updateBanner();
}

void InputWidget::setReply(const MessageItem& item)
{
    m_mode = Mode::Reply;
    m_reply = item;
    m_edit = MessageItem();
    updateBanner();
    m_textEdit->setFocus();
}

void InputWidget::setEdit(const MessageItem& item)
{
    // The mode is set before the text is replaced, because setPlainText() emits textChanged at
    // once. A listener that calls getDraft() then gets an empty draft and not the text of the
    // edited message.
    m_mode = Mode::Edit;
    m_edit = item;
    m_reply = MessageItem();
    m_textEdit->setPlainText(item.text());
    updateBanner();
    m_textEdit->setFocus();
}

void InputWidget::setForward(const QList<MessageItem>& items)
{
    m_mode = Mode::Forward;
    m_forward = items;
    updateBanner();
}

void InputWidget::setText(const QString& text)
{
    m_textEdit->setPlainText(text);
}

// Returns to normal mode and drops text, attachments and the referenced messages, but keeps chat,
// context and capabilities.
void InputWidget::clear()
{
    m_mode = Mode::Normal;
    m_reply = MessageItem();
    m_edit = MessageItem();
    m_forward.clear();
    m_attachments.clear();
    m_textEdit->clear();
    updateBanner();
}

void InputWidget::addAttachment(const QString& path)
{
    if (m_chat && !m_chat->capabilities().canSendFiles()) {
        Q_EMIT error(tr("Files cannot be sent to this chat"));
        return;
    }
    // A path is listed once; adding the same string again changes nothing.
    if (!m_attachments.contains(path)) {
        m_attachments << path;
    }
    updateBanner();
}

void InputWidget::addImageAttachment(const QPixmap& image)
{
    Q_UNUSED(image)
}

ChatV2::Draft InputWidget::getDraft() const
{
    ChatV2::Draft draft;
    // The field holds the text of an existing message while editing, so it must not be stored as a
    // draft. In forward mode the draft carries the typed text but not the forwarded items.
    if (m_mode == Mode::Edit) {
        return draft;
    }
    draft.body = m_textEdit->toPlainText();
    if (m_mode == Mode::Reply && !m_reply.isNull()) {
        draft.replyId = m_reply.id();
    }
    return draft;
}

// Text of spaces alone does not count, while an attachment or a pending forward is enough without
// text.
bool InputWidget::canSend() const
{
    return m_chat && m_capabilities.canSendMessage()
        && (!m_textEdit->toPlainText().trimmed().isEmpty() || !m_attachments.isEmpty() || m_mode == Mode::Forward
            || m_mode == Mode::Edit); // an edit emptied of its text deletes the message
}

QString InputWidget::currentChatName() const
{
    // The check only logs, so the null test below is still needed; without a chat the name is
    // empty.
    FEED_CHECK(m_chat, "_chat", "ChatItem must be valid!");
    return m_chat ? m_chat->chatName() : QString();
}

QString InputWidget::currentChatDisplayName() const
{
    FEED_CHECK(m_chat, "_chat", "ChatItem must be valid!");
    return m_chat ? m_chat->displayName() : QString();
}

QString InputWidget::text() const
{
    return m_textEdit->toPlainText();
}

void InputWidget::setCapabilities(const Capabilities& capabilities)
{
    m_capabilities = capabilities;
    m_textEdit->setEnabled(capabilities.canSendMessage());
}

void InputWidget::onMessagesSelected(const QList<qint64>& ids)
{
    Q_UNUSED(ids)
}

// Carries out the current mode. If sending is not possible it returns early and leaves the
// composer as it is.
void InputWidget::onSendClicked()
{
    if (!canSend() || !m_context || !m_context->bridge()) {
        return;
    }
    ChatManagerBridge* bridge = m_context->bridge();
    const QString body = m_textEdit->toPlainText().trimmed();
    if (m_mode == Mode::Edit) {
        if (body.isEmpty()) {
            // Returns without clearing, because the deletion still has to be confirmed. The
            // composer stays in edit mode and is cleared by whoever carries the deletion out.
            Q_EMIT deleteEditMessage(m_edit.id());
            return;
        }
        ChatManagerBridge::EditMessagePayload payload;
        payload.chatName = m_edit.chatName();
        payload.id = m_edit.id();
        payload.text = body;
        bridge->editMessage(payload);
    } else if (m_mode == Mode::Forward) {
        for (const MessageItem& item : qAsConst(m_forward)) {
            ForwardActionPayload payload;
            payload.targetChatName = m_chat->chatName();
            payload.displayName = m_chat->displayName();
            payload.fromChatName = item.chatName();
            payload.messageId = item.id();
            bridge->forwardMessages(payload);
        }
    }
    // Forward mode reaches this too, so typed text follows the forwarded items as a message of its
    // own: two items and the text "ok" make two forward calls and then one send. Without text and
    // files nothing is added.
    if (m_mode != Mode::Edit && (!body.isEmpty() || !m_attachments.isEmpty())) {
        SendActionPayload payload;
        // A new id for each send, so two messages with the same text remain distinct.
        payload.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        payload.chatName = m_chat->chatName();
        payload.text = body;
        payload.filePaths = m_attachments;
        if (m_mode == Mode::Reply && !m_reply.isNull()) {
            payload.replyTo = m_reply.id();
        }
        bridge->sendMessage(payload);
    }
    clear();
}

void InputWidget::onMessageWidgetCancel()
{
    if (m_mode == Mode::Forward && !m_forward.isEmpty()) {
        // Copied before clear(), which empties the list it comes from. Cancelling a forward leads
        // back to the chat of the first forwarded message.
        const QString origin = m_forward.first().chatName();
        clear();
        Q_EMIT openChat(origin);
        return;
    }
    clear();
}

// Returning true keeps the key from the field; keys not handled here go on to it as usual.
bool InputWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift with Enter passes through and makes a new line. Plain Enter is consumed even when
        // nothing can be sent, so it never leaves an empty line behind.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            onSendClicked();
            return true;
        }
        // Up asks for the last message only in an empty field in normal mode; otherwise it must go
        // on moving the cursor.
        if (key->key() == Qt::Key_Up && m_mode == Mode::Normal && m_textEdit->toPlainText().isEmpty()) {
            Q_EMIT editLastMessage();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_mode != Mode::Normal) {
            onMessageWidgetCancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the banner from mode and attachments, so it has to run after each change to either. A
// reply with two files reads "Reply to hello • 2 file(s)", files alone give just their count, and
// an empty text hides the banner.
void InputWidget::updateBanner()
{
    QString text;
    switch (m_mode) {
    case Mode::Reply:
        // The quote is cut to 80 characters so that a long message does not stretch the banner.
        text = tr("Reply to %1").arg(m_reply.text().left(80));
        break;
    case Mode::Edit:
        text = tr("Editing");
        break;
    case Mode::Forward:
        text = tr("Forward %n message(s)", "", m_forward.size());
        break;
    case Mode::Normal:
        break;
    }
    if (!m_attachments.isEmpty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral(" \u2022 ")) + tr("%n file(s)", "", m_attachments.size());
    }
    m_banner->setText(text);
    m_banner->setVisible(!text.isEmpty());
}
