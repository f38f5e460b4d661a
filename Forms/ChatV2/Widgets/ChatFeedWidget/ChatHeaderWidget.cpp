/*
 * Builds the header's widgets and keeps one status page in step with the open chat. Signals from
 * the context and the chat carry little data themselves: nearly all lead to updateInfoBar, which
 * reads the state again and picks the page by a fixed priority. The connections to the context and
 * to the chat are kept in two lists, so either source can be replaced without touching the other.
 * setContext has to come before setChat, which refuses to run without a context. The search field
 * does no searching: it only passes its text on through signals.
 */
#include "ChatHeaderWidget.h"

#include "FeedChecks.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands the page's row back through the layout parameter, which must not be null. The constructor
// reuses one variable for it, so widgets must be added to a page before the next call makes the
// variable point elsewhere.
QWidget* page(QStackedWidget* stack, const char* name, const char* layoutName, int spacing, QHBoxLayout** layout)
{
    auto* widget = new QWidget(stack);
    widget->setObjectName(QLatin1String(name));
    *layout = new QHBoxLayout(widget);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setSpacing(spacing);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(widget);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setTextFormat(Qt::PlainText); // names of other users are never markup
    return result;
}

} // namespace

// The texts in angle brackets are placeholders that stay until setChat and the update methods
// replace them. Everything made here gets a Qt parent, directly or through a layout, so the
// destructor deletes nothing.
ChatHeaderWidget::ChatHeaderWidget(QWidget* parent)
    : LibUi::Widget(parent)
{
    setObjectName(QStringLiteral("ChatHeaderWidget"));
    ThemeManager* theme = ThemeManager::instance();
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout_6"));
    row->setSpacing(8);
    row->setContentsMargins(0, 0, 0, 0);
    m_avatar = label(this, "lblAvatar", QStringLiteral("< avatar >"));
    m_avatar->setFixedSize(44, 44);
    // The picture is stretched to the fixed 44 by 44 pixels whatever its own size, so one that is
    // not square comes out distorted.
    m_avatar->setScaledContents(true);
    row->addWidget(m_avatar);

    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    m_name = new ElidedLabel(QStringLiteral("< chat name >"), this);
    m_name->setObjectName(QStringLiteral("lblChatName"));
    // Ignored drops the name's own width from the layout's reckoning: a long name is cut to the
    // room there is instead of widening the header.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    column->addWidget(m_name);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QHBoxLayout* layout = nullptr;

    m_pageOnline = page(m_stack, "pageOnlineStatus", "horizontalLayout_2", 0, &layout);
    m_online = label(m_pageOnline, "lblOnlineStatus", QStringLiteral("< online status >"));
    layout->addWidget(m_online);

    m_pageMembers = page(m_stack, "pageMemberInfo", "horizontalLayout", 2, &layout);
    m_members = label(m_pageMembers, "lblMembers", QStringLiteral("< member count >"));
    m_members->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(m_members);
    layout->addStretch();

    m_pageTyping = page(m_stack, "pageTyping", "horizontalLayout_3", 6, &layout);
    m_typingAnimation = new DotProgressLinear(m_pageTyping);
    m_typingAnimation->setObjectName(QStringLiteral("wTypingAnimation"));
    m_typingAnimation->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_typingAnimation->setActiveColor(theme->color(ColorName::Link));
    m_typingAnimation->setInactiveColor(theme->color(ColorName::Accent50));
    m_typingAnimation->setDiameter(4);
    m_typingAnimation->setSpacing(2);
    layout->addWidget(m_typingAnimation);
    m_typing = label(m_pageTyping, "lblTyping", QStringLiteral("< users typing >"));
    layout->addWidget(m_typing);

    m_pageLoading = page(m_stack, "pageLoading", "horizontalLayout_7", 4, &layout);
    // A stacked widget takes its size hint from the largest of its pages, not from the current
    // one, so this height counts for the whole status line and the line does not jump when the
    // page changes.
    m_pageLoading->setMinimumHeight(18);
    m_loadingAnimation = new DotProgressCircular(m_pageLoading);
    m_loadingAnimation->setObjectName(QStringLiteral("wLoadingAnimation"));
    m_loadingAnimation->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_loadingAnimation->setMinimumSize(16, 16);
    m_loadingAnimation->setRadius(6);
    m_loadingAnimation->setDiameter(3);
    m_loadingAnimation->setMaximumValue(8);
    m_loadingAnimation->setDuration(150);
    m_loadingAnimation->setActiveColor(Qt::transparent);
    m_loadingAnimation->setInactiveColor(theme->color(ColorName::Accent));
    layout->addWidget(m_loadingAnimation, 0, Qt::AlignVCenter);
    m_loading = label(m_pageLoading, "lblChatLoading", QString());
    auto* texts = new LibUi::TranslatedTexts(this, "ChatHeaderWidget");
    texts->set(m_loading, "text", QT_TR_NOOP("Chat history is loading"));
    // The member count, the presence and who is typing are made from the chat's state.
    texts->follow([this] { updateInfoBar(); });
    layout->addWidget(m_loading, 0, Qt::AlignVCenter);

    m_pageRecording = page(m_stack, "pageRecording", "horizontalLayout_5", 6, &layout);
    m_recordingAnimation = new DotProgressLine(m_pageRecording);
    m_recordingAnimation->setObjectName(QStringLiteral("wRecordingAnimation"));
    m_recordingAnimation->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_recordingAnimation->setActiveColor(theme->color(ColorName::Link));
    m_recordingAnimation->setInactiveColor(theme->color(ColorName::Accent50));
    layout->addWidget(m_recordingAnimation);
    m_recording = label(m_pageRecording, "lblRecording", QStringLiteral("< users recording >"));
    layout->addWidget(m_recording);

    // No indicator: the sync is over, the notice stays until the next one.
    m_pageIncomplete = page(m_stack, "pageHistoryIncomplete", "horizontalLayout_8", 4, &layout);
    m_incomplete = label(m_pageIncomplete, "lblHistoryIncomplete", QString());
    (new LibUi::TranslatedTexts(this, "ChatHeaderWidget"))
        ->set(m_incomplete, "text", QT_TR_NOOP("Not all messages loaded"));
    layout->addWidget(m_incomplete, 0, Qt::AlignVCenter);
    layout->addStretch();

    column->addWidget(m_stack);
    row->addLayout(column);

    auto* searchRow = new QHBoxLayout;
    searchRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    searchRow->setSpacing(0);
    const QMargins defaults = searchRow->contentsMargins();
    searchRow->setContentsMargins(8, defaults.top(), 8, defaults.bottom());
    m_search = new SearchWidgetBase(this);
    m_search->setObjectName(QStringLiteral("widgetSearchInput"));
    m_search->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_search->setClearButtonAlwaysVisible(true);
    m_search->setTranslatedPlaceholder("ChatHeaderWidget", QT_TR_NOOP("Search"));
    // The field and the button stand in for each other: one is hidden whenever the other is shown.
    // isSearchOpen relies on this flag alone.
    m_search->hide();
    searchRow->addWidget(m_search);
    m_btnSearch = new LibUi::ToolbarButton(this);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    texts->set(m_btnSearch, "text", QT_TR_NOOP("Search"));
    m_btnSearch->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF002));
    searchRow->addWidget(m_btnSearch);
    row->addLayout(searchRow);

    QLineEdit* edit = m_search->getLineEdit();
    // Return and every change of the text both send the whole text. Typing "abc" key by key sends
    // "a", "ab" and "abc", and Return then sends "abc" again, so a receiver must cope with repeats
    // and with an empty text.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit]() { Q_EMIT searchStart(edit->text()); });
    connect(edit, &QLineEdit::textChanged, this, [this, edit]() { Q_EMIT searchStart(edit->text()); });
    connect(m_btnSearch, &LibUi::ToolbarButton::clicked, this, [this, edit]() {
        m_btnSearch->hide();
        m_search->show();
        edit->setFocus(Qt::OtherFocusReason);
    });
    // Connected after the field's own handler, which empties the text first.
    connect(m_search->buttonClear(), &QToolButton::clicked, this, [this]() {
        // Emptying a field that held text has already sent searchStart with an empty text, so
        // receivers get that before searchClosed.
        m_btnSearch->show();
        m_search->hide();
        Q_EMIT searchClosed();
    });
    setCursor(Qt::PointingHandCursor);
}

