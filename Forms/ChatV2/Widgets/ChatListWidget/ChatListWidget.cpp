/*
 * Shows the chats in a list with a search field, filter tabs and menus, and passes the user's
 * commands to the bridge, the chat manager and the conference object. Rows travel from the
 * bridge's chat model through one proxy that sorts and filters them into the view, and a selection
 * model built on that proxy tells the menu handlers which chat is current. The view gets the proxy
 * in clearPlaceholder, so setBridge has to run before chats can be listed or looked up. A chat
 * requested by name while the proxy has no row for it is kept as pending and looked up again when
 * the proxy's rows change.
 */
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatItemProxyModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemDelegate.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/Ui_ChatListWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateP2PWidget.h"
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/ConnectJanitor.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Must stay the role under which the chat model returns the name, since each lookup by name
// matches on it. The ChatItem pointer is read from Qt::UserRole + 1 instead.
constexpr int ChatNameRole = Qt::UserRole + 3;
// Dynamic property that ties a tab button to its Tab value. initList writes it, and the setTab and
// isTabActive methods find their button by it.
const char* const TabFilterProperty = "TabFilter";

/// Lets the list view have the navigation keys only; every other key press goes to the
/// chat list widget.
class ListViewController : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Key releases and all other events reach the list unchanged; only presses are sorted out
        // below.
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        static const QSet<Qt::Key> acceptedKeys
            = { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End };
        auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers are not looked at, so Shift+Down stays with the list just as Down does.
        if (acceptedKeys.contains(Qt::Key(key->key()))) {
            return QObject::eventFilter(watched, event);
        }
        // The event loop deletes a posted event after delivery, and the original lives only for
        // the current dispatch, so a heap copy is posted. The parent given to the constructor is
        // the receiver and therefore has to be the chat list widget.
        QCoreApplication::postEvent(parent(),
            new QKeyEvent(
                key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count())));
        // Returning true stops the press here; otherwise the list would react to it as well, for
        // example with its keyboard search.
        return true;
    }
};

// The object name lets style sheets and findChild address the widget. The parent owns the result.
template <typename T>
T* make(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The first index of addColor separates the checked (0) from the unchecked (1) state, as the two
// badge parameters in slot 3 show. Slot 2 gets the same colour in both states.
Palette tabPalette(ColorName checkedBadge, ColorName uncheckedBadge)
{
    const ThemeManager* theme = ThemeManager::instance();
    Palette palette;
    palette.addColor(0, 0, theme->color(ColorName::TxtMain));
    palette.addColor(1, 0, theme->color(ColorName::TxtAltSecondary));
    palette.addColor(0, 2, theme->color(ColorName::FgSelected));
    palette.addColor(1, 2, theme->color(ColorName::FgSelected));
    palette.addColor(0, 3, theme->color(checkedBadge));
    palette.addColor(1, 3, theme->color(uncheckedBadge));
    return palette;
}

} // namespace

// Every widget is created under the given one, directly or through its frames, so Qt's parent
// ownership frees them; this object holds plain pointers.
void Ui_ChatListWidget::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("ChatListWidget"));
    widget->resize(770, 555);
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    toolbar = make<QFrame>(widget, "toolbar");
    toolbar->setFixedHeight(60);
    auto* horizontalLayout = new QHBoxLayout(toolbar);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(8, 0, 8, 0);
    searchWidget = make<SearchWidgetBase>(toolbar, "searchWidget");
    horizontalLayout->addWidget(searchWidget);
    btnStartChat = make<LibUi::ToolbarButton>(toolbar, "btnStartChat");
    horizontalLayout->addWidget(btnStartChat);
    verticalLayout->addWidget(toolbar);

    frame = make<QFrame>(widget, "frame");
    auto* horizontalLayout_2 = new QHBoxLayout(frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(16);
    horizontalLayout_2->setContentsMargins(16, 12, 16, 0);
    buttonGroup = new QButtonGroup(widget);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // Exclusive means that checking one tab unchecks the others, which isTabActive relies on to be
    // true for a single tab.
    buttonGroup->setExclusive(true);
    const auto tab = [&](const char* name) {
        auto* button = make<UnderlinedCounterButton>(frame, name);
        button->setCheckable(true);
        buttonGroup->addButton(button);
        horizontalLayout_2->addWidget(button);
        return button;
    };
    btnShowActive = tab("btnShowActive");
    btnShowGroups = tab("btnShowGroups");
    btnShowHidden = tab("btnShowHidden");
    btnShowInvitations = tab("btnShowInvitations");
    // setChecked does not emit clicked, so this marks the first tab without running
    // applyTabFilter.
    btnShowActive->setChecked(true);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frame);

    listViewChats = make<QListView>(widget, "listViewChats");
    listViewChats->setMinimumWidth(262);
    listViewChats->setFrameShape(QFrame::NoFrame);
    verticalLayout->addWidget(listViewChats);
    // Has to come after all buttons exist, because it dereferences them.
    retranslateUi();
}

