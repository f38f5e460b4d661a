/*
 * Drives the mail page: a folder tree, the messages as a list or a table, and a reading pane,
 * bound to the current account. Choosing a folder sets the mail model's filter and starts a
 * select; the model's reset then brings back the message last read in that folder. The current row
 * feeds the reading pane, the selected rows feed the action menu and the tool bar. Both message
 * views share one model and one selection model, so a change of layout keeps the selection. On a
 * change of account the old connections are dropped before new models are made and connected.
 */
#include "MailWidget.h"

#include "EmbeddedModuleMainWidget.h"

#include "Application/FileDialogs.h"
#include "EmailMenu.h"
#include "EmlFileOpener.h"
#include "FolderOperations/MailboxOperations.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/UtilityClasses/CollapseButton.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/ElidedToolButton.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/MailImageUtils.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "MailListFilter.h"
#include "MailReaderWidget.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWriter/MailWriterWidget.h"
#include "MailsCompactItemDelegate.h"
#include "MailsListItemDelegate.h"
#include "MailsTableItemDateDelegate.h"
#include "MailsTableItemFlagsDelegate.h"
#include "MailsTableItemSubjectDelegate.h"
#include "MessageTagsFilterWidget.h"
#include "ReaderStack.h"
#include "ReadingRoom.h"
#include "Ui_MailWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/EMail.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MessageTag.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/MessageStore.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/HtmlUtils.h"
#include "Utils/MailtoParser.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QDebug>
#include <QtCore/QMimeData>

#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <algorithm>
#include <utility>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initMailPageResources()
{
    // Registers the compiled-in resources by hand: when they are linked from a static library,
    // nothing else refers to their registration object and the linker may leave it out.
    Q_INIT_RESOURCE(MailPage);
}

using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using EmailAction = EmailMenu::EmailAction;

namespace {

// One settings group for two users: the store of expanded folders and the widget states restored
// in loadSettings.
const QString kGroup = QStringLiteral("MailWidget");
// Holds the layout mode as a number. The destructor writes it and loadSettings compares it with
// the data of the view menu's actions, so renumbering the modes would change the meaning of saved
// values.
const QString kViewLayoutKey = QStringLiteral("MailWidget/ViewLayout");
const QString kSortingSectionKey = QStringLiteral("MailWidget/tableViewEmails/sortingSection");
const QString kSortingOrderKey = QStringLiteral("MailWidget/tableViewEmails/sortingOrder");
/// Below this page width the less important tool bar buttons fold into "More".
constexpr int kToolbarFoldWidth = 1080;
/// The distance of the page's hints from the corner of the reader pane.
constexpr int kHintMargin = 8;
/// The reading pane's least width inside the page (its form gives 400 as a window of its own),
/// while the page has the room; less only beside the side pane on a narrow screen (ReadingRoom).
constexpr int kDockedReaderMinimumWidth = 360;

// Lets the code points below be written as plain hexadecimal numbers. The cast checks nothing: the
// caller must give a code that the icon font has.
LibFontAwesome::Glyph glyph(int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// Asked afresh at each call instead of being kept, because the current account can change during
// the page's life; onAgentChanged takes null as having no account.
Kestrune::Environment::XIMSSAgent* currentAgent()
{
    return AgentManager::instance()->getCurrentAgent();
}

// May be null like the account itself, so the methods that use it test the result first.
MailManager* currentMailManager()
{
    return MailManager::of(currentAgent());
}

// These columns hold a symbol in a width of 24 pixels (setupTableColumns), which leaves no room
// for a sort arrow; sorting by one of them hides the header's indicator.
bool isIconColumn(int column)
{
    return column == MailTableModel::Unread || column == MailTableModel::Favorite || column == MailTableModel::Priority
        || column == MailTableModel::Attachments;
}

} // namespace

// The delegates and the proxy model are made before the body runs, because init_MailboxView and
// init_EmailView install them. The other helpers are made in the body, in the order in which they
// need one another, and the saved settings come last.
MailWidget::MailWidget(QWidget* parent)
    : ModuleWidget(parent)
    , ui(new Ui_MailWidget)
    , _listDelegate(new MailsListItemDelegate(this))
    , _compactDelegate(new MailsCompactItemDelegate(this))
    , _subjectDelegate(new MailsTableItemSubjectDelegate(this))
    , _mailboxProxyModel(new MailboxItemProxyModel(this))
{
    initMailPageResources();
    setObjectName(QStringLiteral("MailWidget"));
    // Still empty here: initViewMenu puts the layout actions into it, and loadSettings looks for
    // the saved layout among them.
    _layoutGroup = new QActionGroup(this);
    ui->setupUi(this);
    // The count of the listed messages is made from the folder's state.
    (new LibUi::TranslatedTexts(this, "MailWidget"))->follow([this] { invokeMailboxStateChanged(nullptr); });

    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Mails));
    // The page does not dictate the main window's size: narrow pages fold the tool bar
    // (resizeEvent) and the panes keep their minimum widths by clipping.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With the width ignored, the layout may make the tool bar narrower than the sum of its
    // buttons; otherwise the page could not shrink far enough for resizeEvent to fold them.
    ui->toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui->gridLayout_5->setSizeConstraint(QLayout::SetNoConstraint);
    ui->splitter->setHandleWidth(1);
    ui->splitter_2->setHandleWidth(1);
    // The reading pane is made when first needed; till then the stack keeps its least width.
    _readingRoom = new ReadingRoom(*ui->splitter_2, { ui->listViewEmails, ui->mailFilters },
        *static_cast<ReaderStack*>(ui->stackedWidget), kDockedReaderMinimumWidth, this);
    ui->widgetEMailsLoadingAnimation->setSize(16);
    ui->widgetEMailsLoadingAnimation->hide();

    applyThemeStyle();
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &MailWidget::applyThemeStyle);

    // The search's filter shows the details hint, so the hint exists before the search is wired.
    _hintDetailsSearch = new HintDetailsSearch(this);
    _hintDetailsSearch->hide();

    // The menu comes first: the folder view's mover and the handlers connected in init_EmailView
    // work through _emailMenu.
    init_EmailContextMenu();
    init_MailboxView();
    init_EmailView();
    // The Context button opens the side pane beside the mail ("My Calendar" and the other
    // modules that offer a pane); the button's own glyph follows below.
    initEmbeddedModule(*ui->embeddedModule, *ui->btnContext, EmbeddedModule::Mail);
    // After the pane has taken its width (the connection above, made first).
    connect(ui->btnContext, &LibUi::ToolbarButton::toggled, this, &MailWidget::fitSidePane);
    init_ButtonIcons();
    // After init_EmailView, because the sort group made there is handed to the filter.
    initSearchWidget();
    // Nothing is selected yet, so the mail actions start switched off. This walks through the
    // menu's actions and therefore needs the menu; onEmailSelectionChanged switches the buttons on
    // again.
    disableEmailButtons();

    _hintFolderReader = new HintFolderReader(this);
    _hintFolderReader->hide();
    _hintFolderReader->show();
    // When a hint or the reader stack is shown, hidden, moved or resized, eventFilter calls
    // placeHints, so the hints stay in their corner and the strip kept free for them stays right.
    for (QWidget* watched : { static_cast<QWidget*>(_hintFolderReader), static_cast<QWidget*>(_hintDetailsSearch),
             static_cast<QWidget*>(ui->stackedWidget) })
        watched->installEventFilter(this);

    // Window scope makes Ctrl+O open the selected messages wherever the focus is in this window,
    // not just in the message views.
    _openShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(_openShortcut, &QShortcut::activated, this, &MailWidget::onCurrentEmailOpen);

    // Made after init_MailboxView, which creates the folder operations connected here, and before
    // onAgentChanged, which loads the expanded folders once the tree has the account's model.
    _expandedFoldersSettings = new ExpandedFoldersSettings(kGroup, ui->treeViewFolders, this);
    _expandedFoldersSettings->setFullNameRole(BaseMailboxItemModel::FullNameRole);
    _mailboxOperations->initExpandConnects(_expandedFoldersSettings);

    // The signal tells of later changes only, so the slot is called once by hand for the account
    // that is already current.
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &MailWidget::onAgentChanged);
    onAgentChanged();

    // The layout actions must exist before loadSettings, which restores the saved layout by
    // triggering one of them.
    initViewMenu();
    ui->btnCreate->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    ui->btnDelete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")));
    for (LibUi::ToolbarButton* button : { ui->btnCreate, ui->btnDelete }) {
        const QString shortcut = button == ui->btnCreate ? QStringLiteral("Ctrl+N") : QStringLiteral("Ctrl+Delete");
        // A button without a tool tip lends its text, so that the shortcut has something to
        // follow; the key is written in the platform's notation, for example "(Ctrl+N)" on
        // Windows.
        const QString tip = button->toolTip().isEmpty() ? button->text() : button->toolTip();
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(tip, QKeySequence(shortcut).toString(QKeySequence::NativeText)));
    }

    // Given as a function and not as finished text, so that the words are translated and the
    // actions read at the time the content is built.
    ui->hotkeysInfo->setContent([this] {
        ui->hotkeysInfo->setText(tr("No E-mail selected"), QString());
        ui->hotkeysInfo->addHotkeys(tr("E-mail Management"), explicitHotkeys());
        ui->hotkeysInfo->addHotkeys(tr("Writing E-mail"), implicitHotkeys());
    });
    ui->stackedWidget->setCurrentWidget(ui->hotkeysInfo);

    ui->labelLoadedMails->setLineLimiter(1);
    connect(ui->splitter, &QSplitter::splitterMoved, this, &MailWidget::onViewSplitterMoved);

    // The buttons for these three actions are connected below. That loop passes over a missing
    // action silently and its button would do nothing, so the gap is reported here.
    LIB_ASSERT(_emailMenu->action(EmailAction::Reply), "_emailMenu->action(EmailMenu::EmailAction::Reply)");
    LIB_ASSERT(_emailMenu->action(EmailAction::ReplyAll), "_emailMenu->action(EmailMenu::EmailAction::ReplyAll)");
    LIB_ASSERT(_emailMenu->action(EmailAction::Delete), "_emailMenu->action(EmailMenu::EmailAction::Delete)");

    connect(ui->btnCreate, &LibUi::ToolbarButton::clicked, this, &MailWidget::onEmailCreate);
    for (auto pair : { qMakePair(ui->btnReply, EmailAction::Reply), qMakePair(ui->btnReplyAll, EmailAction::ReplyAll),
             qMakePair(ui->btnDelete, EmailAction::Delete) }) {
        // The click is joined to the action's triggered signal, which goes past the action's own
        // enabled test. What keeps an unsuitable click out is the button's enabled state, copied
        // from the action in onEmailSelectionChanged.
        if (QAction* action = _emailMenu->action(pair.second))
            connect(pair.first, &LibUi::ToolbarButton::clicked, action, &QAction::triggered);
    }
    // Forward goes to a slot of the menu instead of to one fixed action, because the menu decides
    // which action the button stands for (forwardButtonAction).
    connect(ui->btnForward, &LibUi::ToolbarButton::clicked, _emailMenu, &EmailMenu::onEmailForwardTopBtn);
    connect(ui->btnCollapseView, &LibUi::ToolbarButton::toggled, this, &MailWidget::onCollapseView);

    _listFilter->connectControls();
    connect(ui->btnSortDirection, &QToolButton::toggled, this, &MailWidget::updateTableViewSortIndicator);

    // Runs when everything above is connected, so that the saved layout takes effect through the
    // same handler as a choice made in the view menu.
    loadSettings();
    ui->treeViewFolders->setFocus(Qt::OtherFocusReason);
}