ChatHeaderWidget::~ChatHeaderWidget()
{
    clearContextConnections();
    clearChatConntections();
}

// A null context is refused and the former one stays in use. Dropping the old connections first
// means that setting the same context twice does not run each update twice. The status line is not
// refreshed here; setChat or the next signal does that.
void ChatHeaderWidget::setContext(ChatGlobalContext* context)
{
    if (!FEED_CHECK(context != nullptr, "context", "Context must be valid!")) {
        return;
    }
    clearContextConnections();
    m_context = context;
    makeContextConnections();
}

// The avatar, name and status are read at once because the chat's signals only tell of later
// changes. With null the last avatar and texts stay on display, while updateChatName and
// updateInfoBar return early from then on.
void ChatHeaderWidget::setChat(ChatItem* chat)
{
    if (!FEED_CHECK(m_context != nullptr, "_context", "Context must be valid!")) {
        return;
    }
    clearChatConntections();
    m_chat = chat;
    if (!chat) {
        return;
    }
    makeChatConnections();
    updateAvatar(chat->avatar());
    updateChatName();
    updateInfoBar();
}

// Goes through the clear button so that code and user close the search along the same path: text
// emptied, button back, searchClosed sent. The signal also goes out when the search was already
// closed, so a slot connected to searchClosed must not call this.
void ChatHeaderWidget::closeSearch()
{
    m_search->buttonClear()->click();
}