void Ui_ChatListWidget::retranslateUi()
{
    btnStartChat->setText(QCoreApplication::translate("ChatListWidget", "Chat"));
    btnShowActive->setText(QCoreApplication::translate("ChatListWidget", "Active"));
    btnShowGroups->setText(QCoreApplication::translate("ChatListWidget", "Groups"));
    btnShowHidden->setText(QCoreApplication::translate("ChatListWidget", "Hidden"));
    btnShowInvitations->setText(QCoreApplication::translate("ChatListWidget", "Invitations"));
}

// setupUi must precede everything that touches m_ui, and initList must precede initSearchWidget,
// whose handler uses the proxy. The list has no model of its own when the constructor ends;
// clearPlaceholder supplies it.
ChatListWidget::ChatListWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_ChatListWidget)
{
    // The page takes both signals queued.
    qRegisterMetaType<std::optional<int>>();
    // A queued connection stores a copy of each argument and needs the type registered for that.
    qRegisterMetaType<ChatItem*>();
    m_delegate = new ChatItemDelegate(this);
    m_ui->setupUi(this);

    QListView* list = m_ui->listViewChats;
    // The view then measures one row and assumes the same size for the rest, so rows of differing
    // heights would be laid out wrongly.
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setResizeMode(QListView::Adjust);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setDropIndicatorShown(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The parent passed here is also the target to which the filter redirects key presses.
    list->installEventFilter(new ListViewController(this));

    const Palette tabs = tabPalette(ColorName::TxtAlt, ColorName::TxtAltTretiary);
    m_ui->btnShowActive->setPalette(tabs);
    m_ui->btnShowGroups->setPalette(tabs);
    m_ui->btnShowHidden->setPalette(tabs);
    m_ui->btnShowInvitations->setPalette(tabPalette(ColorName::Error, ColorName::Error));
    // Stays hidden until setTabCounter reports at least one invitation.
    m_ui->btnShowInvitations->hide();

    connect(list, &QWidget::customContextMenuRequested, this, &ChatListWidget::onContextMenu);

    // The icon font's "comment-plus" is not in the free edition: the pen-to-square glyph stands in.
    m_ui->btnStartChat->setIcon(LibFontAwesome::ConstructIcon(LibFontAwesome::Style::Regular,
        LibFontAwesome::Glyph::PenToSquare, ThemeManager::instance()->color(ColorName::TxtMain)));
    // The form's own texts come back with its retranslation; these are set again after it.
    auto* texts = new LibUi::TranslatedTexts(this, "ChatListWidget");
    // Replaces the "Chat" text that retranslateUi gives the button.
    texts->set(m_ui->btnStartChat, "text", QT_TR_NOOP("Create"));
    m_ui->searchWidget->setTranslatedPlaceholder("ChatListWidget", QT_TR_NOOP("Search in Chats"));
    connect(m_ui->btnStartChat, &LibUi::ToolbarButton::clicked, this, &ChatListWidget::onCreateChat);

    initList();
    initSearchWidget();
}

// The placeholder controller works on the list view, so it is deleted while the view still exists;
// the child widgets go later, in the base class destructor. Deleting m_ui frees just the struct of
// pointers.
ChatListWidget::~ChatListWidget()
{
    delete m_placeholder;
    m_placeholder = nullptr;
    delete m_ui;
}

void ChatListWidget::initList()
{
    m_proxy = new ChatItemProxyModel(this);
    m_proxy->sort(0, Qt::AscendingOrder);
    // These three signals cover the ways a row can newly appear in the proxy: an insertion, a
    // reset or a rearrangement. Each one retries the pending chat.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &ChatListWidget::selectPendingChat);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &ChatListWidget::selectPendingChat);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &ChatListWidget::selectPendingChat);
    // Created once on the proxy, before the view uses either, so the connection below survives the
    // switch from the placeholder to the real list.
    m_selection = new QItemSelectionModel(m_proxy, this);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ChatListWidget::onSelectionChanged);

    const QList<QPair<UnderlinedCounterButton*, Tab>> tabs
        = { { m_ui->btnShowActive, Tab::All }, { m_ui->btnShowGroups, Tab::Groups },
              { m_ui->btnShowHidden, Tab::Hidden }, { m_ui->btnShowInvitations, Tab::Invitations } };
    for (const auto& [button, tab] : tabs) {
        button->setProperty(TabFilterProperty, QVariant::fromValue(tab));
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const Tab value = tab;
        // clicked is also emitted by click(), so setTabActive gets the same filtering as a mouse
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, value] { applyTabFilter(value); });
    }
}