// The state is saved while the widgets are still there to be read, and the account is disconnected
// before the page's members go.
MailWidget::~MailWidget()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    settings->saveSettings(_widgetsForState, false);
    settings->BaseApplicationSettings::setValue(kViewLayoutKey, static_cast<int>(_layoutMode));
    _listFilter->saveQuickFilters();
    // Not left to the QObject destructor: that one runs after this class's members are gone, and
    // it would not end the stored connections whose receiver is the manager and not the page.
    disconnectAgent();
    delete ui;
    // changeEvent, placeHints and eventFilter test this pointer before they use it, so it is reset
    // and not left dangling.
    ui = nullptr;
}

// Construction -------------------------------------------------------------------------------

void MailWidget::applyThemeStyle()
{
    // The place marks of the style sheet below stand for: %1 the page's surface, %2 the surface of
    // the folder side, %3 the main text, %4 the secondary text, %5 the thin lines, %6 the stronger
    // edge of the hints. The whole sheet is built again at each change of theme.
    ThemeManager* theme = ThemeManager::instance();
    const auto css
        = [](const QColor& c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); };
    // Lines are the secondary text colour laid thinly over the page's surface.
    const QColor surface = theme->color(ColorName::BgLight);
    const QColor ink = theme->color(ColorName::TxtAltSecondary);
    // Blends each channel in whole numbers: a surface value of 255 and an ink value of 100 at 15
    // percent give (255 * 85 + 100 * 15) / 100 = 231. At 0 percent the surface is left, at 100
    // percent the ink.
    const auto mix = [&surface, &ink](int percent) {
        return QColor((surface.red() * (100 - percent) + ink.red() * percent) / 100,
            (surface.green() * (100 - percent) + ink.green() * percent) / 100,
            (surface.blue() * (100 - percent) + ink.blue() * percent) / 100);
    };
    const QColor line = mix(15);
    // The panes take the theme's surfaces so that the theme's text colours stay readable.
    setStyleSheet(QStringLiteral(
        "QFrame#toolbar { background: %1; border: none; border-bottom: 1px solid %5; }"
        "QFrame#line_4, QFrame#line_5, QFrame#line_6, QFrame#line_7"
        " { background: %5; border: none; max-width: 1px; min-width: 1px; margin: 12px 0px; }"
        "QFrame#frameMailboxes, QTreeView#treeViewFolders, QFrame#frameFolderToolbar"
        " { background: %2; color: %3; border: none; }"
        "QFrame#frameEmailsTable, QFrame#mailFilters, QListView#listViewEmails, QTableView#tableViewEmails"
        " { background: %1; color: %3; border: none; }"
        "QTableView#tableViewEmails QHeaderView::section"
        " { background: %1; color: %4; border: none; border-bottom: 1px solid %5; padding-left: 6px; }"
        "QStackedWidget#stackedWidget, MailViewForm, HotkeysInfoWidget { background: %1; color: %3; }"
        "QLabel#labelLoadedMails, QLabel#lblFreeSpace, QToolButton#btnSortField { color: %4; }"
        "MessageTagsFilterWidget QToolButton#toolButtonTags { background: transparent; border: none; color: %3; }"
        // The hints float over the reader pane: they need a surface and an edge of their own.
        "HintWidget QFrame#frame { background: %1; border: 1px solid %6; border-radius: 8px; }"
        "QSplitter#splitter::handle, QSplitter#splitter_2::handle { background: %5; }")
                      .arg(css(surface), css(theme->color(ColorName::BgMedium)), css(theme->color(ColorName::TxtMain)),
                          css(ink), css(line), css(mix(35))));
}

// Makes the reading pane at the first call and returns the same one afterwards. Code that must not
// bring it into being, such as shownEmail and onAgentChanged, tests ui->widgetEmailContent
// instead.
MailViewForm* MailWidget::reader()
{
    if (!ui->widgetEmailContent) {
        auto* pane = new MailViewForm(ui->stackedWidget);
        pane->setObjectName(QStringLiteral("widgetEmailContent"));
        // onAgentChanged hands the account only to a pane that exists already, so a pane made
        // later takes the bound account here.
        pane->setAgent(_boundAgent);
        // Putting a widget into a stack that already has a page leaves the current page on show; a
        // caller that wants the pane seen makes it the current one itself.
        ui->stackedWidget->insertWidget(0, pane);
        ui->widgetEmailContent = pane;
        // Beside the folders and the list the pane is narrower than as a window of its own: it takes
        // the stack's least width of the moment, so that its making moves nothing.
        _readingRoom->fit();
    }
    return ui->widgetEmailContent;
}

// Asks without making the pane: as long as there is none, no message is shown and the result is
// null.
QSharedPointer<EMail> MailWidget::shownEmail() const
{
    return ui->widgetEmailContent ? ui->widgetEmailContent->email() : QSharedPointer<EMail>();
}

// Sets up the tree and its helpers once. onAgentChanged repeats the model steps with each
// account's own folder model, while the delegate, the folder operations and the drop settings
// stay.
void MailWidget::init_MailboxView()
{
    _mailboxProxyModel->setSourceModel(_mailboxModel);
    // The selection model must work on the same model as the view, since a view refuses one that
    // belongs to another model.
    _mailboxSelectionModel.setModel(_mailboxProxyModel);
    ui->treeViewFolders->setModel(_mailboxProxyModel);
    // Must follow setModel, which gives the view a new selection model of its own; in the other
    // order the shared one would be replaced.
    ui->treeViewFolders->setSelectionModel(&_mailboxSelectionModel);
    ui->treeViewFolders->sortByColumn(0, Qt::DescendingOrder);
    _mailboxDelegate = new MailboxItemDelegate(this);
    ui->treeViewFolders->setItemDelegate(_mailboxDelegate);
    // The folder menus, folder actions and the quota line.
    _mailboxOperations = new MailboxOperations(this);
    _mailboxOperations->setDelegate(_mailboxDelegate);
    _mailboxOperations->setMessageSelection(&_emailSelectionModel);
    _mailboxOperations->setQuotaLabels(ui->lblStorageIcon, ui->lblFreeSpace);
    // The folder operations move and copy messages through the menu's routine, the same one that
    // serves messages dropped on a folder (connectAgent).
    _mailboxOperations->setEmailMover([this](const QVector<QSharedPointer<EMail>>& emails, const QString& target,
                                          bool move) { _emailMenu->moveOrCopyEmails(emails.toList(), target, move); });
    // An item view gets its tool tip events through the viewport, so the filter sits there and not
    // on the view.
    ui->treeViewFolders->viewport()->installEventFilter(new QToolTipper(ui->treeViewFolders));
    connect(&_mailboxSelectionModel, &QItemSelectionModel::currentRowChanged, this, &MailWidget::onMailboxChanged);
    ui->treeViewFolders->setDragEnabled(true);
    ui->treeViewFolders->setAcceptDrops(true);
    ui->treeViewFolders->setDropIndicatorShown(true);
    // Must stay the last of these calls, because the mode sets dragging and dropping anew: with
    // DropOnly the tree accepts messages, but its folders cannot be dragged.
    ui->treeViewFolders->setDragDropMode(QAbstractItemView::DropOnly);
}

// Makes the action menu and the "More" menu. The latter shares the former's actions without owning
// them, so one action serves the context menu, the tool bar and "More" alike.
void MailWidget::init_EmailContextMenu()
{
    _emailMenu = EmailMenu::Create(this);
    _emailMenu->updateMenuByAgentChanged(currentAgent());
    if (QAction* print = _emailMenu->action(EmailAction::Print))
        connect(print, &QAction::triggered, this, &MailWidget::onEmailPrint);
    connect(_emailMenu, &EmailMenu::subjectToSearch, this, &MailWidget::onSubjectToSearch);
    // Signal to signal: the page passes the request on under its own name and leaves the answer to
    // whoever listens to the page.
    connect(_emailMenu, &EmailMenu::mailRuleRequested, this, &MailWidget::mailRuleRequested);

    _openEmlAction = new QAction(LibUi::MakeContextMenuIcon(glyph(0xF07C)), tr("Open Email..."), this);
    connect(_openEmlAction, &QAction::triggered, this, &MailWidget::onEmailOpenEml);
    _moreMenu = new LibUi::PopupMenu(this);
    for (QAction* action : _emailMenu->actions()) {
        // "Open Email..." belongs to the page and not to the action menu. It is slipped in just
        // before Save; without a Save action it would not appear here.
        if (action == _emailMenu->action(EmailAction::Save))
            _moreMenu->addActionWithoutOwnership(_openEmlAction);
        _moreMenu->addActionWithoutOwnership(action);
    }
}

