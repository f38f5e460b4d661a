/*
 * Runs the storage page: a folder tree beside a table or tiles, with a path row, an information
 * panel, a search and a context menu. One source model for the current account feeds two proxies,
 * one for the tree and one shared by the table and the tiles, and both are emptied and refilled
 * when the account changes. The tree's current row leads: it sets the root of the table and tiles
 * and the path row. A search swaps the shared proxy's source for a flat model of hits, and ending
 * it swaps the account's model back. Indexes must therefore be mapped through the right proxy, and
 * an entry is looked up by path when it crosses from one model to another. The view used last
 * supplies the selection on which the menu works.
 */
#include "Forms/StorageWidget/StorageWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/StorageWidget/FileInfoForm.h"
#include "Forms/StorageWidget/TileDelegate.h"
#include "Forms/UtilityClasses/FolderRows/DirItemDelegate.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageFileFinder.h"
#include "Storage/StorageManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/ButtonGroup.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

namespace {

// The table's fixed columns; on a narrow page the information panel gives way until the names
// have this much room.
constexpr int SizeColumnWidth = 70;
constexpr int DateColumnWidth = 150;
constexpr int ReadableNameWidth = 240;
// The widest the panel gets; NarrowInfoPanelWidth is the narrowest. fitTableToWidth picks a value
// between them.
constexpr int InfoPanelWidth = 376;
// The panel's preview (250 pixels) with its margins.
constexpr int NarrowInfoPanelWidth = 282;

// Names both the saved widget state and the saved expanded folders. With another text the state
// stored so far would no longer be found.
const QString SettingsGroup = QStringLiteral("StorageWidget");

// Lets icons be given by code point. The cast checks nothing, so a number the icon font lacks goes
// through unnoticed.
constexpr LibFontAwesome::Glyph glyph(unsigned int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// Adds a separator inside a small layout of its own, whose margins keep it off the bar's edges: in
// the 60-pixel toolbar, 8 pixels above and below leave a line of at most 44.
QFrame* verticalLine(QWidget* parent, const char* name, QHBoxLayout* into)
{
    auto* holder = new QHBoxLayout();
    holder->setContentsMargins(5, 8, 5, 8);
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    holder->addWidget(line);
    into->addLayout(holder);
    return line;
}

// Each call appends to the layout, so the order of the calls in setupUi is the order of the
// buttons from left to right.
LibUi::ToolbarButton* toolbarButton(QWidget* parent, const char* name, QHBoxLayout* into)
{
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(QLatin1String(name));
    into->addWidget(button);
    return button;
}

} // namespace

void Ui_StorageWidget::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty()) {
        page->setObjectName(QStringLiteral("StorageWidget"));
    }
    page->resize(823, 707);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    toolbar = new QFrame(page);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    toolbar->setLineWidth(0);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setSpacing(8);
    toolbarLayout->setContentsMargins(8, 0, 8, 0);
    searchWidget = new StorageSearchWidget(toolbar);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setFixedHeight(28);
    searchWidget->setMinimumWidth(240);
    toolbarLayout->addWidget(searchWidget);
    toolbarLayout->addStretch(1);
    btnTreeView = toolbarButton(toolbar, "btnTreeView", toolbarLayout);
    btnTreeView->setCheckable(true);
    btnTableView = toolbarButton(toolbar, "btnTableView", toolbarLayout);
    btnTableView->setCheckable(true);
    // Checked while nothing listens to the view buttons yet, so no view is activated by it. The
    // constructor calls tableViewActivated itself.
    btnTableView->setChecked(true);
    btnTileView = toolbarButton(toolbar, "btnTileView", toolbarLayout);
    btnTileView->setCheckable(true);
    line_3 = verticalLine(toolbar, "line_3", toolbarLayout);
    btnUpload = toolbarButton(toolbar, "btnUpload", toolbarLayout);
    btnUploadFolder = toolbarButton(toolbar, "btnUploadFolder", toolbarLayout);
    btnRefresh = toolbarButton(toolbar, "btnRefresh", toolbarLayout);
    line_4 = verticalLine(toolbar, "line_4", toolbarLayout);
    btnUndock = toolbarButton(toolbar, "btnUndock", toolbarLayout);
    pageLayout->addWidget(toolbar);

    frame_2 = new QFrame(page);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    auto* pathGrid = new QGridLayout(frame_2);
    pathGrid->setContentsMargins(8, 0, 8, 0);
    frameStoragePath = new QFrame(frame_2);
    frameStoragePath->setObjectName(QStringLiteral("frameStoragePath"));
    frameStoragePath->setMinimumHeight(28);
    horizontalLayout_6 = new QHBoxLayout(frameStoragePath);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout_6->setSpacing(4);
    horizontalLayout_6->setContentsMargins(0, 0, 0, 0);
    lblPathIcon = new QFontIconLabel(frameStoragePath);
    lblPathIcon->setObjectName(QStringLiteral("lblPathIcon"));
    lblPathIcon->setFixedSize(16, 16);
    horizontalLayout_6->addWidget(lblPathIcon);
    pathGrid->addWidget(frameStoragePath, 0, 0);
    // The expanding spacer pushes the refresh indicator and its label to the right end of the path
    // row.
    pathGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    widgetRefreshing = new LoadingWidget(frame_2);
    widgetRefreshing->setObjectName(QStringLiteral("widgetRefreshing"));
    pathGrid->addWidget(widgetRefreshing, 0, 2);
    labelRefreshingFolder = new QLabel(frame_2);
    labelRefreshingFolder->setObjectName(QStringLiteral("labelRefreshingFolder"));
    // Folder names are shown here, and plain text keeps characters such as "<" or "&" from being
    // read as markup.
    labelRefreshingFolder->setTextFormat(Qt::PlainText);
    pathGrid->addWidget(labelRefreshingFolder, 0, 3);
    pageLayout->addWidget(frame_2);

    splitterStorageView = new QSplitter(Qt::Horizontal, page);
    splitterStorageView->setObjectName(QStringLiteral("splitterStorageView"));
    // Neither pane can be dragged down to nothing, so each keeps at least its minimum width.
    splitterStorageView->setChildrenCollapsible(false);

    frameTreeView = new QFrame(splitterStorageView);
    frameTreeView->setObjectName(QStringLiteral("frameTreeView"));
    frameTreeView->setMinimumWidth(220);
    auto* treeLayout = new QVBoxLayout(frameTreeView);
    treeLayout->setSpacing(0);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeView = new QTreeView(frameTreeView);
    treeView->setObjectName(QStringLiteral("treeView"));
    // Makes the view emit customContextMenuRequested, on which dirsContextMenu depends. The table
    // and the tiles are set the same way for their own slots.
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView->setFrameShape(QFrame::NoFrame);
    treeView->header()->setDefaultSectionSize(100);
    treeView->header()->setStretchLastSection(false);
    treeLayout->addWidget(treeView);
    frameFolderToolbar = new QFrame(frameTreeView);
    frameFolderToolbar->setObjectName(QStringLiteral("frameFolderToolbar"));
    frameFolderToolbar->setMinimumHeight(42);
    auto* folderLayout = new QHBoxLayout(frameFolderToolbar);
    folderLayout->setSpacing(8);
    folderLayout->setContentsMargins(16, 8, 16, 8);
    toolButtonHolidayGift = new QToolButton(frameFolderToolbar);
    toolButtonHolidayGift->setObjectName(QStringLiteral("toolButtonHolidayGift"));
    toolButtonHolidayGift->setIconSize(QSize(26, 26));
    toolButtonHolidayGift->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    folderLayout->addWidget(toolButtonHolidayGift);
    lblStorageIcon = new QFontIconLabel(frameFolderToolbar);
    lblStorageIcon->setObjectName(QStringLiteral("lblStorageIcon"));
    lblStorageIcon->setFixedSize(20, 20);
    folderLayout->addWidget(lblStorageIcon);
    lblFreeSpace = new QLabel(frameFolderToolbar);
    lblFreeSpace->setObjectName(QStringLiteral("lblFreeSpace"));
    lblFreeSpace->setMinimumHeight(24);
    lblFreeSpace->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The quota line wraps within the pane instead of widening it: its one-line width made the
    // tree pane 440 pixels wide and left the table a few letters per name.
    lblFreeSpace->setWordWrap(true);
    lblFreeSpace->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderLayout->addWidget(lblFreeSpace, 1);
    btnFolderCreate = new QFontIconButton(frameFolderToolbar);
    btnFolderCreate->setObjectName(QStringLiteral("btnFolderCreate"));
    btnFolderCreate->setMaximumWidth(80);
    btnFolderCreate->setIconSize(QSize(24, 24));
    folderLayout->addWidget(btnFolderCreate);
    btnFolderSubscribe = new QFontIconButton(frameFolderToolbar);
    btnFolderSubscribe->setObjectName(QStringLiteral("btnFolderSubscribe"));
    btnFolderSubscribe->setIconSize(QSize(24, 24));
    folderLayout->addWidget(btnFolderSubscribe);
    treeLayout->addWidget(frameFolderToolbar);
    splitterStorageView->addWidget(frameTreeView);

    frame = new QFrame(splitterStorageView);
    frame->setObjectName(QStringLiteral("frame"));
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(frame);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    tableView = new QTableView(stackedWidget);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->horizontalHeader()->setDefaultSectionSize(100);
    tableView->horizontalHeader()->setHighlightSections(false);
    // The order of adding fixes the page numbers: the table is 0, the tiles are 1 and the "no
    // results" label is 2.
    stackedWidget->addWidget(tableView);
    tileView = new QListView(stackedWidget);
    tileView->setObjectName(QStringLiteral("tileView"));
    tileView->setContextMenuPolicy(Qt::CustomContextMenu);
    tileView->setFrameShape(QFrame::NoFrame);
    tileView->setWordWrap(true);
    stackedWidget->addWidget(tileView);
    lblNotFound = new QLabel(stackedWidget);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setAlignment(Qt::AlignCenter);
    // showFilesBesideFolders and updateSearchState refer to this page by its number, 2. A page
    // inserted before it would make them test and show the wrong one.
    stackedWidget->addWidget(lblNotFound);
    stackedWidget->setCurrentIndex(0);
    grid->addWidget(stackedWidget, 0, 0);
    fileInfoWidget = new FileInfoForm(frame);
    fileInfoWidget->setObjectName(QStringLiteral("fileInfoWidget"));
    fileInfoWidget->hide();
    grid->addWidget(fileInfoWidget, 0, 1);
    frameAttachments = new ShortAttachmentContainerWidget(frame);
    frameAttachments->setObjectName(QStringLiteral("frameAttachments"));
    frameAttachments->setMinimumHeight(20);
    frameAttachments->hide();
    // Spans both columns, so the transfer strip runs below the file views and the information
    // panel alike.
    grid->addWidget(frameAttachments, 1, 0, 1, 2);
    splitterStorageView->addWidget(frame);
    pageLayout->addWidget(splitterStorageView, 1);

    retranslateUi(page);
}

