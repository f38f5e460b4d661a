/*
 * Lets the user pick files through two views: a tree of the storage and a flat table of search
 * hits. Typing in the search field shows the table page and points its proxy at a new result
 * model, which a finder fills; clearing the field restores the storage model and the tree. The
 * page shown is the only record of whether a search is on, and getSelectedItems() reads the
 * selection of that page alone. The finder feeds the result model and the table's proxy reads from
 * it, so the model is deleted only after both have let go of it.
 */
#include "Forms/UtilityClasses/AttachStorageWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/FolderRows/DirItemDelegate.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageFileDirsProxyModel.h"
#include "Storage/StorageFileFinder.h"
#include "Storage/StorageManager.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QSortFilterProxyModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

void Ui_AttachStorageWidget::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName(QStringLiteral("AttachStorageWidget"));
    }
    dialog->resize(640, 600);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(16);
    verticalLayout->setContentsMargins(16, 16, 16, 16);

    headingLayout = new QHBoxLayout();
    headingLayout->setObjectName(QStringLiteral("headingLayout"));
    headingLayout->setSpacing(40);
    labelAttachFiles = new QLabel(dialog);
    // The style sheet set in the dialog's constructor selects this label and labelSelected by
    // object name, so renaming either one loses its font and colour.
    labelAttachFiles->setObjectName(QStringLiteral("labelAttachFiles"));
    headingLayout->addWidget(labelAttachFiles);
    searchWidget = new StorageSearchWidget(dialog);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    searchWidget->setFixedHeight(28);
    headingLayout->addWidget(searchWidget, 1);
    verticalLayout->addLayout(headingLayout);

    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    treeView = new QTreeView(stackedWidget);
    treeView->setObjectName(QStringLiteral("treeView"));
    stackedWidget->addWidget(treeView);
    tableView = new QTableView(stackedWidget);
    tableView->setObjectName(QStringLiteral("tableView"));
    stackedWidget->addWidget(tableView);
    // The tree page stands for "not searching": onLineEditSearchTextChanged() judges the state by
    // the current page, so the dialog has to start on this one.
    stackedWidget->setCurrentWidget(treeView);
    verticalLayout->addWidget(stackedWidget, 1);

    bottomLayout = new QHBoxLayout();
    bottomLayout->setObjectName(QStringLiteral("bottomLayout"));
    bottomLayout->setSpacing(16);
    labelSelected = new QLabel(dialog);
    labelSelected->setObjectName(QStringLiteral("labelSelected"));
    bottomLayout->addWidget(labelSelected);
    checkBox = new LibUi::Checkbox(dialog);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    checkBox->setChecked(false);
    bottomLayout->addWidget(checkBox);
    bottomLayout->addStretch(1);
    btnAttach = new PrimaryButton(dialog);
    btnAttach->setObjectName(QStringLiteral("btnAttach"));
    btnAttach->setMinimumSize(108, 28);
    btnAttach->setFixedHeight(28);
    bottomLayout->addWidget(btnAttach);
    btnCancel = new MainButton(dialog);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumSize(108, 28);
    btnCancel->setFixedHeight(28);
    bottomLayout->addWidget(btnCancel);
    verticalLayout->addLayout(bottomLayout);

    // Comes last because it sets texts on the labels, the check box and the buttons, whose
    // pointers are null until they are created above.
    retranslateUi(dialog);
}

void Ui_AttachStorageWidget::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("AttachStorageWidget", "Maerlune"));
    labelAttachFiles->setText(QCoreApplication::translate("AttachStorageWidget", "Attach files"));
    labelSelected->setText(QCoreApplication::translate("AttachStorageWidget", "Selected: 0"));
    checkBox->setText(QCoreApplication::translate("AttachStorageWidget", "Attach as link"));
    btnAttach->setText(QCoreApplication::translate("AttachStorageWidget", "Attach"));
    btnCancel->setText(QCoreApplication::translate("AttachStorageWidget", "Cancel"));
}

