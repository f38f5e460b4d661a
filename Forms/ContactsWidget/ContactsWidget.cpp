/*
 * Builds the contacts page, with a toolbar above a folder tree, a contact list or table and a
 * detail pane, and carries out the user's commands on the current account. bindAgent() replaces
 * the models and connections for an account and chooses a folder; that choice filters and queries
 * the contact model. The selected rows then decide which form is shown and which buttons work.
 * Edits go from a form or dialog into the record and on to the contacts manager as commands.
 * Buttons are found by object name, so these names are part of the wiring.
 */
#include "Forms/ContactsWidget/ContactsWidget.h"

#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "ComposeSdk.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/ContactsWidget/CardGroupEditorDialog.h"
#include "Forms/ContactsWidget/CardViewForm.h"
#include "Forms/ContactsWidget/ContactFolderActions.h"
#include "Forms/ContactsWidget/ContactFolderItemDelegate.h"
#include "Forms/ContactsWidget/ContactPeerItemDelegate.h"
#include "Forms/ContactsWidget/ContactsStyle.h"
#include "Forms/ContactsWidget/DirectoryPeerEditForm.h"
#include "Forms/ContactsWidget/GroupEditForm.h"
#include "Forms/ContactsWidget/GroupViewForm.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCardHandlerImpl.h"
#include "Forms/ContactsWidget/PeerSubscribeDialog.h"
#include "Forms/ContactsWidget/ToolbarOverflow.h"
#include "Forms/UtilityClasses/ButtonOverflow.h"
#include "Forms/UtilityClasses/CollapseButton.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"
#include "MainSidebar.h"
#include "Utils/StringUtils.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/Commands/DirectoryCommands.h"
#include "Contacts/Commands/RosterCommands.h"
#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Logging/SafeFileName.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The folder model hands out its item as a BaseMailboxItem pointer under this role; the readers
// here cast it to ContactFolderItem and treat a failed cast as no folder.
constexpr int FolderItemRole = Qt::UserRole + 1;
// Qt::UserRole is 256, so this is 258, the number ContactPeerItemDelegate::paint() spells out as
// UserRole + 2. Both have to change together.
constexpr int PeerRole = Qt::UserRole + 2;

// The contacts manager's numbering of record kinds.
int kindOf(const QSharedPointer<Peer>& peer)
{
    // The first cast that fits decides. A null pointer fails them all and gives Unknown, so
    // callers need no check of their own.
    if (peer.dynamicCast<RosterPeer>())
        return ContactsManager::Roster;
    if (peer.dynamicCast<DomainPeer>())
        return ContactsManager::Domain;
    if (peer.dynamicCast<AddressPeer>())
        return ContactsManager::AddressBook;
    if (peer.dynamicCast<AddressGroupPeer>())
        return ContactsManager::AddressBookGroup;
    if (peer.dynamicCast<DirectoryPeer>())
        return ContactsManager::Directory;
    return ContactsManager::Unknown;
}

using Glyph = LibFontAwesome::Glyph;

/// A toolbar button with its glyph, which its entry in the "more" menu shows as well; its text is
/// the translation of @p source, kept in the interface language. A button with a shortcut names
/// it in its tooltip (set by applyShortcutTips()).
LibUi::ToolbarButton* toolbarButton(LibUi::TranslatedTexts* texts, QWidget* parent, const char* name,
    const char* source, Glyph glyph, const QString& shortcutText = {})
{
    // The shortcut text is only a label kept in a property. The key itself is bound by a QShortcut
    // in buildToolbar(), so a changed key has to be changed in both places.
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    texts->set(button, "text", source);
    button->setFontAwesomeIcon(glyph);
    ButtonOverflow::setMenuGlyph(button, glyph);
    if (!shortcutText.isEmpty())
        button->setProperty("shortcutText", shortcutText);
    return button;
}

/// The tooltips of the toolbar buttons under @p root that have a shortcut: "text (shortcut)".
void applyShortcutTips(QWidget* root)
{
    // The tooltip is put together from the button's present text, for example "New Contact
    // (Ctrl+N)", so this has to run again after the texts change language. Buttons without the
    // property keep the tooltip they have.
    for (LibUi::ToolbarButton* button : root->findChildren<LibUi::ToolbarButton*>()) {
        const QString shortcut = button->property("shortcutText").toString();
        if (!shortcut.isEmpty())
            button->setToolTip(button->text() + QStringLiteral(" (") + shortcut + QLatin1Char(')'));
    }
}

/// The search field's least width on a narrow toolbar: room for about sixteen characters.
int readableSearchWidth(const QWidget* search)
{
    // With an average character of 7 pixels this gives 7 * 16 + 48 = 160 pixels; it grows with the
    // font.
    return search->fontMetrics().averageCharWidth() * 16 + 48;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(28);
    return line;
}

} // namespace

