/*
 * Runs the chats page: a filtered, sorted list of dialogs on one side of a splitter and the pane
 * of the opened dialog on the other. The current agent supplies a DialogListModel, which reaches
 * the view through m_proxy; onAgentChanged() tears this chain down and builds it again for another
 * account or messenger. A click, a new group or a request by address ends in onChatChanged(),
 * which fills the pane and enables the toolbar, and onDialogClosed() undoes both. Slots that place
 * a pop-up or tell two buttons apart rely on sender(), so they have to be reached through a
 * signal.
 */
#include "Forms/TalkTab/TalkWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Chat/Dialog.h"
#include "Chat/DialogItem.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/MultichatServerListForm.h"
#include "Forms/TalkTab/Ui_TalkWidget.h"
#include "Forms/UtilityClasses/CollapseButton.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ToolbarButton.h>

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>

using Kestrune::Messenger::Dialog;

namespace {

Kestrune::Logger Log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// A missing account and an account without a messenger both give null, so callers need to test one
// pointer only.
DialogsManager* currentDialogs()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<DialogsManager>() : nullptr;
}

} // namespace

// The order of the steps matters: the proxy has to exist before onAgentChanged() gives it a
// source, and the buttons have to be connected before the saved settings are loaded, so that
// restored states reach their slots.
TalkWidget::TalkWidget(QWidget* parent)
    : ModuleWidget(parent)
    , ui(new Ui_TalkWidget)
{
    setObjectName(QStringLiteral("TalkWidget"));
    // 1. The form; the page is the sidebar's "Chats".
    ui->setupUi(this);
    setProperty("WidgetType", int(MainSidebar::WidgetType::Chats));
    setUndockButton(ui->toolButtonUndock);

    // 2. Search; 3. shortcuts.
    initSearchWidget();
    connect(ui->btnNewChat, &LibUi::AbstractButton::clicked, this, &TalkWidget::onNewChatClicked);
    ui->btnNewChat->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(ui->btnNewMultichat, &LibUi::AbstractButton::clicked, this, &TalkWidget::onNewMultichatClicked);
    ui->btnNewMultichat->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    auto* remove = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Del")), this);
    connect(remove, &QShortcut::activated, this, &TalkWidget::onChatRemoveHistory);

    // 4. The list and its proxy.
    m_proxy = new DialogProxyModel(this);
    ui->listViewDialogs->viewport()->setAttribute(Qt::WA_Hover);
    ui->listViewDialogs->setModel(m_proxy);
    // The view does not take ownership of a delegate, so a member of the page can serve here.
    ui->listViewDialogs->setItemDelegate(&m_delegate);
    ui->listViewDialogs->setCurrentIndex(QModelIndex());
    ui->listViewDialogs->setContextMenuPolicy(Qt::CustomContextMenu);
    onProxyChange();
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &TalkWidget::onProxyChange);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &TalkWidget::onProxyChange);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &TalkWidget::onProxyChange);

    // 5. No dialog yet.
    ui->stackedWidget->setCurrentIndex(0);
    for (LibUi::ToolbarButton* button : { ui->btnCallAudio, ui->btnCallVideo, ui->btnWriteEmail, ui->btnInvite }) {
        button->setEnabled(false);
    }

    // 6. Clicks and the menu.
    connect(ui->listViewDialogs, &QListView::clicked, this, &TalkWidget::onChatChanged);
    connect(ui->listViewDialogs, &QWidget::customContextMenuRequested, this, &TalkWidget::onDialogsCustomMenuRequested);

    // 7. The account.
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &TalkWidget::onAgentChanged);
    // The signal tells of later changes only; the account that is current already is taken over by
    // this direct call.
    onAgentChanged();

    // 8. Sort direction.
    connect(ui->btnSortDirection, &QAbstractButton::toggled, this, &TalkWidget::onBtnSortDirectionClicked);
    ui->btnSortDirection->setIcon(LibFontAwesome::Glyph(0xF160));
    ui->btnSortDirection->setCheckedIcon(LibFontAwesome::Glyph(0xF161));
    // toggled() is emitted only when the state changes, so the ascending order of the unchecked
    // button has to be applied once by hand.
    onBtnSortDirectionClicked(false);

    // 9., 10. The splitter and the collapse button.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 100);
    ui->splitter->setCollapsible(0, true);
    connect(ui->btnCollapseView, &LibUi::AbstractButton::toggled, this, &TalkWidget::onCollapseView);
    connect(ui->splitter, &QSplitter::splitterMoved, this, &TalkWidget::onViewSplitterMoved);

    // 11., 12. The filter tabs, restored with the rest of the page's state.
    connect(ui->bgFilters, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
        &TalkWidget::onFilterGroupToggled);
    // Wide enough for the three tabs until the user's own sizes are restored.
    ui->splitter->setSizes({ 320, std::max(400, width() - 320) });
    m_persisted = { this, ui->splitter, ui->btnSortDirection, ui->btnFilterHiddenChats, ui->btnFilterActiveChats,
        ui->btnFilterGroupChats, ui->btnCollapseView };
    GuiApplicationSettings::instance()->loadSettings(m_persisted, QStringLiteral("TalkWidget"), false);
    // A tab whose restored state equals the one it had emits no buttonToggled(), so the filter of
    // the checked tab is applied here in any case.
    for (QAbstractButton* button : ui->bgFilters->buttons()) {
        if (button->isChecked()) {
            onFilterGroupToggled(button, true);
        }
    }

    // 13. The toolbar's dialog buttons.
    connect(ui->btnWriteEmail, &LibUi::AbstractButton::clicked, this, &TalkWidget::onEmailClicked);
    connect(ui->btnCallAudio, &LibUi::AbstractButton::clicked, this, &TalkWidget::onBtnCallClicked);
    connect(ui->btnCallVideo, &LibUi::AbstractButton::clicked, this, &TalkWidget::onBtnCallClicked);
    connect(ui->btnInvite, &LibUi::AbstractButton::clicked, this, &TalkWidget::onChatInviteClicked);

    // 14., 15.
    initButtonIcons();
    applyThemeStyle();
    // The queued call puts the restyling off until control is back in the event loop, after the
    // directly connected receivers of the theme signal have run. With this page as its context,
    // the call is dropped if the page is destroyed first.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { applyThemeStyle(); }, Qt::QueuedConnection);
    });
    ui->hotkeysInfo->setContent([this] {
        ui->hotkeysInfo->setText(tr("No chat selected"), QString());
        ui->hotkeysInfo->addHotkeys(tr("Chat Management"), { ui->btnNewChat });
        ui->hotkeysInfo->addHotkeys(tr("Writing Message"),
            QMap<QString, QKeySequence> { { tr("Send Message"), QKeySequence(Qt::Key_Enter) },
                { tr("New Line"), QKeySequence(Qt::SHIFT | Qt::Key_Enter) } });
    });
}

