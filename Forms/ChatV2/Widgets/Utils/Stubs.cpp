// Minimal bodies while the helpers are written.
#include "Forms/ChatV2/Widgets/Utils/ChatSelectorWidget.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/QProxyStyleHighButton.h"
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/ChatV2/Widgets/Utils/UserWidget.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"

#include <LibUi/PopupMenu.h>

#include <QLabel>
#include <QListView>
#include <QToolButton>

namespace Utils {
// Ignores the date and both flags and gives a null string, so a text built with it has no date
// part.
QString DateToString(const QDateTime&, bool, bool)
{
    return QString();
}
QString DateToStringAlwaysTime(const QDateTime&)
{
    return QString();
}
// Gives the same null string for a valid and an invalid date; a caller cannot tell the two apart
// by the result.
QString DateToLastOnlineString(const QDateTime&)
{
    return QString();
}
} // namespace Utils

namespace ImageHelpers {
// A null pixmap measures 0 by 0 whatever size is asked for, so a caller that lays out by the
// picture's size gets no room for it.
QPixmap CreateAvatarPickerImage(const QSize&)
{
    return QPixmap();
}
QPixmap AvatarPickerImage(const QPixmap&, float)
{
    return QPixmap();
}
// The status and the flag are not looked at: each message gets the same null pixmap.
QPixmap MessageStatusIndicator(MessageStatus::Value, bool, const QSize&)
{
    return QPixmap();
}
} // namespace ImageHelpers

// Takes the parent link, so the style is deleted with the button, but does not call setStyle. The
// button goes on drawing with the style it had unless the caller installs this one.
QProxyStyleHighButton::QProxyStyleHighButton(QToolButton* button)
{
    setParent(button);
}
// Hands each element to the proxied style, label included, so the button's usual layout of icon
// and text applies.
void QProxyStyleHighButton::drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const
{
    QProxyStyle::drawControl(e, o, p, w);
}
// Keeps the font and colour and ties its lifetime to the label; the label's own style and font are
// not touched.
TextStyle::TextStyle(const QFont& font, const QColor& color, QLabel* label)
    : m_font(font)
    , m_color(color)
{
    setParent(label);
}
// Passes palette, state and role through, so the text takes its colour from them and not from
// m_color.
void TextStyle::drawItemText(
    QPainter* p, const QRect& r, int f, const QPalette& pal, bool e, const QString& t, QPalette::ColorRole role) const
{
    QProxyStyle::drawItemText(p, r, f, pal, e, t, role);
}
// Keeps the bar but installs no filter on the host, so a resize of the host does not move the bar
// through this object.
ScrollbarPositionController::ScrollbarPositionController(QScrollBar* s, QWidget*, QObject* parent)
    : QObject(parent)
    , m_scrollBar(s)
{
}
// False lets an event go on to the watched object.
bool ScrollbarPositionController::eventFilter(QObject*, QEvent*)
{
    return false;
}
// The source is not watched, so its wheel events reach it as usual; the target is kept in a
// QPointer, which turns null when the widget is deleted.
WheelEventRedirect::WheelEventRedirect(QWidget*, QWidget* target, QObject* parent)
    : QObject(parent)
    , m_target(target)
{
}
bool WheelEventRedirect::eventFilter(QObject*, QEvent*)
{
    return false;
}

// The context is held by reference and must outlive the generator.
MessagePreviewGenerator::MessagePreviewGenerator(const ChatGlobalContext& context)
    : m_context(context)
{
}
QString MessagePreviewGenerator::generate(const MessageItem&) const
{
    return QString();
}
QString MessagePreviewGenerator::serviceMessage(const ChatV2::Message&) const
{
    return QString();
}
QString MessagePreviewGenerator::userMessage(const MessageItem&) const
{
    return QString();
}

EmptyChatListModel::EmptyChatListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}
// An invalid parent for each index makes the model a flat list.
QModelIndex EmptyChatListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}
// The count does not depend on the parent passed in.
int EmptyChatListModel::rowCount(const QModelIndex&) const
{
    return m_rowCount;
}
// Gives an invalid QVariant for each role, so a delegate on this model has to draw from the row
// number alone.
QVariant EmptyChatListModel::data(const QModelIndex&, int) const
{
    return QVariant();
}
// Remembers the view and the delegate without setting the delegate on the view.
ViewPlaceholderController::ViewPlaceholderController(QListView* view, QStyledItemDelegate* d, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_delegate(d)
{
}
ViewPlaceholderController::~ViewPlaceholderController() = default;
// The count is dropped, so a call leaves the view and its model as they are.
void ViewPlaceholderController::setRowCount(int)
{
}

// Reads no theme colours and starts no animation. The three colours stay invalid and stops()
// returns Qt's default pair until something sets them.
PlaceholderDelegateBase::PlaceholderDelegateBase(QListView* view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
{
}
void PlaceholderDelegateBase::moveHighlight(float)
{
}
ChatPlaceholderDelegate::ChatPlaceholderDelegate(QListView* view, QObject* parent)
    : PlaceholderDelegateBase(view, parent)
{
}
void ChatPlaceholderDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
}
// The height holds although paint draws nothing, so a list of these rows scrolls over the same
// length as one with drawn rows.
QSize ChatPlaceholderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(0, 80);
}
MemberPlaceholderDelegate::MemberPlaceholderDelegate(QListView* view, QObject* parent)
    : PlaceholderDelegateBase(view, parent)
{
}
void MemberPlaceholderDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
}
// Member rows are 52 pixels high, the same as those of UserMemberDelegate, so changing from one to
// the other does not shift the list.
QSize MemberPlaceholderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(0, 52);
}