void Ui_StorageWidget::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("StorageWidget", "Storage"));
    searchWidget->setPlaceholderText(QCoreApplication::translate("StorageWidget", "Search in Storage"));
    btnTreeView->setText(QCoreApplication::translate("StorageWidget", "Tree"));
    btnTableView->setText(QCoreApplication::translate("StorageWidget", "Table"));
    btnTileView->setText(QCoreApplication::translate("StorageWidget", "Tile"));
    btnUpload->setText(QCoreApplication::translate("StorageWidget", "Upload"));
    btnUploadFolder->setText(QCoreApplication::translate("StorageWidget", "Upload Folder"));
    btnRefresh->setText(QCoreApplication::translate("StorageWidget", "Refresh"));
    btnUndock->setText(QCoreApplication::translate("StorageWidget", "Undock"));
    lblStorageIcon->setToolTip(QCoreApplication::translate("StorageWidget", "Available storage space"));
    lblFreeSpace->setToolTip(QCoreApplication::translate("StorageWidget", "Available storage space"));
    lblFreeSpace->setText(QCoreApplication::translate("StorageWidget", "Calculating available storage space..."));
    btnFolderCreate->setText(QCoreApplication::translate("StorageWidget", "New folder"));
    btnFolderCreate->setToolTip(QCoreApplication::translate("StorageWidget", "Create folder"));
    btnFolderSubscribe->setText(QCoreApplication::translate("StorageWidget", "Subscribe folder"));
    btnFolderSubscribe->setToolTip(QCoreApplication::translate("StorageWidget", "Subscribe to folder"));
    lblNotFound->setText(QCoreApplication::translate("StorageWidget", "No results found"));
}