// The settings are saved first because m_persisted refers to widgets of the form, which must still
// exist. The pointer is nulled after the delete since changeEvent() tests it, and
// disconnectAgent() may come last because it uses m_connections and nothing of the form.
TalkWidget::~TalkWidget()
{
    GuiApplicationSettings::instance()->saveSettings(m_persisted, false);
    ui->listViewDialogs->setModel(nullptr);
    delete ui;
    ui = nullptr;
    disconnectAgent();
}

ChatContainer* TalkWidget::chatContainer() const
{
    return ui->dialogContainer;
}

void TalkWidget::applyThemeStyle()
{
    // The page's own part of the application style: the list area on the medium background.
    ThemeManager* themes = ThemeManager::instance();
    const QString medium = themes->colorString(ColorName::BgMedium, false);
    const QString line = themes->colorString(ColorName::FgLine, false);
    // setStyleSheet() replaces the whole former sheet, so this can run again for each theme
    // without piling up rules. The selectors start with the class name to keep them to this page.
    setStyleSheet(
        QStringLiteral("TalkWidget QListView { background-color: %1; border: none; }\n"
                       "TalkWidget QFrame#frameTools { background-color: %1; border-bottom: 1px solid %2; }\n"
                       "TalkWidget QStackedWidget#stackedWidgetDialogs { background-color: %1; }\n"
                       "TalkWidget QLabel#lblNotFound, TalkWidget QLabel#lblEmpty { font-family: \"Open Sans\"; "
                       "font-weight: 500; font-size: 14px; }")
            .arg(medium, line));
}

void TalkWidget::initSearchWidget()
{
    ui->searchWidget->setTranslatedPlaceholder("TalkWidget", QT_TR_NOOP("Search in Chats"));
    connect(ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, &TalkWidget::onSearchTextChanged);
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    connect(find, &QShortcut::activated, this, [this] { ui->searchWidget->getLineEdit()->setFocus(); });
}