AttachStorageWidget::AttachStorageWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui_AttachStorageWidget)
{
    _ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // A null agent is only logged. _storageManager then stays null, which startSearch() checks
    // before it starts a finder.
    if (!agent) {
        qWarning() << "Input argument 'agent' is null!";
    }
    _storageManager = agent ? agent->getPlugin<StorageManager>() : nullptr;
    _model = StorageFileDirsModel::createStorageFileDirsModel(agent, this);

    // Each view gets its own proxy with the same filters, so a search can change the table's
    // source model while the tree keeps its rows, expansion and selection.
    const auto makeProxy = [this]() {
        auto* proxy = new StorageFileDirsProxyModel(this);
        proxy->setSourceModel(_model);
        proxy->setIsDirSelectable(false);
        proxy->setZeroBytesFilesVisible(false);
        proxy->setEmptyFoldersVisible(false);
        // Keeps a parent visible when it fails the filter itself but one of its descendants
        // passes, so files deep in the tree can still be reached.
        proxy->setRecursiveFilteringEnabled(true);
        return proxy;
    };
    _treeProxy = makeProxy();
    _tableProxy = makeProxy();

    _ui->treeView->setModel(_treeProxy);
    // Has to follow setModel(), which installs a selection model of its own and would replace this
    // one.
    _treeSelection = new QItemSelectionModel(_treeProxy, this);
    _ui->treeView->setSelectionModel(_treeSelection);
    _ui->tableView->setModel(_tableProxy);
    // setUpView() sorts and sizes header sections by column number, so both views need their
    // models first.
    setUpView(_ui->treeView);
    setUpView(_ui->tableView);
    _ui->treeView->header()->setVisible(true);
    // The tree shows by its nesting where a file lies; the flat table has only the Path column for
    // that.
    _ui->treeView->setColumnHidden(StorageFileDirsModel::Path, true);
    _ui->treeView->expand(_treeProxy->index(0, 0));
    _ui->tableView->setShowGrid(false);
    _ui->tableView->verticalHeader()->hide();
    _ui->tableView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(_ui->btnAttach, &PrimaryButton::clicked, this, &AttachStorageWidget::onAttachClicked);
    connect(_ui->btnCancel, &MainButton::clicked, this, &AttachStorageWidget::reject);
    connect(_treeSelection, &QItemSelectionModel::selectionChanged, this, &AttachStorageWidget::updateSelectedSize);
    // This connection outlasts searches: they change the source model behind _tableProxy, not the
    // table's own model, so the table keeps this selection model.
    connect(_ui->tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &AttachStorageWidget::updateSelectedSize);
    _ui->searchWidget->setPlaceholderText(QString());
    // Queued, so the handler runs from the event loop after the line edit has finished its change,
    // with its own copy of the text.
    connect(_ui->searchWidget->getLineEdit(), &QLineEdit::textChanged, this,
        &AttachStorageWidget::onLineEditSearchTextChanged, Qt::QueuedConnection);

    // The six colours fill %1 to %6 in argument order, and a marker that occurs several times gets
    // the same colour each time. A colour added in the middle would shift the ones after it.
    ThemeManager* theme = ThemeManager::instance();
    // The views take the theme's colours as a whole: a style sheet that set only some of
    // them would leave the rest to the platform palette (light rows under light text).
    setStyleSheet(
        QStringLiteral("QLabel#labelAttachFiles { font-size: 18px; font-weight: 600; color: %1; }"
                       "QLabel#labelSelected { font-size: 13px; color: %2; }"
                       "QTreeView, QTableView { font-size: 13px; color: %1; background-color: %3;"
                       " selection-background-color: %4; selection-color: %5; }"
                       "QHeaderView::section { font-size: 13px; color: %2; background-color: %3; border: none;"
                       " border-bottom: 1px solid %6; padding-left: 4px; }")
            .arg(theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::TxtAlt),
                theme->colorString(ColorName::BgLight), theme->colorString(ColorName::Accent),
                QStringLiteral("#ffffff"), theme->colorString(ColorName::FgLine)));
}