// Builds the page in an order that later steps rely on: the proxies and the tree's selection model
// are attached before onAgentChanged fills them, and the view buttons are connected before the
// remembered state is restored, since restoring may toggle them.
StorageWidget::StorageWidget(QWidget* parent)
    : ModuleWidget(parent)
    , ui(new Ui_StorageWidget)
{
    // 1. The form and the page's own state.
    _viewButtons = new LibUi::ButtonGroup(this);
    ui->setupUi(this);
    setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(MainSidebar::WidgetType::Files));
    HolidaysStyle::instance()->restyleCardButton(ui->toolButtonHolidayGift);
    ui->frameAttachments->hide();
    // eventFilter watches this bar's resizes to drop the gift button's text when space is short
    // and to bring it back later.
    ui->frameFolderToolbar->installEventFilter(this);
    ui->widgetRefreshing->setSize(16);
    ui->widgetRefreshing->hide();
    _storageManager = StorageManager::current();
    // The info panel's texts are made from the selected entry and the quota line from the
    // storage's figures; the forms' retranslation puts their placeholders back.
    auto* texts = new LibUi::TranslatedTexts(this, "StorageWidget");
    texts->follow([this] { redescribeSelection(); });
    texts->follow([this] { onQuota(); });

    ThemeManager* theme = ThemeManager::instance();
    // The seven colours fill %1 to %7 in the order of the arguments, so %5 is TxtAlt wherever it
    // appears. They are read once, when the page is built. The rule on error="true" follows a
    // property of lblFreeSpace.
    setStyleSheet(
        QStringLiteral("QTreeView, QTableView, QListView { font-size: 13px; color: %1; background-color: %2;"
                       " selection-background-color: %3; selection-color: %4; border: none; }"
                       "QHeaderView::section { font-size: 12px; color: %5; background-color: %2; border: none;"
                       " border-bottom: 1px solid %6; padding-left: 8px; height: 28px; }"
                       "#frameFolderToolbar, #toolbar { background-color: %2; border-top: 1px solid %6; }"
                       "#frame_2 { background-color: %2; border-top: 1px solid %6; }"
                       "#frame_2 QLabel { color: %1; font-size: 13px; }"
                       "#lblFreeSpace { color: %5; font-size: 12px; }"
                       "#lblFreeSpace[error=\"true\"] { color: %7; }"
                       "#lblNotFound { color: %5; font-size: 16px; background-color: %2; }"
                       "ShortAttachmentContainerWidget { background-color: %2; border-top: 1px solid %6; }"
                       "#splitterStorageView::handle { background-color: %6; width: 1px; }"
                       "QFontIconButton { color: %5; border: none; background: transparent; }")
            .arg(theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::BgLight),
                theme->colorString(ColorName::Accent), theme->colorString(ColorName::FgSelected),
                theme->colorString(ColorName::TxtAlt), theme->colorString(ColorName::FgLine),
                theme->colorString(ColorName::Error)));

    // 2. The folder tree.
    QTreeView* tree = ui->treeView;
    tree->setModel(&_treeProxy);
    tree->setItemDelegate(new DirItemDelegate(this));
    tree->viewport()->installEventFilter(new QToolTipper(tree));
    // Qt refuses a selection model that works on another model than the view's, so it gets the
    // proxy first. Being a member of the page, it also carries the connections made below
    // independently of the view.
    _treeSelection.setModel(&_treeProxy);
    tree->setSelectionModel(&_treeSelection);
    tree->setIconSize(QSize(24, 24));
    tree->setSortingEnabled(true);
    // The proxy orders in reverse: descending gives folders first, then names A to Z.
    tree->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click makes that view the source of the menu and its shortcuts, even when the click leaves
    // the selection as it was and so sends no selectionChanged.
    for (QAbstractItemView* view : { static_cast<QAbstractItemView*>(ui->treeView),
             static_cast<QAbstractItemView*>(ui->tableView), static_cast<QAbstractItemView*>(ui->tileView) }) {
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDropIndicatorShown(true);
        connect(view, &QAbstractItemView::clicked, this, [this, view]() { setContextView(view); });
    }
    connect(&_treeSelection, &QItemSelectionModel::currentChanged, this, &StorageWidget::onTreeDirectoryChanged);
    connect(&_treeSelection, &QItemSelectionModel::selectionChanged, this, &StorageWidget::onItemChanged);
    connect(tree, &QTreeView::customContextMenuRequested, this, &StorageWidget::dirsContextMenu);
    connect(tree, &QTreeView::doubleClicked, this, &StorageWidget::onDoubleClicked);

    // 3. The table.
    QTableView* table = ui->tableView;
    // With recursive filtering a folder would be kept because something deep inside it matches;
    // here each row is judged by itself.
    _tableProxy.setRecursiveFilteringEnabled(false);
    table->setModel(&_tableProxy);
    table->setItemDelegate(new DirItemDelegate(this));
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->viewport()->installEventFilter(new QToolTipper(table));
    table->setIconSize(QSize(24, 24));
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSortingEnabled(true);
    table->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    table->verticalHeader()->setSectionsMovable(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(32);
    // Both slots run on a double click, in the order they are connected. onDirectoryChanged enters
    // a folder, while onDoubleClicked acts on files.
    connect(table, &QTableView::doubleClicked, this, &StorageWidget::onDirectoryChanged);
    connect(table, &QTableView::doubleClicked, this, &StorageWidget::onDoubleClicked);
    // Bound to the selection model the view has now. onAgentChanged calls setModel with the same
    // proxy, which Qt ignores, so this connection lasts; a different model would bring a new
    // selection model without it.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &StorageWidget::onItemChanged);
    connect(table, &QTableView::customContextMenuRequested, this, &StorageWidget::tableContextMenu);

    // 4. The tiles.
    QListView* tiles = ui->tileView;
    // Sharing the table's proxy means that sorting, filtering and a change of source reach the
    // tiles as well. The root index and the selection still belong to each view.
    tiles->setModel(&_tableProxy);
    tiles->setViewMode(QListView::IconMode);
    tiles->setItemDelegate(new TileDelegate(tiles));
    tiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tiles->setResizeMode(QListView::Adjust);
    tiles->setSpacing(8);
    tiles->setMovement(QListView::Static);
    // setMovement(Static) switches dragging and dropping off in a QListView, which undoes the
    // setting made in the loop above. The mode therefore has to be set again after it.
    tiles->setDragDropMode(QAbstractItemView::DragDrop);
    connect(tiles, &QListView::doubleClicked, this, &StorageWidget::onDirectoryChanged);
    connect(tiles, &QListView::doubleClicked, this, &StorageWidget::onDoubleClicked);
    connect(tiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &StorageWidget::onItemChanged);
    connect(tiles, &QListView::customContextMenuRequested, this, &StorageWidget::titleContextMenu);

    // 5. Every account's uploads reach the transfer strip; the page follows the current account.
    ui->fileInfoWidget->hide();
    AgentManager* agents = AgentManager::instance();
    // Kept apart from the per-account connections, so it outlives a switch of accounts.
    // UniqueConnection stops a manager that is met twice from starting each upload's widget twice.
    const auto watchUploads = [this](Kestrune::Environment::XIMSSAgent* agent) {
        if (StorageManager* manager = StorageManager::of(agent)) {
            connect(manager, &StorageManager::startNewUploader, this, &StorageWidget::insertUploaderIntoWidgets,
                Qt::UniqueConnection);
        }
    };
    for (Kestrune::Environment::XIMSSAgent* agent : agents->getAgents()) {
        watchUploads(agent);
    }
    connect(agents, &AgentManager::agentAdded, this, watchUploads);
    connect(agents, &AgentManager::currentAgentChanged, this, &StorageWidget::onAgentChanged);

    // 6. Bindings, buttons, search, menu, quota; the table first.
    onAgentChanged();
    // Connects the view buttons to setView, which has to happen before loadSettings further down
    // can toggle them.
    initButtonIcons();
    initSearchWidget();
    // Before this call the menu has no actions, and prepareContextMenu returns early for
    // selections made while onAgentChanged ran.
    initContextMenu();
    if (_storageManager) {
        _storageManager->freeSpaceRequest();
    }
    tableViewActivated();
    ui->splitterStorageView->setStretchFactor(0, 0);
    // Extra width goes to the right pane when the window grows; the tree keeps its size.
    ui->splitterStorageView->setStretchFactor(1, 100);
    // Until the user moves the handle the tree keeps to its narrow width: by the panes' own
    // widths it took 300 pixels and more, and on a page of a 1024-pixel window the table beside
    // the information panel kept a few letters per name.
    ui->splitterStorageView->setSizes({ ui->frameTreeView->minimumWidth(), QWIDGETSIZE_MAX });
    // The information panel and the Date column give way on a narrow page (fitTableToWidth).
    ui->frame->installEventFilter(this);

    // 7. The remembered state.
    _widgetsForState = { this, ui->splitterStorageView, _viewButtons, ui->tableView, ui->treeView, ui->btnTileView };
    // Runs after the buttons have their ids and their connection to setView, so a restored view
    // button can take effect.
    GuiApplicationSettings::instance()->loadSettings(_widgetsForState, SettingsGroup, false);
    // The restored headers come without an order of their own: folders first, names A to Z.
    ui->tableView->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    ui->treeView->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    // Restoring a button that was already checked emits no toggle, so the view of the checked
    // button is applied here in any case.
    for (LibUi::AbstractButton* button :
        { static_cast<LibUi::AbstractButton*>(ui->btnTreeView), static_cast<LibUi::AbstractButton*>(ui->btnTableView),
            static_cast<LibUi::AbstractButton*>(ui->btnTileView) }) {
        if (button->isChecked()) {
            setView(button, true);
        }
    }
}

StorageWidget::~StorageWidget()
{
    // Must come first, while the splitter, the header views and the buttons still exist to be
    // read.
    GuiApplicationSettings::instance()->saveSettings(_widgetsForState, false);
    // The page's downloads end with it, before the strip that shows them.
    for (FileDownloadManager* download : findChildren<FileDownloadManager*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Cut off before the deletion, so that nothing a download emits while it is destroyed
        // reaches the page.
        disconnect(download, nullptr, this, nullptr);
        delete download;
    }
    // Done before models and views go, since the model's signals would otherwise still call slots
    // that use them.
    disconnectAgent();
    delete _finder;
    _finder = nullptr;
    delete _expandedFolders;
    _expandedFolders = nullptr;
    // The views go before the models and proxies they show (members of the page).
    delete ui->splitterStorageView;
    // Both proxies are members of the page and outlive this body, so they let go of their source
    // models here.
    _tableProxy.setSourceModel(nullptr);
    _treeProxy.setSourceModel(nullptr);
    delete ui;
    ui = nullptr;
    // The result model is created with a null parent, so no Qt object deletes it for the page.
    delete _resultModel;
    _resultModel = nullptr;
}

// Groups the objects that carry a shortcut under translated titles. The menu actions without keys
// (OpenLocation, ShareToUser, Unsubscribe) are left out. It needs initContextMenu to have filled
// _actions.
QMap<QString, QVector<QObject*>> StorageWidget::explicitHotkeys() const
{
    QMap<QString, QVector<QObject*>> groups;
    groups.insert(tr("Interacting with Storage"),
        QVector<QObject*> { ui->btnFolderCreate, ui->btnUpload, ui->btnUploadFolder, ui->btnRefresh });
    groups.insert(tr("Interacting with Files"),
        QVector<QObject*> { _actions[Open], _actions[Download], _actions[DownloadAs], _actions[ShareLink],
            _actions[RevokeLink], _actions[Rename], _actions[CopyTo], _actions[MoveTo], _actions[Delete] });
    return groups;
}

// Account --------------------------------------------------------------------------------------

void StorageWidget::disconnectAgent()
{
    // Goes by the stored handles instead of disconnecting the manager from the page as a whole,
    // which would also cut the upload connection made in the constructor for every account.
    for (const QMetaObject::Connection& connection : std::as_const(_agentConnections)) {
        disconnect(connection);
    }
    _agentConnections.clear();
}