// Prepares the list and the table for the one selection they share. Models are not set here but in
// onAgentChanged, as they belong to an account.
void MailWidget::init_EmailView()
{
    for (QAbstractItemView* view :
        { static_cast<QAbstractItemView*>(ui->listViewEmails), static_cast<QAbstractItemView*>(ui->tableViewEmails) }) {
        // Both the view and its viewport are watched: keys and focus changes reach the view, mouse
        // events reach the viewport. eventFilter tells the two apart.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, &MailWidget::onEmailDoubleClicked);
        connect(view, &QWidget::customContextMenuRequested, this, &MailWidget::onEmailContextMenu);
    }
    ui->tableViewEmails->viewport()->installEventFilter(new QToolTipper(ui->tableViewEmails));
    ui->listViewEmails->setItemDelegate(_listDelegate);
    for (int column :
        { MailTableModel::Unread, MailTableModel::Favorite, MailTableModel::Priority, MailTableModel::Attachments })
        ui->tableViewEmails->setItemDelegateForColumn(column, new MailsTableItemFlagsDelegate(this));
    ui->tableViewEmails->setItemDelegateForColumn(MailTableModel::Subject, _subjectDelegate);
    ui->tableViewEmails->setItemDelegateForColumn(MailTableModel::Date, new MailsTableItemDateDelegate(this));
    // One selection model serves both views, so these two connections are enough for the list and
    // the table. The current row decides what the pane shows, the selection decides what the menu
    // acts on.
    connect(
        &_emailSelectionModel, &QItemSelectionModel::currentRowChanged, this, &MailWidget::onEmailCurrentRowChanged);
    connect(&_emailSelectionModel, &QItemSelectionModel::selectionChanged, this, &MailWidget::onEmailSelectionChanged);

    // The sort menu serves the list layouts as the table header serves the table.
    _sortMenu = new LibUi::PopupMenu(this);
    _sortGroup = new QActionGroup(this);
    // The entry -1 is no column: it stands for the separator between the symbol columns and the
    // text columns.
    const QList<int> columns { MailTableModel::Unread, MailTableModel::Favorite, MailTableModel::Priority,
        MailTableModel::Attachments, -1, MailTableModel::From, MailTableModel::To, MailTableModel::Subject,
        MailTableModel::Date };
    for (int column : columns) {
        if (column < 0) {
            _sortMenu->addSeparator();
            continue;
        }
        QAction* action
            = _sortMenu->createAction(MailTableModel::localeColumnName(static_cast<MailTableModel::Column>(column)));
        action->setCheckable(true);
        // The column number ties the action to the table. The header's handler,
        // updateTableViewSortIndicator, setSortingOptionVisible and changeEvent all go by it.
        action->setData(column);
        _sortGroup->addAction(action);
        // Slots run in the order of their connection: first the header takes over the choice, with
        // its signals blocked, then the filter is applied. A choice in the menu thus leads to one
        // pass of the filter and not to two.
        connect(action, &QAction::triggered, this, &MailWidget::updateTableViewSortIndicator);
        connect(action, &QAction::triggered, this, &MailWidget::applyEmailsFilterFromGui);
    }
    // Sent when an action is triggered, not when code merely checks it. The header's handler and
    // onMailboxChanged use setChecked and must therefore set the button's text themselves.
    connect(_sortGroup, &QActionGroup::triggered, this,
        [this](QAction* action) { ui->btnSortField->setText(action->text()); });
    connect(ui->btnSortField, &QToolButton::clicked, this, [this] {
        const QPoint corner = ui->btnSortField->mapToGlobal(QPoint(0, ui->btnSortField->height() - 1));
        _sortMenu->popup(corner + QPoint(0, 8));
    });
    // The page starts with senders, like the table, whose To column setupTableColumns hides.
    // showSendersOrRecipients exchanges the two options together with the columns.
    setSortingOptionVisible(MailTableModel::To, false);
    // The way back from the table: a click on a header section is carried over to the sort menu
    // and the direction button, and then the filter is applied. Both layouts so keep one common
    // sorting.
    connect(
        ui->tableViewEmails->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
        [this](int column, Qt::SortOrder order) {
            for (QAction* action : _sortGroup->actions()) {
                if (action->data().toInt() == column) {
                    // setChecked sends toggled but not triggered, so the menu's handlers stay
                    // quiet and the filter is not applied a second time from there.
                    if (!action->isChecked())
                        action->setChecked(true);
                    ui->btnSortField->setText(action->text());
                }
            }
            {
                // Without the block the button's toggled signal would run
                // updateTableViewSortIndicator in the middle of this change and set the header
                // again.
                const QSignalBlocker blocker(ui->btnSortDirection);
                ui->btnSortDirection->setChecked(order == Qt::DescendingOrder);
            }
            ui->tableViewEmails->horizontalHeader()->setSortIndicatorShown(!isIconColumn(column));
            applyEmailsFilterFromGui();
        },
        Qt::DirectConnection);
}

void MailWidget::init_ButtonIcons()
{
    makeCollapseButton(ui->btnCollapseView);
    // The view and context glyphs of the design (U+E24E, U+E24F) and the forward glyph U+F356
    // are not in the free icon font the program ships (not in its regular face); these free
    // ones stand for them.
    ui->btnCreate->setFontAwesomeIcon(glyph(0xF044));
    ui->btnReply->setFontAwesomeIcon(glyph(0xF3E5));
    ui->btnReplyAll->setFontAwesomeIcon(glyph(0xF122));
    ui->btnForward->setFontAwesomeIcon(glyph(0xF14D));
    ui->btnTags->setFontAwesomeIcon(glyph(0xF02B));
    ui->btnMore->setFontAwesomeIcon(glyph(0xF13A));
    ui->btnDelete->setFontAwesomeIcon(glyph(0xF2ED));
    ui->btnView->setFontAwesomeIcon(glyph(0xF0DB));
    ui->btnContext->setFontAwesomeIcon(glyph(0xF152));
    ui->btnExtra->setIcon(glyph(0xF055));
    ui->lblStorageIcon->setIcon(glyph(0xF0A0));
    ui->btnSortDirection->setIcon(glyph(0xF160));
    ui->btnSortDirection->setCheckedIcon(glyph(0xF161));
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    const QList<QPair<QFontIconButton*, int>> filters { { ui->toolButtonFilterAttachment, 0xF0C6 },
        { ui->toolButtonFilterUnseen, 0xF0E0 }, { ui->toolButtonFilterFavorite, 0xF005 },
        { ui->toolButtonFilterPriority, 0xF06A }, { ui->btnFilterCalendar, 0xF274 } };
    for (const auto& filter : filters) {
        filter.first->setIcon(glyph(filter.second));
        // The checked state keeps the glyph and changes its style to solid and its colour to the
        // accent, so a filter that is on stands out without moving anything.
        filter.first->setCheckedIcon(glyph(filter.second), accent, LibFontAwesome::Style::Solid);
    }

    connect(ui->btnTags, &LibUi::ToolbarButton::clicked, this, [this] {
        // Asked for at each click and not kept; when the menu has no tags menu to offer, the click
        // does nothing.
        if (LibUi::PopupMenu* tags = _emailMenu->tagsMenu())
            LibUi::PopupInTheCenter(*tags, *ui->btnTags);
    });
    connect(ui->btnMore, &LibUi::ToolbarButton::clicked, this,
        [this] { LibUi::PopupInTheCenter(*_moreMenu, *ui->btnMore); });
    setUndockButton(ui->btnWidgetUndock);
}

// Fills the view button's menu with the four layouts. The order of the entries is free, since an
// action is recognised by the mode in its data and not by its place.
void MailWidget::initViewMenu()
{
    _layoutGroup->setExclusive(true);
    LibUi::PopupMenu* menu = ui->btnView->menu();
    struct Entry
    {
        MailLayoutMode mode;
        const char* text;
        const char* icon;
    };
    // QT_TR_NOOP only marks the words for the translators; tr(entry.text) looks the translation up
    // when the action is made.
    const Entry entries[] = {
        { Compact, QT_TR_NOOP("Compact"), ":/Resources/Images/layout-columns-compact.svg" },
        { Columns, QT_TR_NOOP("Columns"), ":/Resources/Images/layout-columns.svg" },
        { List, QT_TR_NOOP("List"), ":/Resources/Images/layout-list.svg" },
        { Table, QT_TR_NOOP("Table"), ":/Resources/Images/layout-table.svg" },
    };
    for (const Entry& entry : entries) {
        QAction* action
            = menu->createAction(tr(entry.text), LibUi::MakeContextMenuIconFromSvg(QString::fromLatin1(entry.icon)));
        action->setCheckable(true);
        // Checks the mode the page starts with. The saved one follows when loadSettings triggers
        // its action.
        action->setChecked(entry.mode == _layoutMode);
        action->setData(static_cast<int>(entry.mode));
        _layoutGroup->addAction(action);
    }
    // The group's triggered signal comes once for a choice, whereas listening to toggled would
    // also report the action that loses its check.
    connect(_layoutGroup, &QActionGroup::triggered, this,
        [this](QAction* action) { setMailLayoutMode(static_cast<MailLayoutMode>(action->data().toInt())); });
    ui->btnView->setMenuHorizontalPosition(LibUi::AbstractButton::MenuHorizontalPosition::Center);
    ui->btnView->setMenuButtonDecorative(true);
}

void MailWidget::initSearchWidget()
{
    // The struct must be filled in before the filter is made from it. The widgets remain the
    // page's; the filter is given pointers to them.
    MailListFilterControls controls;
    controls.page = this;
    controls.searchWidget = ui->searchWidget;
    controls.toolButtonFilterAttachment = ui->toolButtonFilterAttachment;
    controls.toolButtonFilterUnseen = ui->toolButtonFilterUnseen;
    controls.toolButtonFilterFavorite = ui->toolButtonFilterFavorite;
    controls.toolButtonFilterPriority = ui->toolButtonFilterPriority;
    controls.btnFilterCalendar = ui->btnFilterCalendar;
    controls.sortGroup = _sortGroup;
    controls.btnSortDirection = ui->btnSortDirection;
    controls.detailsHint = _hintDetailsSearch;
    controls.tagFilter = ui->messageTagsWidget;
    _listFilter = new MailListFilter(controls, this);
    _listFilter->initSearchWidget();
    // Backspace and Delete edit the search text: the action menu's Delete shortcut
    // (Delete and Backspace on the page) must never take them from the field.
    ui->searchWidget->getLineEdit()->installEventFilter(this);
}

// Restores widget states, layout and quick filters, in this order, and applies the filter at the
// end, so that the list is selected with everything restored.
void MailWidget::loadSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // A missing section reads as -1, which no saved column uses: at the first start the sorting is
    // written as by date with the newest first. Later starts leave the stored sorting alone.
    if (settings->value(kSortingSectionKey, -1).toInt() == -1) {
        settings->BaseApplicationSettings::setValue(kSortingSectionKey, static_cast<int>(MailTableModel::Date));
        settings->BaseApplicationSettings::setValue(kSortingOrderKey, static_cast<int>(Qt::DescendingOrder));
    }
    // Stretch 0 against 100: when the page widens, the folder pane keeps its width and the mail
    // side takes the gain.
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 100);
    // The splitter gives width 0 only to a part that may collapse, and this is how onCollapseView
    // folds the folders.
    ui->splitter->setCollapsible(0, true);
    // The destructor saves this same list, so a widget added here is restored and saved alike.
    _widgetsForState = { this, ui->splitter, ui->splitter_2, ui->btnCollapseView, ui->tableViewEmails };
    settings->loadSettings(_widgetsForState, kGroup, false);

    // The stored number is compared with the actions' data. One that matches no layout triggers
    // nothing and leaves the page in the mode it has.
    const int layout = settings->value(kViewLayoutKey, 0).toInt();
    for (QAction* action : _layoutGroup->actions()) {
        if (action->data().toInt() == layout) {
            action->trigger();
            break;
        }
    }
    _listFilter->restoreQuickFilters();
    applyEmailsFilterFromGui();
}

// Account binding ----------------------------------------------------------------------------