void TalkWidget::initButtonIcons()
{
    setUndockButton(ui->toolButtonUndock);
    // The free edition of the icon font has no "message-plus"; the speech bubbles stand in.
    ui->btnNewChat->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF086));
    ui->btnNewMultichat->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF63D));
    ui->btnCallAudio->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF095));
    ui->btnCallVideo->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF03D));
    ui->btnWriteEmail->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF0E0));
    ui->btnInvite->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF234));
    makeCollapseButton(ui->btnCollapseView);
    Palette palette;
    palette.addColor(0, 0, ThemeManager::instance()->color(ColorName::TxtMain));
    palette.addColor(1, 0, ThemeManager::instance()->color(ColorName::TxtAltSecondary));
    for (UnderlinedButton* button : { ui->btnFilterActiveChats, ui->btnFilterGroupChats, ui->btnFilterHiddenChats }) {
        button->setPalette(palette);
        // The checked tab is drawn in a heavier weight than the hint measures.
        QFont heavy = button->font();
        // The bold copy serves for measuring and is not set on the button. A text 60 pixels wide
        // in bold gives a minimum width of 68, so the tab does not clip its text when it becomes
        // the checked one.
        heavy.setBold(true);
        button->setMinimumWidth(QFontMetrics(heavy).horizontalAdvance(button->text()) + 8);
    }
}

// The account

void TalkWidget::onAgentChanged()
{
    // The pane goes first: it was given a raw DialogItem pointer obtained through the model that
    // is deleted below.
    if (DialogItem* shown = ui->dialogContainer->dialogItem()) {
        onDialogClosed(shown->dialog() ? shown->dialog()->getPeerName() : QString());
        // onDialogClosed() returns early for an item without a dialog, so the pane may still hold
        // one here and is emptied directly.
        if (ui->dialogContainer->dialogItem()) {
            ui->dialogContainer->removeChat();
        }
    }
    disconnectAgent();
    // The proxy lets go of the model before the model is deleted, so the view is never left on a
    // source that is being destroyed.
    m_proxy->setSourceModel(nullptr);
    delete m_model;
    m_model = nullptr;
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // This connection is kept apart from m_connections because connectAgent() starts by clearing
    // that list, and the watch for a messenger that comes later has to survive it.
    disconnect(m_modulesConnection);
    // Remembers which manager the list is built for, so that the lambda below can tell a new
    // messenger from some other change of the modules.
    m_modelDialogs = agent ? agent->getPlugin<DialogsManager>() : nullptr;
    if (agent) {
        // The messenger of an account may come later (when its module is turned on): the
        // list is built again for it.
        m_modulesConnection = connect(agent, &Kestrune::Environment::XIMSSAgent::modulesChanged, this, [this, agent] {
            // Both tests are needed: the first ignores an agent that is no longer current, the
            // second avoids closing the open dialog and rebuilding the list when a module other
            // than the messenger changed.
            if (AgentManager::instance()->getCurrentAgent() == agent
                && agent->getPlugin<DialogsManager>() != m_modelDialogs.data()) {
                onAgentChanged();
            }
        });
        m_model = DialogListModel::createDialogListModel(agent, this);
        m_proxy->setSourceModel(m_model);
        ui->listViewDialogs->setModel(m_proxy);
        ui->listViewDialogs->clearSelection();
        ui->listViewDialogs->setCurrentIndex(QModelIndex());
        onProxyChange();
        for (LibUi::ToolbarButton* button : { ui->btnCallAudio, ui->btnCallVideo, ui->btnWriteEmail, ui->btnInvite }) {
            button->setEnabled(false);
        }
        // modulesChanged() reports later changes only, so the modules present now are applied
        // directly.
        hideCallWidgets(AgentModules(agent->modules()));
        connectAgent();
    } else {
        ui->listViewDialogs->setModel(m_proxy);
        onProxyChange();
    }
    // Sent even without an agent, when the count is 0, so that listeners do not keep the number of
    // the former account.
    Q_EMIT unreadCountChanged(unreadCount());
}