ContactsWidget::ContactsWidget(QWidget* parent)
    : ModuleWidget(parent)
    , m_vcardHandler(QSharedPointer<VCardHandlerImpl>::create())
{
    setObjectName(QStringLiteral("ContactsWidget"));
    // Has to exist before the toolbars are built, since their buttons register their texts with
    // it.
    m_texts = new LibUi::TranslatedTexts(this, "ContactsWidget");
    // The status line counts the rows in the interface language.
    m_texts->follow([this] { updateFolderStatusBar(); });
    setWindowTitle(tr("Contacts"));
    setProperty("WidgetType", int(MainSidebar::WidgetType::Contacts));
    // The same handler is taken out again in the destructor; the two calls belong together.
    VCardHandler::Instance().installHandler(m_vcardHandler);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    // Comes before everything that calls button(): those lookups use the result without a null
    // check, so the named buttons must already stand under the page.
    buildToolbar(toolbar);
    layout->addWidget(toolbar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    auto* folderFrame = new QFrame(m_splitter);
    folderFrame->setObjectName(QStringLiteral("frameFolders"));
    folderFrame->setMinimumWidth(220);
    auto* folderLayout = new QVBoxLayout(folderFrame);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folders = new QTreeView(folderFrame);
    m_folders->setObjectName(QStringLiteral("treeViewFolders"));
    m_folders->setFrameShape(QFrame::NoFrame);
    m_folders->setHeaderHidden(true);
    m_folders->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_folders->setSortingEnabled(true);
    auto* folderDelegate = new ContactFolderItemDelegate(m_folders);
    m_folders->setItemDelegate(folderDelegate);
    folderLayout->addWidget(m_folders);
    m_folderProxy = new ContactsFolderProxyModel(this);
    // The tree keeps this proxy as long as the page lives, and bindAgent() only changes the source
    // model beneath it. The tree's selection model therefore stays the same one from account to
    // account.
    m_folders->setModel(m_folderProxy);
    buildFolderToolbar(folderFrame);

    m_viewPortSplitter = new QSplitter(Qt::Horizontal, m_splitter);
    m_viewPortSplitter->setObjectName(QStringLiteral("viewPortSplitter"));
    m_viewPortSplitter->setChildrenCollapsible(false);
    m_searchPages = new QStackedWidget(m_viewPortSplitter);
    m_searchPages->setObjectName(QStringLiteral("stackedWidgetSearch"));
    m_searchPages->setMinimumWidth(240);
    m_contactsFrame = new QWidget(m_searchPages);
    m_contactsFrame->setObjectName(QStringLiteral("frameViewContacts"));
    auto* contactsLayout = new QVBoxLayout(m_contactsFrame);
    contactsLayout->setSpacing(0);
    contactsLayout->setContentsMargins(0, 0, 0, 0);
    // The list's status line: a busy indicator while a query runs, and what is shown.
    auto* statusFrame = new QFrame(m_contactsFrame);
    statusFrame->setObjectName(QStringLiteral("frameListStatus"));
    statusFrame->setMinimumHeight(32);
    auto* statusLayout = new QHBoxLayout(statusFrame);
    statusLayout->setSpacing(8);
    statusLayout->setContentsMargins(12, 4, 12, 4);
    m_loading = new LoadingWidget(statusFrame);
    m_loading->setObjectName(QStringLiteral("widgetLoadingAnimation"));
    m_loading->setSize(16);
    m_loading->hide();
    statusLayout->addWidget(m_loading);
    m_status = new QLabel(statusFrame);
    m_status->setObjectName(QStringLiteral("labelLoadedContacts"));
    m_status->setTextFormat(Qt::PlainText);
    statusLayout->addWidget(m_status, 1);
    contactsLayout->addWidget(statusFrame);
    m_list = new QListView(m_contactsFrame);
    m_list->setObjectName(QStringLiteral("listViewContacts"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the list measure one row and use its height for all, which holds because the delegate's
    // size hint has a constant height.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new ContactPeerItemDelegate(m_list));
    contactsLayout->addWidget(m_list);
    m_table = new QTableView(m_contactsFrame);
    m_table->setObjectName(QStringLiteral("tableViewContacts"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setMinimumSectionSize(100);
    m_table->horizontalHeader()->setDefaultSectionSize(213);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->hide();
    contactsLayout->addWidget(m_table);
    auto* notFound = new QLabel(m_searchPages);
    m_texts->set(notFound, "text", QT_TR_NOOP("No results found"));
    notFound->setObjectName(QStringLiteral("lblNotFound"));
    notFound->setAlignment(Qt::AlignCenter);
    // The order counts: checkContactsPlaceholder() switches by number, 0 for the contacts and 1
    // for the "No results found" label added next.
    m_searchPages->addWidget(m_contactsFrame);
    m_searchPages->addWidget(notFound);

    m_viewport = new QStackedWidget(m_viewPortSplitter);
    m_viewport->setObjectName(QStringLiteral("swViewport"));
    m_viewport->setMinimumWidth(240);
    // With the horizontal size hint ignored, changing to a wider form does not shift the splitter;
    // only the minimum of 240 pixels still holds.
    m_viewport->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_placeholder = new QLabel(m_viewport);
    m_texts->set(m_placeholder, "text",
        QT_TR_NOOP("To view or edit contact info, click onto user in the middle section of this window. "));
    m_placeholder->setObjectName(QStringLiteral("lblPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_placeholder->setMargin(60);
    m_cardView = new CardViewForm(m_viewport);
    m_cardEdit = new CardEditForm(m_viewport);
    m_directoryEdit = new DirectoryPeerEditForm(m_viewport);
    m_groupView = new GroupViewForm(m_viewport);
    m_groupEdit = new GroupEditForm(m_viewport);
    m_viewport->addWidget(m_placeholder);
    m_viewport->addWidget(m_cardView);
    m_viewport->addWidget(m_cardEdit);
    m_viewport->addWidget(m_groupView);
    m_viewport->addWidget(m_groupEdit);
    m_viewport->addWidget(m_directoryEdit);
    m_viewport->setCurrentWidget(m_placeholder);
    // Extra width goes to the contacts side: the folder pane has a stretch of 0 and keeps its
    // width when the window grows.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 20);
    m_viewPortSplitter->setStretchFactor(1, 1);

    connect(m_cardView, &CardViewForm::friendAdd, this, &ContactsWidget::onFriendAdd);
    connect(m_cardView, &CardViewForm::friendRemove, this, &ContactsWidget::onFriendRemove);
    connect(m_cardView, &CardViewForm::contactAdd, this, &ContactsWidget::onContactAdd);
    connect(m_cardView, &CardViewForm::contactRemove, this, &ContactsWidget::onContactRemove);
    connect(m_cardView, &CardViewForm::callRequested, this, &ContactsWidget::callNumber);
    connect(m_groupView, &GroupViewForm::groupDelete, this, &ContactsWidget::onGroupDelete);
    // Save follows the input as it is typed. This uses m_editSave, which buildToolbar() has
    // already created; onContactEdit() makes the same name check once when the editor opens.
    connect(m_groupEdit, &GroupEditForm::groupNameChanged, this,
        [this](const QString& name) { m_editSave->setEnabled(StringUtils::isValidContactsGroupName(name)); });
    connect(m_cardEdit, &CardEditForm::validityChanged, this,
        [this](CardEditForm::InputValidity validity) { m_editSave->setEnabled(validity == CardEditForm::Valid); });
    // Connected only after setModel(), because setting a model gives the view a new selection
    // model and a connection to the earlier one would stay silent.
    connect(
        m_folders->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ContactsWidget::onFolderChanged);
    m_folderActions = new ContactFolderActions(*this);
    // The actions get the delegate and the tree here and their account later, from bindAgent().
    m_folderActions->setDelegate(folderDelegate);
    m_folderActions->setTreeView(m_folders);
    connect(folderButton(QStringLiteral("btnFolderCreate")), &QToolButton::clicked, m_folderActions,
        &ContactFolderActions::createFolderClicked);
    connect(folderButton(QStringLiteral("btnFolderSubscribe")), &QToolButton::clicked, m_folderActions,
        &ContactFolderActions::subscribeFolderClicked);
    connect(m_list, &QListView::doubleClicked, this, &ContactsWidget::onContactDoubleClickEdit);
    // preparePeerMenu() finds the entries by position: 0 adds a friend, 1 removes one, 2 is the
    // group submenu and 3 edits. A new entry placed before "Edit" shifts these numbers and has to
    // be followed there.
    m_peerMenu = new QMenu(this);
    m_peerMenu->setObjectName(QStringLiteral("peerMenu"));
    connect(m_peerMenu->addAction(tr("Add as Friend")), &QAction::triggered, this, &ContactsWidget::onFriendAdd);
    connect(
        m_peerMenu->addAction(tr("Remove from Friends")), &QAction::triggered, this, &ContactsWidget::onFriendRemove);
    m_groupMenu = m_peerMenu->addMenu(tr("Change group..."));
    connect(m_groupMenu, &QMenu::triggered, this, &ContactsWidget::onFriendUpdateGroup);
    connect(m_peerMenu->addAction(tr("Edit")), &QAction::triggered, this, &ContactsWidget::onContactEdit);
    m_peerMenu->addSeparator();
    connect(m_peerMenu->addAction(tr("Export")), &QAction::triggered, this, &ContactsWidget::exportVcf);
    // List and table share one menu handler, since both views work on the same selection model.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*> { m_list, m_table }) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, &ContactsWidget::onPeersContextMenu);
    }
    connect(m_table, &QTableView::doubleClicked, this, &ContactsWidget::onContactDoubleClickEdit);
    m_expandedFolders = new ExpandedFoldersSettings(QStringLiteral("ContactsWidget"), m_folders, this);
    initExpandConnects();
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &ContactsWidget::onAgentChanged);
    applyTheme();
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &ContactsWidget::applyTheme);
    // Binds the account that is already current; the signal connected above only reports later
    // changes.
    onAgentChanged();

    // What survives a restart, addressed by the object names: the pane sizes, the folder
    // pane's collapse and the view (list or table).
    m_persisted = { this, m_splitter, button(QStringLiteral("btnCollapseView")), button(QStringLiteral("btnTableView")),
        button(QStringLiteral("btnColumnView")), m_viewPortSplitter };
    // Restoring comes last, when the splitters and buttons to be set exist and the account's first
    // folder has been chosen.
    GuiApplicationSettings::instance()->loadSettings(m_persisted, QStringLiteral("ContactsWidget"), false);
    // The view the checked button names is the one shown.
    onViewModeChanged(button(QStringLiteral("btnTableView"))->isChecked() ? 1 : 0);
}

void ContactsWidget::initExpandConnects()
{
    // Renames and removals of every account's address books keep the remembered tree in step.
    const auto subscribe = [guard = QPointer<ExpandedFoldersSettings>(m_expandedFolders)](XIMSSAgent* agent) {
        // An account without a contacts manager or with another kind of address book is passed
        // over. The guard covers the case that the settings object is gone when a new account is
        // reported.
        auto* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
        auto* books = contacts ? qobject_cast<AddressBook*>(contacts->getAddressBook()) : nullptr;
        if (guard && books)
            guard->subscribeFolderManager(static_cast<FolderManager*>(books), agent->peer());
    };
    // Accounts already present are subscribed in this loop, those added later through the signal
    // below; each is registered under its own agent->peer().
    for (XIMSSAgent* agent : AgentManager::instance()->getAgents())
        subscribe(agent);
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, subscribe);
}

ContactsWidget::~ContactsWidget()
{
    // Saved first, while the splitters and buttons named in m_persisted still exist and show the
    // state the user left.
    GuiApplicationSettings::instance()->saveSettings(m_persisted, false);
    VCardHandler::Instance().removeHandler(m_vcardHandler);
    // The models go first: their rows leaving must not reach the page's half-destroyed widgets.
    bindAgent(nullptr);
}

void ContactsWidget::applyTheme()
{
    // The sheet carries the colours as text, so it is built anew; icon glyphs are not reached by
    // it and get their colour in the loop below.
    setStyleSheet(ContactsStyle::styleSheet());
    const QColor text = ThemeManager::instance()->color(ColorName::TxtMain);
    // Buttons without an icon of their own (text or picture buttons) take no icon colour.
    for (auto* folderButton : findChildren<QFontIconButton*>())
        if (folderButton->hasIconSettings())
            folderButton->setIconColor(text);
}

void ContactsWidget::buildFolderToolbar(QWidget* folderFrame)
{
    auto* bar = new QFrame(folderFrame);
    bar->setObjectName(QStringLiteral("frameFolderToolbar"));
    bar->setMinimumHeight(42);
    auto* layout = new QHBoxLayout(bar);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addStretch(1);
    // Text and tooltip go through m_texts, so both follow the interface language. The object name
    // is what folderButton() later searches for.
    const auto make = [this, bar, layout](const char* name, const char* text, const char* tip, int codePoint) {
        auto* folderButton = new QFontIconButton(bar);
        folderButton->setObjectName(QString::fromLatin1(name));
        m_texts->set(folderButton, "text", text);
        m_texts->set(folderButton, "toolTip", tip);
        folderButton->setIconSize(QSize(24, 24));
        folderButton->setIcon(static_cast<LibFontAwesome::Glyph>(codePoint));
        folderButton->setAutoRaise(true);
        layout->addWidget(folderButton);
        return folderButton;
    };
    make("btnFolderCreate", QT_TR_NOOP("New Folder"), QT_TR_NOOP("Create folder"), 0xF65E)
        ->setToolButtonStyle(Qt::ToolButtonIconOnly);
    make("btnFolderSubscribe", QT_TR_NOOP("Subscribe"), QT_TR_NOOP("Subscribe to folder"), 0xF509)
        ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The frame's vertical layout already holds the tree, so the bar lands below it.
    folderFrame->layout()->addWidget(bar);
}

void ContactsWidget::buildToolbar(QWidget* toolbar)
{
    auto* layout = new QHBoxLayout(toolbar);
    layout->setSpacing(8);
    layout->setContentsMargins(8, 0, 8, 0);
    // The collapse button stands outside the stacked pages and so remains in place while the
    // toolbar shows the editing buttons.
    auto* collapse = new LibUi::ToolbarButton(toolbar);
    collapse->setObjectName(QStringLiteral("btnCollapseView"));
    makeCollapseButton(collapse);
    collapse->setToolTip(tr("Hide folders"));
    layout->addWidget(collapse);
    connect(collapse, &LibUi::AbstractButton::toggled, this, &ContactsWidget::onCollapseView);

    // The two pages are switched by number: 0 holds the default buttons and 1 Cancel and Save.
    // keyPressEvent() and the Ctrl+S shortcut read the number to tell whether an editor is open,
    // so the order of the addWidget() calls counts.
    m_toolbarPages = new QStackedWidget(toolbar);
    m_toolbarPages->setObjectName(QStringLiteral("swToolbar"));
    // The toolbar never widens the page: on a narrow window its buttons are cut, not the panes.
    m_toolbarPages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_toolbarPages, 1);

    auto* defaults = new QWidget(m_toolbarPages);
    defaults->setObjectName(QStringLiteral("pageDefaultButtons"));
    auto* row = new QHBoxLayout(defaults);
    row->setSpacing(4);
    row->setContentsMargins(0, 0, 0, 0);
    m_search = new ContactsSearchWidget(defaults);
    m_search->setObjectName(QStringLiteral("searchWidget"));
    m_search->setPlaceholderText(tr("Search Contacts"));
    row->addWidget(m_search);
    row->addStretch();
    auto* chat = toolbarButton(m_texts, defaults, "btnChat", QT_TR_NOOP("Chat"), Glyph::Comment);
    auto* audioCall = toolbarButton(m_texts, defaults, "btnAudioCall", QT_TR_NOOP("Audio Call"), Glyph::Phone);
    auto* videoCall = toolbarButton(m_texts, defaults, "btnVideoCall", QT_TR_NOOP("Video Call"), Glyph::Video);
    auto* email = toolbarButton(m_texts, defaults, "btnEmail", QT_TR_NOOP("Email"), Glyph::Envelope);
    email->setEnabled(false);
    auto* edit = toolbarButton(m_texts, defaults, "btnContactEdit", QT_TR_NOOP("Edit"), Glyph::PenToSquare);
    auto* friendAdd = toolbarButton(m_texts, defaults, "btnFriendAdd", QT_TR_NOOP("Add Friend"), Glyph::UserGroup);
    auto* contactAdd = toolbarButton(
        m_texts, defaults, "btnContactAdd", QT_TR_NOOP("New Contact"), Glyph::UserPlus, QStringLiteral("Ctrl+N"));
    auto* group = toolbarButton(
        m_texts, defaults, "btnContactGroup", QT_TR_NOOP("New Group"), Glyph::Users, QStringLiteral("Ctrl+G"));
    group->setEnabled(false);
    auto* columns = toolbarButton(m_texts, defaults, "btnColumnView", QT_TR_NOOP("Columns"), Glyph::TableColumns);
    auto* table = toolbarButton(m_texts, defaults, "btnTableView", QT_TR_NOOP("Table"), Glyph::RectangleList);
    auto* refresh = toolbarButton(
        m_texts, defaults, "btnRefresh", QT_TR_NOOP("Refresh"), Glyph::ArrowsRotate, QStringLiteral("Ctrl+R"));
    refresh->setEnabled(false);
    columns->setCheckable(true);
    columns->setChecked(true);
    table->setCheckable(true);
    edit->setEnabled(false);
    contactAdd->setEnabled(false);
    // "New Contact" has a drop-down part of its own: its one entry imports a card file.
    QAction* import = contactAdd->menu()->createAction(tr("Import..."), LibUi::MakeContextMenuIcon(Glyph::FileImport));
    import->setObjectName(QStringLiteral("actionImport"));
    contactAdd->setPopupMode(LibUi::AbstractButton::PopupMode::MenuButtonPopup);
    // Detaches the page into a window of its own (the main window moves it).
    auto* undock = new LibUi::ToolbarButton(defaults);
    undock->setObjectName(QStringLiteral("btnUndock"));
    undock->setText(tr("Undock"));
    // On a narrow page the last buttons move into the menu of a "more" button in front of "Undock".
    auto* more = toolbarButton(m_texts, defaults, "btnToolbarMore", QT_TR_NOOP("More"), Glyph::Ellipsis);
    more->setToolTip(tr("More"));
    m_toolbarOverflow = new ToolbarOverflow(defaults, m_search, readableSearchWidth(m_search), more);
    // The groups stand in the order shown in the row, and each is closed by its own line: eleven
    // buttons and five lines. The same list goes to the overflow, so a button added here reaches
    // both the row and the "more" menu's bookkeeping.
    const QList<QList<QWidget*>> groups { { chat, audioCall, videoCall, email }, { edit },
        { friendAdd, contactAdd, group }, { columns, table }, { refresh } };
    for (const QList<QWidget*>& buttons : groups) {
        QFrame* line = separator(defaults);
        for (QWidget* button : buttons)
            row->addWidget(button);
        row->addWidget(line);
        m_toolbarOverflow->addGroup(buttons, line);
    }
    row->addWidget(more);
    row->addWidget(undock);
    m_toolbarOverflow->addKept(undock);
    // The undock button is given to the base class, which is why no click handler for it is
    // connected here.
    setUndockButton(undock);
    m_toolbarPages->addWidget(defaults);

    auto* editing = new QWidget(m_toolbarPages);
    editing->setObjectName(QStringLiteral("pageContactEditButtons"));
    auto* editRow = new QHBoxLayout(editing);
    editRow->setContentsMargins(8, 0, 16, 0);
    editRow->addStretch();
    auto* cancel = toolbarButton(m_texts, editing, "btnEditCancel", QT_TR_NOOP("Cancel"), Glyph::ArrowLeft);
    m_editSave = toolbarButton(
        m_texts, editing, "btnEditSave", QT_TR_NOOP("Save"), Glyph::FloppyDisk, QStringLiteral("Ctrl+S"));
    editRow->addWidget(cancel);
    editRow->addWidget(separator(editing));
    editRow->addWidget(m_editSave);
    m_toolbarPages->addWidget(editing);

    connect(email, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onEmailClicked);
    connect(chat, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onChatClicked);
    connect(audioCall, &LibUi::AbstractButton::clicked, this, [this] { onCallClicked(false); });
    connect(videoCall, &LibUi::AbstractButton::clicked, this, [this] { onCallClicked(true); });
    connect(AgentManager::instance(), &AgentManager::modulesChanged, this,
        [this](XIMSSAgent* agent, const AgentModules& modules) {
            // The signal arrives for any account; only the one shown may change this toolbar.
            if (agent && agent == m_agent)
                applyModules(modules);
        });
    // No contact is selected yet, so an empty address turns chat and both calls off.
    enablePeerActions(QString());
    connect(refresh, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onRefreshClicked);
    connect(edit, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onContactEdit);
    connect(friendAdd, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onAddUpdateBuddyClicked);
    connect(contactAdd, &LibUi::AbstractButton::clicked, this, &ContactsWidget::createContactClicked);
    connect(group, &LibUi::AbstractButton::clicked, this, &ContactsWidget::createContactGroup);
    connect(import, &QAction::triggered, this, &ContactsWidget::importVcf);
    connect(columns, &LibUi::AbstractButton::clicked, this, [this] { onViewModeChanged(0); });
    connect(table, &LibUi::AbstractButton::clicked, this, [this] { onViewModeChanged(1); });
    connect(cancel, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onContactEditCancel);
    connect(m_editSave, &LibUi::AbstractButton::clicked, this, &ContactsWidget::onContactEditSave);
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &ContactsWidget::onSearchTextChanged);
    // "Everywhere" changes the scope of a search under way; without a search text it does nothing.
    connect(m_search, &SearchWidgetBase::filterButtonClicked, this, [this] {
        if (m_contactModel && !m_contactModel->findString().isEmpty())
            onSearchTextChanged(m_contactModel->findString());
    });
    auto* save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(save, &QShortcut::activated, this, [this] {
        // The shortcut lives as long as the page, so it has to check for itself that the editing
        // page is shown and that the input is valid, as m_editSave reflects.
        if (m_toolbarPages->currentIndex() == 1 && m_editSave->isEnabled())
            onContactEditSave();
    });
    auto* create = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), this);
    // This key works even while the "New Contact" button is disabled: createContactClicked()
    // checks the folder and its rights itself and tells the user what is missing. Ctrl+G behaves
    // the same way with createContactGroup().
    connect(create, &QShortcut::activated, this, &ContactsWidget::createContactClicked);
    auto* newGroup = new QShortcut(QKeySequence(QStringLiteral("Ctrl+G")), this);
    connect(newGroup, &QShortcut::activated, this, &ContactsWidget::createContactGroup);
    auto* refreshKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        // onRefreshClicked() does not ask whether the book can refresh now; the button's state
        // holds that answer, so the key obeys it.
        if (button(QStringLiteral("btnRefresh"))->isEnabled())
            onRefreshClicked();
    });
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    connect(find, &QShortcut::activated, this, [this] { m_search->getLineEdit()->setFocus(); });
    applyShortcutTips(toolbar);
}