void MailWidget::onAgentChanged()
{
    // Before anything else: the early returns below must not leave the previous account connected,
    // and connectAgent asserts that no connection is stored.
    disconnectAgent();
    auto* agent = currentAgent();
    MailManager* manager = MailManager::of(agent);
    if (!agent || !manager)
        return;
    // An account without a usable mail store has no list to show: the page keeps no
    // models for it and only follows its inbox count.
    if (!manager->getDbEngine().isOpen() || !manager->getDbEngine().tables().contains(QStringLiteral("Mails"))) {
        // Stored like the others, so the next change of account drops this connection too.
        _connections.push_back(connect(
            manager, &MailManager::inboxCountRequested, this, [this] { Q_EMIT unreadCountChanged(unreadCount()); }));
        return;
    }

    // The views hold the old models until the new ones are set below, and a model may be in the
    // middle of a signal; deleteLater puts the end off until control is back in the event loop.
    if (_mailboxModel)
        _mailboxModel->deleteLater();
    if (_emailModel)
        _emailModel->deleteLater();

    _mailboxModel = MailboxItemModel::createMailboxItemModel(agent, false, this);
    _mailboxProxyModel->setSourceModel(_mailboxModel);
    _mailboxSelectionModel.setModel(_mailboxProxyModel);
    _mailboxSelectionModel.clear();
    ui->treeViewFolders->setModel(_mailboxProxyModel);
    ui->treeViewFolders->setSelectionModel(&_mailboxSelectionModel);
    ui->treeViewFolders->sortByColumn(0, Qt::DescendingOrder);

    _emailModel = MailTableModel::createMailTableModel(agent, this);
    // Before the selection model takes the new model below: slots run in the order of connection,
    // so the page's handler for rows about to be removed still sees the old current row, before
    // the selection model moves it.
    connectAgent();

    _emailSelectionModel.setModel(_emailModel);
    _emailSelectionModel.clear();
    ui->tableViewEmails->setModel(_emailModel);
    ui->tableViewEmails->setSelectionModel(&_emailSelectionModel);
    ui->listViewEmails->setModel(_emailModel);
    ui->listViewEmails->setSelectionModel(&_emailSelectionModel);
    // A list view shows a single column of a table model; the subject stands for the row, and the
    // delegates draw the rest of the message.
    ui->listViewEmails->setModelColumn(MailTableModel::Subject);
    // The server is asked for what the shown rows lack (the model's accessors ask nothing).
    VisibleRowsWatcher::watch(ui->tableViewEmails);
    VisibleRowsWatcher::watch(ui->listViewEmails);

    // Kept for reader(), which may make the reading pane much later or not at all.
    _boundAgent = agent;
    // The old account's message is taken off the pane before the pane is given the new account, so
    // that the two do not mix.
    if (ui->widgetEmailContent) {
        ui->widgetEmailContent->clearEmailContext();
        ui->widgetEmailContent->setAgent(agent);
    }
    ui->stackedWidget->setCurrentWidget(ui->hotkeysInfo);

    // After connectAgent, so that the start and the answer of the request both find their
    // receivers connected.
    manager->freeSpaceRequest();
    // The new list gets the whole filter, the date range and the tags chosen so far included.
    _listFilter->setModel(_emailModel);

    // Sets the starting count of the hint. The handlers in connectAgent only add to it and take
    // from it, so it has to be right for the newly bound account.
    _hintDetailsSearch->setDontHaveDetailsCount(
        MailDbProvider(manager->getDbEngine())
            .selectCountFilterByDateAndDetails(QDateTime(QDate(1990, 1, 1), QTime(0, 0))));

    // The cache goes by folder name, and names such as "INBOX" recur in other accounts; an entry
    // left over would point at a message of the account before.
    _lastSelectedCache.clear();
    // Needs the model in the table: before that the header has no sections to set.
    setupTableColumns();
    _expandedFoldersSettings->load();
    _emailMenu->updateMenuByAgentChanged(agent);
    _mailboxOperations->setAgent(agent);
    _mailboxOperations->setTreeView(ui->treeViewFolders);
    // The first folder "INBOX" that is already known becomes current at once.
    if (_mailboxModel && _mailboxModel->hasMailboxItem(QStringLiteral("INBOX")) && _mailboxProxyModel->rowCount() > 0)
        ui->treeViewFolders->setCurrentIndex(_mailboxProxyModel->index(0, 0));
}

// Goes by the stored handles and not by sender or receiver, since the receivers differ: some are
// the page, others the folder operations or the manager.
void MailWidget::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : _connections)
        QObject::disconnect(connection);
    _connections.clear();
}

// Connects the page to the account's manager and to both models, and stores the handles for
// disconnectAgent. The exception is the trio made in followStoreChanges, which belongs to the
// manager. It runs after both models are made; if a model or the manager is missing, it connects
// nothing.
void MailWidget::connectAgent()
{
    LIB_ASSERT(_connections.empty(), "_connections.empty()");
    auto* agent = currentAgent();
    MailManager* manager = MailManager::of(agent);
    if (!agent || !manager || !_emailModel || !_mailboxModel)
        return;
    auto& c = _connections;
    using EmailPtr = QSharedPointer<EMail>;
    using EmailList = QVector<EmailPtr>;

    // The storage usage is answered on the transaction thread: the value crosses threads.
    qRegisterMetaType<MessageStore>("MessageStore");
    c.push_back(connect(manager, &MailManager::freeSpaceRequestStarted, this, [this] {
        ui->lblFreeSpace->setText(tr("Calculating available storage space..."));
        // changeEvent reads this mark to tell the waiting text from real figures when the language
        // changes.
        ui->lblFreeSpace->setProperty("calculating", true);
    }));
    c.push_back(connect(
        manager, &MailManager::requestedFreeSpace, _mailboxOperations, &MailboxOperations::onRequestedFreeSpace));
    // A page bound while the account was still signing in asks again once it is signed in,
    // so that the quota line does not stay on its first text.
    c.push_back(connect(agent, &Kestrune::Environment::XIMSSAgent::authorized, manager,
        qOverload<>(&MailManager::freeSpaceRequest), Qt::QueuedConnection));
    // Once every folder is loaded, every later change of the store asks for the usage again.
    // Sender and receiver are the manager, so these connections end with it.
    const auto followStoreChanges = [manager] {
        const auto folders = manager->mailboxes();
        // Runs after each folder read and goes no further until the list of folders is complete
        // and each folder is loaded. With ten folders, nine loaded and one pending, it returns and
        // waits for the next signal.
        if (folders.isEmpty() || manager->isReadingFolders())
            return;
        for (const auto& folder : folders)
            if (!folder || folder->getState() != Mailbox::Loaded)
                return;
        // This code may be reached many times; UniqueConnection keeps a repeated pass from
        // doubling the requests. Qt can recognise a repeat only for member functions, which is why
        // no lambdas are used here.
        connect(manager, &MailManager::emailAdded, manager, qOverload<EmailPtr>(&MailManager::freeSpaceRequest),
            Qt::UniqueConnection);
        connect(manager, &MailManager::emailListAdded, manager, qOverload<EmailList>(&MailManager::freeSpaceRequest),
            Qt::UniqueConnection);
        connect(manager, &MailManager::emailRemoved, manager, qOverload<EmailPtr>(&MailManager::freeSpaceRequest),
            Qt::UniqueConnection);
    };
    c.push_back(
        connect(manager, &FolderManager::finishedReadingMailboxes, manager, followStoreChanges, Qt::DirectConnection));
    // The folder's name is dropped, because the check looks at all folders and not at the one just
    // read. The direct call makes it at the moment of the signal.
    c.push_back(connect(
        manager, &FolderManager::finishedReadingMailbox, manager,
        [followStoreChanges](const QString&) { followStoreChanges(); }, Qt::DirectConnection));
    // Called once by hand for an account whose folders were already loaded before the page was
    // bound: no further signal may come for those.
    followStoreChanges();
    // The last argument asks for a move and not a copy, as in the mover given to the folder
    // operations: messages dropped on a folder leave their old one.
    c.push_back(connect(_mailboxModel, &MailboxItemModel::dropedEmails, this,
        [this](QList<EmailPtr> emails, const QString& target) { _emailMenu->moveOrCopyEmails(emails, target, true); }));
    c.push_back(
        connect(_mailboxModel, &MailboxItemModel::dropedEmail, this, [manager](EmailPtr email, const QString& target) {
            // Drops of a whole message onto a server folder keep it in the folder's store;
            // the local store's folders come with the local archive.
            if (!email || target.startsWith(BaseMailboxItem::localMailboxName()))
                return;
            auto* command = manager->createEmailCommandT<EmailCommandSave>(email);
            // The local copy is stored first and is tied to the command. If that fails, the
            // command is not run and nothing is sent for a message that the store does not hold.
            if (!manager->storeMailLocalFor(email, target, command)) {
                qCritical() << "Failed to save E-mail to local database!";
                return;
            }
            command->exec();
        }));
    c.push_back(connect(manager, &MailManager::emailAdded, this, [this](EmailPtr email) {
        // The hint counts messages without details, so one that arrives complete leaves the count
        // alone. The removal handler below makes the same test, or the count would drift.
        if (email && email->getDetails().isEmpty())
            _hintDetailsSearch->incDontHaveDetailsCount(1);
    }));
    c.push_back(connect(manager, &MailManager::emailListAdded, this,
        [this](EmailList list) { _hintDetailsSearch->incDontHaveDetailsCount(list.size()); }));
    c.push_back(connect(manager, &MailManager::emailRemoved, this, [this](EmailPtr email) {
        if (email && email->getDetails().isEmpty())
            _hintDetailsSearch->decDontHaveDetailsCount();
    }));
    c.push_back(connect(manager, &MailManager::emailRemoved, this, [this](EmailPtr email) {
        const EmailPtr shown = shownEmail();
        // The message on show has gone: without this the folder would still name it as the one to
        // return to after the next reset. Messages are compared by IID, as the signal may bring
        // another object for the same one.
        if (email && shown && shown->getIID() == email->getIID())
            _lastSelectedCache.remove(email->getMailboxName());
    }));
    c.push_back(connect(
        manager, &MailManager::emailUpdated, this,
        [this](EmailPtr email) {
            if (!email || !_emailModel)
                return;
            // Only an update of a selected message can change what the menu offers. One match is
            // enough, because onEmailSelectionChanged reads the whole selection again. The queued
            // call lets the update finish first.
            for (const QModelIndex& row : _emailSelectionModel.selectedRows()) {
                const auto selected = row.data(MailTableModel::EmailRole).value<EmailPtr>();
                if (selected && selected->getIID() == email->getIID()) {
                    onEmailSelectionChanged();
                    return;
                }
            }
        },
        Qt::QueuedConnection));
    c.push_back(
        connect(manager, &MailManager::emailAdded, this, qOverload<EmailPtr>(&MailWidget::onMailboxEmailCountChanged)));
    c.push_back(connect(
        manager, &MailManager::emailListAdded, this, qOverload<EmailList>(&MailWidget::onMailboxEmailCountChanged)));
    c.push_back(connect(
        manager, &MailManager::emailRemoved, this, qOverload<EmailPtr>(&MailWidget::onMailboxEmailCountChanged)));
    // Completes the choice at the end of onAgentChanged for an inbox that becomes known only
    // later. Row 0 is chosen, which relies on the proxy sorting INBOX to the top.
    c.push_back(connect(manager, &MailManager::mailboxAdded, this, [this](QSharedPointer<Mailbox> mailbox) {
        if (mailbox && mailbox->fullName() == QLatin1String("INBOX") && ui->treeViewFolders->model())
            ui->treeViewFolders->setCurrentIndex(ui->treeViewFolders->model()->index(0, 0));
    }));
    c.push_back(connect(
        _emailModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
            const int current = _emailSelectionModel.currentIndex().row();
            // Notes the block only when it contains the current row: with row 5 current and rows 4
            // to 6 going, 4 and 6 are kept for the handler of rowsRemoved. A block elsewhere is
            // not noted.
            if (first <= current && current <= last) {
                _removedFirst = first;
                _removedLast = last;
            }
        }));
    c.push_back(
        connect(_emailModel, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            // Only the block noted beforehand concerns the current row; after any other removal
            // the selection is left as it is.
            if (first != _removedFirst || last != _removedLast)
                return;
            _removedFirst = 0;
            _removedLast = 0;
            const QModelIndex current = _emailSelectionModel.currentIndex();
            // The current row has moved on to a neighbour, but being current does not make it
            // selected. Selecting it lets the menu act on the same message that the pane shows.
            if (current.isValid() && !_emailSelectionModel.isSelected(current))
                _emailSelectionModel.select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }));
    // Rows come and go without a new selection (a message moved, deleted, or no longer
    // meeting a quick filter): the line under the list follows them.
    c.push_back(connect(_emailModel, &QAbstractItemModel::rowsInserted, this, &MailWidget::updateMailboxState));
    c.push_back(connect(_emailModel, &QAbstractItemModel::rowsRemoved, this, &MailWidget::updateMailboxState));
    // The views and the selection model move the selection onto a neighbouring row when
    // the selected one goes, not always with a signal: the action menu reads it again.
    c.push_back(connect(_emailModel, &QAbstractItemModel::rowsRemoved, this, &MailWidget::onEmailSelectionChanged,
        Qt::QueuedConnection));
    c.push_back(connect(_emailModel, &MailTableModel::detailsLoaded, this, [this](EmailPtr email) {
        // Second half of the reading path: onEmailCurrentRowChanged has shown the header while the
        // details were loading, and the body follows here. The list layout has no pane on show,
        // and a pane that does not exist is not made for this.
        if (_layoutMode != List && ui->widgetEmailContent)
            ui->widgetEmailContent->presentLoadedDetails(email);
    }));
    c.push_back(connect(_emailModel, &MailTableModel::selectStarted, this, &MailWidget::updateMailboxState));
    c.push_back(connect(_emailModel, &MailTableModel::selectFinished, this, &MailWidget::updateMailboxState));
    // Rows that arrive or leave after the selection (a folder read, new mail, a deletion)
    // change the count under the list too.
    for (const auto rowsChanged : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved }) {
        c.push_back(connect(_emailModel, rowsChanged, this, &MailWidget::scheduleMailboxStateUpdate));
    }
    c.push_back(connect(
        _emailModel, &QAbstractItemModel::modelReset, this,
        [this] {
            // A reset drops the current row, so the folder's last read message is looked up in the
            // new list. When the search covers all folders, or the selected row has no mailbox,
            // there is no folder to return to and just the count is renewed. Queued, so that the
            // views have dealt with the reset before.
            BaseMailboxItem* item = selectedMailboxItem();
            if (isEnableFindEverywhere() || !item) {
                updateMailboxState();
                return;
            }
            invokeMailboxStateChanged(item);
            setFromLastSelectedCache(item->fullName());
        },
        Qt::QueuedConnection));
    c.push_back(connect(
        _emailModel, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            // A changed row may be among the selected ones. The first hit is enough, as the whole
            // selection is then read again.
            for (const QModelIndex& row : _emailSelectionModel.selectedRows()) {
                if (row.row() >= topLeft.row() && row.row() <= bottomRight.row()) {
                    onEmailSelectionChanged();
                    break;
                }
            }
            const QModelIndex current = _emailSelectionModel.currentIndex();
            if (current.isValid() && current.row() >= topLeft.row() && current.row() <= bottomRight.row()
                && ui->stackedWidget->currentWidget() == ui->hotkeysInfo) {
                // A valid current row beside the hot-key page means that its message could not be
                // shown before; now that its data has changed, it is tried again.
                _emailSelectionModel.setCurrentIndex(
                    current, QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
                // Called by hand, because setting the index that is already current makes the
                // selection model send no currentRowChanged.
                onEmailCurrentRowChanged(current, QModelIndex());
            }
        },
        Qt::QueuedConnection));
    if (auto* prefs = agent->getPlugin<PrefSettingsManager>()) {
        c.push_back(connect(prefs, &PrefSettingsManager::prefUpdated, this, [this](const QString& name) {
            // The Forward button's state depends on forwardButtonAction, which
            // onEmailSelectionChanged asks anew; the selection itself has not changed.
            if (name == QLatin1String("ForwardMessagesInline"))
                onEmailSelectionChanged();
        }));
    }
    c.push_back(connect(
        manager, &MailManager::inboxCountRequested, this, [this] { Q_EMIT unreadCountChanged(unreadCount()); }));
}

