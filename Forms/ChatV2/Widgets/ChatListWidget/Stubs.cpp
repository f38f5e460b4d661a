// Minimal bodies while the chat list is written.
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemDelegate.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemForm.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"

#include <LibUi/PopupMenu.h>

// Completes the type that the widget's header only forward-declares; new and delete in the
// constructor and destructor below need the full definition.
class Ui_ChatListWidget
{
};

ChatListWidget::ChatListWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatListWidget)
{
}
// The ui object is a plain class without a Qt parent, so nothing but this delete frees it. The
// bridge is left alone because setBridge only stores a borrowed pointer.
ChatListWidget::~ChatListWidget()
{
    delete m_ui;
}
void ChatListWidget::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}
void ChatListWidget::setContext(ChatGlobalContext*)
{
}
void ChatListWidget::setTabCounter(Tab, qint64)
{
}
void ChatListWidget::setTabActive(Tab)
{
}
bool ChatListWidget::isTabActive(Tab) const
{
    return false;
}
// Every name gets the answer the header reserves for an unknown chat, and the name is not kept in
// m_pendingCurrentChat.
bool ChatListWidget::setCurrentChat(const QString&)
{
    return false;
}
void ChatListWidget::selectChat(const QString&)
{
}
ChatItem* ChatListWidget::currentChatItem() const
{
    return nullptr;
}
QString ChatListWidget::currentChatName() const
{
    return m_currentChatName;
}
ChatV2::ChatInfo ChatListWidget::currentChat() const
{
    return ChatV2::ChatInfo();
}
void ChatListWidget::clearCurrentChat()
{
}
void ChatListWidget::paintEvent(QPaintEvent*)
{
}
// True tells Qt that the Tab key was handled, so focus stays where it is instead of moving to
// another widget.
bool ChatListWidget::focusNextPrevChild(bool)
{
    return true;
}
// Every question is answered with No, so an action guarded by it does not go ahead.
bool ChatListWidget::confirm(const QString&)
{
    return false;
}
// The menu is dereferenced unchecked, so the null that createContextMenu returns for "no menu"
// must be filtered out before calling this.
void ChatListWidget::runMenu(LibUi::PopupMenu* menu, const QPoint& pos)
{
    menu->exec(pos);
}
LibUi::PopupMenu* ChatListWidget::createContextMenu(const ChatItem*)
{
    return nullptr;
}
void ChatListWidget::onContextMenu(const QPoint&)
{
}
void ChatListWidget::onDeleteChat()
{
}
void ChatListWidget::onClearHistory()
{
}
void ChatListWidget::onHideShowChat()
{
}
void ChatListWidget::onPinUnpinChat()
{
}
void ChatListWidget::onCreateConference()
{
}
void ChatListWidget::onJoinConference()
{
}
void ChatListWidget::onCreateChat()
{
}
void ChatListWidget::onCreateP2P()
{
}
void ChatListWidget::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
}
void ChatListWidget::setPlaceholder()
{
}
void ChatListWidget::clearPlaceholder()
{
}
void ChatListWidget::initList()
{
}
void ChatListWidget::initSearchWidget()
{
}
void ChatListWidget::applyTabFilter(Tab)
{
}
void ChatListWidget::openChatByName(const QString&)
{
}

ChatItemDelegate::ChatItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
}
// The index is ignored, so an invitation row also gets a ChatItemForm, not a ChatInvitationForm.
QWidget* ChatItemDelegate::createWidget(const QModelIndex&) const
{
    return new ChatItemForm;
}
void ChatItemDelegate::setDataIntoWidget(const QStyleOptionViewItem&, const QModelIndex&) const
{
}

void Ui_ChatItemForm::setupUi(QWidget*)
{
}
ChatItemForm::ChatItemForm(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatItemForm)
{
}
ChatItemForm::~ChatItemForm()
{
    delete m_ui;
}
void ChatItemForm::setAvatar(const QPixmap&)
{
}
void ChatItemForm::setName(const QString&)
{
}
void ChatItemForm::setStatus(bool)
{
}
void ChatItemForm::setUnreadCountAndPin(int, bool)
{
}
void ChatItemForm::setMention(bool)
{
}
void ChatItemForm::setMuted(bool)
{
}
void ChatItemForm::setChatHidden(bool)
{
}
void ChatItemForm::setConferenceStatus(bool)
{
}
void ChatItemForm::setDateTime(const QString&)
{
}
void ChatItemForm::setMessageStatus(MessageStatus::Value)
{
}
void ChatItemForm::setDraft(const ChatV2::Draft&)
{
}
void ChatItemForm::setMessage(const MessageItem&)
{
}
void ChatItemForm::setTextMessage(const MessageItem&)
{
}
void ChatItemForm::setMultiMessage(const MessageItem&)
{
}
void ChatItemForm::setStyleOption(bool, const QStyleOptionViewItem&)
{
}
QString ChatItemForm::SenderName(const MessageItem&)
{
    return QString();
}
void ChatItemForm::paintEvent(QPaintEvent*)
{
}
void Ui_ChatInvitationForm::setupUi(QWidget*)
{
}
ChatInvitationForm::ChatInvitationForm(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatInvitationForm)
{
}
ChatInvitationForm::~ChatInvitationForm()
{
    delete m_ui;
}
void ChatInvitationForm::setChat(const ChatItem&)
{
}
void ChatInvitationForm::setStyleOption(bool, const QStyleOptionViewItem&)
{
}
void ChatInvitationForm::paintEvent(QPaintEvent*)
{
}

// Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace; that
// is why this helper sits at global scope. Its argument must match the base name of the resource
// file.
static void initChatListResources()
{
    Q_INIT_RESOURCE(ChatListWidget);
}
// Call this before using the chat list's resources: when they are linked in from a static library,
// they may not register themselves.
void chatListInit()
{
    initChatListResources();
}