// Takes the page off the old account and binds it to the current one. Teardown runs from the
// outside in: signals, search, proxies, then the model. Binding goes the other way round and
// connects the new signals near the end.
void StorageWidget::onAgentChanged()
{
    disconnectAgent();
    if (_finder || _resultModel) {
        // textChanged is connected as queued, so the handler for this clear() runs later, when the
        // finder and the results are already gone, and just updates the visible page.
        ui->searchWidget->getLineEdit()->clear();
        switchOffFindMode();
    } else {
        // No search is running, so the text is removed silently and no handler is queued.
        const QSignalBlocker blocker(ui->searchWidget->getLineEdit());
        ui->searchWidget->getLineEdit()->clear();
    }
    displayDirPath({});
    ui->fileInfoWidget->hide();
    // The proxies drop the old model before it is deleted, so neither ever points to a dead
    // source.
    _tableProxy.setSourceModel(nullptr);
    _treeProxy.setSourceModel(nullptr);
    delete _model;
    _model = nullptr;
    delete _expandedFolders;
    _expandedFolders = nullptr;

    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    _storageManager = StorageManager::of(agent);
    // Without an account or its manager the page stays empty: the proxies have no source and no
    // account signal is connected.
    if (!agent || !_storageManager) {
        return;
    }
    _storageManager->freeSpaceRequest();
    _model = StorageFileDirsModel::createStorageFileDirsModel(agent, this);
    _treeProxy.setSourceModel(_model);
    _tableProxy.setSourceModel(_model);
    ui->treeView->setModel(&_treeProxy);
    ui->tableView->setModel(&_tableProxy);
    ui->tileView->setModel(&_tableProxy);
    // The tree's selection model is given its proxy again before the view receives it, because the
    // two have to agree on the model.
    _treeSelection.setModel(&_treeProxy);
    ui->treeView->setSelectionModel(&_treeSelection);
    _treeSelection.clearSelection();
    ui->tableView->selectionModel()->clearSelection();
    ui->tileView->selectionModel()->clearSelection();
    // Needs the new source in place, since the resize modes are set on header sections that exist
    // only when the model has columns.
    initViews();
    // A new source leaves the headers' sort indicators as they were reset: folders first,
    // then names A to Z (the proxy orders in reverse).
    ui->treeView->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    ui->tableView->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);

    const QModelIndex first = _treeProxy.index(0, 0);
    ui->treeView->setCurrentIndex(first);
    // setCurrentIndex reaches this slot through currentChanged only if the current row really
    // changes, so it is also called directly. On an empty model the index is invalid and the slot
    // does nothing.
    onTreeDirectoryChanged(first);
    ui->treeView->expand(first);

    _expandedFolders = new ExpandedFoldersSettings(SettingsGroup, ui->treeView, this);
    _expandedFolders->setFullNameRole(StorageFileDirsModel::StoragePathRole);
    _expandedFolders->load();
    connectAgent();
    onQuota();
}

// Expects a manager and a model, both of which onAgentChanged has checked or created. A new
// connection to the account belongs in this list too, otherwise it would survive the next switch.
void StorageWidget::connectAgent()
{
    StorageManager* manager = _storageManager.data();
    _agentConnections << connect(manager, &StorageManager::quotaUpdated, this, &StorageWidget::onQuota);
    _agentConnections << connect(manager, &StorageManager::startedRefresh, this, &StorageWidget::updateRefreshState);
    _agentConnections << connect(manager, &StorageManager::finishedRefresh, this, &StorageWidget::updateRefreshState);
    _agentConnections << connect(manager, &StorageManager::sharedLink, this, &StorageWidget::onCopyLinkToClipboard);
    _agentConnections << connect(_model, &StorageFileDirsModel::droppedUploadFiles, this, &StorageWidget::uploadFiles);
    _agentConnections << connect(_model, &StorageFileDirsModel::dropedStorageFile, this, &StorageWidget::moveFile);
    // A folder that appears after the page was bound (the first listing) becomes current when
    // nothing is.
    _agentConnections << connect(_model, &QAbstractItemModel::rowsInserted, this, [this]() {
        // Leaves a folder the user has already chosen alone, however many rows arrive later.
        if (!ui->treeView->currentIndex().isValid() && _treeProxy.rowCount() > 0) {
            const QModelIndex first = _treeProxy.index(0, 0);
            ui->treeView->setCurrentIndex(first);
            ui->treeView->expand(first);
        }
        redescribeSelection();
    });
    // A changed entry (its access list written, its password set) is described anew.
    _agentConnections << connect(_model, &QAbstractItemModel::dataChanged, this, &StorageWidget::redescribeSelection);
    // A refresh may have begun before the connections existed, so the present state is read once
    // instead of waiting for the next signal.
    updateRefreshState();
}

void StorageWidget::redescribeSelection()
{
    // The table's selection, or the tree's folder when nothing in the table is selected.
    QModelIndexList selected = getSelectedIndexes();
    if (selected.isEmpty() && ui->treeView->selectionModel()) {
        selected = ui->treeView->selectionModel()->selectedRows();
    }
    // isVisibleTo asks whether the panel would show if the page did, so its texts are also kept
    // current while the whole page is hidden.
    if (ui->fileInfoWidget->isVisibleTo(this) && !selected.isEmpty()) {
        if (StorageFileDirItem* item = getItemFrom(selected.first())) {
            ui->fileInfoWidget->setStorageItem(item);
        }
    }
}

// Serves the start and the end of a refresh with the same code by asking the manager for its
// state. Without a manager it counts as not refreshing, and the button stays enabled.
void StorageWidget::updateRefreshState()
{
    const bool refreshing = _storageManager && _storageManager->isWorkingRefresh();
    ui->btnRefresh->setEnabled(!refreshing);
    ui->widgetRefreshing->setVisible(refreshing);
    ui->labelRefreshingFolder->setVisible(refreshing);
    ui->labelRefreshingFolder->setText(refreshing ? _storageManager->getRefreshingPath() : QString());
}

void StorageWidget::initViews()
{
    LIB_ASSERT(ui->treeView->model(), "ui->treeView->model()");
    LIB_ASSERT(ui->tableView->model(), "ui->tableView->model()");
    // Name and Path stretch while Size and Date are fixed. Of an 800-pixel header 70 and 150 go to
    // the fixed columns; Name gets the remaining 580, or shares them with Path, 290 each, once a
    // search shows that column.
    for (QHeaderView* header : { ui->treeView->header(), ui->tableView->horizontalHeader() }) {
        header->setSectionResizeMode(StorageFileDirsModel::Name, QHeaderView::Stretch);
        header->setSectionResizeMode(StorageFileDirsModel::Size, QHeaderView::Fixed);
        header->setSectionResizeMode(StorageFileDirsModel::Date, QHeaderView::Fixed);
        header->setSectionResizeMode(StorageFileDirsModel::Path, QHeaderView::Stretch);
        header->resizeSection(StorageFileDirsModel::Size, SizeColumnWidth);
        header->resizeSection(StorageFileDirsModel::Date, DateColumnWidth);
        header->resizeSection(StorageFileDirsModel::Path, 100);
    }
    ui->treeView->setColumnHidden(StorageFileDirsModel::Path, true);
    ui->tableView->setColumnHidden(StorageFileDirsModel::Path, true);
}

// Called by eventFilter at each resize of the right pane, whether or not the panel is showing, so
// the width is already right when it appears.
void StorageWidget::fitTableToWidth()
{
    // Where the page is wide the panel keeps its 376 pixels. Where it would leave the names
    // less than a readable width beside the Size and Date columns (a 1024-pixel window), it
    // narrows, down to its preview's width; the columns keep theirs (the dates fill theirs).
    const int room = ui->frame->contentsRect().width();
    const int scrollBar = ui->tableView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->tableView);
    const int columns = SizeColumnWidth + DateColumnWidth + scrollBar;
    // With a 17-pixel scroll bar the columns take 237. A pane of 1000 leaves 1000 - 237 - 240 =
    // 523, cut to 376; one of 800 leaves 323, used as it is; one of 700 leaves 223, raised to 282,
    // and there the names get less than their 240.
    const int panelWidth = qBound(NarrowInfoPanelWidth, room - columns - ReadableNameWidth, InfoPanelWidth);
    // Setting a fixed width starts a new layout pass, so it is skipped when both limits already
    // have the value.
    if (ui->fileInfoWidget->minimumWidth() != panelWidth || ui->fileInfoWidget->maximumWidth() != panelWidth) {
        ui->fileInfoWidget->setFixedWidth(panelWidth);
    }
}

// Views ------------------------------------------------------------------------------------------