// Tab is cast straight to the proxy's Filter, so the two enumerations must keep matching values.
// Invitations are let through on their own tab and hidden on the others. The delegate's index
// widgets are cleared last, after both settings have changed the rows.
void ChatListWidget::applyTabFilter(Tab tab)
{
    m_proxy->setFilter(ChatItemProxyModel::Filter(int(tab)));
    m_proxy->setHideInvitations(tab != Tab::Invitations);
    m_delegate->clearIndexWidgets();
}

void ChatListWidget::initSearchWidget()
{
    connect(m_ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        m_proxy->setStringFilter(text);
        // Reselecting the chat after filtering must not be announced as a new choice, so this
        // widget's own signals are held back. The selection model is not blocked, so
        // onSelectionChanged still runs and updates m_currentChatName. The earlier blocking state
        // is restored afterwards, which keeps an outer block intact.
        const bool blocked = blockSignals(true);
        selectChat(m_currentChatName);
        blockSignals(blocked);
    });
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    // Ctrl+F works wherever the focus is in the window, not just inside this widget.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { m_ui->searchWidget->getLineEdit()->setFocus(); });
}

// Attaches the real model at once if it already has rows or the sync state has left its default
// value. Otherwise the list could be empty merely because nothing has arrived yet, so a
// placeholder is shown until the sync state changes.
void ChatListWidget::setBridge(ChatManagerBridge* bridge)
{
    LIB_ASSERT(bridge != nullptr, "Bridge must be valid!");
    if (!bridge) {
        return;
    }
    m_bridge = bridge;
    if (bridge->chatModel()->rowCount() > 0 || bridge->syncState() != ChatManagerBridge::SyncState()) {
        clearPlaceholder();
        return;
    }
    setPlaceholder();
    ConnectJanitor::weakConnect(bridge, &ChatManagerBridge::syncStateChanged, this, &ChatListWidget::clearPlaceholder);
}

void ChatListWidget::setContext(ChatGlobalContext* context)
{
    m_delegate->setContext(context);
}

void ChatListWidget::setPlaceholder()
{
    if (m_placeholder) {
        // Deletion is deferred to the event loop, as the old controller may still be in use
        // further up the call stack.
        m_placeholder->deleteLater();
    }
    m_placeholder = new ViewPlaceholderControllerT<ChatPlaceholderDelegate>(m_ui->listViewChats, this);
}

// Puts the real model, delegate and selection into the view and drops the placeholder, if there is
// one. Without a bridge it does nothing.
void ChatListWidget::clearPlaceholder()
{
    if (!m_bridge) {
        return;
    }
    m_proxy->setSourceModel(m_bridge->chatModel());
    m_ui->listViewChats->setItemDelegate(m_delegate);
    m_ui->listViewChats->setModel(m_proxy);
    // Must follow setModel: that call gives the view a fresh selection model, and Qt accepts a
    // replacement only if it works on the view's current model.
    m_ui->listViewChats->setSelectionModel(m_selection);
    if (m_placeholder) {
        m_placeholder->deleteLater();
        m_placeholder = nullptr;
    }
}