void TalkWidget::connectAgent()
{
    // Dropping the old connections first makes repeated calls harmless; otherwise each signal
    // would arrive twice.
    disconnectAgent();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    DialogsManager* dialogs = currentDialogs();
    // Without a messenger nothing is connected here. When one appears, the lambda set up in
    // onAgentChanged() runs that method again, which comes back to this point.
    if (!agent || !dialogs) {
        return;
    }
    m_connections << connect(
        agent, &Kestrune::Environment::XIMSSAgent::modulesChanged, this, &TalkWidget::hideCallWidgets);
    m_connections << connect(dialogs, &DialogsManager::dialogRemoved, this, &TalkWidget::onDialogClosed);
    m_connections << connect(dialogs, &DialogsManager::dialogAdded, this, &TalkWidget::onDialogAdded);
    m_connections << connect(
        dialogs, &DialogsManager::changedUnreadMessages, this, [this] { Q_EMIT unreadCountChanged(unreadCount()); });
}

void TalkWidget::disconnectAgent()
{
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
}

// Decides visibility by the account's modules alone; whether a visible button can be pressed
// depends on an open dialog and is set in onChatChanged() and onDialogClosed().
void TalkWidget::hideCallWidgets(const AgentModules& modules)
{
    const bool dialer = modules.hasModule(AgentModules::Module::Calls);
    ui->btnCallAudio->setVisible(dialer);
    ui->btnCallVideo->setVisible(dialer);
    ui->btnWriteEmail->setVisible(modules.hasModule(AgentModules::Module::Mail));
}

int TalkWidget::unreadCount() const
{
    return unreadMessages();
}

// Asks the current agent and not the model, so the count does not depend on the filter tab or the
// search text. No agent, no Chats module and no manager all give 0.
int TalkWidget::unreadMessages()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || !agent->hasModule(AgentModules::Module::Chats)) {
        return 0;
    }
    DialogsManager* dialogs = agent->getPlugin<DialogsManager>();
    return dialogs ? int(dialogs->unreadMessages()) : 0;
}

// The list

void TalkWidget::onProxyChange()
{
    // Page 0 is the list, page 1 a search without a hit, page 2 an empty list with no search text.
    // With no rows, typing "abc" shows page 1 and clearing the field shows page 2.
    if (m_proxy->rowCount() > 0) {
        ui->stackedWidgetDialogs->setCurrentIndex(0);
    } else {
        ui->stackedWidgetDialogs->setCurrentIndex(ui->searchWidget->getLineEdit()->text().isEmpty() ? 2 : 1);
    }
}

void TalkWidget::onSearchTextChanged(const QString& text)
{
    m_proxy->setFilterValue(text);
    // Called directly because the rows may not change at all: an empty list stays empty when a
    // text is typed, no row signal comes, and yet the page has to move from 2 to 1.
    onProxyChange();
}

void TalkWidget::onFilterGroupToggled(QAbstractButton* button, bool checked)
{
    // The group also reports the tab that is let go; acting on that report could put the old
    // filter back.
    if (!checked) {
        return;
    }
    if (button == ui->btnFilterActiveChats) {
        m_proxy->setFilterType(DialogProxyModel::ActiveChats);
    } else if (button == ui->btnFilterGroupChats) {
        m_proxy->setFilterType(DialogProxyModel::GroupChats);
    } else if (button == ui->btnFilterHiddenChats) {
        m_proxy->setFilterType(DialogProxyModel::HiddenChats);
    }
    onProxyChange();
}