int MailWidget::unreadCount() const
{
    return inboxUnreadCount();
}

// Needs no page, just the current account. The answer is 0 without an account, without a manager,
// without the mail module, and while the inbox is not known yet.
int MailWidget::inboxUnreadCount()
{
    auto* agent = currentAgent();
    MailManager* manager = MailManager::of(agent);
    if (!agent || !manager || !agent->hasModule(AgentModules::Module::Mail))
        return 0;
    const QSharedPointer<Mailbox> inbox = manager->getMailbox(QStringLiteral("INBOX"));
    return inbox ? inbox->getUnseen() : 0;
}

void MailWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ui) {
        // The quota line while it still waits for its figures: it has the words of the old
        // language, which the form's texts set anew (an empty line gets them).
        if (ui->lblFreeSpace->property("calculating").toBool())
            ui->lblFreeSpace->clear();
        ui->retranslateUi(this);
        if (_mailboxOperations)
            _mailboxOperations->retranslateQuota();
        // The names of the sort options come from the mail model and not from the form, so
        // retranslateUi does not reach them. The sort button repeats the checked one's name and is
        // renewed after it.
        if (_sortGroup) {
            for (QAction* action : _sortGroup->actions())
                action->setText(
                    MailTableModel::localeColumnName(static_cast<MailTableModel::Column>(action->data().toInt())));
            if (QAction* checked = _sortGroup->checkedAction())
                ui->btnSortField->setText(checked->text());
        }
    }
    QWidget::changeEvent(event);
}

// Layouts, sort and tool bar -----------------------------------------------------------------

void MailWidget::setupTableColumns()
{
    QHeaderView* header = ui->tableViewEmails->horizontalHeader();
    // Eight columns are addressed below, and the header has their sections only once the table has
    // the mail model.
    if (!_emailModel || header->count() < 8)
        return;
    // The symbol columns and the date keep their width, From and To can be dragged, and the
    // subject takes the rest. In a table 700 pixels wide with From shown, the fixed starting
    // widths take 4 * 24 + 200 + 108 = 404, which leaves 296 for the subject.
    const QList<QPair<int, int>> widths { { MailTableModel::Unread, 24 }, { MailTableModel::Favorite, 24 },
        { MailTableModel::Priority, 24 }, { MailTableModel::From, 200 }, { MailTableModel::To, 200 },
        { MailTableModel::Subject, 210 }, { MailTableModel::Attachments, 24 }, { MailTableModel::Date, 108 } };
    for (const auto& width : widths) {
        header->resizeSection(width.first, width.second);
        QHeaderView::ResizeMode mode = QHeaderView::Fixed;
        if (width.first == MailTableModel::From || width.first == MailTableModel::To)
            mode = QHeaderView::Interactive;
        else if (width.first == MailTableModel::Subject)
            mode = QHeaderView::Stretch;
        header->setSectionResizeMode(width.first, mode);
    }
    // Senders are shown first; showSendersOrRecipients swaps the two columns when a folder calls
    // for recipients.
    ui->tableViewEmails->setColumnHidden(MailTableModel::To, true);
}

// Columns and Compact place the list beside the reading pane and differ in the delegate alone;
// Table and List use the table, the first with the pane below it, the second without. The views
// stay connected to the model while hidden, so nothing has to be loaded again.
void MailWidget::setMailLayoutMode(MailWidget::MailLayoutMode mode)
{
    switch (mode) {
    case Columns:
    case Compact:
        ui->splitter_2->setOrientation(Qt::Horizontal);
        ui->listViewEmails->show();
        ui->tableViewEmails->hide();
        ui->stackedWidget->show();
        if (mode == Columns)
            ui->listViewEmails->setItemDelegate(_listDelegate);
        else
            ui->listViewEmails->setItemDelegate(_compactDelegate);
        break;
    case Table:
    case List:
        ui->splitter_2->setOrientation(Qt::Vertical);
        ui->listViewEmails->hide();
        ui->tableViewEmails->show();
        ui->stackedWidget->setVisible(mode == Table);
        break;
    }
    _layoutMode = mode;
    // After orientation and visibility are set, so that the pane is fitted to the new arrangement
    // and not to the one before.
    _readingRoom->fit();
}

void MailWidget::onColumnView()
{
    setMailLayoutMode(Columns);
}

void MailWidget::onTableView()
{
    setMailLayoutMode(Table);
}

void MailWidget::onListView()
{
    setMailLayoutMode(List);
}

void MailWidget::onCompactView()
{
    setMailLayoutMode(Compact);
}

// Folds the folder pane to width 0 or opens it to its least width. Sizes of 241, 461 and 320
// become 0, 461 and 320, and the splitter shares out the freed width. A pane that already is in
// the wanted state is left alone, so a width chosen by dragging survives.
void MailWidget::onCollapseView(bool checked)
{
    // The user's own fold or unfold: the folders are no longer the side pane's to give back.
    if (!checked)
        _foldersYieldedToPane = false;
    QList<int> sizes = ui->splitter->sizes();
    if (sizes.isEmpty())
        return;
    if (checked && sizes.first() != 0) {
        sizes[0] = 0;
        ui->splitter->setSizes(sizes);
    } else if (!checked && sizes.first() == 0) {
        // The width before the fold is not kept, so the pane opens at the least width that its
        // widget states.
        sizes[0] = ui->splitter->widget(0)->minimumWidth();
        ui->splitter->setSizes(sizes);
    }
}

// Beside the folders and the side pane (241 + 320) the mail side of a 1024-pixel screen keeps
// less than its least width (the list's 280 and the reader's 360): the reading pane was squeezed
// to a third of its width. The folder pane, the one part of the page that may collapse, yields its
// width then, with the collapse button checked as when the user folds it; it opens again when the
// side pane closes, unless the user has opened or folded it in between.
void MailWidget::fitSidePane(bool open)
{
    if (!open) {
        // Two conditions for giving the width back: the folders were folded for the side pane, and
        // they are still folded. Unchecking the button runs onCollapseView, which does the
        // resizing.
        if (_foldersYieldedToPane && ui->btnCollapseView->isChecked())
            ui->btnCollapseView->setChecked(false);
        // The mark is good for one opening of the side pane and is dropped here whatever has
        // become of the folders.
        _foldersYieldedToPane = false;
        return;
    }
    const QList<int> sizes = ui->splitter->sizes();
    // A side pane without width takes nothing from the mail side, and folders that are already
    // folded have nothing to yield. Returning here also leaves a fold made by the user unmarked.
    if (openSidePaneWidth() == 0 || sizes.first() == 0)
        return;
    // On a page of 1024 pixels with 241 for the folders, 320 for the side pane and two handles of
    // 1 pixel, the mail side is left with 461, well below the 280 and 360 of list and reader;
    // there the folders fold. With enough room they stay.
    if (sizes.at(1) >= _readingRoom->comfortableWidth())
        return;
    ui->btnCollapseView->setChecked(true);
    // Set after the check, once onCollapseView has run. The button's state is read back, so the
    // mark cannot claim a fold that did not take place.
    _foldersYieldedToPane = ui->btnCollapseView->isChecked();
}

// Gives 0 when the pane is closed, when it is not in the splitter, and when the splitter has fewer
// than three parts. Callers can so take 0 as having no side pane to make room for.
int MailWidget::openSidePaneWidth() const
{
    const QList<int> sizes = ui->splitter->sizes();
    const int pane = ui->splitter->indexOf(ui->embeddedModule);
    return sizes.size() >= 3 && pane >= 0 ? sizes.at(pane) : 0;
}