void ChatListWidget::setTabCounter(Tab tab, qint64 count)
{
    for (UnderlinedCounterButton* button :
        { m_ui->btnShowActive, m_ui->btnShowGroups, m_ui->btnShowHidden, m_ui->btnShowInvitations }) {
        if (button->property(TabFilterProperty).value<Tab>() != tab) {
            continue;
        }
        button->setCount(int(count));
        // A count of 0 hides the invitations tab and a count of 2 shows it; the other tabs stay
        // visible at any count.
        if (tab == Tab::Invitations) {
            button->setVisible(count > 0);
        }
    }
}

void ChatListWidget::setTabActive(Tab tab)
{
    for (UnderlinedCounterButton* button :
        { m_ui->btnShowActive, m_ui->btnShowGroups, m_ui->btnShowHidden, m_ui->btnShowInvitations }) {
        if (button->property(TabFilterProperty).value<Tab>() == tab) {
            // click() rather than setChecked, since the filter is applied by the clicked handler.
            // A tab that is already checked stays checked and has its filter applied again.
            button->click();
        }
    }
}

bool ChatListWidget::isTabActive(Tab tab) const
{
    for (UnderlinedCounterButton* button :
        { m_ui->btnShowActive, m_ui->btnShowGroups, m_ui->btnShowHidden, m_ui->btnShowInvitations }) {
        if (button->property(TabFilterProperty).value<Tab>() == tab) {
            return button->isChecked();
        }
    }
    return false;
}

// Searches the source model, so a chat that the tab or the search text filters out is still found.
// Returns true if the chat exists, even when it has no visible row yet and its name is only kept
// as pending; returns false for an empty name, a missing bridge or an unknown chat.
bool ChatListWidget::setCurrentChat(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "Chat name cannot be empty!");
    if (name.isEmpty()) {
        return false;
    }
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    if (!m_bridge) {
        return false;
    }
    LIB_ASSERT(m_proxy != nullptr, "Proxy must be initialized!");
    if (!m_proxy) {
        return false;
    }
    ChatItemModel* model = m_bridge->chatModel();
    const QModelIndexList found = model->match(
        model->index(0, 0), ChatNameRole, name, 1, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (found.isEmpty()) {
        qInfo() << "Chat with name" << name << "does not exist!";
        return false;
    }
    const QModelIndex source = found.first();
    const auto* chat = source.data(Qt::UserRole + 1).value<const ChatItem*>();
    // The tab is switched before the index is mapped, because the filter decides whether the proxy
    // has a row for the chat.
    setTabActive(chat && chat->isHidden() ? Tab::Hidden : Tab::All);
    const QModelIndex shown = m_proxy->mapFromSource(source);
    // A successful mapping also discards an older pending name, which would otherwise take over
    // the selection later.
    m_pendingCurrentChat = shown.isValid() ? QString() : name;
    m_ui->listViewChats->setCurrentIndex(shown);
    return true;
}