LibUi::ToolbarButton* ContactsWidget::button(const QString& objectName) const
{
    // Searches the whole page recursively and gives null for an unknown name or a button of
    // another type. Callers here use the result unchecked, so each name they pass must match one
    // set in buildToolbar().
    return findChild<LibUi::ToolbarButton*>(objectName);
}

QToolButton* ContactsWidget::folderButton(const QString& objectName) const
{
    // The counterpart of button() for the bar below the tree, whose buttons are QToolButtons and
    // not LibUi toolbar buttons.
    return findChild<QToolButton*>(objectName);
}

ContactsManager* ContactsWidget::contacts() const
{
    // Null without an account and also for an account without the contacts plugin. Commands
    // started from the page test for it before they do anything.
    return m_agent ? m_agent->getPlugin<ContactsManager>() : nullptr;
}

void ContactsWidget::inform(const QString& text)
{
    StyledMessageBox::information(this, QStringLiteral("Maerlune"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void ContactsWidget::storeAndSave(
    const QSharedPointer<UniquePeer>& record, const QSharedPointer<Kestrune::Mail::Mailbox>& folder)
{
    // Used when a dialog for a new record is accepted. The command is created first because
    // tryStoreLocalFor() takes it along with the record; if there is no command or the store
    // fails, nothing is sent.
    ContactsManager* manager = contacts();
    // The record's row and its queued save are kept together.
    auto* command = manager ? manager->createPeerCommand<AddressBookSave>(record) : nullptr;
    if (command && manager->tryStoreLocalFor(record, folder, command))
        command->exec();
}

// Sends one command of the given kind for an existing record, such as AddressBookSave or
// RosterRemove. A missing manager or a null record ends it quietly, so callers can pass the result
// of a failed cast.
template <class Command>
void ContactsWidget::run(const QSharedPointer<Peer>& peer)
{
    ContactsManager* manager = contacts();
    if (!manager || !peer)
        return;
    // A record removed only locally gives no command; it is skipped silently.
    if (auto* command = manager->createPeerCommand<Command>(peer))
        command->exec();
}

void ContactsWidget::onAgentChanged()
{
    bindAgent(AgentManager::instance()->getCurrentAgent());
}

// Moves the page to another account, or to none with null, which the destructor uses. Everything
// of the old account is released first, in reverse order of dependence, and the page is put into
// its empty state; only then are new models built. It may be called repeatedly, since each pointer
// is reset after its object is deleted.
void ContactsWidget::bindAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    m_cardView->setContactsManager(agent ? agent->getPlugin<ContactsManager>() : nullptr);
    m_groupView->setAgent(agent);
    applyModules(agent ? AgentModules(agent->modules()) : AgentModules());
    m_folderActions->setAgent(agent);
    // These connections come partly from the account's address book and domain book, which outlive
    // a change of the shown account. Left in place, the old account would go on updating this
    // page.
    for (const auto& connection : qAsConst(m_agentConnections))
        disconnect(connection);
    m_agentConnections.clear();
    if (m_contactSelection)
        m_contactSelection->disconnect(this);
    // The views let go of their models before anything is deleted. Then the selection model, the
    // proxy and the source model go in this order, each before the object it works on. The
    // pointers become null at once because the page's slots use them to see whether an account is
    // bound.
    m_list->setModel(nullptr);
    m_table->setModel(nullptr);
    delete m_contactSelection;
    m_contactSelection = nullptr;
    delete m_contactProxy;
    m_contactProxy = nullptr;
    delete m_contactModel;
    m_contactModel = nullptr;
    {
        // The old tree leaving is no choice of the user: the remembered folder stays as it is.
        const QSignalBlocker quiet(m_folders->selectionModel());
        // The proxy itself stays with the tree; it has to drop the old source before that model is
        // deleted.
        m_folderProxy->setSourceModel(nullptr);
        delete m_folderModel;
        m_folderModel = nullptr;
    }
    // The blocked selection model reported nothing, so both followers of the current folder are
    // told by hand. With an invalid index onFolderChanged() only disables the folder-dependent
    // buttons and returns.
    onFolderChanged(QModelIndex(), QModelIndex());
    m_folderActions->onCheckFolderContextMenu(QModelIndex(), QModelIndex());

    m_viewport->setCurrentWidget(m_placeholder);
    showDefaultButtons();
    // Without contacts the page ends here, with empty views, the placeholder and a cleared status
    // line.
    if (!agent || !agent->getPlugin<ContactsManager>()) {
        updateFolderStatusBar();
        return;
    }
    // Created before the folder tree is filled: choosing a folder runs onFolderChanged(), which
    // needs this model to start a query and would otherwise do nothing.
    m_contactModel = ConcatenateContactsPeerModel::createContactsPeerModel(agent, this);
    m_contactProxy = new ContactsPeerProxyModel(this);
    m_contactProxy->setSourceModel(m_contactModel);
    m_contactProxy->sort(0);
    m_list->setModel(m_contactProxy);
    m_table->setModel(m_contactProxy);
    // The address-book rows shown are checked on the server (the models' accessors ask nothing).
    VisibleRowsWatcher::watch(m_list);
    VisibleRowsWatcher::watch(m_table);
    // List and table share one selection model, so a change of view keeps the selected contacts
    // and one slot serves both. It is made for the proxy, and therefore its indexes are proxy
    // indexes.
    m_contactSelection = new QItemSelectionModel(m_contactProxy, this);
    m_list->setSelectionModel(m_contactSelection);
    m_table->setSelectionModel(m_contactSelection);
    connect(
        m_contactSelection, &QItemSelectionModel::selectionChanged, this, &ContactsWidget::onContactSelectionChanged);
    // The connections to models and books are collected, so that the next bindAgent() can cut them
    // all without knowing each one.
    m_agentConnections << connect(
        m_contactModel, &ConcatenateContactsPeerModel::selectStarted, this, &ContactsWidget::updateFolderStatusBar);
    m_agentConnections << connect(
        m_contactModel, &ConcatenateContactsPeerModel::selectFinished, this, &ContactsWidget::updateFolderStatusBar);
    m_agentConnections << connect(
        m_contactProxy, &QAbstractItemModel::layoutChanged, this, &ContactsWidget::checkContactsPlaceholder);
    // Inserted rows alone have to bring the list back from the "No results found" page, as an
    // address book may deliver them outside a query.
    m_agentConnections << connect(
        m_contactProxy, &QAbstractItemModel::rowsInserted, this, &ContactsWidget::checkContactsPlaceholder);
    m_agentConnections << connect(
        m_contactProxy, &QAbstractItemModel::modelReset, this, &ContactsWidget::checkContactsPlaceholder);
    // A search text still in the field applies to the new account as well. No query starts here;
    // that follows when a folder becomes current.
    m_contactModel->setFindString(m_search->getLineEdit()->text(), m_search->searchEverywhere());
    // The list follows the address books as they are read and changed.
    if (auto* books = qobject_cast<AddressBook*>(agent->getPlugin<ContactsManager>()->getAddressBook())) {
        if (ContactsPeerModel* list = m_contactModel->contactsModel()) {
            m_agentConnections << connect(books, &AddressBook::addedPeer, list, &ContactsPeerModel::insertPeer);
            m_agentConnections << connect(books, &AddressBook::removedPeer, list, &ContactsPeerModel::deletePeer);
            m_agentConnections << connect(books, &AddressBook::updatedPeer, list, [list](QSharedPointer<Peer> peer) {
                // A null record stands for many rows of a folder: they are read again.
                if (peer)
                    list->updatePeer(peer);
                else
                    list->select();
            });
        }
        // Connected after the list model, so the rows have been inserted when the status line
        // counts them; Qt calls direct connections in the order they were made.
        m_agentConnections << connect(books, &AddressBook::addedPeer, this, &ContactsWidget::updateFolderStatusBar);
        m_agentConnections << connect(books, &AddressBook::removedPeer, this, &ContactsWidget::updateFolderStatusBar);
    }

    if (DomainBook* domain = domainBook()) {
        m_agentConnections << connect(
            domain, &DomainBook::folderStateChanged, this, &ContactsWidget::onFolderStateChanged);
        m_agentConnections << connect(
            domain, &DomainBook::insertOrUpdatePeerList, this, &ContactsWidget::updateFolderStatusBar);
    }

    m_folderModel = ContactsFolderModel::createContactsFolderModel(agent, false, this);
    // Set only after the contact model is ready, because the tree may choose a current folder from
    // here on.
    m_folderProxy->setSourceModel(m_folderModel);
    m_folderProxy->sort(0, Qt::DescendingOrder);
    // The folder last chosen on this account, else the default address book, else the first.
    // Read before the tree is expanded: every expansion writes the remembered state.
    m_expandedFolders->load();
    m_folders->expandAll();
    // A valid index means a folder has been chosen already, and the default must not replace it.
    if (m_folders->currentIndex().isValid())
        return;
    QModelIndex initial;
    if (const auto book = agent->getPlugin<ContactsManager>()->defaultAddressBook())
        initial = m_folderProxy->mapFromSource(m_folderModel->mailboxItemIndex(book->fullName()));
    // The default book may be missing or have no row in the tree; both leave the index invalid,
    // and the first row takes its place. An empty tree leaves nothing chosen.
    if (!initial.isValid())
        initial = m_folderProxy->index(0, 0);
    m_folders->setCurrentIndex(initial);
}

void ContactsWidget::onViewModeChanged(int id)
{
    // Both buttons are set explicitly: a click on the one already active would uncheck it, and
    // here it is checked again, so exactly one remains checked. Mode 0 is the list with the
    // details beside it, any other mode the table with the details below.
    button(QStringLiteral("btnColumnView"))->setChecked(id == 0);
    button(QStringLiteral("btnTableView"))->setChecked(id != 0);
    m_list->setVisible(id == 0);
    m_table->setVisible(id != 0);
    m_viewPortSplitter->setOrientation(id == 0 ? Qt::Horizontal : Qt::Vertical);
}

void ContactsWidget::onCollapseView(bool checked)
{
    // The size tests make a repeated call harmless. For example, 300 and 700 collapse to 0 and
    // 1000; opening again gives the folder pane its minimum of 220 and the rest 780, not its
    // former 300.
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Every pane gets its size: a list naming only the folder pane would leave the other
    // pane's size to chance.
    if (checked && sizes.value(0) != 0) {
        // The splitter only accepts a width of 0 for a pane that may collapse, so this comes
        // before setSizes(). On opening the order is reversed, and from then on the user cannot
        // drag the pane shut.
        m_splitter->setChildrenCollapsible(true);
        m_splitter->setSizes({ 0, total });
    } else if (!checked && sizes.value(0) == 0) {
        const int folders = m_splitter->widget(0)->minimumWidth();
        m_splitter->setSizes({ folders, qMax(0, total - folders) });
        m_splitter->setChildrenCollapsible(false);
    }
}

void ContactsWidget::onSearchTextChanged(const QString& text)
{
    if (!m_contactModel)
        return;
    // The scope is read from the search field on each call, which lets the "Everywhere" button
    // start the same search again by passing the text unchanged.
    m_contactModel->setFindString(text, m_search->searchEverywhere());
    m_contactModel->select();
    // The query replaces the rows, so the details and the buttons tied to a selected contact are
    // reset rather than left pointing at a row that may be gone.
    m_viewport->setCurrentWidget(m_placeholder);
    button(QStringLiteral("btnContactEdit"))->setEnabled(false);
    button(QStringLiteral("btnEmail"))->setEnabled(false);
    enablePeerActions(QString());
}

ContactFolderItem* ContactsWidget::selectedFolderItem() const
{
    // Gives null both without a current row and for an item that is no contact folder; the dialogs
    // that create records stop in either case. Only the first case logs a warning.
    const QModelIndex current = m_folders->currentIndex();
    if (!current.isValid()) {
        qWarning() << "QModelIndex"
                   << "is not valid.";
        return nullptr;
    }
    return dynamic_cast<ContactFolderItem*>(current.data(FolderItemRole).value<BaseMailboxItem*>());
}

void ContactsWidget::onFolderChanged(const QModelIndex& current, const QModelIndex&)
{
    // The three creating buttons are disabled before the folder is examined, so an invalid index,
    // another kind of item or an unbound account leaves them off.
    folderButton(QStringLiteral("btnFolderCreate"))->setEnabled(false);
    button(QStringLiteral("btnContactAdd"))->setEnabled(false);
    button(QStringLiteral("btnContactGroup"))->setEnabled(false);
    auto* item = current.isValid()
        ? dynamic_cast<ContactFolderItem*>(current.data(FolderItemRole).value<BaseMailboxItem*>())
        : nullptr;
    if (!item || !m_contactModel)
        return;
    // The filter is set before select() below, so the query already runs for the new folder.
    m_contactModel->setFilterFolder(item->mailbox());
    // Contacts can be created in address books and directories, groups and subfolders in address
    // books only. createContactClicked() and createContactGroup() check the types again, since
    // their shortcuts do not pass through these buttons.
    button(QStringLiteral("btnContactAdd"))
        ->setEnabled(item->type() == ContactFolderItem::Address || item->type() == ContactFolderItem::Directory);
    button(QStringLiteral("btnContactGroup"))->setEnabled(item->type() == ContactFolderItem::Address);
    folderButton(QStringLiteral("btnFolderCreate"))->setEnabled(item->type() == ContactFolderItem::Address);
    // Sets the refresh button for the new folder, using the same path as the domain book's own
    // reports.
    onFolderStateChanged(item->fullName());
    m_contactModel->select();
    button(QStringLiteral("btnContactEdit"))->setEnabled(false);
    button(QStringLiteral("btnEmail"))->setEnabled(false);
    enablePeerActions(QString());
    m_viewport->setCurrentWidget(m_placeholder);
    showDefaultButtons();
    updateFolderStatusBar();
}

DomainBook* ContactsWidget::domainBook() const
{
    ContactsManager* manager = contacts();
    // Null when there is no account or its domain book is of another class; callers then treat the
    // folder as one that cannot be refreshed.
    return manager ? qobject_cast<DomainBook*>(manager->getDomainBook()) : nullptr;
}

void ContactsWidget::onFolderStateChanged(const QString& name)
{
    LibUi::ToolbarButton* refresh = button(QStringLiteral("btnRefresh"));
    const QModelIndex current = m_folders->currentIndex();
    auto* item = current.isValid()
        ? dynamic_cast<ContactFolderItem*>(current.data(FolderItemRole).value<BaseMailboxItem*>())
        : nullptr;
    if (!item) {
        refresh->setEnabled(false);
        return;
    }
    DomainBook* domain = domainBook();
    // Three conditions have to hold: a domain folder is current, the domain book exists and the
    // book says it can refresh. The order also keeps a missing book from being called.
    refresh->setEnabled(item->type() == ContactFolderItem::Domain && domain && domain->canRefreshFolder(name));
    updateFolderStatusBar();
}

void ContactsWidget::onRefreshClicked()
{
    const QModelIndex current = m_folders->currentIndex();
    auto* item = current.isValid()
        ? dynamic_cast<ContactFolderItem*>(current.data(FolderItemRole).value<BaseMailboxItem*>())
        : nullptr;
    DomainBook* domain = domainBook();
    // Asked again here because the current folder or the account may differ from the one for which
    // the button was enabled.
    if (!item || item->type() != ContactFolderItem::Domain || !domain)
        return;
    domain->refreshFolder(item->fullName());
    // The book's next report on the folder's state sets the button again.
    button(QStringLiteral("btnRefresh"))->setEnabled(false);
}

void ContactsWidget::applyModules(const AgentModules& modules)
{
    // The list is rebuilt in full on each call and handed over as a whole, so a module that has
    // come back simply no longer appears in it. An account with chats but without calls withdraws
    // the two call buttons and keeps "Chat".
    QList<QWidget*> withdrawn;
    if (!modules.hasModule(AgentModules::Module::Calls))
        withdrawn << button(QStringLiteral("btnAudioCall")) << button(QStringLiteral("btnVideoCall"));
    if (!modules.hasChats())
        withdrawn << button(QStringLiteral("btnChat"));
    m_toolbarOverflow->setWithdrawn(withdrawn);
}

void ContactsWidget::enablePeerActions(const QString& address)
{
    // An empty address means that there is no single person to reach and turns all three buttons
    // off.
    const ContactActions& actions = ContactActions::instance();
    // The device checks are callbacks that may be unset, so each is tested before it is called.
    // With a microphone but no camera, for instance, audio stays on and video off.
    const bool calls = !address.isEmpty() && m_agent && m_agent->hasModule(AgentModules::Module::Calls)
        && actions.hasAudioDevice && actions.hasAudioDevice();
    button(QStringLiteral("btnChat"))->setEnabled(!address.isEmpty());
    button(QStringLiteral("btnAudioCall"))->setEnabled(calls);
    button(QStringLiteral("btnVideoCall"))->setEnabled(calls && actions.hasCamera && actions.hasCamera());
}

void ContactsWidget::onChatClicked()
{
    const QList<QSharedPointer<Peer>> peers = selectedPeerItems();
    // Exactly one contact is needed. The check is repeated here although the button is off for
    // several, because the selection is read only at the moment of the click.
    if (peers.size() != 1 || !peers.first() || !m_agent)
        return;
    if (const auto& start = ContactActions::instance().startChat)
        start(m_agent, peers.first()->getPeer());
}

void ContactsWidget::onCallClicked(bool video)
{
    const QList<QSharedPointer<Peer>> peers = selectedPeerItems();
    if (peers.size() != 1 || !peers.first() || !m_agent) {
        qWarning() << "Invalid pointer to"
                   << "Peer";
        return;
    }
    // The call is started by a callback from outside the page; while none is set, the click has no
    // effect.
    if (const auto& start = ContactActions::instance().startCall)
        start(m_agent, peers.first(), video);
}

void ContactsWidget::onEmailClicked()
{
    // Collects the recipients of all selected rows. A group is opened into its members, and those
    // without an address are left out: a group of three with one such member gives two recipients.
    EmailComposePayload payload;
    for (const QSharedPointer<Peer>& peer : selectedPeerItems()) {
        if (!peer)
            continue;
        if (auto group = peer.dynamicCast<AddressGroupPeer>()) {
            for (const QSharedPointer<Peer>& member : group->members())
                if (member && !member->getPeer().isEmpty())
                    payload.addresses << Kestrune::Mail::Address::create(member->getPeer(), member->getDisplayName());
        } else {
            payload.addresses << Kestrune::Mail::Address::create(peer->getPeer(), peer->getDisplayName());
        }
    }
    // The mail module's composer opens a new message to them.
    EmailComposeSdk::Compose(payload);
}

void ContactsWidget::updateFolderStatusBar()
{
    // The busy indicator is set before either early return, so it also disappears when the account
    // is unbound.
    m_loading->setVisible(m_contactModel && m_contactModel->isSelected());
    if (!m_contactModel) {
        m_status->clear();
        return;
    }
    // While a query runs the method returns before checkContactsPlaceholder(), so a list that is
    // still empty does not count as "no results" here.
    if (m_contactModel->isSelected()) {
        m_status->setText(tr("Selecting data..."));
        return;
    }
    // The source model gives the total and the proxy what the search leaves. With 40 rows loaded
    // and 7 matching, the line reads "Found 7 out of 40 peers". In a server search the source
    // holds only hits, so just the shown number is given.
    const int total = m_contactModel->rowCount();
    const int shown = m_contactProxy ? m_contactProxy->rowCount() : 0;
    if (total == 0)
        m_status->clear();
    else if (m_contactModel->findString().isEmpty())
        m_status->setText(tr("Displaying %n peers", nullptr, total));
    else if (m_contactModel->isServerSearch())
        m_status->setText(tr("Found %n peers", nullptr, shown));
    else
        m_status->setText(tr("Found %1 out of %n peers", nullptr, total).arg(shown));
    checkContactsPlaceholder();
}

void ContactsWidget::checkContactsPlaceholder()
{
    // Looks at the proxy and not the source model: rows that are loaded but filtered out by the
    // search still count as nothing found.
    const bool rows = m_contactProxy && m_contactProxy->rowCount() > 0;
    m_searchPages->setCurrentIndex(rows ? 0 : 1);
}

QSharedPointer<Peer> ContactsWidget::selectedPeerItem() const
{
    // Reads the current row, which need not be the whole selection; commands for several contacts
    // use selectedPeerItems() instead.
    const QModelIndex current = m_contactSelection ? m_contactSelection->currentIndex() : QModelIndex();
    if (!current.isValid()) {
        qWarning() << "QModelIndex"
                   << "is not valid.";
        return {};
    }
    // The record is read from column 0, whichever table cell is current.
    auto peer = current.sibling(current.row(), 0).data(PeerRole).value<QSharedPointer<Peer>>();
    if (!peer)
        qWarning() << "Failed to convert"
                   << "QModelIndex"
                   << "to"
                   << "ContactPeerItem";
    return peer;
}

QList<QSharedPointer<Peer>> ContactsWidget::selectedPeerItems() const
{
    // Entries may be null if a row carries no record, so callers that use a record directly have
    // to test it.
    QList<QSharedPointer<Peer>> peers;
    if (!m_contactSelection)
        return peers;
    // Column 0 of each selected row, whether the view selected whole rows or single cells.
    for (const QModelIndex& index : m_contactSelection->selection().indexes())
        if (index.column() == 0)
            peers << index.data(PeerRole).value<QSharedPointer<Peer>>();
    return peers;
}

void ContactsWidget::onContactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Both arguments hold only the changes; the full selection is read from the model below.
    if (selected.isEmpty() && deselected.isEmpty())
        return;
    QModelIndexList rows;
    // Counting column 0 gives one entry per row. In the table a selected row yields an index for
    // each column, which would make a single contact look like several.
    for (const QModelIndex& index : m_contactSelection->selection().indexes())
        if (index.column() == 0)
            rows << index;
    LibUi::ToolbarButton* edit = button(QStringLiteral("btnContactEdit"));
    LibUi::ToolbarButton* email = button(QStringLiteral("btnEmail"));
    QSharedPointer<Peer> peer;
    if (!selected.isEmpty()) {
        // Rows newly added to the selection take precedence over those selected before, so the
        // contact just clicked is the one examined. When rows were only removed, the first
        // remaining one is used.
        const QModelIndex last = selected.indexes().last();
        if (!last.isValid())
            return;
        peer = last.sibling(last.row(), 0).data(PeerRole).value<QSharedPointer<Peer>>();
    } else if (rows.isEmpty()) {
        edit->setEnabled(false);
        email->setEnabled(false);
        enablePeerActions(QString());
        // With nothing selected the whole detail pane is hidden, not merely emptied; showing a
        // contact or an editor makes it visible again.
        m_viewport->hide();
        return;
    } else {
        peer = rows.first().data(PeerRole).value<QSharedPointer<Peer>>();
    }
    if (!peer) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return;
    }
    // For several rows the details stay as they are and only the buttons change: editing, chat and
    // calls go off, and mail depends on every row.
    if (rows.size() >= 2) {
        edit->setEnabled(false);
        // A chat or a call is with one person.
        enablePeerActions(QString());
        // Mail goes to everyone selected: a group without addresses, or an address-book
        // contact without e-mail, turns it off.
        bool mailable = true;
        for (const QModelIndex& row : qAsConst(rows)) {
            const auto selectedPeer = row.data(PeerRole).value<QSharedPointer<Peer>>();
            if (auto group = selectedPeer.dynamicCast<AddressGroupPeer>())
                mailable = group->hasValidEmails();
            else if (auto card = selectedPeer.dynamicCast<ExtendedPeer>();
                     card && kindOf(card) == ContactsManager::AddressBook)
                mailable = !card->getEmailsList().isEmpty();
            if (!mailable)
                break;
        }
        email->setEnabled(mailable);
        return;
    }
    const int kind = kindOf(peer);
    if (auto group = peer.dynamicCast<AddressGroupPeer>()) {
        edit->setEnabled(true);
        email->setEnabled(group->hasValidEmails());
        enablePeerActions(QString());
        // The form is made read-only before it gets the group; changes are made in m_groupEdit, a
        // separate page.
        m_groupView->setReadOnly(true);
        m_groupView->setGroup(group);
        m_viewport->show();
        m_viewport->setCurrentWidget(m_groupView);
        showDefaultButtons();
        return;
    }
    if (auto card = peer.dynamicCast<ExtendedPeer>()) {
        edit->setEnabled(kind == ContactsManager::AddressBook);
        // Only an address-book card can lack an e-mail address of its own; the other kinds are
        // mailed at the address that identifies them.
        email->setEnabled(kind != ContactsManager::AddressBook || !card->getEmailsList().isEmpty());
        m_cardView->setReadOnly(true);
        m_cardView->setPeer(card, kind);
        enablePeerActions(card->getPeer());
    } else if (auto entry = peer.dynamicCast<DirectoryPeer>()) {
        edit->setEnabled(true);
        email->setEnabled(true);
        m_cardView->setPeer(entry);
        enablePeerActions(entry->getPeer());
    } else {
        return;
    }
    m_viewport->show();
    m_viewport->setCurrentWidget(m_cardView);
    showDefaultButtons();
}