void StorageWidget::initButtonIcons()
{
    setUndockButton(ui->btnUndock);
    _viewButtons->setExclusive(true);
    // Ids of their own, so that a missing remembered id checks no button.
    const QList<QPair<LibUi::ToolbarButton*, int>> views { { ui->btnTreeView, 101 }, { ui->btnTileView, 102 },
        { ui->btnTableView, 103 } };
    for (const auto& view : views) {
        _viewButtons->addButton(view.first);
    }
    for (const auto& view : views) {
        _viewButtons->setId(view.first, view.second);
    }
    // From here on a toggled button changes the view; toggles before this line had no effect on
    // the page.
    connect(_viewButtons, &LibUi::ButtonGroup::buttonToggled, this, &StorageWidget::setView);

    ui->btnFolderCreate->setIcon(glyph(0xF65E));
    ui->btnFolderCreate->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    connect(ui->btnFolderCreate, &QToolButton::clicked, this, &StorageWidget::folderCreate);
    ui->btnFolderSubscribe->setIcon(glyph(0xF509));
    connect(ui->btnFolderSubscribe, &QToolButton::clicked, this, &StorageWidget::folderSubscribe);
    ui->btnUpload->setFontAwesomeIcon(glyph(0xF093));
    ui->btnUpload->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(ui->btnUpload, &LibUi::ToolbarButton::clicked, this, &StorageWidget::uploadFile);
    ui->btnUploadFolder->setFontAwesomeIcon(glyph(0xF07C));
    ui->btnUploadFolder->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+U")));
    connect(ui->btnUploadFolder, &LibUi::ToolbarButton::clicked, this, &StorageWidget::uploadFolder);
    ui->btnRefresh->setFontAwesomeIcon(glyph(0xF021));
    ui->btnRefresh->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    connect(ui->btnRefresh, &LibUi::ToolbarButton::clicked, this, &StorageWidget::refreshStorage);
    ui->btnTreeView->setFontAwesomeIcon(glyph(0xF03A));
    ui->btnTableView->setFontAwesomeIcon(glyph(0xF0DB));
    ui->btnTileView->setFontAwesomeIcon(glyph(0xF00A));
    ui->lblStorageIcon->setIcon(glyph(0xF0A0));
    ui->lblPathIcon->setIcon(glyph(0xF07B));
}

void StorageWidget::setView(LibUi::AbstractButton* button, bool checked)
{
    // In an exclusive group a switch toggles two buttons, the one that goes off and the one that
    // comes on. Only the second may choose the view.
    if (!checked) {
        return;
    }
    if (button == ui->btnTreeView) {
        treeViewActivated();
    } else if (button == ui->btnTableView) {
        tableViewActivated();
    } else if (button == ui->btnTileView) {
        tileViewActivated();
    }
}

void StorageWidget::treeViewActivated()
{
    // The modes are 1 for the tree, 2 for the tiles and 3 for the table. updateSearchState returns
    // to a view by this number, and onItemChanged keeps the panel hidden in mode 1.
    _viewMode = 1;
    // With the folder filter off the tree lists files too, so it can stand in for the table that
    // is hidden below.
    _treeProxy.setIsDirFilter(false);
    ui->treeView->setColumnHidden(StorageFileDirsModel::Size, false);
    ui->treeView->setColumnHidden(StorageFileDirsModel::Date, false);
    ui->treeView->setHeaderHidden(false);
    ui->treeView->setProperty("fullWidth", QStringLiteral("true"));
    // Qt does not look at style rules again when a dynamic property changes. Taking the style off
    // and putting it back makes rules on fullWidth apply.
    ui->treeView->style()->unpolish(ui->treeView);
    ui->treeView->style()->polish(ui->treeView);
    ui->stackedWidget->hide();
    ui->frame->hide();
    setContextView(ui->treeView);
}

void StorageWidget::tableViewActivated()
{
    showFilesBesideFolders(3, ui->tableView);
}

void StorageWidget::tileViewActivated()
{
    showFilesBesideFolders(2, ui->tileView);
}

// The table and tile views: the tree shows folders only, beside the current folder's files.
void StorageWidget::showFilesBesideFolders(int viewMode, QAbstractItemView* view)
{
    // Recorded before the early return, so that updateSearchState can still bring up the chosen
    // view once there are rows.
    _viewMode = viewMode;
    // Page 2 is the "no results" label. While the table has no rows under its root, choosing
    // another view leaves the label in place.
    if (ui->stackedWidget->currentIndex() == 2 && _tableProxy.rowCount(ui->tableView->rootIndex()) == 0) {
        return;
    }
    _treeProxy.setIsDirFilter(true);
    ui->treeView->setColumnWidth(StorageFileDirsModel::Name, 180);
    ui->treeView->setColumnHidden(StorageFileDirsModel::Size, true);
    ui->treeView->setColumnHidden(StorageFileDirsModel::Date, true);
    ui->treeView->setHeaderHidden(true);
    ui->treeView->setProperty("fullWidth", QStringLiteral("false"));
    ui->treeView->style()->unpolish(ui->treeView);
    ui->treeView->style()->polish(ui->treeView);
    const QModelIndex root = tableRootSource();
    // In the tree view a file can be the current row, and the folder filter has just removed it.
    // The tree is therefore moved to the folder the table shows. During a search that folder does
    // not exist and the tree is left as it is.
    if (!inFindMode() && _treeProxy.mapToSource(ui->treeView->currentIndex()) != root && root.isValid()) {
        ui->treeView->setCurrentIndex(_treeProxy.mapFromSource(root));
    }
    ui->stackedWidget->show();
    ui->stackedWidget->setCurrentWidget(view);
    ui->frame->show();
    setContextView(view);
}

// Called for each hit, at the end of a search and when the field is emptied. It shows the "no
// results" page while there are no rows and otherwise applies the chosen view again, which also
// takes the page off that label.
void StorageWidget::updateSearchState()
{
    if (_tableProxy.rowCount(ui->tableView->rootIndex()) < 1) {
        ui->stackedWidget->setCurrentIndex(2);
        return;
    }
    switch (_viewMode) {
    case 1:
        treeViewActivated();
        break;
    case 2:
        tileViewActivated();
        break;
    case 3:
        tableViewActivated();
        break;
    default:
        break;
    }
}

QModelIndex StorageWidget::tableRootSource() const
{
    // During a search the table's root belongs to the result model, and an index of that model
    // must not be compared with those of the account's model or mapped through _treeProxy.
    if (inFindMode()) {
        return {};
    }
    return _tableProxy.mapToSource(ui->tableView->rootIndex());
}

// Takes an index of the account's model, so it may be called only while _tableProxy has that model
// as its source; callers test inFindMode() first. Both views get the same root, so switching
// between them keeps the folder.
void StorageWidget::setTableRoot(const QModelIndex& sourceIndex)
{
    const QModelIndex root = _tableProxy.mapFromSource(sourceIndex);
    ui->tableView->setRootIndex(root);
    ui->tileView->setRootIndex(root);
    // The old selection lies in the folder just left. Clearing it also hides the information panel
    // through onItemChanged.
    ui->tableView->selectionModel()->clearSelection();
    ui->tileView->selectionModel()->clearSelection();
}

// Navigation ------------------------------------------------------------------------------------

void StorageWidget::onTreeDirectoryChanged(const QModelIndex& current)
{
    // Expects an index that belongs to _treeProxy, since it is mapped back with that proxy further
    // down. An invalid index yields no item and leaves the page unchanged.
    StorageFileDirItem* item = getItemFrom(current);
    if (!item) {
        return;
    }
    if (item->isDir()) {
        // The tree's folder is where a search starts, so choosing another one during a search runs
        // the same text again from there and leaves the path row alone.
        if (inFindMode()) {
            onLineEditSearchTextChanged(ui->searchWidget->getLineEdit()->text());
            return;
        }
        setTableRoot(_treeProxy.mapToSource(current));
    } else if (_model && item->parent()) {
        const QModelIndex parent = _model->getIndex(item->parent()->fullName());
        if (parent.isValid() && !inFindMode()) {
            setTableRoot(parent);
        }
    }
    // A folder stands for itself and a file for its parent, so the path row ends at a folder.
    const auto dir = getItemDir(item);
    if (!dir) {
        qCritical() << "The folder of the current entry cannot be shown in the path row.";
        return;
    }
    displayDirPath(dir);
}

// Enters the double-clicked folder. The index comes from the shared table proxy, so the folder is
// found again in the account's model by its path before the tree can be moved. During a search it
// does nothing.
void StorageWidget::onDirectoryChanged(const QModelIndex& current)
{
    StorageFileDirItem* item = getItemFrom(current);
    if (!item || inFindMode() || !_model) {
        return;
    }
    if (item->isDir()) {
        const QModelIndex source = _model->getIndex(item->fullName());
        if (source.isValid()) {
            // Usually this already sets the table's root through onTreeDirectoryChanged. The call
            // to setTableRoot below covers a folder that was current in the tree before, for which
            // no signal comes.
            ui->treeView->setCurrentIndex(_treeProxy.mapFromSource(source));
            // Opens the row above the new current one, so that the chosen folder can be seen: for
            // "Work/Plans" it expands "Work".
            ui->treeView->expand(_treeProxy.mapFromSource(source).parent());
            setTableRoot(source);
        }
    } else if (item->parent()) {
        const QModelIndex parent = _model->getIndex(item->parent()->fullName());
        if (parent.isValid()) {
            setTableRoot(parent);
        }
    }
}