// Narrowing the window while the side pane is open squeezes the mail side as opening the pane on
// a narrow page does: the folders yield their width the same way. Widening it again until they fit
// beside the mail side's least width opens them again, unless the user folded or opened them in
// between. The fit runs after the resizes have been laid out (a page resized while hidden lays its
// splitter out only when shown).
void MailWidget::fitFoldersToWidth()
{
    // Takes the width noted by resizeEvent and sets the note back to -1, which allows the next
    // one. Resizes from 1200 over 1100 to 1000 before this call count as one step from 1200 to
    // 1000. Without a note or an open side pane there is nothing to fit.
    const int from = std::exchange(_fitFromWidth, -1);
    if (from < 0 || !ui->btnContext->isChecked())
        return;
    const int pane = openSidePaneWidth();
    if (pane == 0)
        return;
    if (width() < from) {
        fitSidePane(true);
        return;
    }
    if (width() <= from || !_foldersYieldedToPane || !ui->btnCollapseView->isChecked())
        return;
    // What the parts need side by side: with 241 for the folders, say 640 for the mail side, 320
    // for the side pane and two handles of 1 pixel, the folders open again from 1203 pixels on.
    const int needed = ui->splitter->widget(0)->minimumWidth() + _readingRoom->comfortableWidth() + pane
        + 2 * ui->splitter->handleWidth();
    if (ui->splitter->width() >= needed)
        ui->btnCollapseView->setChecked(false);
}

void MailWidget::onViewSplitterMoved(int pos, int index)
{
    Q_UNUSED(index)
    const QSignalBlocker blocker(ui->btnCollapseView);
    // The drag has already set the sizes and the button has only to follow. Its signal is blocked,
    // as onCollapseView would otherwise resize the folder pane under the user's mouse.
    ui->btnCollapseView->setChecked(pos == 0);
}

// Carries the choice of the sort menu and the direction button over to the table's header. Without
// a checked option the date counts as chosen.
void MailWidget::updateTableViewSortIndicator()
{
    QAction* checked = _sortGroup->checkedAction();
    const int column = checked ? checked->data().toInt() : MailTableModel::Date;
    const Qt::SortOrder order = ui->btnSortDirection->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder;
    QHeaderView* header = ui->tableViewEmails->horizontalHeader();
    if (isIconColumn(column)) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    if (column >= MailTableModel::From && column <= MailTableModel::Date) {
        // The header's sortIndicatorChanged would lead back through the handler in init_EmailView
        // and apply the filter once more from there.
        const QSignalBlocker blocker(header);
        header->setSortIndicator(column, order);
    }
}

void MailWidget::setSortingOptionVisible(int column, bool visible)
{
    for (QAction* action : _sortGroup->actions()) {
        if (action->data().toInt() == column)
            action->setVisible(visible);
    }
}

// Turns the whole page to senders or to recipients: both list delegates, the sort menu's options
// and the table's columns. onMailboxChanged calls it for each folder with a mailbox, so it must
// also stand a call that changes nothing.
void MailWidget::showSendersOrRecipients(bool senders)
{
    _listDelegate->showSender = senders;
    _compactDelegate->showSender = senders;
    setSortingOptionVisible(MailTableModel::From, senders);
    setSortingOptionVisible(MailTableModel::To, !senders);
    const int wanted = senders ? MailTableModel::From : MailTableModel::To;
    const int other = senders ? MailTableModel::To : MailTableModel::From;
    // Only a real swap touches the table. The new column takes the width of the old one: with From
    // dragged to 260 pixels, To appears with 260 as well.
    if (ui->tableViewEmails->isColumnHidden(wanted)) {
        // Read before the swap, since a hidden column reports the width 0.
        const int width = ui->tableViewEmails->columnWidth(other);
        ui->tableViewEmails->setColumnHidden(wanted, false);
        ui->tableViewEmails->setColumnHidden(other, true);
        ui->tableViewEmails->setColumnWidth(wanted, width);
    }
    // The delegates' flag is no part of the model, so no signal tells the list to draw its rows
    // again.
    ui->listViewEmails->viewport()->update();
}

// Keeps the button and the menu entry in opposition: folded, the action is in "More" and the
// button hidden; unfolded, the reverse. The menu is made with the action in it, so a wide page
// takes it out at the first pass. Testing for presence lets this run at each resize without adding
// an entry twice.
void MailWidget::toggleMoreAction(QAction* action, QWidget* button, QAction* before, bool fold)
{
    if (!action)
        return;
    const bool present = _moreMenu->actions().contains(action);
    if (fold) {
        button->hide();
        if (!present)
            _moreMenu->insertActionWithoutOwnership(before, action);
    } else {
        button->show();
        if (present)
            _moreMenu->removeAction(action);
    }
}

void MailWidget::resizeEvent(QResizeEvent* event)
{
    ModuleWidget::resizeEvent(event);
    const QSize size = event->size();
    placeHints(QRect(QPoint(0, 0), size));
    // The first resize has no valid old size and so no width to compare with. Changes of height
    // alone, or with the side pane closed, do not bear on the folders.
    if (event->oldSize().isValid() && size.width() != event->oldSize().width() && ui->btnContext->isChecked()) {
        // The first of several resizes notes its old width and queues the fit; those that follow
        // find the note and leave both as they are, so the comparison starts from the width before
        // the whole series.
        if (_fitFromWidth < 0) {
            _fitFromWidth = event->oldSize().width();
            QMetaObject::invokeMethod(this, &MailWidget::fitFoldersToWidth, Qt::QueuedConnection);
        }
    }
    if (!_emailMenu || !_moreMenu)
        return;
    const int spacing = ui->gridLayout->horizontalSpacing();
    const int width = size.width();
    // Each folded button frees its width and one spacing, which lowers the limit for the next.
    // With Tags 90 pixels wide and a spacing of 10, Tags fold below 1080 and "Reply all" below
    // 980. While Tags stay, the limit stays at 1080 and the others stay too.
    int limit = kToolbarFoldWidth;
    QAction* moveMenu = _emailMenu->menuEmailMove() ? _emailMenu->menuEmailMove()->menuAction() : nullptr;
    const bool foldTags = width < limit;
    if (foldTags)
        limit -= ui->btnTags->width() + spacing;
    toggleMoreAction(_emailMenu->action(EmailAction::Tags), ui->btnTags, moveMenu, foldTags);
    const bool foldReplyAll = width < limit;
    if (foldReplyAll)
        limit -= ui->btnReplyAll->width() + spacing;
    toggleMoreAction(_emailMenu->action(EmailAction::ReplyAll), ui->btnReplyAll,
        _emailMenu->action(EmailAction::Forward), foldReplyAll);
    // Reply is placed before "Reply all", which is in the menu by then: a page narrow enough to
    // fold Reply has folded "Reply all" before it. Folding in another order would lose this
    // anchor.
    toggleMoreAction(
        _emailMenu->action(EmailAction::Reply), ui->btnReply, _emailMenu->action(EmailAction::ReplyAll), width < limit);
}

// Keyboard, hot keys and drag and drop -------------------------------------------------------

QVector<QObject*> MailWidget::explicitHotkeys() const
{
    // The actions themselves are handed over, so that their names and keys need not be repeated
    // here. An action the menu lacks, or a missing menu, gives a null entry in its place.
    QVector<QObject*> actions;
    for (EmailAction type : { EmailAction::Reply, EmailAction::ReplyAll, EmailAction::Forward, EmailAction::Redirect,
             EmailAction::MarkSeen, EmailAction::Print })
        actions << (_emailMenu ? _emailMenu->action(type) : nullptr);
    return actions;
}

QMap<QString, QKeySequence> MailWidget::implicitHotkeys() const
{
    // The page has no actions for these keys of the message writer, so they are listed by hand.
    // The map sorts by the translated name, and the order on show therefore varies with the
    // language.
    return {
        { tr("Save as Draft"), QKeySequence(Qt::CTRL | Qt::Key_S) },
        { tr("Send"), QKeySequence(Qt::CTRL | Qt::Key_Enter) },
        { tr("Attach File"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) },
        { tr("Close"), QKeySequence(Qt::CTRL | Qt::Key_W) },
    };
}

// Escape takes the message off the page; other keys go on to the base class.
void MailWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Asked before the clearing below, after which the pane can no longer name its message.
    // Forgetting it for its folder keeps the next reset of the model from bringing it back.
    if (const QSharedPointer<EMail> shown = shownEmail())
        _lastSelectedCache.remove(shown->getMailboxName());
    clearCurrentEmail();
    event->accept();
}