void TalkWidget::onBtnSortDirectionClicked(bool checked)
{
    m_proxy->sort(0, checked ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TalkWidget::onCollapseView(bool checked)
{
    // Sizes of 320 and 680 collapse to 0 and 1000. Expanding goes to the list's minimum width and
    // not to its former one: with a minimum of 200, 0 and 1000 become 200 and 800. The tests on
    // the first size make the slot do nothing when the splitter already stands as the button says,
    // as after a drag.
    const QList<int> sizes = ui->splitter->sizes();
    if (checked && !sizes.isEmpty() && sizes.first() > 0) {
        ui->splitter->setSizes({ 0, sizes.value(0) + sizes.value(1) });
    } else if (!checked && !sizes.isEmpty() && sizes.first() == 0) {
        const int width = ui->splitter->widget(0)->minimumWidth();
        ui->splitter->setSizes({ width, std::max(0, sizes.value(1) - width) });
    }
}

void TalkWidget::onViewSplitterMoved(int pos, int)
{
    // A drag to the edge checks the button and a drag away from it unchecks it. The toggled() this
    // emits reaches onCollapseView(), which finds the size already fitting and leaves the user's
    // width alone.
    ui->btnCollapseView->setChecked(pos == 0);
}

// Opening and closing dialogs

void TalkWidget::onChatChanged(const QModelIndex& currentIndex)
{
    if (!currentIndex.isValid()) {
        return;
    }
    auto* item = currentIndex.data(DialogListModel::DialogItemRole).value<DialogItem*>();
    if (!item) {
        return;
    }
    // Filters and sorts the list afresh. The item was read before this, because currentIndex may
    // no longer be valid afterwards.
    m_proxy->invalidate();
    // Has to precede setChat(), while the pane still holds the dialog shown before.
    ui->dialogContainer->stopRecord();
    ui->dialogContainer->setChat(item);
    ui->stackedWidget->setCurrentIndex(1);
    ui->btnWriteEmail->setEnabled(true);
    ui->btnInvite->setEnabled(true);
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    const bool dialer = agent && agent->hasModule(AgentModules::Module::Calls);
    ui->btnCallAudio->setEnabled(dialer);
    ui->btnCallVideo->setEnabled(dialer);
}

void TalkWidget::ActivateDialog(const QString& peer)
{
    if (!m_model) {
        KLOG_WARNING(Log(), "Failed to find existing dialog with {}", peer);
        return;
    }
    // Searches the source model and not the proxy, so a dialog hidden by the current tab or search
    // text is found too. The whole value is compared and the search stops at the first hit.
    const QModelIndexList hits
        = m_model->match(m_model->index(0, 0), DialogListModel::PeerRole, peer, 1, Qt::MatchRecursive);
    if (hits.isEmpty()) {
        KLOG_WARNING(Log(), "Failed to find existing dialog with {}", peer);
        return;
    }
    auto* item = hits.first().data(DialogListModel::DialogItemRole).value<DialogItem*>();
    if (!item) {
        return;
    }
    // A typed text could filter the wanted row out, so it is cleared before the row is looked up
    // in the proxy.
    ui->searchWidget->clear();
    // Picks a tab that can show the dialog, changing it only where needed. An active one-to-one
    // chat asked for from the group tab moves to the active tab, while an active group chat stays
    // on the group tab; an inactive dialog moves to the hidden tab. setChecked() sets the proxy's
    // filter through onFilterGroupToggled() before it returns.
    if (item->isActive()) {
        if (ui->btnFilterHiddenChats->isChecked()) {
            ui->btnFilterActiveChats->setChecked(true);
        }
        if (item->dialog() && item->dialog()->getType() == ChatType::Chat && !ui->btnFilterActiveChats->isChecked()) {
            ui->btnFilterActiveChats->setChecked(true);
        }
    } else if (!ui->btnFilterHiddenChats->isChecked()) {
        ui->btnFilterHiddenChats->setChecked(true);
    }
    // Mapped only now, since the steps above change which rows the proxy holds. The source index
    // in hits stays usable because the model itself was not altered; a row still filtered out maps
    // to an invalid index and nothing is opened.
    const QModelIndex index = m_proxy->mapFromSource(hits.first());
    if (index.isValid()) {
        ui->listViewDialogs->setCurrentIndex(index);
        // setCurrentIndex() emits no clicked(), so the slot that opens the dialog is called
        // directly.
        onChatChanged(index);
    }
}

void TalkWidget::ActivateDialog(QSharedPointer<Peer> peer)
{
    if (peer) {
        ActivateDialog(peer->getPeer());
    }
}

// Names the dialog in the pane, not the row marked in the list; the result is empty when the pane
// has no dialog.
QString TalkWidget::getSelectedDialogPeer() const
{
    DialogItem* item = ui->dialogContainer->dialogItem();
    return item && item->dialog() ? item->dialog()->getPeerName() : QString();
}

// Empties the pane alone; the stacked page and the toolbar buttons are reset by onDialogClosed().
void TalkWidget::DetachAll()
{
    ui->dialogContainer->removeChat();
}

// Groups and rooms open as soon as they are added, which is how a group made in onNewChatClicked()
// comes into view. A one-to-one chat does not, so an incoming one leaves the open dialog in place.
void TalkWidget::onDialogAdded(QSharedPointer<Dialog> dialog, bool)
{
    if (dialog && (dialog->getType() == ChatType::GroupChat || dialog->getType() == ChatType::MultiChat)) {
        ActivateDialog(dialog->getPeerName());
    }
}

void TalkWidget::onDialogClosed(const QString& peerName)
{
    DialogItem* item = ui->dialogContainer->dialogItem();
    // The manager reports the removal of dialogs that are not open as well; only the one in the
    // pane is closed. Addresses are compared without regard to case.
    if (!item || !item->dialog() || item->dialog()->getPeerName().compare(peerName, Qt::CaseInsensitive) != 0) {
        return;
    }
    ui->dialogContainer->removeChat();
    ui->stackedWidget->setCurrentIndex(0);
    for (LibUi::ToolbarButton* button : { ui->btnCallAudio, ui->btnCallVideo, ui->btnWriteEmail, ui->btnInvite }) {
        button->setEnabled(false);
    }
}

void TalkWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // With nothing open the name is empty and onDialogClosed() returns at its first test, so
        // Escape then just clears the selection.
        onDialogClosed(getSelectedDialogPeer());
        ui->listViewDialogs->clearSelection();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TalkWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(this);
    }
    ModuleWidget::changeEvent(event);
}