// Retries the name left by setCurrentChat without switching tabs. If the chat is missing or still
// filtered out, the name stays pending for the next change of rows.
void ChatListWidget::selectPendingChat()
{
    if (m_pendingCurrentChat.isEmpty() || !m_bridge || !m_proxy) {
        return;
    }
    ChatItemModel* model = m_bridge->chatModel();
    const QModelIndexList found = model->match(model->index(0, 0), ChatNameRole, m_pendingCurrentChat, 1,
        Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    const QModelIndex shown = found.isEmpty() ? QModelIndex() : m_proxy->mapFromSource(found.first());
    if (shown.isValid()) {
        // Cleared before selecting, so a signal raised by the selection finds nothing left to do
        // here.
        m_pendingCurrentChat.clear();
        m_ui->listViewChats->setCurrentIndex(shown);
    }
}

// Restores the selection after a search. Unlike setCurrentChat it neither switches the tab nor
// records a pending name, so a chat that does not match the search text stays unselected.
void ChatListWidget::selectChat(const QString& name)
{
    if (name.isEmpty() || !m_bridge || !m_proxy->sourceModel()) {
        return;
    }
    ChatItemModel* model = m_bridge->chatModel();
    const QModelIndexList found = model->match(
        model->index(0, 0), ChatNameRole, name, 1, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (found.isEmpty()) {
        return;
    }
    const QModelIndex index = m_proxy->mapFromSource(found.first());
    m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Reads the current index, not the selection, and gives null if there is none. Handlers that open
// a dialog copy the name first rather than hold this pointer while the dialog processes events.
ChatItem* ChatListWidget::currentChatItem() const
{
    const QModelIndex current = m_selection->currentIndex();
    // mapToSource accepts only indexes of the proxy itself.
    if (!current.isValid() || current.model() != m_proxy) {
        return nullptr;
    }
    const QModelIndex source = m_proxy->mapToSource(current);
    return const_cast<ChatItem*>(source.data(Qt::UserRole + 1).value<const ChatItem*>());
}

QString ChatListWidget::currentChatName() const
{
    const ChatItem* item = currentChatItem();
    return item ? item->chatName() : QString();
}

ChatV2::ChatInfo ChatListWidget::currentChat() const
{
    const ChatItem* item = currentChatItem();
    return item ? item->info() : ChatV2::ChatInfo();
}

void ChatListWidget::clearCurrentChat()
{
    m_currentChatName.clear();
    // Clearing an existing selection runs onSelectionChanged, which emits currentChatChanged with
    // null. Qt keeps the current index, though, and that is what currentChatItem reads.
    m_ui->listViewChats->clearSelection();
}

// selected holds just the newly selected rows, so it is empty when a selection is removed; the
// name is then cleared and listeners receive null.
void ChatListWidget::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(deselected)
    const QModelIndex first = selected.indexes().isEmpty() ? QModelIndex() : selected.indexes().first();
    if (first.isValid()) {
        // A row that really got selected, by the user or by code, overrides a chat still waiting
        // to appear.
        m_pendingCurrentChat.clear();
    }
    ChatItem* item = nullptr;
    if (first.isValid() && first.model() == m_proxy) {
        item = const_cast<ChatItem*>(m_proxy->mapToSource(first).data(Qt::UserRole + 1).value<const ChatItem*>());
    }
    m_currentChatName = item ? item->chatName() : QString();
    Q_EMIT currentChatChanged(item);
}

void ChatListWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi();
    }
    QWidget::changeEvent(event);
}

// A plain QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget
// through the style does it.
void ChatListWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Reports the focus change as handled without moving it, so Tab is swallowed. Child widgets pass
// the request up to their parent by default and end here as well.
bool ChatListWidget::focusNextPrevChild(bool next)
{
    Q_UNUSED(next)
    return true;
}