void ContactsWidget::showEditor(QWidget* editor)
{
    m_viewport->show();
    m_viewport->setCurrentWidget(editor);
    // Page 1 holds Cancel and Save, and this number is also what marks an edit in progress for
    // Escape and Ctrl+S.
    m_toolbarPages->setCurrentIndex(1);
    // Save starts enabled, whatever an earlier editor left behind. A caller whose record may be
    // invalid at the start has to correct this afterwards, as onContactEdit() does for groups.
    m_editSave->setEnabled(true);
}

void ContactsWidget::showDefaultButtons()
{
    m_toolbarPages->setCurrentIndex(0);
}

void ContactsWidget::onContactEdit()
{
    const QSharedPointer<Peer> peer = selectedPeerItem();
    if (!peer) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return;
    }
    // The record's class picks the editor form. Friends and domain users match none of the three
    // casts, so nothing opens for them.
    if (auto card = peer.dynamicCast<AddressPeer>()) {
        m_cardEdit->setExtendedPeer(card);
        showEditor(m_cardEdit);
    } else if (auto group = peer.dynamicCast<AddressGroupPeer>()) {
        m_groupEdit->setGroup(group);
        showEditor(m_groupEdit);
        // Has to follow showEditor(), which enables Save without a check.
        m_editSave->setEnabled(StringUtils::isValidContactsGroupName(m_groupEdit->groupName()));
    } else if (auto entry = peer.dynamicCast<DirectoryPeer>()) {
        m_directoryEdit->setPeer(entry);
        showEditor(m_directoryEdit);
    }
}