void TalkWidget::onBtnCallClicked()
{
    // Both call buttons share this slot and sender() tells them apart, so a direct call from other
    // code would fail the assertion.
    LibAssertion::Assert(sender() == ui->btnCallAudio || sender() == ui->btnCallVideo,
        "sender() == ui->btnCallAudio || sender() == ui->btnCallVideo", LIBASSERTION_LOCATION);
    DialogItem* item = ui->dialogContainer->dialogItem();
    if (!item || !item->peer()) {
        return;
    }
    Q_EMIT callRequested(item->peer(), sender() == ui->btnCallVideo);
}

QPoint TalkWidget::belowSender(QWidget* popup) const
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button) {
        return QPoint();
    }
    // Aligns the right edges and puts the pop-up just under the button: a button at (500, 100) of
    // 30 x 30 and a pop-up 200 wide give (330, 130). The pop-up needs its final width before this
    // is called.
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    return corner + QPoint(button->width() - popup->width(), button->height());
}

void TalkWidget::onNewChatClicked()
{
    auto* selector = new PeerTreeSelectorWidget(this);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->setSingleSelectionMode(false);
    connect(selector, &PeerTreeSelectorWidget::peersSelected, this, [this](QList<QSharedPointer<Peer>> peers) {
        // The manager is fetched when the choice is made and not when the selector opens, as the
        // account may have changed in between.
        DialogsManager* dialogs = currentDialogs();
        if (!dialogs) {
            return;
        }
        // One contact gives an ordinary dialog, two or more a group chat; an empty choice does
        // nothing.
        if (peers.size() == 1) {
            dialogs->startDialog(peers.first());
            ActivateDialog(peers.first());
        } else if (peers.size() > 1) {
            dialogs->createGroupChat(peers, DialogsManager::tr("Group Chat"));
        }
    });
    if (qobject_cast<QWidget*>(sender())) {
        // belowSender() uses the selector's width, so the size has to be settled first.
        selector->adjustSize();
        selector->showAt(belowSender(selector));
    }
}

void TalkWidget::onNewMultichatClicked()
{
    auto* form = new MultichatServerListForm(this);
    form->setTalkWidget(this);
    if (qobject_cast<QWidget*>(sender())) {
        form->move(belowSender(form));
        form->show();
    }
}

// True means that the dialog exists, not that it is shown already, since its activation may still
// be queued. An empty address or a missing manager gives false.
bool TalkWidget::createActivateChat(const QString& peer)
{
    DialogsManager* dialogs = currentDialogs();
    const QSharedPointer<Dialog> dialog = dialogs && !peer.isEmpty() ? dialogs->startDialog(peer, QString()) : nullptr;
    if (!dialog) {
        KLOG_WARNING(Log(), "Failed to create dialog with {}", peer);
        return false;
    }
    // The list learns of a new dialog from the manager's signal, which may still be queued.
    const QString name = dialog->getPeerName();
    // The name comes from the dialog and not from the argument, because the list is searched by
    // the dialog's own name.
    if (m_model && m_model->dialogItem(name)) {
        ActivateDialog(name);
    } else {
        // The lambda holds its own copy of the name, as it runs after this method has returned.
        QMetaObject::invokeMethod(
            this, [this, name] { ActivateDialog(name); }, Qt::QueuedConnection);
    }
    return true;
}