// Any answer other than Yes counts as a refusal. The call blocks while the box is open, so callers
// check their state again afterwards.
bool ChatListWidget::confirm(const QString& text)
{
    return StyledMessageBox::question(
               this, QStringLiteral("Maerlune"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::Yes;
}

void ChatListWidget::runMenu(LibUi::PopupMenu* menu, const QPoint& globalPos)
{
    // Run modally: the kit's menu routes the mouse and the keys into its sub-menus (the
    // durations of "Mute") only while it runs its own loop.
    QPointer<LibUi::PopupMenu> guarded(menu);
    menu->exec(globalPos);
    // The menu makers connect aboutToHide to deleteLater, so the menu may already be gone when
    // exec returns.
    if (guarded) {
        guarded->deleteLater();
    }
}

void ChatListWidget::onContextMenu(const QPoint& pos)
{
    // This only rules out clicks on empty space; the menu itself is built for the current chat,
    // which the press on the row has selected. The position is in viewport coordinates, hence the
    // mapping through the viewport below.
    if (!m_ui->listViewChats->indexAt(pos).isValid()) {
        return;
    }
    if (LibUi::PopupMenu* menu = createContextMenu(currentChatItem())) {
        runMenu(menu, m_ui->listViewChats->viewport()->mapToGlobal(pos));
    }
}

// Returns null, meaning no menu, without a chat or for one that is still an invitation. The
// actions do not store the chat: their handlers ask for the current one when triggered.
LibUi::PopupMenu* ChatListWidget::createContextMenu(const ChatItem* item)
{
    if (!item) {
        qDebug() << "Invalid chat passed!";
        return nullptr;
    }
    if (item->hasInvitation()) {
        qDebug() << "Chat has invitation";
        return nullptr;
    }
    auto* menu = new LibUi::PopupMenu(this);
    connect(menu, &LibUi::PopupWidget::aboutToHide, menu, &QObject::deleteLater);

    const ChatV2::ChatInfo info = item->info();
    if (m_bridge && m_bridge->context().session().hasConferences()) {
        const bool active = m_conferences && m_conferences->hasActiveConference();
        // An owner may start a conference where none exists, and any member may join an existing
        // one. Either entry is greyed out while the user has an active conference.
        if (info.role() == ChatV2::MemberRole::Owner && !info.hasConference()) {
            QAction* create = menu->createAction(tr("Create a conference"));
            create->setEnabled(!active);
            connect(create, &QAction::triggered, this, &ChatListWidget::onCreateConference);
            menu->addSeparator();
        } else if (info.hasConference()) {
            QAction* join = menu->createAction(tr("Join the conference"));
            join->setEnabled(!active);
            connect(join, &QAction::triggered, this, &ChatListWidget::onJoinConference);
            menu->addSeparator();
        }
    }

    connect(menu->createAction(item->isPinned() ? tr("Unpin") : tr("Pin")), &QAction::triggered, this,
        &ChatListWidget::onPinUnpinChat);

    if (item->isMuted()) {
        connect(menu->createAction(tr("Unmute")), &QAction::triggered, this, [this] { Q_EMIT toggleMute(); });
    } else {
        LibUi::PopupMenu* mute = menu->createMenu(tr("Mute"));
        // Durations are in seconds: 3 hours are 3 * 3600 = 10800 and a day is 24 * 3600 = 86400.
        // No value stands for muting without an end.
        const QList<QPair<QString, std::optional<int>>> durations = { { tr("For 1 hour"), 3600 },
            { tr("For 3 hours"), 10800 }, { tr("For 1 day"), 86400 }, { tr("Mute forever"), std::nullopt } };
        for (const auto& [text, duration] : durations) {
            const std::optional<int> value = duration;
            connect(mute->createAction(text), &QAction::triggered, this, [this, value] { Q_EMIT toggleMute(value); });
        }
    }

    connect(menu->createAction(item->isHidden() ? tr("Show") : tr("Hide")), &QAction::triggered, this,
        &ChatListWidget::onHideShowChat);
    connect(menu->createAction(tr("Clear History")), &QAction::triggered, this, &ChatListWidget::onClearHistory);

    QString closing;
    // A dialog can be deleted and a group left, but an owner gets an entry only when alone: with a
    // memberCount of 1 it reads "Delete", with 5 it is omitted. Both wordings lead to
    // onDeleteChat.
    if (item->type() == ChatV2::ChatType::Dialog) {
        closing = tr("Delete");
    } else if (item->userRole() == ChatV2::MemberRole::Owner) {
        closing = item->memberCount() == 1 ? tr("Delete") : QString();
    } else {
        closing = tr("Leave");
    }
    if (!closing.isEmpty()) {
        connect(menu->createAction(closing), &QAction::triggered, this, &ChatListWidget::onDeleteChat);
    }
    return menu;
}

void ChatListWidget::onPinUnpinChat()
{
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    const ChatItem* item = currentChatItem();
    if (!m_bridge || !item || !m_bridge->context().manager()) {
        return;
    }
    // Requests the opposite of the item's present state. The first fail handler logs a server
    // response error, and the second absorbs whatever else went wrong.
    QtPromise::resolve(m_bridge->context().manager()->pinChat(item->chatName(), !item->isPinned()))
        .then([] { qDebug() << "pin toggle success"; })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([] {});
}

// Hiding drops the selection at once, without waiting for the reply. Showing waits for success,
// then moves to the All tab and selects the chat there.
void ChatListWidget::onHideShowChat()
{
    const ChatItem* item = currentChatItem();
    LIB_ASSERT(item != nullptr, "Chat object is not valid!");
    if (!item) {
        return;
    }
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    if (!m_bridge || !m_bridge->context().manager()) {
        return;
    }
    const QString name = item->chatName();
    const bool hide = !item->isHidden();
    QFuture<void> future = m_bridge->context().manager()->setChatHidden(name, hide);
    if (hide) {
        clearCurrentChat();
        return;
    }
    // The reply may arrive after this widget has been destroyed; the guarded pointer turns the
    // continuation into a no-op then.
    QPointer<ChatListWidget> self(this);
    QtPromise::resolve(future)
        .then([self, name] {
            if (self) {
                self->setTabActive(Tab::All);
                self->setCurrentChat(name);
            }
        })
        .fail([] {});
}

void ChatListWidget::onClearHistory()
{
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    const ChatItem* item = currentChatItem();
    if (!m_bridge || !item || !m_bridge->context().manager()) {
        return;
    }
    // Copied before the question is asked, so the chat named at that moment is cleared even if the
    // selection moves while the box is open.
    const QString name = item->chatName();
    if (!confirm(tr("The whole content of this chat will be permanently deleted. Proceed?"))) {
        return;
    }
    // Checked again because events were processed during the dialog.
    if (m_bridge && m_bridge->context().manager()) {
        m_bridge->context().manager()->clearHistory(name);
    }
}

void ChatListWidget::onDeleteChat()
{
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    if (!m_bridge) {
        return;
    }
    // The name is fixed before the confirmation, as in onClearHistory, and the bridge is tested
    // once more after it.
    const QString name = currentChatName();
    if (name.isEmpty()) {
        return;
    }
    if (!confirm(tr("This chat will be deleted from your chat list. Proceed?"))) {
        return;
    }
    if (m_bridge) {
        m_bridge->deleteChat(name);
    }
}

// Shared precondition of both conference commands: gives the current chat only if the bridge and
// the conference object are set, so callers may use m_conferences whenever the result is not null.
ChatItem* ChatListWidget::conferenceChat() const
{
    ChatItem* item = currentChatItem();
    LIB_ASSERT(item != nullptr, "Chat object is not valid!");
    if (!item) {
        return nullptr;
    }
    LIB_ASSERT(m_bridge != nullptr, "Bridge must be initialized!");
    return m_bridge && m_conferences ? item : nullptr;
}

void ChatListWidget::onCreateConference()
{
    if (ChatItem* item = conferenceChat()) {
        m_conferences->createConference(item);
    }
}

void ChatListWidget::onJoinConference()
{
    if (ChatItem* item = conferenceChat()) {
        m_conferences->joinToConference(item);
    }
}

void ChatListWidget::onCreateChat()
{
    auto* menu = new LibUi::PopupMenu(this);
    connect(menu, &LibUi::PopupWidget::aboutToHide, menu, &QObject::deleteLater);
    connect(menu->createAction(tr("Chat")), &QAction::triggered, this, &ChatListWidget::onCreateP2P);
    connect(menu->createAction(tr("Group")), &QAction::triggered, this, [this] { Q_EMIT createGroup(); });
    QWidget* button = m_ui->btnStartChat;
    QPoint at = button->mapToGlobal(QPoint(0, button->height() - 1));
    // Centres the menu 8 pixels below the button's bottom edge. With a button 100 wide and a menu
    // 160 wide the shift is 50 - 80 = -30, which puts both centres at 50.
    at += QPoint(button->width() / 2 - menu->sizeHint().width() / 2, 8);
    runMenu(menu, at);
}

void ChatListWidget::onCreateP2P()
{
    if (!m_bridge) {
        return;
    }
    auto* panel = new CreateP2PWidget(m_bridge->context(), nullptr);
    QPointer<CreateP2PWidget> guarded(panel);
    // Captured by value because both connections outlive this method. The panel can be closed
    // before a signal is handled, hence the guard.
    const auto start = [this, guarded](const QString& name) {
        openChatByName(name);
        if (guarded) {
            guarded->close();
        }
    };
    // The second argument of createChat is dropped, so both signals end in the same call by name.
    connect(panel, &CreateP2PWidget::createChat, this, [start](const QString& name, const QString&) { start(name); });
    connect(panel, &CreateP2PWidget::createChatByPeer, this, start);
    // The panel was created without a parent and is handed to the overlay, which is shown over
    // this widget.
    auto* overlay = new OverlayWidget(panel, this);
    overlay->show();
    m_p2pPanel = panel;
}

// Selects the chat once the bridge reports that it was created. A failure is ignored silently and
// leaves the selection as it was.
void ChatListWidget::openChatByName(const QString& name)
{
    if (!m_bridge) {
        return;
    }
    QPointer<ChatListWidget> self(this);
    QtPromise::resolve(m_bridge->createChat(name))
        .then([self, name] {
            if (self) {
                self->setCurrentChat(name);
            }
        })
        .fail([] {});
}