// Acts on files alone, and during a search as well, since it needs nothing but the entry. Folders
// are left to onDirectoryChanged or to the tree's own expanding.
void StorageWidget::onDoubleClicked(const QModelIndex& current)
{
    StorageFileDirItem* item = getItemFrom(current);
    if (item && !item->isDir() && item->storageBase()) {
        downloadStorage(item->storageBase(), true);
    }
}

void StorageWidget::onPathClicked(QSharedPointer<StorageFileDir> dir)
{
    if (!dir || !_model) {
        return;
    }
    const QModelIndex index = _model->getIndex(dir->fullName());
    if (!index.isValid()) {
        return;
    }
    const QModelIndex treeIndex = _treeProxy.mapFromSource(index);
    ui->treeView->setCurrentIndex(treeIndex);
    // Clicking the folder that is already current emits no currentChanged, so the slot is called
    // directly to set the table's root again.
    onTreeDirectoryChanged(treeIndex);
}

void StorageWidget::onOpenLocation()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !_model) {
        return;
    }
    // The selected item may come from the result model, whose indexes _treeProxy cannot map. Its
    // path finds the matching row of the account's model.
    const QModelIndex index = _model->getIndex(item->fullName());
    // A top-level row lies in no folder that could be opened.
    if (!index.isValid() || !index.parent().isValid()) {
        return;
    }
    const QModelIndex treeIndex = _treeProxy.mapFromSource(index.parent());
    ui->treeView->setCurrentIndex(treeIndex);
    onTreeDirectoryChanged(treeIndex);
}

// Rebuilds the path row as clickable folder names with chevrons between them. A null folder leaves
// just the icon.
void StorageWidget::displayDirPath(QSharedPointer<StorageFileDir> dir)
{
    QHBoxLayout* layout = ui->horizontalLayout_6;
    // Position 0 holds the folder icon, which stays. Everything after it, the closing spacer
    // included, is taken out one by one.
    while (layout->count() > 1) {
        QLayoutItem* item = layout->takeAt(1);
        if (QWidget* widget = item->widget()) {
            // The label that was clicked is still in its own event handler: it goes later.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt hands over the layout item but not the widget inside it, so the two are released
        // separately.
        delete item;
    }
    if (!dir) {
        return;
    }
    QVector<QSharedPointer<StorageFileDir>> chain;
    // Walks from the folder up to the top and puts each ancestor in front: starting at C inside B
    // inside A, the chain grows from C to B, C to A, B, C. Three names then get two chevrons.
    for (QSharedPointer<StorageBase> at = dir; at; at = at->parent()) {
        if (auto folder = at.dynamicCast<StorageFileDir>()) {
            chain.prepend(folder);
        }
    }
    for (int i = 0; i < chain.size(); ++i) {
        if (i > 0) {
            auto* chevron = new QFontIconLabel(glyph(0xF054), ui->frameStoragePath);
            chevron->setMaximumSize(16, 16);
            layout->addWidget(chevron);
        }
        auto* label = new FileDirPathLabel(chain.at(i), ui->frameStoragePath);
        connect(label, &FileDirPathLabel::clicked, this, &StorageWidget::onPathClicked);
        layout->addWidget(label);
    }
    // Takes up the remaining width, so the names stay together on the left.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// Selection ---------------------------------------------------------------------------------------

void StorageWidget::setContextView(QAbstractItemView* view)
{
    // Each view has its own selection, so the menu's state has to be worked out again whenever
    // another view takes over.
    _currentContextComponent = view;
    prepareContextMenu(getSelectedIndexes());
}

// Works for indexes of either proxy and of the source models, because the item is read through a
// data role. The returned pointer belongs to the model and must not be kept beyond a change of it.
StorageFileDirItem* StorageWidget::getItemFrom(const QModelIndex& index) const
{
    // An invalid index has row and column -1, so it ends here with null.
    if (index.row() < 0 || index.column() < 0 || !index.model()) {
        return nullptr;
    }
    const QVariant value = index.data(StorageFileDirsModel::StorageItemRole);
    return value.canConvert<StorageFileDirItem*>() ? value.value<StorageFileDirItem*>() : nullptr;
}

QModelIndexList StorageWidget::getSelectedIndexes() const
{
    if (!_currentContextComponent) {
        qWarning() << "Internal field '_currentContextComponent' is null!";
        return {};
    }
    QItemSelectionModel* selection = _currentContextComponent->selectionModel();
    if (!selection) {
        return {};
    }
    // In the tiles one cell is selected, not a whole row of the model. selectedRows() reports only
    // rows selected in every column and would leave such a selection out.
    if (_currentContextComponent == ui->tileView) {
        return selection->selectedIndexes();
    }
    // One index per row: the views that select whole rows would otherwise report an entry once for
    // each of its columns.
    return selection->selectedRows(0);
}

QVector<StorageFileDirItem*> StorageWidget::getSelectedItems() const
{
    QVector<StorageFileDirItem*> items;
    for (const QModelIndex& index : getSelectedIndexes()) {
        if (StorageFileDirItem* item = getItemFrom(index)) {
            items.append(item);
        }
    }
    return items;
}

// Looks in the account's model first and tries the results of a search only when the path is not
// found there.
StorageFileDirItem* StorageWidget::itemAt(const QString& path) const
{
    StorageFileDirItem* item = _model ? _model->item(path) : nullptr;
    return item || !_resultModel ? item : _resultModel->item(path);
}

// Turns paths back into items. A path that no longer exists is skipped, so the result can be
// shorter than the input and its positions need not match.
QVector<StorageFileDirItem*> StorageWidget::itemsAt(const QStringList& paths) const
{
    QVector<StorageFileDirItem*> items;
    for (const QString& path : paths) {
        if (StorageFileDirItem* item = itemAt(path)) {
            items.append(item);
        }
    }
    return items;
}

// Counterpart of itemsAt: paths stay usable when a model is rebuilt, unlike item pointers. The
// items must not be null, which getSelectedItems already sees to.
QStringList StorageWidget::pathsOf(const QVector<StorageFileDirItem*>& items)
{
    QStringList paths;
    for (const StorageFileDirItem* item : items) {
        paths << item->fullName();
    }
    return paths;
}

StorageFileDirItem* StorageWidget::getFirstSelectedItem() const
{
    const QModelIndexList indexes = getSelectedIndexes();
    return indexes.isEmpty() ? nullptr : getItemFrom(indexes.first());
}

// Gives the folder an item belongs to: "Work" for "Work" itself and also for "Work/a.txt". Null
// when the item or its entry is missing.
QSharedPointer<StorageFileDir> StorageWidget::getItemDir(StorageFileDirItem* item)
{
    if (!item || !item->storageBase()) {
        return {};
    }
    if (auto dir = item->storageBase().dynamicCast<StorageFileDir>()) {
        return dir;
    }
    return item->storageBase()->parent().dynamicCast<StorageFileDir>();
}

// Serves the selection models of all three views and tells them apart by sender(), so it has to be
// reached through a signal and not by a direct call. The whole selection is read from the sender,
// not from the two arguments.
void StorageWidget::onItemChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected)
    Q_UNUSED(deselected)
    auto* selection = qobject_cast<QItemSelectionModel*>(sender());
    if (!selection) {
        qCritical() << "Sender object equal nullptr!";
        return;
    }
    const bool any = selection->hasSelection();
    // The current entry when it is selected, else the first selected one.
    const QModelIndex current = selection->currentIndex();
    StorageFileDirItem* item
        = selection->isSelected(current) || selection->isRowSelected(current.row(), current.parent())
        ? getItemFrom(current)
        : nullptr;
    // After Ctrl+click takes a row out of the selection that row is still the current one. With
    // rows 1 and 3 selected and 3 clicked off, the panel goes to row 1.
    if (!item && any) {
        const QModelIndexList indexes = selection->selectedIndexes();
        item = indexes.isEmpty() ? nullptr : getItemFrom(indexes.first());
    }
    if (any && item) {
        ui->fileInfoWidget->setStorageItem(item);
    }
    // In mode 1 the pane that holds the panel is hidden, so the panel is not marked visible there.
    ui->fileInfoWidget->setVisible(any && item && _viewMode != 1);
    // The shortcuts act on what is selected now: the menu's state follows every selection.
    if (_currentContextComponent && _currentContextComponent->selectionModel() == selection) {
        prepareContextMenu(getSelectedIndexes());
    }
}