// Leaves the page without a current message: the selection model loses its current row and the
// pane gives way to the hot keys.
void MailWidget::clearCurrentEmail()
{
    _emailSelectionModel.setCurrentIndex(
        QModelIndex(), QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    // When no row was current, the selection model has nothing to report; the call by hand resets
    // the pane in that case too.
    onEmailCurrentRowChanged(QModelIndex(), QModelIndex());
}

// Moves both hints into their corner and keeps a strip free for a shown one. resizeEvent passes
// the new page size; eventFilter passes nothing, and then the page's present rectangle counts.
void MailWidget::placeHints(const QRect& pageRect)
{
    if (!ui || !_hintFolderReader || !_hintDetailsSearch)
        return;
    // The hints sit in the bottom right corner of the reader pane, which is the page's own
    // corner unless another module's pane is shown beside it; without a reader pane (the
    // list layout) they take the page's corner.
    const QRect page = pageRect.isValid() ? pageRect : rect();
    // QRect gives the last pixel inside, (799, 599) for a page of 800 by 600; adding one makes it
    // the true corner (800, 600), from which the sizes can be subtracted.
    QPoint corner = page.bottomRight() + QPoint(1, 1);
    // Asks whether the pane would be seen together with the page, so the hints are placed rightly
    // even while the page itself is not on the screen.
    const bool readerShown = ui->stackedWidget->isVisibleTo(this) && ui->stackedWidget->width() > 0;
    if (readerShown)
        corner = ui->stackedWidget->mapTo(this, ui->stackedWidget->rect().bottomRight()) + QPoint(1, 1);
    int reserved = 0;
    for (QWidget* hint : { static_cast<QWidget*>(_hintFolderReader), static_cast<QWidget*>(_hintDetailsSearch) }) {
        // With the corner at (800, 600), a hint of 300 by 100 goes to (492, 492). A hidden hint is
        // moved as well and appears in the right place when shown.
        hint->move(corner.x() - kHintMargin - hint->width(), corner.y() - kHintMargin - hint->height());
        if (!hint->isHidden()) {
            hint->raise();
            // Both hints use the same corner, so the taller one decides: a height of 100 reserves
            // 116, the margin of 8 counted above and below. Hidden hints reserve nothing.
            reserved = std::max(reserved, hint->height() + 2 * kHintMargin);
        }
    }
    // The shown hint gets a strip of its own at the bottom of the reader pane, so that the
    // hot-key list and the message above it are never drawn under the hint.
    if (!readerShown)
        reserved = 0;
    // The margin is set only when it changes. A new one can resize what lies in the stack and come
    // back here through eventFilter; the unchanged value ends that round.
    if (ui->stackedWidget->contentsMargins().bottom() != reserved)
        ui->stackedWidget->setContentsMargins(0, 0, 0, reserved);
}

// Serves the search field, the hints with the reader stack, the two message views and, in the last
// switch, the viewports. The first three are dealt with in branches of their own, so the drag code
// does not see the search field's mouse events.
bool MailWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->searchWidget->getLineEdit()) {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
                && !(key->modifiers() & ~Qt::KeypadModifier)) {
                // Accepting a ShortcutOverride tells Qt that the field wants the key itself, and
                // it then arrives as an ordinary key press. The keypad flag is let through; with
                // Ctrl or another modifier the key is left to the shortcuts, so Ctrl+Delete still
                // works from the search field.
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    if (!ui)
        return QObject::eventFilter(watched, event);
    if (watched == ui->stackedWidget || watched == _hintFolderReader || watched == _hintDetailsSearch) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::Move:
            placeHints();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    const bool isView = watched == ui->listViewEmails || watched == ui->tableViewEmails;
    if (isView && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus comes or goes because the window changed or a popup opened, not because the
        // user went to another widget. The view is not told of it and does not run its focus
        // handling.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return true;
    }
    if (isView && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Home and End go to the first and last message here and not in the view. Both press and
        // release are consumed, but the row is set on the press alone.
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            int row = 0;
            if (key->key() == Qt::Key_Home) {
                view->scrollToTop();
            } else {
                view->scrollToBottom();
                // An empty list gives row -1 and an invalid index, which leaves no current
                // message.
                row = view->model() ? view->model()->rowCount() - 1 : -1;
            }
            const QModelIndex index = view->model() ? view->model()->index(row, 0) : QModelIndex();
            if (event->type() == QEvent::KeyPress)
                _emailSelectionModel.setCurrentIndex(
                    index, QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press only arms the drag; it starts with the first mouse move that follows while
        // messages are selected.
        _dragArmed = true;
        break;
    case QEvent::MouseButtonRelease:
        _dragArmed = false;
        break;
    case QEvent::MouseMove: {
        if (!_dragArmed)
            break;
        auto* view = watched->parent() ? qobject_cast<QAbstractItemView*>(watched->parent()) : nullptr;
        // Only moves over the viewport of a message view may start a drag. Moves reported by the
        // view itself, whose parent is another widget, disarm it.
        if (!view || view->viewport() != watched) {
            _dragArmed = false;
            break;
        }
        // The drag takes all selected rows, not just the one under the mouse; the picture is made
        // for their number.
        const QModelIndexList rows = _emailSelectionModel.selectedRows();
        if (rows.isEmpty() || !view->model()) {
            _dragArmed = false;
            break;
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(view->model()->mimeData(rows));
        drag->setPixmap(MailImageUtils::createDragEmailImage(rows.size()));
        // exec returns only when the drop is done, and the button's release goes to the drag and
        // not to this filter. The flag is therefore cleared by hand below, or the next move would
        // start another drag.
        drag->exec(Qt::MoveAction);
        delete drag;
        _dragArmed = false;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Filters and search -------------------------------------------------------------------------

bool MailWidget::isEnableFindEverywhere() const
{
    return _listFilter && _listFilter->isEnableFindEverywhere();
}

void MailWidget::applyEmailsFilterFromGui()
{
    _listFilter->applyEmailsFilterFromGui();
}

void MailWidget::onSubjectToSearch(const QString& subject)
{
    _listFilter->onSubjectToSearch(subject);
}

// Folder and message selection ---------------------------------------------------------------

BaseMailboxItem* MailWidget::selectedItem() const
{
    // The tree's rows give out their folder item under Qt::UserRole + 1, the role onMailboxChanged
    // reads too. Without a current row the result is null.
    const QModelIndex current = ui->treeViewFolders->currentIndex();
    return current.isValid() ? current.data(Qt::UserRole + 1).value<BaseMailboxItem*>() : nullptr;
}

BaseMailboxItem* MailWidget::selectedMailboxItem() const
{
    // Some rows of the tree have no mailbox behind them. They count as none here, so callers may
    // use mailbox() once the item itself is not null.
    BaseMailboxItem* item = selectedItem();
    return item && item->mailbox() ? item : nullptr;
}

// Takes the first of the selected rows as the selection model lists them, which need not be the
// topmost on the screen.
QSharedPointer<EMail> MailWidget::selectedEmail() const
{
    const QModelIndexList rows = _emailSelectionModel.selectedRows();
    return rows.isEmpty() || !_emailModel ? QSharedPointer<EMail>() : _emailModel->fetchEmailWithDetails(rows.first());
}

void MailWidget::onMailboxChanged(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous)
    LIB_ASSERT(_emailModel, "_emailModel");
    if (!_emailModel) {
        qWarning() << "Email model pointer must be valid";
        return;
    }
    auto* item = current.isValid() ? current.data(Qt::UserRole + 1).value<BaseMailboxItem*>() : nullptr;
    if (!item)
        return;
    // Set before the test for the search over all folders: the model then knows the chosen folder
    // even while the list is not limited to it. In that mode the list is not selected anew here.
    _emailModel->setMailboxFilter(item->fullName());
    if (isEnableFindEverywhere())
        return;
    // The list is about to be replaced, so the actions for the old selection are switched off
    // until the new list brings one.
    disableEmailButtons();
    const QSharedPointer<Mailbox> mailbox = item->mailbox();
    if (!mailbox) {
        _emailModel->select();
        return;
    }
    MailManager* manager = currentMailManager();
    // In the sent and draft folders the sender is as a rule the user, so the recipients tell the
    // messages apart.
    const bool recipients = manager && (manager->isSentFolder(mailbox) || manager->isDraftFolder(item->fullName()));
    showSendersOrRecipients(!recipients);
    // A list sorted by the column that is now hidden would seem unordered. Going from the inbox
    // sorted by From to a sent folder, the sorting turns to To. applyEmailsFilterFromGui then
    // takes the place of the plain select, since the sorting is read from the controls.
    const int sortColumn = _emailModel->sortColumn();
    if (sortColumn == MailTableModel::From || sortColumn == MailTableModel::To) {
        const int wanted = recipients ? MailTableModel::To : MailTableModel::From;
        for (QAction* action : _sortGroup->actions()) {
            if (action->data().toInt() == wanted && !action->isChecked()) {
                action->setChecked(true);
                ui->btnSortField->setText(action->text());
            }
        }
        updateTableViewSortIndicator();
        applyEmailsFilterFromGui();
    } else {
        _emailModel->select();
    }
}

void MailWidget::updateMailboxState()
{
    // Cleared first, so that rows arriving from now on can schedule an update of their own.
    _mailboxStateUpdateScheduled = false;
    invokeMailboxStateChanged(nullptr);
}

void MailWidget::scheduleMailboxStateUpdate()
{
    // Once per turn of the event loop, however many row blocks arrive in it.
    if (std::exchange(_mailboxStateUpdateScheduled, true))
        return;
    // Queued: the rows are still being put in or taken out when this is called, and the counting
    // waits until that is over.
    QMetaObject::invokeMethod(this, &MailWidget::updateMailboxState, Qt::QueuedConnection);
}

// Writes the line under the list from the number of stored messages, the number the mailbox states
// and the rows on show. The argument names the folder; null stands for the selected one. Without a
// folder, the line is emptied unless the search covers all folders.
void MailWidget::invokeMailboxStateChanged(const BaseMailboxItem* m)
{
    if (!_emailModel)
        return;
    // While the model is at work its rows say nothing about the result. selectFinished leads here
    // again and writes the real line.
    if (_emailModel->isSelected()) {
        ui->labelLoadedMails->setText(tr("Selecting data..."));
        ui->widgetEMailsLoadingAnimation->show();
        return;
    }
    MailManager* manager = currentMailManager();
    int downloaded = 0;
    int total = 0;
    // Across all folders there is no mailbox to compare with, so both numbers come from the store
    // and nothing counts as still loading.
    if (_emailModel->findFlags() & MailTableModel::FindEverywhere) {
        downloaded = total = manager ? manager->totalEmails(QString()) : 0;
    } else {
        const BaseMailboxItem* item = m ? m : selectedMailboxItem();
        if (!item || !item->mailbox() || !manager) {
            ui->labelLoadedMails->setText(QString());
            ui->widgetEMailsLoadingAnimation->hide();
            return;
        }
        if (item->isLocal()) {
            downloaded = total = manager->totalEmails(item->fullName());
        } else {
            // What is stored is counted against what the mailbox holds: 40 stored out of 100 means
            // that the folder is still loading. A local folder takes both numbers from the store.
            downloaded = manager->totalEmails(item->mailbox()->fullName());
            total = item->mailbox()->getMessages();
        }
    }
    const bool loading = downloaded < total;
    // Filtered means that one of the five lowest bits of the quick filter is set, that a tag is
    // chosen, or that the date range has a valid start. The search text is tested apart, as it is
    // worded differently.
    const bool filtered = (_emailModel->emailFilter() & 31) || !_emailModel->messageTags().isEmpty()
        || _emailModel->dateTimeRange().begin().isValid();
    const bool searched = !_emailModel->findString().isEmpty();
    const int rows = _emailModel->rowCount();
    QString text;
    // The first condition that holds decides. Loading comes before filter and search, because the
    // rows on show are not final until then. A search with 12 hits in 100 loaded messages gives
    // "Found 12 out of 100 E-mails". The total goes in as %n, which also picks the plural form.
    if (downloaded == 0 && total == 0)
        text.clear();
    else if (loading)
        text = tr("Downloaded %1 out of %n E-mail(s)", nullptr, total).arg(downloaded);
    else if (searched && filtered)
        text = tr("Displaying %1 of %n E-mails", nullptr, total).arg(rows);
    else if (filtered)
        text = tr("Filtered %1 out of %n E-mails", nullptr, total).arg(rows);
    else if (searched)
        text = tr("Found %1 out of %n E-mails", nullptr, total).arg(rows);
    else
        text = tr("Displaying %n E-mails", nullptr, rows);
    ui->labelLoadedMails->setText(text);
    ui->widgetEMailsLoadingAnimation->setVisible(loading);
}

// One message changes the line only if it lies in the selected folder, or if the search covers all
// folders.
void MailWidget::onMailboxEmailCountChanged(QSharedPointer<EMail> email)
{
    if (!email)
        return;
    if (isEnableFindEverywhere()) {
        updateMailboxState();
        return;
    }
    BaseMailboxItem* item = selectedMailboxItem();
    if (item && item->mailbox()->fullName() == email->getMailboxName())
        invokeMailboxStateChanged(item);
}

// The first message stands for the whole list, which relies on the messages of one list sharing a
// folder.
void MailWidget::onMailboxEmailCountChanged(QVector<QSharedPointer<EMail>> emailList)
{
    if (!emailList.isEmpty())
        onMailboxEmailCountChanged(emailList.first());
}

void MailWidget::onEmailSelectionChanged()
{
    QModelIndexList rows = _emailSelectionModel.selectedRows();
    // The selection model does not promise the rows in their order on the screen. Rows picked as
    // 7, 2 and 5 reach the menu as 2, 5 and 7, so the actions take the messages from top to
    // bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    EmailMenu::Emails emails;
    for (const QModelIndex& row : rows) {
        // Read from the row and not with fetchEmailWithDetails, because no body has to be loaded
        // for the menu. Rows that have no message yet are left out.
        const auto email = row.data(MailTableModel::EmailRole).value<QSharedPointer<EMail>>();
        if (email)
            emails << email;
    }
    // Must come before the buttons, which only copy the state that the menu's actions have for the
    // new messages. An empty list is passed on as well.
    _emailMenu->setEmails(emails);
    auto enabled = [this](EmailAction type) {
        QAction* action = _emailMenu->action(type);
        // An action the menu does not have counts as disabled, so its button goes grey instead of
        // doing nothing when clicked.
        return action && action->isEnabled();
    };
    ui->btnReply->setEnabled(enabled(EmailAction::Reply));
    ui->btnReplyAll->setEnabled(enabled(EmailAction::ReplyAll));
    ui->btnForward->setEnabled(enabled(_emailMenu->forwardButtonAction()));
    ui->btnTags->setEnabled(enabled(EmailAction::Tags));
    ui->btnDelete->setEnabled(enabled(EmailAction::Delete));
}

// Switches off the buttons and the menu's actions without looking at the selection. The actions
// must go too, since their shortcuts work without the buttons.
void MailWidget::disableEmailButtons()
{
    for (LibUi::ToolbarButton* button : { ui->btnReply, ui->btnReplyAll, ui->btnForward, ui->btnDelete, ui->btnTags })
        button->setEnabled(false);
    for (QAction* action : _emailMenu->actions())
        action->setEnabled(false);
    // Named one by one, so that moving and copying are off even where the menu's own list does not
    // hold these actions.
    for (EmailAction type :
        { EmailAction::MoveToServer, EmailAction::MoveToLocal, EmailAction::CopyToServer, EmailAction::CopyToLocal }) {
        if (QAction* action = _emailMenu->action(type))
            action->setEnabled(false);
    }
}

// Shows the current row's message, or the hot keys when there is none. It is both the selection
// model's slot and called by hand, from clearCurrentEmail and setFromLastSelectedCache among
// others, so it may run twice for one row and must stand that.
void MailWidget::onEmailCurrentRowChanged(QModelIndex curr, QModelIndex previous)
{
    Q_UNUSED(previous)
    if (!curr.isValid() || !_emailModel) {
        // Tests the pane instead of calling reader(), which would make one just to empty it.
        if (ui->widgetEmailContent)
            ui->widgetEmailContent->clearEmailContext();
        ui->stackedWidget->setCurrentWidget(ui->hotkeysInfo);
        return;
    }
    // The stored details are read and parsed on a worker: the header shows at once, the body
    // when they are ready.
    const QSharedPointer<EMail> email = _emailModel->fetchEmailForReading(curr);
    if (!email) {
        qInfo().noquote() << QStringLiteral("Scope variable %1: nullptr").arg(QStringLiteral("email"));
        if (ui->widgetEmailContent)
            ui->widgetEmailContent->clearEmailContext();
        ui->stackedWidget->setCurrentWidget(ui->hotkeysInfo);
        return;
    }
    MailManager* manager = currentMailManager();
    if (_layoutMode != List) {
        MailViewForm* pane = reader();
        ui->stackedWidget->setCurrentWidget(pane);
        // While the details are being read just the header can be shown, and the handler of
        // detailsLoaded in connectAgent adds the body. A message whose details are there is shown
        // whole at once.
        if (_emailModel->isLoadingDetails(email))
            pane->presentHeader(email);
        else
            pane->presentEmail(email);
        const int state = email->getObjectState();
        // The states 0, 7 and 8 start no timer; onEmailDoubleClicked opens the last two read-only
        // and in the writer. For the rest, the folder's rights are asked first, since without the
        // right to set the seen flag the message could not be marked as read.
        if (state != 0 && state != 7 && state != 8 && manager) {
            const QSharedPointer<Mailbox> mailbox = manager->getMailbox(email->getMailboxName());
            if (mailbox && EmailCommandMark::hasEnoughACLRights(mailbox, Kestrune::Mail::EMailFlag::Seen))
                pane->startAsReadTimer();
        }
    }
    if (isEnableFindEverywhere() && _mailboxModel) {
        // Found across all folders, the message may lie in another folder than the one chosen, and
        // the tree follows it. onMailboxChanged returns early in this mode, so moving the tree
        // does not replace the list of hits.
        BaseMailboxItem* item = selectedItem();
        if (!item || item->fullName() != email->getMailboxName()) {
            const QModelIndex source = _mailboxModel->mailboxItemIndex(email->getMailboxName());
            if (source.isValid())
                ui->treeViewFolders->setCurrentIndex(_mailboxProxyModel->mapFromSource(source));
        }
    }
    // Remembered under the name of the message's own folder, where setFromLastSelectedCache looks
    // for it after the next reset. One entry is kept for a folder, the newest replacing the one
    // before.
    if (ui->treeViewFolders->currentIndex().isValid() && !email->getMailboxName().isEmpty())
        _lastSelectedCache.insert(email->getMailboxName(), email);
}

void MailWidget::setFromLastSelectedCache(const QString& fullName)
{
    // The cached message serves for its IID only: the row is looked up in the present list, as its
    // place may have changed or a filter may have taken it out.
    const QSharedPointer<EMail> cached = _lastSelectedCache.value(fullName);
    const QModelIndex found = cached && _emailModel ? _emailModel->matchEmail(cached->getIID()) : QModelIndex();
    // Nothing remembered, or the message is not in the list now: the page is emptied and the
    // actions go off, so that none of them acts on a message of the folder before.
    if (!found.isValid()) {
        clearCurrentEmail();
        disableEmailButtons();
        return;
    }
    // The row is current already and its message on show, so nothing is loaded again.
    if (_emailSelectionModel.currentIndex().row() == found.row())
        return;
    _emailSelectionModel.setCurrentIndex(
        found, QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    onEmailCurrentRowChanged(found, QModelIndex());
    for (QAbstractItemView* view :
        { static_cast<QAbstractItemView*>(ui->listViewEmails), static_cast<QAbstractItemView*>(ui->tableViewEmails) }) {
        // Just the view of the present layout is scrolled; the hidden one shares the current row
        // without being moved.
        if (view->isVisible())
            view->scrollTo(found, QAbstractItemView::EnsureVisible);
    }
}

// Opens a message in a window of its own: drafts in the writer, to be continued, other messages in
// the reader. onCurrentEmailOpen uses it for each selected row. A row without a message opens
// nothing.
void MailWidget::onEmailDoubleClicked(const QModelIndex& index)
{
    const QSharedPointer<EMail> email = _emailModel ? _emailModel->fetchEmailWithDetails(index) : nullptr;
    if (!email)
        return;
    MailManager* manager = currentMailManager();
    // A draft is known by its folder or by the state 8, so one kept outside the draft folder is
    // found as well.
    if ((manager && manager->isDraftFolder(email->getMailboxName())) || email->getObjectState() == 8) {
        // Made without a parent, so the writer is a window of its own that does not depend on the
        // page.
        MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setDraft(email);
        writer->show();
        return;
    }
    auto* reader = new MailReaderWidget(currentAgent(), nullptr);
    reader->setEmail(email);
    // The reader window's "Convert to rule" opens the editor as the page's own does.
    connect(reader->emailMenu(), &EmailMenu::mailRuleRequested, this, &MailWidget::mailRuleRequested);
    // The state 7 may be read but not acted on; this comes after setEmail, so that the message is
    // in place.
    if (email->getObjectState() == 7)
        reader->setReadOnly();
    reader->show();
}

void MailWidget::openEmlFile(const QString& path)
{
    EmlFileOpener::open(path, this);
}

void MailWidget::onEmailOpenEml()
{
    openEmlFile(getSelectedFile(this, tr("Open email"), QString(), tr("Email files (*.eml)")));
}

void MailWidget::onCurrentEmailOpen()
{
    // Opens a window for each selected message. The rows are a copy of the selection, so the loop
    // does not suffer if opening one changes it.
    for (const QModelIndex& row : _emailSelectionModel.selectedRows())
        onEmailDoubleClicked(row);
}

void MailWidget::onEmailContextMenu()
{
    if (!_emailSelectionModel.selectedRows().isEmpty())
        _emailMenu->popup(QCursor::pos());
}

void MailWidget::onEmailCreate()
{
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setNew(QString());
    writer->showNormal();
}

// Composer entry points ----------------------------------------------------------------------

namespace {

bool askToAttach(const QStringList& paths, QWidget* parent)
{
    // The paths are put one to a line, so that the user sees each file in full before agreeing.
    const QString text = MailWidget::tr("The link asks to attach these files from this computer to the new "
                                        "message:\n\n%1\n\nAttach them?")
                             .arg(paths.join(QLatin1Char('\n')));
    // "No" is the default button: a hasty press of Enter attaches nothing. Closing the box without
    // "Yes" counts as refusal too.
    return StyledMessageBox::question(
               parent, MailWidget::tr("Attach files"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// A static inside a function is made at the first use and shared by all mail pages. It is returned
// by reference, so that setAttachmentConfirmation can replace it.
MailWidget::AttachmentConfirmation& attachmentConfirmation()
{
    static MailWidget::AttachmentConfirmation confirm = askToAttach;
    return confirm;
}

} // namespace

// An empty function brings back the question box. What is stored can thus be called without
// testing it first.
void MailWidget::setAttachmentConfirmation(AttachmentConfirmation confirm)
{
    attachmentConfirmation() = confirm ? std::move(confirm) : AttachmentConfirmation(askToAttach);
}

void MailWidget::systemOpenURL(const QUrl& url)
{
    // The link stays encoded: the parser splits it first and decodes each value once,
    // so an encoded "&" or "=" inside a value cannot become a field of its own.
    const QString link = QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded));
    MailtoParser parser;
    // A link the parser does not accept opens no window at all, instead of an empty message.
    if (!parser.parse(link))
        return;
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->appendTo(parser.recipients());
    writer->appendCc(parser.cc());
    writer->appendBcc(parser.bcc());
    writer->setSubject(parser.subject());
    // The body is text from outside: markup characters become entities, line feeds breaks.
    writer->setNew(AppUtils::HTML::replaceSpecialSymbolsToHtml(parser.body()));
    // Links reach this from web pages and other programs: a file they name is attached
    // only when the user, shown its path, says so.
    const QStringList paths = parser.attachmentPaths();
    // The question is put only when the link names files. After a refusal the message still opens,
    // with its other fields and without the files.
    if (!paths.isEmpty() && attachmentConfirmation()(paths, writer))
        writer->addAttachments(paths);
    writer->showNormal();
    // The link mostly comes from another program whose window has the focus; raising and
    // activating bring the writer to the front, as far as the system allows.
    writer->raise();
    writer->activateWindow();
}

void MailWidget::createMailWithAttachment(const QStringList& paths)
{
    // Without a file there is no reason for a message, so no writer is opened; the case is only
    // logged.
    if (paths.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' is empty!").arg(QStringLiteral("paths"));
        return;
    }
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setNew(QString());
    writer->addAttachments(paths);
    writer->show();
}

void MailWidget::onEmailPrint()
{
    // In the list layout choosing a row fills no pane, so the current message is put into it
    // first; reader() makes the pane if there was none. The message is fetched with its details,
    // so the pane gets it whole and not just the header. In the other layouts the pane has it
    // already.
    if (_layoutMode == List && _emailModel && _emailSelectionModel.currentIndex().isValid())
        reader()->presentEmail(_emailModel->fetchEmailWithDetails(_emailSelectionModel.currentIndex()));
}