AttachStorageWidget::~AttachStorageWidget()
{
    // The views still show the filters: give the table its storage model back before the
    // search results go.
    _tableProxy->setSourceModel(_model);
    // The finder goes before the model it delivers to. Both pointers are null when no search is
    // on, and deleting null does nothing.
    delete _finder;
    // Created without a parent, so no QObject parent would delete it.
    delete _resultModel;
    // Frees only the structure of pointers; the widgets belong to the dialog and go with it.
    delete _ui;
}

void AttachStorageWidget::setUpView(QAbstractItemView* view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setIconSize(QSize(24, 24));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setItemDelegateForColumn(StorageFileDirsModel::Name, new DirItemDelegate(view));
    // The filter sits on the viewport because that is the widget of an item view that receives the
    // mouse and tooltip events.
    view->viewport()->installEventFilter(new QToolTipper(view));
    // view has to be a QTreeView or a QTableView. For another kind header would stay null and be
    // dereferenced in the loop below.
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        tree->setSortingEnabled(true);
        // The proxy orders in reverse: descending gives folders first, then files, A to Z.
        tree->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
        header = tree->header();
        // A tree header stretches its last section by default, which would override the mode
        // chosen for that column below.
        header->setStretchLastSection(false);
    } else if (auto* table = qobject_cast<QTableView*>(view)) {
        table->setSortingEnabled(true);
        table->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
        header = table->horizontalHeader();
    }
    // Indexed by column number up to ColumnCount, so a new column needs a width here. Size and
    // Date keep their widths; Name and Path share the remaining space, and in the tree, where Path
    // is hidden, Name takes all of it.
    const int widths[] = { 180, 70, 150, 100 };
    for (int column = 0; column < StorageFileDirsModel::ColumnCount; ++column) {
        header->resizeSection(column, widths[column]);
    }
    header->setSectionResizeMode(StorageFileDirsModel::Name, QHeaderView::Stretch);
    header->setSectionResizeMode(StorageFileDirsModel::Size, QHeaderView::Fixed);
    header->setSectionResizeMode(StorageFileDirsModel::Date, QHeaderView::Fixed);
    header->setSectionResizeMode(StorageFileDirsModel::Path, QHeaderView::Stretch);
}

bool AttachStorageWidget::attachmentAsLink() const
{
    return _ui->checkBox->isChecked();
}

void AttachStorageWidget::setLinksAttachEnabled(bool enabled)
{
    _ui->checkBox->setVisible(enabled);
    // Unticked when hidden, so that attachmentAsLink() cannot return true for an option the user
    // no longer sees.
    if (!enabled) {
        _ui->checkBox->setChecked(false);
    }
}

void AttachStorageWidget::setSharedFilesHidden()
{
    // The filter belongs to the proxies, not to the models, so it stays in force when a search
    // gives the table another source model.
    _treeProxy->setOwnershipFilter(StorageFileDirsProxyModel::OwnershipFilterFlag::Self);
    _tableProxy->setOwnershipFilter(StorageFileDirsProxyModel::OwnershipFilterFlag::Self);
}

QVector<StorageFileDirItem*> AttachStorageWidget::getSelectedItems() const
{
    // A selection left behind in the hidden view does not count.
    QAbstractItemView* view = _ui->stackedWidget->currentWidget() == _ui->tableView
        ? static_cast<QAbstractItemView*>(_ui->tableView)
        : static_cast<QAbstractItemView*>(_ui->treeView);
    QVector<StorageFileDirItem*> items;
    if (!view->selectionModel()) {
        return items;
    }
    // selectedRows(0) gives one index for each fully selected row, not one for each cell: two
    // selected files give two items, however many columns there are. This relies on the SelectRows
    // behaviour set in setUpView().
    for (const QModelIndex& index : view->selectionModel()->selectedRows(0)) {
        if (auto* item = index.data(StorageFileDirsModel::StorageItemRole).value<StorageFileDirItem*>()) {
            items.append(item);
        }
    }
    return items;
}