void ContactsWidget::onContactEditSave()
{
    // The form in the detail pane tells what is being edited, so no separate state is kept. Each
    // branch writes the fields into the record, sends the command and then shows the record in its
    // view.
    if (m_viewport->currentWidget() == m_cardEdit && m_cardEdit->peer()) {
        // Returns with the editor still open, so the input is kept for correction; the default
        // buttons come back only after a save. A group that cannot be saved takes the same way
        // out.
        if (m_cardEdit->validity() != CardEditForm::Valid)
            return;
        // The form's values have to be in the record before the command is created from it.
        m_cardEdit->save();
        run<AddressBookSave>(m_cardEdit->peer());
        m_cardView->setPeer(m_cardEdit->peer(), kindOf(m_cardEdit->peer()));
        m_viewport->setCurrentWidget(m_cardView);
    } else if (m_viewport->currentWidget() == m_groupEdit && m_groupEdit->group()) {
        if (!m_groupEdit->trySave()) {
            qWarning() << "Save contacts group failed!";
            return;
        }
        run<AddressBookSave>(m_groupEdit->group());
        m_groupView->setGroup(m_groupEdit->group());
        m_viewport->setCurrentWidget(m_groupView);
    } else if (m_viewport->currentWidget() == m_directoryEdit && m_directoryEdit->peer()) {
        m_directoryEdit->save();
        // An existing entry is changed, not added again.
        run<DirectoryPeerChange>(m_directoryEdit->peer());
        m_cardView->setPeer(m_directoryEdit->peer());
        m_viewport->setCurrentWidget(m_cardView);
    }
    showDefaultButtons();
}

