// Minimal bodies of the conversation pane's interface, so that the chat page builds against it.

#include "Forms/ChatV2/Widgets/BasicComponentWidgets/GroupPhotoViewerWindow.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/MediaViewerWindowChatV2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"

#include "Forms/ChatV2/ChatItem.h"

#include <LibUi/ToolbarButton.h>

#include <QMimeData>
#include <QVBoxLayout>

// Completes the type behind m_ui. It keeps the one button that undockButton() hands out.
class Ui_ChatFeedWidget
{
public:
    LibUi::ToolbarButton* btnUndock = nullptr;
};

// Has no members, but must be a complete type for PinListWidget to create and delete it.
class Ui_PinListWidget
{
};

// Lays out the input widget as the pane's only row. The undock button is a child of the pane but
// is in no layout; other code reaches it through undockButton().
ChatFeedWidget::ChatFeedWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatFeedWidget)
{
    m_ui->btnUndock = new LibUi::ToolbarButton(this);
    auto* layout = new QVBoxLayout(this);
    auto* input = new InputWidget(this);
    layout->addWidget(input);
    // Signal to signal: a request from the input widget to open a chat leaves the pane as its own
    // openChat.
    connect(input, &InputWidget::openChat, this, &ChatFeedWidget::openChat);
}

ChatFeedWidget::~ChatFeedWidget()
{
    // Frees the struct alone; the button it points to is a child of the pane and is deleted with
    // it.
    delete m_ui;
}

void ChatFeedWidget::setContext(ChatGlobalContext* context)
{
    m_context = context;
}
void ChatFeedWidget::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}
// Only stores the pointer. Null is allowed and means that no chat is open.
void ChatFeedWidget::setCurrentChat(ChatItem* chat)
{
    m_chat = chat;
}
// Gives an empty string while no chat is set.
QString ChatFeedWidget::currentChatName() const
{
    return m_chat ? m_chat->chatName() : QString();
}
// Accepts the id and has no effect, like the other calls here whose body only marks its parameters
// as unused.
void ChatFeedWidget::jumpToMessage(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::jumpToEnd()
{
}
void ChatFeedWidget::replyToMessage(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::editMessage(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::forwardMessages(const QList<long long>& ids)
{
    Q_UNUSED(ids)
}
void ChatFeedWidget::deleteMessages(const QList<long long>& ids)
{
    Q_UNUSED(ids)
}
void ChatFeedWidget::setForwardMessages(const QList<MessageItem>& messages)
{
    Q_UNUSED(messages)
}
void ChatFeedWidget::setInputText(const QString& text)
{
    Q_UNUSED(text)
}
void ChatFeedWidget::setButtonCollapseChecked(bool checked)
{
    Q_UNUSED(checked)
}
// Set in the constructor, so it is there for the pane's whole life. The pane keeps ownership.
LibUi::ToolbarButton* ChatFeedWidget::undockButton() const
{
    return m_ui->btnUndock;
}
void ChatFeedWidget::onForwardLink(const QString& link)
{
    Q_UNUSED(link)
}
// The drag, drop and paint handlers pass their event on to QWidget and add nothing to it.
void ChatFeedWidget::dragEnterEvent(QDragEnterEvent* event)
{
    QWidget::dragEnterEvent(event);
}
void ChatFeedWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
}
void ChatFeedWidget::dropEvent(QDropEvent* event)
{
    QWidget::dropEvent(event);
}
void ChatFeedWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}
void ChatFeedWidget::getMessageInfo(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::showMessageInfo(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
// m_chat is passed on as it is, so a receiver of showChatInfo has to expect null when no chat is
// set.
void ChatFeedWidget::onHeaderClicked()
{
    Q_EMIT showChatInfo(m_chat);
}
void ChatFeedWidget::onMessageEnteredView(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::onDeleteEditMessage(qlonglong messageId)
{
    Q_UNUSED(messageId)
}
void ChatFeedWidget::onEditLastMessage()
{
}
void ChatFeedWidget::onJumpToMessageRequested(ChatV2::MessageId id)
{
    Q_UNUSED(id)
}
void ChatFeedWidget::onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id)
{
    Q_UNUSED(name)
    Q_UNUSED(id)
}
void ChatFeedWidget::onPinnedMessagesChanged(const ChatV2::MessageIds& ids)
{
    Q_UNUSED(ids)
}
void ChatFeedWidget::showFloatingText(const QString& text)
{
    Q_UNUSED(text)
}
void ChatFeedWidget::onConferenceChanged()
{
}
void ChatFeedWidget::onCreateConference()
{
}
void ChatFeedWidget::onJoinConference()
{
}
void ChatFeedWidget::setQmlProperties()
{
}
void ChatFeedWidget::setQmlImageProviders()
{
}
void ChatFeedWidget::makeInputConnections()
{
}
void ChatFeedWidget::makeQmlConnections()
{
}
void ChatFeedWidget::showPlaceholders(bool show)
{
    Q_UNUSED(show)
}
// Looks only at whether the data carries URLs: it does not check that they are local files or that
// they exist. Null data gives false.
bool ChatFeedWidget::canDropFiles(const QMimeData* mime)
{
    return mime && mime->hasUrls();
}

PinListWidget::PinListWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_PinListWidget)
{
}
PinListWidget::~PinListWidget()
{
    delete m_ui;
}
// Takes a reference, so a chat is required here; clear() is the way to return to having none.
void PinListWidget::setChat(ChatItem& chat)
{
    m_chat = &chat;
}
void PinListWidget::clear()
{
    m_chat = nullptr;
}
void PinListWidget::updatePinCounter()
{
}
void PinListWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}
void PinListWidget::onSelectionChanged(const ChatV2::MessageIds& ids)
{
    Q_UNUSED(ids)
}
void PinListWidget::onCapabilitiesChanged(const Capabilities& capabilities)
{
    Q_UNUSED(capabilities)
}
void PinListWidget::setQmlProperties()
{
}
void PinListWidget::setQmlImageProviders()
{
}
void PinListWidget::makeQmlConnections()
{
}
void PinListWidget::makeChatConnections()
{
}
void PinListWidget::clearChatConnections()
{
}

// The text edit is created in the initializer list, so text(), setText() and clear() can use it
// without a null check.
InputWidget::InputWidget(QWidget* parent)
    : QWidget(parent)
    , m_textEdit(new ChatV2TextEdit(this))
{
    setObjectName(QStringLiteral("inputWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textEdit);
    // Forwards each change of the text, whether typed or made through setText() or clear().
    connect(m_textEdit, &QTextEdit::textChanged, this, &InputWidget::textChanged);
}
void InputWidget::setContext(ChatGlobalContext* context)
{
    m_context = context;
}
void InputWidget::setQmlConnector(ChatQmlConnector* connector)
{
    m_connector = connector;
}
void InputWidget::setChat(ChatItem* chat)
{
    m_chat = chat;
}
// The reply, the edit and the forward list are stored independently: setting one does not reset
// the other two.
void InputWidget::setReply(const MessageItem& item)
{
    m_reply = item;
}
void InputWidget::setEdit(const MessageItem& item)
{
    m_edit = item;
}
void InputWidget::setForward(const QList<MessageItem>& items)
{
    m_forward = items;
}
// Replaces the whole text and the undo history. The text is taken literally, so "<b>" shows as
// those three characters.
void InputWidget::setText(const QString& text)
{
    m_textEdit->setPlainText(text);
}
// Empties the text alone; the stored reply, edit, forward list and attachments keep their values.
void InputWidget::clear()
{
    m_textEdit->clear();
}
// Appends the path unchecked, so adding the same path twice lists it twice.
void InputWidget::addAttachment(const QString& path)
{
    m_attachments << path;
}
void InputWidget::addImageAttachment(const QPixmap& image)
{
    Q_UNUSED(image)
}
// Returns a default-constructed draft, whatever has been typed or attached.
ChatV2::Draft InputWidget::getDraft() const
{
    return {};
}
// The answer is false for any content, so a caller that asks first does not send.
bool InputWidget::canSend() const
{
    return false;
}
// Returns the chat's name, while currentChatDisplayName() below returns its display name; both are
// empty without a chat.
QString InputWidget::currentChatName() const
{
    return m_chat ? m_chat->chatName() : QString();
}
QString InputWidget::currentChatDisplayName() const
{
    return m_chat ? m_chat->displayName() : QString();
}
QString InputWidget::text() const
{
    return m_textEdit->toPlainText();
}
void InputWidget::setCapabilities(const Capabilities& capabilities)
{
    m_capabilities = capabilities;
}
void InputWidget::onMessagesSelected(const QList<qint64>& ids)
{
    Q_UNUSED(ids)
}
void InputWidget::onSendClicked()
{
}
void InputWidget::onMessageWidgetCancel()
{
}
// The base class returns false, so the watched object still receives its events.
bool InputWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}
void InputWidget::updateBanner()
{
}

// A message is written as plain text: rich text is refused here, and the two overrides below apply
// the same rule to pasted and dropped data.
ChatV2TextEdit::ChatV2TextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("textEdit"));
    setAcceptRichText(false);
}
// Decides whether a paste or drop is taken at all: a picture that comes without text is turned
// down.
bool ChatV2TextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}
void ChatV2TextEdit::insertFromMimeData(const QMimeData* source)
{
    // Inserts at the cursor, replacing a selection, and leaves any formatting of the source
    // behind.
    insertPlainText(source->text());
}