void AttachStorageWidget::updateSelectedSize()
{
    const QVector<StorageFileDirItem*> items = getSelectedItems();
    qint64 size = 0;
    for (const StorageFileDirItem* item : items) {
        // Summed in 64 bits, so totals beyond 4 GB do not overflow.
        size += item->size();
    }
    _ui->labelSelected->setText(
        tr("Selected: %1 (%2)").arg(QString::number(items.size()), AppUtils::Text::bytesToHuman(size)));
    _ui->btnAttach->setEnabled(!items.isEmpty());
}

void AttachStorageWidget::onAttachClicked()
{
    const QVector<StorageFileDirItem*> items = getSelectedItems();
    // The button is enabled from the start and updated only when a selection changes, so a click
    // can arrive with nothing selected.
    if (items.isEmpty()) {
        qWarning() << "No files selected!";
        return;
    }
    const bool onlyFolders
        = std::all_of(items.cbegin(), items.cend(), [](const StorageFileDirItem* item) { return item->isDir(); });
    // A selection of folders alone keeps the dialog open. One folder together with one file is
    // accepted, and getSelectedItems() then returns both, so the caller has to expect folders
    // among the items.
    if (onlyFolders) {
        return;
    }
    accept();
}

// Typing "a", then "ab", then clearing the field gives three steps: the first shows the table and
// starts a search, the second replaces that search, and the third ends it. Empty text outside a
// search changes nothing.
void AttachStorageWidget::onLineEditSearchTextChanged(const QString& text)
{
    const bool searching = _ui->stackedWidget->currentWidget() == _ui->tableView;
    if (!searching && text.isEmpty()) {
        return;
    }
    if (searching && text.isEmpty()) {
        endSearch();
        return;
    }
    if (!searching) {
        _ui->stackedWidget->setCurrentWidget(_ui->tableView);
    }
    startSearch(text);
}

void AttachStorageWidget::startSearch(const QString& text)
{
    delete _finder; // stops the search it runs
    _finder = nullptr;
    StorageFileDirsModel* previous = _resultModel;
    // Each search fills a model of its own, so hits of the previous text cannot mix with the new
    // ones.
    _resultModel = new StorageFileDirsModel(nullptr);
    // The proxy moves to the new model before the old one is deleted, so it does not point at a
    // destroyed model. On the first search previous is null; the storage model in _model is left
    // alone.
    _tableProxy->setSourceModel(_resultModel);
    delete previous;
    _finder = new SimpleStorageFileFinder(this);
    StorageFileDirsModel* results = _resultModel;
    // The result model is the context object, so the connection ends with that model. The lambda
    // captures the local pointer, which ties it to this search even after _resultModel changes.
    connect(_finder, &SimpleStorageFileFinder::nextResult, results,
        [results](QSharedPointer<Kestrune::Storage::StorageBase> entry) { results->AddDirAsList(entry); });
    // Checked after the swap, so without a storage manager the table shows an empty list instead
    // of the hits of an earlier search.
    if (!_storageManager) {
        qWarning() << "Internal private field '_storageManager': nullptr!";
        return;
    }
    // Started only after nextResult is connected, so that no early hit is lost.
    _finder->start(_storageManager->getRootDir(), text, StorageFindMode::Recursive);
}

void AttachStorageWidget::endSearch()
{
    // Same order as in startSearch(): stop the finder, move the proxy away, then delete the model.
    delete _finder;
    _finder = nullptr;
    _tableProxy->setSourceModel(_model);
    delete _resultModel;
    // Cleared so that neither the next search nor the destructor deletes the model a second time.
    _resultModel = nullptr;
    _ui->stackedWidget->setCurrentWidget(_ui->treeView);
}

void AttachStorageWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. It still goes on to QDialog
    // below, as every other event does.
    if (event->type() == QEvent::LanguageChange) {
        _ui->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