void ContactsWidget::onContactEditCancel()
{
    // The editors are emptied without save() being called, and the view behind them is shown
    // again.
    if (m_viewport->currentWidget() == m_cardEdit) {
        m_cardEdit->clearFields();
        m_viewport->setCurrentWidget(m_cardView);
    } else if (m_viewport->currentWidget() == m_groupEdit) {
        m_groupEdit->clear();
        m_viewport->setCurrentWidget(m_groupView);
    } else if (m_viewport->currentWidget() == m_directoryEdit) {
        m_directoryEdit->clearFields();
        m_viewport->setCurrentWidget(m_cardView);
    }
    // An invalid input may have left Save disabled; this resets it for the next edit.
    m_editSave->setEnabled(true);
    showDefaultButtons();
}

void ContactsWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels an edit only while the editing toolbar is shown; otherwise the key goes on to
    // the base class.
    if (event->key() == Qt::Key_Escape && m_toolbarPages->currentIndex() == 1) {
        onContactEditCancel();
        return;
    }
    ModuleWidget::keyPressEvent(event);
}

void ContactsWidget::createContactClicked()
{
    // The target is the folder current in the tree. Each reason to refuse is checked before the
    // dialog opens, so the user does not fill in a card that has no place to go.
    ContactFolderItem* item = selectedFolderItem();
    ContactsManager* manager = contacts();
    if (!item || !manager) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return;
    }
    const auto folder = item->mailbox();
    if (!folder) {
        inform(tr("Select address book folder"));
        return;
    }
    if (item->type() != ContactFolderItem::Address && item->type() != ContactFolderItem::Directory) {
        inform(tr("Select address book folder or simple address book"));
        return;
    }
    // The rights are tested only for a folder that carries shared rights; any other folder passes.
    // createContactGroup() tests a different bit, 8 instead of 4.
    if (folder->hasSharedRights() && !(folder->sharedRights() & Kestrune::Environment::ACLTypes(4))) {
        inform(tr("Not enough rights to create a contact!"));
        return;
    }
    // The dialog lives on the stack for the duration of exec(), and its accepted signal runs the
    // lambda before exec() returns. The record is held by a shared pointer, so it survives the
    // dialog if it was stored.
    CardEditorDialog dialog(this);
    if (item->type() == ContactFolderItem::Directory) {
        auto entry = QSharedPointer<DirectoryPeer>::create();
        entry->setFolderName(folder->fullName());
        dialog.setDirectoryPeer(entry);
        connect(&dialog, &QDialog::accepted, this, [manager, entry, folder] {
            // The record's row and its queued add are kept together, in the directory book.
            auto* books = qobject_cast<DirectoryBook*>(manager->getDirectoryBook());
            auto* command = books ? manager->createPeerCommand<DirectoryPeerAdd>(entry) : nullptr;
            // Directory entries go through the directory book's own tryStoreLocalFor(), which is
            // why storeAndSave() is not used for them.
            if (command && books->tryStoreLocalFor(entry, folder, command))
                command->exec();
        });
    } else {
        auto contact = QSharedPointer<AddressPeer>::create();
        contact->setDisplayName(QString());
        contact->setFolderName(folder->fullName());
        dialog.setExtendedPeer(contact);
        connect(&dialog, &QDialog::accepted, this, [this, contact, folder] { storeAndSave(contact, folder); });
    }
    dialog.exec();
}