// The view becomes the menu's source first, because getSelectedIndexes reads whichever view is
// set. The position is given relative to the viewport and is converted from there.
void StorageWidget::dirsContextMenu(const QPoint& pos)
{
    setContextView(ui->treeView);
    showContextMenu(getSelectedIndexes(), ui->treeView->viewport()->mapToGlobal(pos));
}

void StorageWidget::tableContextMenu(const QPoint& pos)
{
    setContextView(ui->tableView);
    showContextMenu(getSelectedIndexes(), ui->tableView->viewport()->mapToGlobal(pos));
}

void StorageWidget::titleContextMenu(const QPoint& pos)
{
    setContextView(ui->tileView);
    showContextMenu(getSelectedIndexes(), ui->tileView->viewport()->mapToGlobal(pos));
}

// Find mode --------------------------------------------------------------------------------------

void StorageWidget::initSearchWidget()
{
    // Queued, so a search, which replaces models and may switch the view, starts from the event
    // loop after the field has finished handling the key.
    connect(ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this, &StorageWidget::onLineEditSearchTextChanged,
        Qt::QueuedConnection);
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this]() { ui->searchWidget->getLineEdit()->setFocus(); });
}

bool StorageWidget::inFindMode() const
{
    // Both conditions count: the handler is queued, so for a moment there can be text without
    // results, or results whose text has already been removed.
    return !ui->searchWidget->getLineEdit()->text().isEmpty() && _resultModel;
}

// Starts a new search for each change of the text and leaves the find mode when it becomes empty.
// Hits arrive through signals, one at a time, and go into the result model.
void StorageWidget::onLineEditSearchTextChanged(const QString& text)
{
    if (text.isEmpty()) {
        if (_resultModel || _finder) {
            switchOffFindMode();
        }
        updateSearchState();
        return;
    }
    if (!_model || !_storageManager) {
        return;
    }
    switchOnFindMode();
    // The search covers the tree's current folder and what lies below it. If nothing is current it
    // starts at the first row, and if a file is current, at its folder.
    QModelIndex root = _treeProxy.mapToSource(ui->treeView->currentIndex());
    if (!root.isValid()) {
        root = _model->index(0, 0);
    }
    StorageFileDirItem* item = getItemFrom(root);
    if (item && !item->isDir()) {
        item = item->parent();
    }
    QSharedPointer<StorageBase> entry = item ? item->storageBase() : QSharedPointer<StorageBase>();
    // The row with an empty path may have no entry of its own, so the storage's root folder takes
    // its place.
    if (!entry && item && item->fullName().isEmpty()) {
        entry = _storageManager->getRootDir();
    }
    // There is nothing to search. The new result model is empty, so the "no results" page appears.
    if (!entry) {
        updateSearchState();
        return;
    }
    // The model is captured by the handler and is also its context object, so the connection ends
    // when the model is deleted and a late hit cannot reach a dead one.
    StorageFileDirsModel* results = _resultModel;
    connect(_finder, &SimpleStorageFileFinder::nextResult, results, [this, results](QSharedPointer<StorageBase> found) {
        results->AddDirAsList(found);
        updateSearchState();
    });
    connect(_finder, &SimpleStorageFileFinder::findFinished, this, &StorageWidget::updateSearchState);
    // Started after both connections are made, so that no hit can be missed.
    _finder->start(entry, text, StorageFindMode::Recursive);
    // Until the first hit arrives the result model is empty and the "no results" page shows; each
    // hit then updates it.
    updateSearchState();
}

void StorageWidget::switchOnFindMode()
{
    // The old finder goes first, so that it adds nothing more while the models are exchanged.
    delete _finder;
    _finder = new SimpleStorageFileFinder(this);
    // Kept alive until the proxy has moved to the new model, and deleted a few lines below.
    StorageFileDirsModel* previous = _resultModel;
    _resultModel = new StorageFileDirsModel(nullptr);
    if (_storageManager) {
        // Entries renamed while the results are on screen are renamed in them too. The connection
        // ends with this result model.
        connect(
            _storageManager.data(), &StorageManager::storageRenamed, _resultModel, &StorageFileDirsModel::renameDir);
    }
    _tableProxy.setSourceModel(_resultModel);
    // The hits form a flat list at the top level, so the views show the model's root and not some
    // folder.
    ui->tableView->setRootIndex({});
    ui->tileView->setRootIndex({});
    delete previous;
    // The hits come from many folders, and the path tells apart files of the same name.
    ui->tableView->setColumnHidden(StorageFileDirsModel::Path, false);
    ui->tableView->horizontalHeader()->setSectionResizeMode(StorageFileDirsModel::Date, QHeaderView::Interactive);
    _currentContextComponent = ui->tableView;
    // The tree cannot show the hits. Checking the table's button switches the view through
    // setView, and the tree's button stays disabled until the search ends.
    if (ui->btnTreeView->isChecked()) {
        ui->btnTableView->setChecked(true);
    }
    ui->btnTreeView->setEnabled(false);
    _actions[OpenLocation]->setVisible(true);
}

// Returns to the account's model. The order counts: the finder stops, the proxy leaves the result
// model, and only then is that model deleted.
void StorageWidget::switchOffFindMode()
{
    delete _finder;
    _finder = nullptr;
    _tableProxy.setSourceModel(_model);
    delete _resultModel;
    _resultModel = nullptr;
    // _resultModel is null by now, so inFindMode() is false and this call restores the table's
    // root and the path row; while it was set, the same call would start the search again.
    onTreeDirectoryChanged(ui->treeView->currentIndex());
    ui->tableView->setColumnHidden(StorageFileDirsModel::Path, true);
    ui->tableView->horizontalHeader()->setSectionResizeMode(StorageFileDirsModel::Date, QHeaderView::Fixed);
    ui->btnTreeView->setEnabled(true);
}

// Context menu ---------------------------------------------------------------------------------

void StorageWidget::initContextMenu()
{
    _contextMenu.reset(new LibUi::PopupMenu(this));
    // One row of the table below: which action it is, its text, keys, icon and slot, and whether a
    // line goes above it.
    struct Entry
    {
        MenuEntry entry;
        QString text;
        QList<QKeySequence> keys;
        unsigned int glyph;
        void (StorageWidget::*slot)();
        bool separatorBefore;
    };
    // The order of the rows is the order in the menu. Each action is stored under its MenuEntry
    // value, so the order of that enumeration does not matter here.
    const QVector<Entry> entries {
        { OpenLocation, tr("Open location"), {}, 0xF40E, &StorageWidget::onOpenLocation, false },
        { Open, tr("Open"), { QKeySequence(QStringLiteral("Ctrl+O")) }, 0xF07C, &StorageWidget::onOpenClicked, false },
        { Download, tr("Download"), { QKeySequence(QStringLiteral("Ctrl+D")) }, 0xF019,
            &StorageWidget::onDownloadClicked, false },
        { DownloadAs, tr("Download as..."), { QKeySequence(QStringLiteral("Ctrl+Shift+D")) }, 0xF019,
            &StorageWidget::onDownloadAsClicked, false },
        { ShareToUser, tr("Share to User..."), {}, 0xF1E0, &StorageWidget::onShareClicked, true },
        { ShareLink, tr("Share link"), { QKeySequence(QStringLiteral("Ctrl+S")) }, 0xF0C1,
            &StorageWidget::onShareLinkClicked, false },
        { RevokeLink, tr("Revoke link"), { QKeySequence(QStringLiteral("Ctrl+Shift+S")) }, 0xF127,
            &StorageWidget::onRevokeLinkClicked, false },
        { Unsubscribe, tr("Unsubscribe"), {}, 0xF573, &StorageWidget::onUnsubscribeClicked, false },
        { Rename, tr("Rename..."), { QKeySequence(QStringLiteral("Ctrl+R")) }, 0xF31C, &StorageWidget::onRenameClicked,
            true },
        { CopyTo, tr("Copy to..."), { QKeySequence(QStringLiteral("Ctrl+Shift+C")) }, 0xF0C5,
            &StorageWidget::onCopyClicked, false },
        { MoveTo, tr("Move to..."), { QKeySequence(QStringLiteral("Ctrl+M")) }, 0xF0EA, &StorageWidget::onMoveClicked,
            false },
        { Delete, tr("Delete"),
            { QKeySequence(QStringLiteral("Ctrl+Del")), QKeySequence(QStringLiteral("Ctrl+Backspace")) }, 0xF317,
            &StorageWidget::onDeleteClicked, false },
    };
    for (const Entry& entry : entries) {
        if (entry.separatorBefore) {
            _contextMenu->addSeparator();
        }
        const QIcon icon = LibUi::MakeContextMenuIcon(glyph(entry.glyph));
        QAction* action = entry.keys.isEmpty() ? _contextMenu->createAction(entry.text, icon)
                                               : _contextMenu->createActionWithShortcuts(entry.text, entry.keys, icon);
        connect(action, &QAction::triggered, this, entry.slot);
        _actions[entry.entry] = action;
    }
    _actions[OpenLocation]->setVisible(false);
    // Nothing is selected yet: no shortcut may act.
    prepareContextMenu({});
}