QString ChatHeaderWidget::chatNameText() const
{
    return m_name->text();
}

// Gives the text of the current page even while the status line is hidden, as it is for the user's
// own chat; isStatusVisible tells the two cases apart. The recording page is the one left over
// after the comparisons, so a new page needs its own branch here.
QString ChatHeaderWidget::statusText() const
{
    QWidget* current = m_stack->currentWidget();
    if (current == m_pageOnline) {
        return m_online->text();
    }
    if (current == m_pageMembers) {
        return m_members->text();
    }
    if (current == m_pageTyping) {
        return m_typing->text();
    }
    if (current == m_pageLoading) {
        return m_loading->text();
    }
    if (current == m_pageIncomplete) {
        return m_incomplete->text();
    }
    return m_recording->text();
}

// Returns the object name given in the constructor, for example "pageTyping", so renaming a page
// changes this result.
QString ChatHeaderWidget::statusPage() const
{
    return m_stack->currentWidget()->objectName();
}

// Asks for the widget's own hidden flag. isVisible would also be false whenever a parent window is
// not shown yet.
bool ChatHeaderWidget::isStatusVisible() const
{
    return !m_stack->isHidden();
}

bool ChatHeaderWidget::isSearchOpen() const
{
    return !m_search->isHidden();
}

void ChatHeaderWidget::updateAvatar(const QPixmap& avatar)
{
    m_avatar->setPixmap(avatar);
}

// Bidirectional control characters can reorder the text drawn around them, so names pass through
// WithoutBidiControls before display. The avatar is set again too, so a change of name also
// refreshes the picture.
void ChatHeaderWidget::updateChatName()
{
    if (!m_chat) {
        return;
    }
    m_name->setText(WithoutBidiControls(m_chat->displayName()));
    updateAvatar(m_chat->avatar());
}

// The first case that applies wins: own chat, syncing, recording, typing, incomplete history, then
// member count or presence. While a chat syncs, two typing users still leave the loading page up.
// In a chat with incomplete history, typing replaces the notice, which returns on the first update
// after the typing list is empty.
void ChatHeaderWidget::updateInfoBar()
{
    if (!m_chat || !m_context) {
        return; // nothing to show before the pane has given a chat
    }
    // Set on each update, not only for the own chat, so that the line comes back when another chat
    // follows it.
    m_stack->setVisible(!m_chat->isSelf());
    if (m_chat->isSelf()) {
        return;
    }
    if (m_chat->syncState() == ChatItem::Syncing) {
        m_stack->setCurrentWidget(m_pageLoading);
        return;
    }
    const QStringList recording = m_context->recording();
    if (!recording.isEmpty()) {
        displayRecordingUsers(recording);
        return;
    }
    const QStringList typing = m_context->typing();
    if (!typing.isEmpty()) {
        displayTypingUsers(typing);
        return;
    }
    if (m_chat->syncState() == ChatItem::Incomplete) {
        m_stack->setCurrentWidget(m_pageIncomplete);
        return;
    }
    if (m_chat->type() != ChatV2::ChatType::Dialog) {
        displayMemberCount();
    } else {
        displayUserStatus();
    }
}