void ContactsWidget::onContactAdd()
{
    const QSharedPointer<Peer> peer = selectedPeerItem();
    ContactsManager* manager = contacts();
    if (!peer || !manager) {
        qWarning() << "Invalid pointer to"
                   << "Peer";
        return;
    }
    // The copy goes to the account's default address book, not to the folder shown, which may well
    // be a directory or the domain.
    const auto folder = manager->defaultAddressBook();
    if (!folder) {
        inform(tr("Select address book folder"));
        return;
    }
    // The new card starts from what the directory knows of the person.
    auto contact = QSharedPointer<AddressPeer>::create();
    if (const auto domain = peer.dynamicCast<DomainPeer>()) {
        // The card is filled first and the display name and address are set afterwards, so that
        // the card's contents do not overwrite them.
        contact->fillVCard(domain->toVCard());
        contact->setDisplayName(domain->getDisplayName());
        // The card is found under the user's address, as the directory's record is.
        if (contact->getPeer().isEmpty())
            contact->setPeer(domain->getPeer());
    } else if (const auto entry = peer.dynamicCast<DirectoryPeer>()) {
        contact->setPeer(entry->getPeer());
        contact->setDisplayName(entry->getDisplayName());
    }
    // Any other kind of record gives an empty card, which the user fills in; the folder is set in
    // every case.
    contact->setFolderName(folder->fullName());
    CardEditorDialog dialog(this);
    dialog.setExtendedPeer(contact);
    connect(&dialog, &QDialog::accepted, this, [this, contact, folder] { storeAndSave(contact, folder); });
    dialog.exec();
}

bool ContactsWidget::editContactModal(const QSharedPointer<Peer>& contact, QWidget* parent)
{
    CardEditorDialog dialog(parent);
    // Only reports whether the dialog was accepted and sends nothing, so saving is left to the
    // caller. A contact that is not an ExtendedPeer opens an empty card, and what is typed there
    // does not reach the contact passed in.
    if (const auto card = contact.dynamicCast<ExtendedPeer>()) {
        dialog.setExtendedPeer(card);
    } else {
        dialog.setExtendedPeer(QSharedPointer<AddressPeer>::create());
    }
    return dialog.exec() == QDialog::Accepted;
}

void ContactsWidget::createContactGroup()
{
    ContactFolderItem* item = selectedFolderItem();
    ContactsManager* manager = contacts();
    if (!item || !manager) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return;
    }
    const auto folder = item->mailbox();
    // Groups exist in address books only, so a directory is refused here although it takes single
    // contacts.
    if (!folder || item->type() != ContactFolderItem::Address) {
        inform(tr("Select address book folder"));
        return;
    }
    if (folder->hasSharedRights() && !(folder->sharedRights() & Kestrune::Environment::ACLTypes(8))) {
        inform(tr("Not enough rights to create a contact group!"));
        return;
    }
    // The new group is tied to its folder by name before the dialog opens; it is stored and sent
    // only when the dialog is accepted.
    auto group = QSharedPointer<AddressGroupPeer>::create();
    group->setDisplayName(QString());
    group->setFolderName(folder->fullName());
    CardGroupEditorDialog dialog(this);
    dialog.setPeer(group);
    connect(&dialog, &QDialog::accepted, this, [this, group, folder] { storeAndSave(group, folder); });
    dialog.exec();
}

void ContactsWidget::onGroupDelete()
{
    // The answer 0 stands for the first button, "Remove"; every other result leaves the group
    // alone.
    if (StyledMessageBox::question(this, tr("Remove group?"),
            tr("Are you sure you want to remove this group? This action is permanent!"), tr("Remove"), tr("Cancel"))
        != 0)
        return;
    // The group is taken from the form that raised the request and not from the list, whose
    // selection may hold other rows.
    const QSharedPointer<AddressGroupPeer> group = m_groupView->groupPeer();
    if (!group) {
        qWarning() << "Group instance pointer is not valid";
        return;
    }
    run<AddressBookRemove>(group);
    m_viewport->setCurrentWidget(m_placeholder);
}

void ContactsWidget::onContactDoubleClickEdit()
{
    // Opens the record in a dialog instead of the detail pane. Groups, cards and directory entries
    // each have their editor; with a friend, a domain user or no record the method returns without
    // showing one.
    const QSharedPointer<Peer> peer = selectedPeerItem();
    if (auto group = peer.dynamicCast<AddressGroupPeer>()) {
        CardGroupEditorDialog dialog(this);
        dialog.setPeer(group);
        if (dialog.exec() == QDialog::Accepted) {
            // The dialog works on the record itself, so after acceptance the same object is sent
            // and shown again.
            run<AddressBookSave>(group);
            m_groupView->setGroup(group);
        }
        return;
    }
    CardEditorDialog dialog(this);
    if (auto card = peer.dynamicCast<AddressPeer>())
        dialog.setExtendedPeer(card);
    else if (auto entry = peer.dynamicCast<DirectoryPeer>())
        dialog.setDirectoryPeer(entry);
    else
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An existing directory entry is changed in place; a new one would be a second entry.
    if (peer.dynamicCast<DirectoryPeer>())
        run<DirectoryPeerChange>(peer);
    else
        run<AddressBookSave>(peer);
    m_cardView->setPeer(peer.dynamicCast<ExtendedPeer>(), kindOf(peer));
    if (auto entry = peer.dynamicCast<DirectoryPeer>())
        m_cardView->setPeer(entry);
}

void ContactsWidget::onContactRemove()
{
    // The records are copied out of the selection before the question is shown, so the loop below
    // removes those the user was asked about.
    const QList<QSharedPointer<Peer>> peers = selectedPeerItems();
    if (peers.isEmpty())
        return;
    const bool one = peers.size() == 1;
    const int answer = StyledMessageBox::question(this, one ? tr("Remove contact?") : tr("Remove contacts?"),
        one ? tr("Are you sure you want to remove this user from your contact list? This action is permanent!")
            : tr("Are you sure you want to remove this users from your contact list? This action is permanent!"),
        tr("Remove"), tr("Cancel"));
    if (answer != 0)
        return;
    for (const QSharedPointer<Peer>& peer : peers) {
        // The detail pane is cleared before the command runs, so it does not keep showing a
        // contact that is being removed.
        m_viewport->setCurrentWidget(m_placeholder);
        if (peer.dynamicCast<DirectoryPeer>())
            run<DirectoryPeerDelete>(peer);
        else
            run<AddressBookRemove>(peer);
    }
}