bool StorageWidget::prepareContextMenu(const QModelIndexList& indexes)
{
    // Sets which actions are visible and enabled for a selection, and tells whether any is left to
    // show. It starts with everything on and then only takes away, so the last loop can restrict
    // what the steps before it allowed.
    const auto show = [this](MenuEntry entry, bool visible) { _actions[entry]->setVisible(visible); };
    // Delete is the last row of initContextMenu's table, so once it is set all the others are too.
    // Before that there is nothing to prepare.
    if (!_actions[Delete]) {
        return false;
    }
    for (QAction* action : _actions) {
        action->setVisible(!indexes.isEmpty());
        action->setEnabled(!indexes.isEmpty());
    }
    if (indexes.isEmpty()) {
        return false;
    }
    if (indexes.size() == 1) {
        show(OpenLocation, inFindMode());
        StorageFileDirItem* item = getItemFrom(indexes.first());
        const QSharedPointer<StorageBase> entry = item ? item->storageBase() : QSharedPointer<StorageBase>();
        if (!item || !entry) {
            for (QAction* action : _actions) {
                action->setVisible(false);
            }
            return false;
        }
        // A path that starts with "~", such as "~user/Docs", gets Unsubscribe in place of sharing
        // and renaming.
        const bool shared = entry->fullName().startsWith(QLatin1Char('~'));
        show(ShareToUser, !shared);
        show(ShareLink, !shared);
        show(RevokeLink, !shared);
        show(Rename, !shared);
        show(Unsubscribe, shared);
        // With a password already set the same action is labelled "Copy link" and revoking stays
        // possible. Otherwise the label goes back, since the action is reused from one selection
        // to the next.
        if (!entry->accessPwd().isEmpty()) {
            _actions[ShareLink]->setText(tr("Copy link"));
        } else {
            _actions[ShareLink]->setText(tr("Share link"));
            show(RevokeLink, false);
        }
        // A folder cannot be opened as a file or downloaded directly; "Download as..." stays
        // available for it.
        if (!entry->isFile()) {
            show(Open, false);
            show(Download, false);
        }
        // An entry at the very top of its model cannot be moved, renamed or deleted.
        if (!item->parent()) {
            show(MoveTo, false);
            show(Rename, false);
            show(Delete, false);
        }
    } else {
        // Several entries keep just CopyTo, MoveTo and Delete, which can work on a list.
        for (MenuEntry entry :
            { OpenLocation, Open, Download, DownloadAs, ShareToUser, ShareLink, RevokeLink, Rename, Unsubscribe }) {
            show(entry, false);
        }
    }
    // Every selected entry has to allow an action, so a single one that does not is enough to take
    // it from the whole selection.
    for (const QModelIndex& index : indexes) {
        StorageFileDirItem* item = getItemFrom(index);
        const QSharedPointer<StorageBase> entry = item ? item->storageBase() : QSharedPointer<StorageBase>();
        if (!entry) {
            // A path item or a root without an entry: nothing may change it.
            for (MenuEntry each : { Delete, Rename, MoveTo }) {
                _actions[each]->setEnabled(false);
            }
            continue;
        }
        // One folder among the selected entries removes "Copy to...", even if all the others are
        // files.
        if (entry->isDir()) {
            show(CopyTo, false);
        }
        // These actions are disabled but not hidden, so they stay in the menu greyed out.
        if (entry->isVirtual() || !item->parent()) {
            for (MenuEntry each : { Delete, Rename, MoveTo }) {
                _actions[each]->setEnabled(false);
            }
        }
        // A link is offered only for entries whose state is osSynced.
        if (entry->objectState() != Kestrune::Environment::osSynced) {
            show(ShareLink, false);
        }
    }
    for (QAction* action : _actions) {
        if (action->isVisible()) {
            return true;
        }
    }
    return false;
}

void StorageWidget::showContextMenu(const QModelIndexList& indexes, const QPoint& globalPos)
{
    if (indexes.isEmpty()) {
        return;
    }
    if (indexes.size() == 1) {
        StorageFileDirItem* item = getItemFrom(indexes.first());
        // "~user" has no slash and is the root of another user's share, so it gets the
        // subscription menu. "~user/Docs" goes on to the ordinary one.
        if (item && item->fullName().startsWith(QLatin1Char('~')) && !item->fullName().contains(QLatin1Char('/'))) {
            // The page is the menu's parent, but the scoped pointer deletes it as soon as exec()
            // returns, so repeated use does not pile up menus.
            QScopedPointer<LibUi::PopupMenu> menu(createSharedRootContextMenu());
            menu->exec(globalPos);
            return;
        }
    }
    // When every action is hidden no empty menu pops up.
    if (prepareContextMenu(indexes)) {
        _contextMenu->exec(globalPos);
    }
}

// Returns a new menu on each call, and the caller is expected to delete it.
LibUi::PopupMenu* StorageWidget::createSharedRootContextMenu()
{
    auto* menu = new LibUi::PopupMenu(this);
    connect(menu->createAction(tr("Modify Subscription...")), &QAction::triggered, this, &StorageWidget::onUpdateSub);
    connect(menu->createAction(tr("Unsubscribe from User")), &QAction::triggered, this, &StorageWidget::onUnsubAll);
    return menu;
}

// Events ------------------------------------------------------------------------------------------

bool StorageWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the resizes of the right pane and of the bar below the tree. Both cases return
    // false, so the watched widget still handles its own event.
    if (!watched || !event) {
        qWarning() << "Input argument is null!";
        return false;
    }
    const QEvent::Type type = event->type();
    if (watched == ui->frame && type == QEvent::Resize) {
        fitTableToWidth();
        return false;
    }
    if (watched != ui->frameFolderToolbar || type != QEvent::Resize) {
        return ModuleWidget::eventFilter(watched, event);
    }
    QToolButton* gift = ui->toolButtonHolidayGift;
    // QRect's right edge is left + width - 1, hence the + 1: edges at 16 and 95 mean a width of
    // 80.
    const int width = gift->geometry().right() - gift->geometry().left() + 1;
    // The layout has squeezed the button below the width its text needs. That width is remembered
    // before the text goes, because the size hint of the bare icon is smaller.
    if (width < gift->sizeHint().width() && gift->toolButtonStyle() != Qt::ToolButtonIconOnly) {
        _giftWidth = gift->sizeHint().width();
        gift->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return false;
    }
    QLayout* layout = ui->frameFolderToolbar->layout();
    // The width the bar would need with the text back. Its five items have four gaps of 8, and the
    // margins add 16 + 16, which makes 64; with a _giftWidth of 120 and 250 for the other widgets
    // the sum is 434.
    int needed = layout->spacing() * (layout->count() - 1) + layout->contentsMargins().left()
        + layout->contentsMargins().right() + _giftWidth;
    for (int i = 0; i < layout->count(); ++i) {
        // The filter sees the event before the bar lays itself out, so these are the widths from
        // before this resize. A spacer has no widget and is skipped.
        QWidget* widget = layout->itemAt(i)->widget();
        if (widget && widget != gift) {
            needed += widget->width();
        }
    }
    const int available = ui->frameFolderToolbar->geometry().right() - ui->frameFolderToolbar->geometry().left() + 1;
    // The text returns only when the bar is wider than the sum, 435 or more in the example above.
    // While the text shows, _giftWidth is 0.
    if (needed < available && gift->toolButtonStyle() != Qt::ToolButtonTextBesideIcon) {
        _giftWidth = 0;
        gift->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The toolbar still lays itself out.
    return false;
}

void StorageWidget::changeEvent(QEvent* event)
{
    // Rewrites the form's fixed texts. The names in the path row come from the storage and are not
    // touched.
    if (event && event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    ModuleWidget::changeEvent(event);
}