// Has no members, but must be complete because the constructor creates one.
struct GroupPhotoViewerWindow::Private
{
};
GroupPhotoViewerWindow::GroupPhotoViewerWindow(ChatItem& chat, QWidget* parent)
    : QWidget(parent)
    , d(new Private)
    , m_chat(&chat)
{
    // Closing the window deletes it, so it has to be created with new, and a pointer kept
    // elsewhere dangles after the close unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
}
GroupPhotoViewerWindow::~GroupPhotoViewerWindow() = default;
void GroupPhotoViewerWindow::onDownload()
{
}

struct MediaViewerWindowChatV2::Private
{
};
// Keeps none of its arguments. Like the group photo window, it deletes itself when closed.
MediaViewerWindowChatV2::MediaViewerWindowChatV2(ChatItem& chat, MessageItem message, const QString& fileId)
    : d(new Private)
{
    Q_UNUSED(chat)
    Q_UNUSED(message)
    Q_UNUSED(fileId)
    setAttribute(Qt::WA_DeleteOnClose);
}
MediaViewerWindowChatV2::~MediaViewerWindowChatV2() = default;
// With zero pages a loop over them does not run, and the 0 from currentPage() is then not the
// index of a page.
int MediaViewerWindowChatV2::pageCount() const
{
    return 0;
}
int MediaViewerWindowChatV2::currentPage() const
{
    return 0;
}
int MediaViewerWindowChatV2::runningDownloads() const
{
    return 0;
}
void MediaViewerWindowChatV2::onDownload(int pageId)
{
    Q_UNUSED(pageId)
}
void MediaViewerWindowChatV2::onDownloadAll()
{
}
void MediaViewerWindowChatV2::onTransferSuccess()
{
}
void MediaViewerWindowChatV2::onTransferFail()
{
}
void MediaViewerWindowChatV2::onTransferFinished()
{
}
void MediaViewerWindowChatV2::startDownload()
{
}