// A group lists the names, so A and B give "A, B". Any other chat shows a fixed phrase and ignores
// the names.
void ChatHeaderWidget::displayRecordingUsers(const QList<QString>& names)
{
    m_stack->setCurrentWidget(m_pageRecording);
    m_recording->setText(
        m_chat->isGroupChat() ? WithoutBidiControls(names.join(QStringLiteral(", "))) : tr("recording voice message"));
}

void ChatHeaderWidget::displayTypingUsers(const QList<QString>& names)
{
    m_stack->setCurrentWidget(m_pageTyping);
    m_typing->setText(m_chat->isGroupChat() ? WithoutBidiControls(names.join(QStringLiteral(", "))) : tr("typing"));
}

void ChatHeaderWidget::displayMemberCount()
{
    m_stack->setCurrentWidget(m_pageMembers);
    // The count picks the plural form from the loaded translation. Without one the source text is
    // used as it is, so 5 gives "5 member(s)".
    m_members->setText(tr("%n member(s)", "", int(m_chat->memberCount())));
}

void ChatHeaderWidget::displayUserStatus()
{
    m_stack->setCurrentWidget(m_pageOnline);
    const bool online = m_chat->isOnline();
    m_online->setText(online
            ? tr("Online")
            : Utils::DateToLastOnlineString(AppUtils::Date::ConvertToLocalTimeZone(m_chat->lastOnline())));
    m_online->setProperty("online", online);
    // Qt does not apply style sheet rules anew when a dynamic property changes. Unpolishing and
    // polishing the label makes rules that select on "online" take effect.
    m_online->style()->unpolish(m_online);
    m_online->style()->polish(m_online);
}

void ChatHeaderWidget::makeContextConnections()
{
    m_contextConnections << connect(
        m_context, &ChatGlobalContext::statusChanged, this, &ChatHeaderWidget::updateInfoBar)
                         << connect(
                                m_context, &ChatGlobalContext::stateChanged, this, &ChatHeaderWidget::updateInfoBar);
}

// Works on the stored connection handles and never touches the sender, so it does not matter
// whether that object still exists.
void ChatHeaderWidget::clearContextConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_contextConnections)) {
        disconnect(connection);
    }
    m_contextConnections.clear();
}

// Needs a chat that is not null, which setChat checks first. The avatar arrives with its signal;
// the other slots read the chat again.
void ChatHeaderWidget::makeChatConnections()
{
    m_chatConnections << connect(m_chat, &ChatItem::nMembersChanged, this, &ChatHeaderWidget::updateInfoBar)
                      << connect(m_chat, &ChatItem::syncChanged, this, &ChatHeaderWidget::updateInfoBar)
                      << connect(m_chat, &ChatItem::avatarChanged, this, &ChatHeaderWidget::updateAvatar)
                      << connect(m_chat, &ChatItem::displayNameChanged, this, &ChatHeaderWidget::updateChatName);
}

void ChatHeaderWidget::clearChatConntections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_chatConnections)) {
        disconnect(connection);
    }
    m_chatConnections.clear();
}

// Plain text labels let mouse events through to their parent, so a click on the avatar or the
// status text counts as a click on the header. Without a context or a chat the release is dropped,
// so receivers of clicked can rely on both having been set.
void ChatHeaderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FEED_CHECK(m_context != nullptr, "_context", "Context must be initialized!")
        || !FEED_CHECK(!m_chat.isNull(), "_chat", "Chat must be initialized!")) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
    }
}