// Creates no child widgets; the setters of UserWidget below have nothing to fill and leave the
// widget unchanged.
void Ui_UserWidget::setupUi(QWidget*)
{
}
UserWidget::UserWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_UserWidget)
{
    m_ui->setupUi(this);
}
// The form struct is a plain pointer without a QObject parent, so it is deleted by hand here.
UserWidget::~UserWidget()
{
    delete m_ui;
}
void UserWidget::setTitle(const QString&)
{
}
void UserWidget::setSubtitle(const QString&)
{
}
void UserWidget::setAvatar(const QPixmap&)
{
}
void UserWidget::setStyleOption(bool, const QStyleOptionViewItem&)
{
}
// Draws nothing and does not call the base class, so a style option has no visible effect.
void UserWidget::paintEvent(QPaintEvent*)
{
}

ChatHintItemDelegate::ChatHintItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
}
// The widget is returned without a parent, so the caller has to take ownership of it.
QWidget* ChatHintItemDelegate::createWidget(const QModelIndex&) const
{
    return new UserWidget;
}
void ChatHintItemDelegate::setDataIntoWidget(const QStyleOptionViewItem&, const QModelIndex&) const
{
}
GenericUserChatDelegate::GenericUserChatDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
}
QWidget* GenericUserChatDelegate::createWidget(const QModelIndex&) const
{
    return new UserWidget;
}
void GenericUserChatDelegate::setDataIntoWidget(const QStyleOptionViewItem&, const QModelIndex&) const
{
}
GenericUserContactDelegate::GenericUserContactDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
}
QWidget* GenericUserContactDelegate::createWidget(const QModelIndex&) const
{
    return new UserWidget;
}
void GenericUserContactDelegate::setDataIntoWidget(const QStyleOptionViewItem&, const QModelIndex&) const
{
}

UserMemberDelegate::UserMemberDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}
void UserMemberDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
}
// The width of 100 is a hint; the height of 52 is what sets the distance between rows.
QSize UserMemberDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(100, 52);
}
// False leaves each event to the view. The delegate emits none of its signals from here, so a
// click on a row has no effect through it.
bool UserMemberDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&)
{
    return false;
}
QString UserMemberDelegate::RoleToLocaleString(ChatV2::MemberRole)
{
    return QString();
}
// The menu has no actions and no parent, and nothing here deletes it: the caller owns it.
LibUi::PopupMenu* UserMemberDelegate::CreateRoleMenu(ChatV2::MemberRole)
{
    return new LibUi::PopupMenu;
}
// Opens the menu at the given point and returns what its exec returns, so the caller has to be
// ready for null.
QAction* UserMemberDelegate::execRoleMenu(LibUi::PopupMenu* menu, const QPoint& pos)
{
    return menu->exec(pos);
}

void Ui_ChatSelectorWidget::setupUi(QWidget*)
{
}
// The context is held by reference and must outlive the widget. The form struct is allocated here
// and freed in the destructor.
ChatSelectorWidget::ChatSelectorWidget(const ChatGlobalContext& context, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatSelectorWidget)
    , m_context(context)
{
}
ChatSelectorWidget::~ChatSelectorWidget()
{
    delete m_ui;
}
void ChatSelectorWidget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
}
void ChatSelectorWidget::paintEvent(QPaintEvent*)
{
}
void ChatSelectorWidget::onChatsClicked()
{
}
void ChatSelectorWidget::onContactsClicked()
{
}
void ChatSelectorWidget::onFilterChanged(const QString&)
{
}
void ChatSelectorWidget::onPeerClicked(const QModelIndex&)
{
}

// Q_INIT_RESOURCE declares a function and so cannot stand inside a namespace, which is why this
// wrapper is at global scope.
static void initChatWidgetsUtilsResources()
{
    Q_INIT_RESOURCE(ChatWidgetsUtils);
}
// Has to run before the first use of a path from this resource file when the code is linked as a
// static library, where the linker may otherwise drop the resource's own initialiser.
void chatWidgetsUtilsInit()
{
    initChatWidgetsUtilsResources();
}