void ContactsWidget::onFriendAdd()
{
    ContactsManager* manager = contacts();
    RosterManager* roster = manager ? manager->getRosterManager() : nullptr;
    // Contacts are handled one after another, and an obstacle ends the whole run. If the second of
    // three is already a friend, the first has been sent, the user is told about the second and
    // the third is not tried.
    for (const QSharedPointer<Peer>& peer : selectedPeerItems()) {
        if (!peer)
            continue;
        // A friend is identified by address, so a card without one cannot be sent. On "Yes" its
        // editor opens; the user adds the friend again after saving.
        if (auto card = peer.dynamicCast<AddressPeer>(); card && card->getPeer().isEmpty()) {
            const int answer = StyledMessageBox::question(this, tr("Unable to add user to friend list"),
                tr("Unable to add user to friend list because it is missing an email. Would you like to set email "
                   "now?"),
                tr("Yes"), tr("No"));
            if (answer == 0) {
                m_cardEdit->setExtendedPeer(card);
                showEditor(m_cardEdit);
            }
            return;
        }
        // The roster is searched by address, so a contact counts as a friend even if the selected
        // row comes from an address book.
        if (roster && roster->getPeer(peer->getPeer())) {
            inform(tr("Unable to add user to friend list because user with same address already exists."));
            return;
        }
        if (!manager)
            return;
        if (auto* command = manager->createPeerCommand<RosterSubBoth>(peer)) {
            // This quick way uses a fixed group; onAddUpdateBuddyClicked() lets the user choose
            // one in a dialog.
            command->setTargetGroup(QStringLiteral("Buddies"));
            command->exec();
        }
    }
}

void ContactsWidget::onFriendRemove()
{
    const QList<QSharedPointer<Peer>> peers = selectedPeerItems();
    ContactsManager* manager = contacts();
    RosterManager* roster = manager ? manager->getRosterManager() : nullptr;
    if (peers.isEmpty() || !roster)
        return;
    // One question covers the whole selection, with its wording chosen by the number of rows.
    const bool one = peers.size() == 1;
    if (StyledMessageBox::question(this, one ? tr("Remove friend?") : tr("Remove friends?"),
            one ? tr("Are you sure you want to remove this user from your friend list?")
                : tr("Are you sure you want to remove this users from your friend list?"),
            tr("Remove"), tr("Cancel"))
        != 0)
        return;
    for (const QSharedPointer<Peer>& peer : peers) {
        // The roster's own record is removed, whatever list the row came from.
        const QSharedPointer<RosterPeer> entry = peer ? roster->getPeer(peer->getPeer()) : nullptr;
        if (!entry) {
            inform(tr("This user doesn't seem to belong to your friend list."));
            qWarning() << "Trying to remove non Roster peer from Roster.";
            // The loop stops at the first contact without a roster entry. Friends before it in the
            // selection have already been sent for removal, those after it are left untouched.
            return;
        }
        run<RosterRemove>(entry);
    }
}

QMenu* ContactsWidget::preparePeerMenu()
{
    QModelIndexList rows;
    if (m_contactSelection)
        for (const QModelIndex& index : m_contactSelection->selection().indexes())
            if (index.column() == 0)
                rows << index;
    // Without a selected row no menu is offered, and onPeersContextMenu() then shows none.
    if (rows.isEmpty() || !rows.first().isValid())
        return nullptr;
    // The positions 0, 1 and 3 follow the order in which the constructor adds the entries; number
    // 2 is the group submenu, reached through its menuAction().
    const QList<QAction*> actions = m_peerMenu->actions();
    QAction* friendAdd = actions.at(0);
    QAction* friendRemove = actions.at(1);
    QAction* changeGroup = m_groupMenu->menuAction();
    QAction* edit = actions.at(3);
    // The menu is one object used again and again, so what the last selection hid or disabled is
    // undone before the new rules apply.
    for (QAction* action : actions) {
        action->setVisible(true);
        action->setEnabled(true);
    }
    const QSharedPointer<Peer> first = rows.first().data(PeerRole).value<QSharedPointer<Peer>>();
    if (!first) {
        qWarning() << "Invalid pointer to"
                   << "ContactPeerItem";
        return nullptr;
    }
    changeGroup->setVisible(false);
    friendAdd->setEnabled(false);
    friendRemove->setEnabled(false);
    edit->setVisible(rows.size() == 1
        && (first.dynamicCast<AddressPeer>() || first.dynamicCast<AddressGroupPeer>()
            || first.dynamicCast<DirectoryPeer>()));
    // Both flags start true and each record can only clear them. Friends alone leave allFriends,
    // cards alone leave canAdd. A friend together with a card clears both, and a group does so by
    // itself, so neither friendship entry is shown.
    bool allFriends = true;
    bool canAdd = true;
    for (const QSharedPointer<Peer>& peer : selectedPeerItems()) {
        if (!peer)
            continue;
        if (peer.dynamicCast<RosterPeer>()) {
            canAdd = false;
        } else if (peer.dynamicCast<AddressGroupPeer>()) {
            canAdd = false;
            allFriends = false;
        } else {
            allFriends = false;
        }
    }
    if (allFriends) {
        friendRemove->setEnabled(true);
        changeGroup->setVisible(true);
        // The groups are read anew each time the menu opens, since they change with the roster.
        // Clearing deletes the old entries, so m_newGroupAction has to be set again as well.
        m_groupMenu->clear();
        const QStringList groups = PeerSubscribeDialog::rosterGroups(contacts());
        for (const QString& group : groups)
            m_groupMenu->addAction(group);
        if (!groups.isEmpty())
            m_groupMenu->addSeparator();
        m_newGroupAction = m_groupMenu->addAction(tr("New Group..."));
    }
    friendAdd->setEnabled(canAdd);
    // One of the two friendship entries at most: the one the selection can take (a friend is
    // not added again, a contact that is no friend cannot be removed from the friends).
    friendAdd->setVisible(canAdd);
    friendRemove->setVisible(allFriends);
    return m_peerMenu;
}

void ContactsWidget::onPeersContextMenu()
{
    if (QMenu* menu = preparePeerMenu())
        menu->popup(QCursor::pos());
}

void ContactsWidget::onFriendUpdateGroup(QAction* action)
{
    ContactsManager* manager = contacts();
    const QList<QSharedPointer<Peer>> peers = selectedPeerItems();
    // value(0) gives a null pointer for an empty selection, where first() would not be allowed.
    const QSharedPointer<Peer> current = peers.value(0);
    if (!action || !manager || !current) {
        qWarning() << "Invalid pointer to"
                   << "Peer";
        return;
    }
    QString group = action->text();
    // Compared by pointer and not by text, so a roster group that happens to have the same name is
    // still treated as an ordinary group.
    if (action == m_newGroupAction) {
        const auto friendEntry = current.dynamicCast<RosterPeer>();
        // The dialog starts from the first selected friend and that friend's present group; the
        // group chosen there is then given to all selected friends.
        PeerSubscribeDialog dialog(manager, current, friendEntry ? friendEntry->getGroup() : QString(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        group = dialog.selectedGroup();
    }
    for (const QSharedPointer<Peer>& peer : peers) {
        if (auto* command = manager->createPeerCommand<RosterUpdateGroup>(peer)) {
            command->setGroup(group);
            command->exec();
        }
    }
}

void ContactsWidget::onAddUpdateBuddyClicked()
{
    ContactsManager* manager = contacts();
    if (!manager)
        return;
    PeerSubscribeDialog dialog(manager, this);
    // An accepted dialog may still come without a person, so both are checked before the record is
    // used.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedPeer())
        return;
    const QSharedPointer<Peer> peer = dialog.selectedPeer();
    RosterManager* roster = manager->getRosterManager();
    // An address already in the roster only changes its group, using the roster's own record; a
    // new one is subscribed with the chosen group. A second subscription for the same address is
    // thus avoided.
    if (roster && roster->getPeer(peer->getPeer())) {
        if (auto* command = manager->createPeerCommand<RosterUpdateGroup>(roster->getPeer(peer->getPeer()))) {
            command->setGroup(dialog.selectedGroup());
            command->exec();
        }
    } else if (auto* command = manager->createPeerCommand<RosterSubBoth>(peer)) {
        command->setTargetGroup(dialog.selectedGroup());
        command->exec();
    }
}

QString ContactsWidget::exportFileName(const Peer& peer)
{
    // A display name may hold characters that a file name cannot, so it is converted before the
    // extension is added.
    return Kestrune::safeFileName(peer.getDisplayOrPeerName()) + QStringLiteral(".vcf");
}

bool ContactsWidget::exportVcfTo(const QString& path)
{
    const QSharedPointer<Peer> peer = selectedPeerItem();
    // The tests run from left to right, so the record is only read and the file only written when
    // both a contact and a path exist. The result is false in all other cases.
    return peer && !path.isEmpty() && VCard::WriteFile(*peer, path);
}

void ContactsWidget::exportVcf()
{
    const QSharedPointer<Peer> peer = selectedPeerItem();
    if (!peer)
        return;
    // The contact is looked up again in exportVcfTo(), which keeps that method usable without the
    // file dialog.
    exportVcfTo(getSaveFileName(this, tr("Export"), exportFileName(*peer)));
}

bool ContactsWidget::importVcfFrom(const QString& path)
{
    ContactFolderItem* item = selectedFolderItem();
    // Cards can be imported into an address book only, although "New Contact" with its import
    // entry is also enabled for directories. The condition is checked after the file was chosen,
    // and the result is then false without a message.
    if (path.isEmpty() || !item || item->type() != ContactFolderItem::Address || !item->mailbox())
        return false;
    return m_vcardHandler->openFromFile(path, item->mailbox()->fullName());
}

void ContactsWidget::importVcf()
{
    importVcfFrom(getSelectedFile(this, tr("Import"), QString(), tr("VCard (*.vcf)")));
}

void ContactsWidget::changeEvent(QEvent* event)
{
    // The buttons' texts are set again first (by the kept texts); their tooltips follow them.
    if (event->type() == QEvent::LanguageChange && m_texts) {
        // The event can arrive while the page is being built, so both the texts and the toolbar
        // are tested before use.
        if (auto* toolbar = findChild<QWidget*>(QStringLiteral("toolbar")))
            applyShortcutTips(toolbar);
    }
    ModuleWidget::changeEvent(event);
}
