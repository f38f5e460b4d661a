/*
 * Runs two dialogs over the current account's storage tree, one that takes a name and one that
 * picks a folder. Each builds its own source model and shows it through a proxy that filters for
 * folders, so an index taken from a view belongs to the proxy and has to be mapped before it is
 * used on the source. The name dialog is made by a factory function that decides what OK does, and
 * is returned without being shown; its OK passes the change to the storage manager and closes. The
 * folder selector is instead built, run and destroyed inside one static call. It changes nothing
 * in the storage and hands the chosen folder, or null, back to the caller.
 */
#include "Forms/StorageWidget/StorageDialogs.h"

#include "Agent/AgentManager.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/FolderRows/DirItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageFileDirsProxyModel.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

// Name dialog ----------------------------------------------------------------------------------

void Ui_CreateStorageDirWidget::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName(QStringLiteral("CreateStorageDirWidget"));
    }
    // The height has room for the parent selector; initRenameDirectory hides that selector and
    // lowers both height limits to 160.
    dialog->setFixedSize(400, 176);
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    lblName = new QLabel(dialog);
    lblName->setObjectName(QStringLiteral("lblName"));
    layout->addWidget(lblName);
    lineEditFolderName = new QLineEdit(dialog);
    lineEditFolderName->setObjectName(QStringLiteral("lineEditFolderName"));
    layout->addWidget(lineEditFolderName);
    lblParent = new QLabel(dialog);
    lblParent->setObjectName(QStringLiteral("lblParent"));
    layout->addWidget(lblParent);
    cbParentFolder = new TreeComboBox(dialog);
    cbParentFolder->setObjectName(QStringLiteral("cbParentFolder"));
    layout->addWidget(cbParentFolder);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("layoutButtons"));
    buttons->addStretch(1);
    btnOk = new PrimaryButton(dialog);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setMinimumSize(88, 28);
    buttons->addWidget(btnOk);
    btnCancel = new MainButton(dialog);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumSize(88, 28);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Comes last because it writes into the labels and buttons created above.
    retranslateUi(dialog);
}

void Ui_CreateStorageDirWidget::retranslateUi(QDialog* dialog)
{
    // A placeholder: createDirectory, renameDirectory and renameFile each set their own title
    // after construction. Calling this again later would bring the placeholder back.
    dialog->setWindowTitle(QCoreApplication::translate("CreateStorageDirWidget", "Form"));
    lblName->setText(QCoreApplication::translate("CreateStorageDirWidget", "Name"));
    lblParent->setText(QCoreApplication::translate("CreateStorageDirWidget", "Parent Mailbox"));
    btnOk->setText(QCoreApplication::translate("CreateStorageDirWidget", "OK"));
    btnCancel->setText(QCoreApplication::translate("CreateStorageDirWidget", "Cancel"));
}

// Prepares what creating and renaming share. OK gets no click handler here: createDirectory
// connects createDir and initRenameDirectory connects renameDirOrFile, so a new kind of use has to
// add its own connection.
CreateStorageDirWidget::CreateStorageDirWidget(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui_CreateStorageDirWidget)
{
    _ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Replaces the object name given by setupUi. From here on a style rule or findChild reaches
    // the field as "boxedInput" and no longer as "lineEditFolderName".
    _ui->lineEditFolderName->setObjectName(QStringLiteral("boxedInput"));

    _model = StorageFileDirsModel::createStorageFileDirsModel(AgentManager::instance()->getCurrentAgent(), this);
    _proxyModel = new StorageOnlyDirsProxyModel(this);
    _proxyModel->setSourceModel(_model);
    _proxyModel->setIsDirFilter(true);

    _ui->cbParentFolder->setModel(_proxyModel);
    QTreeView* tree = _ui->cbParentFolder->treeView();
    tree->setItemDelegateForColumn(StorageFileDirsModel::Name, new DirItemDelegate(this));
    for (int column : { StorageFileDirsModel::Size, StorageFileDirsModel::Date, StorageFileDirsModel::Path }) {
        _ui->cbParentFolder->hideColumn(column);
    }
    _ui->cbParentFolder->expandAll();
    // Selected before currentTextChanged is connected below, so this first choice starts no
    // validation.
    _ui->cbParentFolder->selectIndex(_proxyModel->index(0, 0));

    connect(_ui->btnCancel, &MainButton::clicked, this, &QDialog::reject);
    connect(_ui->lineEditFolderName, &QLineEdit::textChanged, this, &CreateStorageDirWidget::onTextChanged);
    // Another parent has other entries, so the same name has to be checked again: "Plans" may be
    // free in one folder and taken in the next.
    connect(_ui->cbParentFolder, &QComboBox::currentTextChanged, this, &CreateStorageDirWidget::onTextChanged);
    // OK is a tool button, never a dialog's default: Return in the name presses it (while the
    // name is usable: a disabled button ignores the click).
    connect(_ui->lineEditFolderName, &QLineEdit::returnPressed, _ui->btnOk, &QAbstractButton::click);
    // The field is still empty and textChanged has not fired yet, so the state that
    // validateDirName would give is set by hand.
    _ui->btnOk->setEnabled(false);
    LibUi::WrapAsPopupMenu(*_ui->lineEditFolderName);
}

CreateStorageDirWidget::~CreateStorageDirWidget()
{
    // The form object is a plain holder of pointers. Its widgets are children of the dialog and
    // are deleted by Qt with it, not by this line.
    delete _ui;
}

// Returns the dialog unshown, and the caller has to run it. With a null parent no Qt object owns
// it, so the caller must also delete it.
CreateStorageDirWidget* CreateStorageDirWidget::createDirectory(QWidget* parent)
{
    auto* dialog = new CreateStorageDirWidget(parent);
    dialog->setWindowTitle(tr("Create Directory"));
    connect(dialog->_ui->btnOk, &PrimaryButton::clicked, dialog, &CreateStorageDirWidget::createDir);
    return dialog;
}

CreateStorageDirWidget* CreateStorageDirWidget::renameDirectory(StorageFileDirItem* item, QWidget* parent)
{
    auto* dialog = new CreateStorageDirWidget(parent);
    dialog->setWindowTitle(tr("Rename Directory"));
    dialog->initRenameDirectory(item);
    return dialog;
}

// Differs from renameDirectory in the title alone: both hand the item to initRenameDirectory, and
// renameDirOrFile treats files and folders alike.
CreateStorageDirWidget* CreateStorageDirWidget::renameFile(StorageFileDirItem* item, QWidget* parent)
{
    auto* dialog = new CreateStorageDirWidget(parent);
    dialog->setWindowTitle(tr("Rename File"));
    dialog->initRenameDirectory(item);
    return dialog;
}

// Turns the dialog into its rename form. The hidden parent selector still decides which folder
// validateDirName searches for clashes, which is why it has to be moved to the item's own folder
// even though the user never sees it.
void CreateStorageDirWidget::initRenameDirectory(StorageFileDirItem* item)
{
    LIB_ASSERT(item, "Input argument equal nullptr!");
    if (!item) {
        return;
    }
    _ui->cbParentFolder->hide();
    _ui->lblParent->hide();
    setMinimumHeight(160);
    setMaximumHeight(160);
    // This fires textChanged at once, while the first row is still the selected parent. The result
    // is provisional until onTextChanged is called again below.
    _ui->lineEditFolderName->setText(item->name());
    StorageFileDirItem* parent = item->parent();
    if (parent && !parent->fullName().isEmpty()) {
        // Searches the whole tree from its first row and stops at the first hit. MatchFixedString
        // without the case flag ignores letter case. If nothing matches, the first row stays
        // selected.
        const QModelIndexList found = _proxyModel->match(_proxyModel->index(0, 0),
            StorageFileDirsModel::StoragePathRole, parent->fullName(), 1, Qt::MatchRecursive | Qt::MatchFixedString);
        if (!found.isEmpty()) {
            _ui->cbParentFolder->selectIndex(found.first());
        }
    } else {
        // An entry without a parent, or one whose parent has an empty path, is checked against the
        // first row's entries.
        _ui->cbParentFolder->selectIndex(_proxyModel->index(0, 0));
    }
    // Selecting the parent need not change the combo's text, so no signal can be relied on here.
    // Where the folder's rows hold the entry, its unchanged name clashes with itself and OK stays
    // disabled until the user types another.
    onTextChanged();
    // The handler keeps the shared entry and not the raw item, because the item belongs to a model
    // that can change while the dialog is open.
    const QSharedPointer<StorageBase> entry = item->storageBase();
    connect(_ui->btnOk, &PrimaryButton::clicked, this, [this, entry]() { renameDirOrFile(entry); });
}

void CreateStorageDirWidget::setDisabledFolder(StorageFileDirItem* item)
{
    LIB_ASSERT(_proxyModel, "_proxyModel");
    _proxyModel->setDisabledFolder(item, true);
}

// Sets the state of OK for both triggers, a new name and a new parent, which is why it reads the
// field instead of taking the text as an argument.
void CreateStorageDirWidget::onTextChanged()
{
    _ui->btnOk->setEnabled(validateDirName(_ui->lineEditFolderName->text()));
}

// Tells whether the name may be used in the selected folder. A slash is refused because createDir
// and renameDirOrFile join the name to a path: "a/b" would otherwise name an entry one level
// deeper.
bool CreateStorageDirWidget::validateDirName(const QString& name) const
{
    if (name.isEmpty() || name.contains(QRegularExpression(QStringLiteral("\\/|\\\\")))) {
        return false;
    }
    // Names the file systems of the client cannot hold are refused as well.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0))) {
        return false;
    }
    // The combo's index is the proxy's, while the rows are read from the unfiltered source. An
    // invalid selection maps to an invalid parent, and the loop then goes over the top-level rows.
    const QModelIndex sourceParent = _proxyModel->mapToSource(_ui->cbParentFolder->selectedIndex());
    // Every entry of the folder counts, files included, whatever the folder filter shows.
    for (int row = 0; row < _model->rowCount(sourceParent); ++row) {
        const auto* child = _model->index(row, 0, sourceParent)
                                .data(StorageFileDirsModel::StorageItemRole)
                                .value<StorageFileDirItem*>();
        // Compared without letter case, so "Docs" is refused beside "docs".
        if (child && child->name().compare(name, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

// Asks the manager for a new folder below the selected one. A rejected dialog means that nothing
// was asked for; an accepted one means that the request was handed over, not that the folder
// already exists.
void CreateStorageDirWidget::createDir()
{
    // This is a public slot and can run without the OK button, so emptiness is tested again. The
    // other naming rules rest on OK being disabled by onTextChanged.
    if (_ui->lineEditFolderName->text().isEmpty()) {
        reject();
        return;
    }
    const QModelIndex index = _ui->cbParentFolder->selectedIndex();
    if (!index.isValid()) {
        qWarning() << "QModelIndex"
                   << "is invalid";
        reject();
        return;
    }
    auto* item = index.data(StorageFileDirsModel::StorageItemRole).value<StorageFileDirItem*>();
    if (!item) {
        qWarning() << "Invalid pointer to"
                   << "StorageFileDirItem";
        reject();
        return;
    }
    // The cast gives null for a row without an entry as well as for one that is not a folder. Only
    // the row with an empty path is then replaced by the storage's root folder; any other ends in
    // the rejection below.
    auto parentDir = item->storageBase().dynamicCast<StorageFileDir>();
    StorageManager* manager = StorageManager::current();
    if (!parentDir && item->fullName().isEmpty() && manager) {
        parentDir = manager->getRootDir();
    }
    if (!parentDir || !manager) {
        qWarning() << "Invalid pointer to"
                   << "StorageFileDir";
        reject();
        return;
    }
    // The new path is the parent's path, a slash and the name: "Work" and "Plans" give
    // "Work/Plans".
    manager->createFileDir(parentDir->fullName() + QLatin1Char('/') + _ui->lineEditFolderName->text(), parentDir);
    accept();
}

// Renames by passing a complete new path, in which only the last part differs from the old one.
void CreateStorageDirWidget::renameDirOrFile(QSharedPointer<StorageBase> oldDirectory)
{
    LIB_ASSERT(oldDirectory, "Input argument is null!");
    if (!oldDirectory) {
        return;
    }
    if (_ui->lineEditFolderName->text().isEmpty()) {
        reject();
        return;
    }
    const QString folder = AppUtils::FileSystem::pathWithoutFileName(oldDirectory->fullName(), QLatin1Char('/'));
    // With the folder "Work" and the text "b.txt" the new path is "Work/b.txt"; without a folder
    // it is "b.txt", with no leading slash. Both parts go into one arg() call, so a "%1" or "%2"
    // inside a folder name is not taken for a placeholder.
    const QString newName = folder.isEmpty() ? _ui->lineEditFolderName->text()
                                             : QStringLiteral("%1/%2").arg(folder, _ui->lineEditFolderName->text());
    if (StorageManager* manager = StorageManager::current()) {
        manager->renameFile(oldDirectory, newName);
    }
    accept();
}

// Folder selector ----------------------------------------------------------------------------------

void Ui_StorageFileDirSelectorDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName(QStringLiteral("StorageFileDirSelectorDialog"));
    }
    dialog->setFixedSize(320, 440);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    frameFoldersTree = new QFrame(dialog);
    frameFoldersTree->setObjectName(QStringLiteral("frameFoldersTree"));
    frameFoldersTree->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frameFoldersTree);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    treeViewFolders = new QTreeView(frameFoldersTree);
    treeViewFolders->setObjectName(QStringLiteral("treeViewFolders"));
    treeViewFolders->setFrameShape(QFrame::NoFrame);
    treeViewFolders->setHeaderHidden(true);
    treeViewFolders->header()->setMinimumSectionSize(100);
    grid->addWidget(treeViewFolders, 0, 0);
    // The stretch of 1 gives all spare height to the tree, so the button row keeps its own height.
    layout->addWidget(frameFoldersTree, 1);
    frameButtons = new QFrame(dialog);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    frameButtons->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QHBoxLayout(frameButtons);
    buttons->setContentsMargins(12, 12, 12, 12);
    buttons->addStretch(1);
    toolButtonSave = new PrimaryButton(frameButtons);
    toolButtonSave->setObjectName(QStringLiteral("toolButtonSave"));
    toolButtonSave->setFixedSize(85, 28);
    buttons->addWidget(toolButtonSave);
    toolButtonCancel = new MainButton(frameButtons);
    toolButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    toolButtonCancel->setFixedSize(85, 28);
    buttons->addWidget(toolButtonCancel);
    layout->addWidget(frameButtons);
    retranslateUi(dialog);
}

void Ui_StorageFileDirSelectorDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("StorageFileDirSelectorDialog", "Folder selection"));
    toolButtonSave->setText(QCoreApplication::translate("StorageFileDirSelectorDialog", "Ok"));
    toolButtonCancel->setText(QCoreApplication::translate("StorageFileDirSelectorDialog", "Cancel"));
}

// The model is set before the columns are hidden, because the header has no sections to hide until
// then. The saved expansion is loaded last, on top of the first row expanded here.
StorageFileDirSelectorDialog::StorageFileDirSelectorDialog(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui_StorageFileDirSelectorDialog)
{
    _ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    _model = StorageFileDirsModel::createStorageFileDirsModel(AgentManager::instance()->getCurrentAgent(), this);
    _dirProxyModel = new StorageOnlyDirsProxyModel(this);
    _dirProxyModel->setSourceModel(_model);
    _dirProxyModel->setIsDirFilter(true);
    _ui->treeViewFolders->setModel(_dirProxyModel);
    _ui->treeViewFolders->setSortingEnabled(true);
    _ui->treeViewFolders->sortByColumn(StorageFileDirsModel::Name, Qt::DescendingOrder);
    for (int column : { StorageFileDirsModel::Size, StorageFileDirsModel::Date, StorageFileDirsModel::Path }) {
        _ui->treeViewFolders->setColumnHidden(column, true);
    }
    _ui->treeViewFolders->setItemDelegateForColumn(StorageFileDirsModel::Name, new DirItemDelegate(this));
    _ui->treeViewFolders->expand(_dirProxyModel->index(0, 0));

    _expanded = new ExpandedFoldersSettings(
        QStringLiteral("StorageWidget/%1").arg(QStringLiteral("StorageFileDirSelectorDialog")), _ui->treeViewFolders,
        this);
    // Set before load(), so that folders are already identified by their storage path when the
    // saved state is applied.
    _expanded->setFullNameRole(StorageFileDirsModel::StoragePathRole);
    _expanded->load();

    connect(_ui->toolButtonSave, &PrimaryButton::clicked, this, &StorageFileDirSelectorDialog::onToolButtonSaveClicked);
    connect(
        _ui->toolButtonCancel, &MainButton::clicked, this, &StorageFileDirSelectorDialog::onToolButtonCancelClicked);
}

StorageFileDirSelectorDialog::~StorageFileDirSelectorDialog()
{
    delete _ui;
}

// Same selection as moveFiles: neither copies nor moves anything, and the caller acts on the
// returned folder.
QSharedPointer<StorageFileDir> StorageFileDirSelectorDialog::copyFiles(
    const QVector<StorageFileDirItem*>& items, QWidget* parent)
{
    return execDialog(items, parent);
}

QSharedPointer<StorageFileDir> StorageFileDirSelectorDialog::moveFiles(
    const QVector<StorageFileDirItem*>& items, QWidget* parent)
{
    return execDialog(items, parent);
}

// Runs the selector and blocks until it closes. Null stands for an empty item list as well as for
// a cancelled dialog, so the caller has one case to test. The items are read before exec() alone,
// since its event loop can change the model they belong to.
QSharedPointer<StorageFileDir> StorageFileDirSelectorDialog::execDialog(
    const QVector<StorageFileDirItem*>& items, QWidget* parent)
{
    if (items.isEmpty()) {
        return {};
    }
    StorageFileDirSelectorDialog dialog(parent);
    // True when every item has the first one's parent, which includes a single item. For items
    // from "Work" and "Home" together it is false and no folder is disabled.
    const bool sameFolder = std::all_of(items.cbegin(), items.cend(),
        [&items](const StorageFileDirItem* item) { return item->parent() == items.first()->parent(); });
    if (sameFolder) {
        // The selector has a model of its own: the entry is found there by its path.
        dialog.setDisabledFolder(dialog._model->item(items.first()->fullName()), true);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedDir();
}

void StorageFileDirSelectorDialog::setDisabledFolder(StorageFileDirItem* item, bool withDescendants)
{
    LIB_ASSERT(_dirProxyModel, "_dirProxyModel");
    _dirProxyModel->setDisabledFolder(item, withDescendants);
}

// Resolves a proxy index to its folder, or logs the step that failed and returns null. Callers
// have to test the result, because the final cast also gives null for an entry of another type.
QSharedPointer<StorageFileDir> StorageFileDirSelectorDialog::storageFileDirFrom(const QModelIndex& index) const
{
    if (!index.isValid()) {
        qCritical() << "Input argument '"
                    << "index"
                    << "' is not valid!";
        return {};
    }
    auto* item = index.data(StorageFileDirsModel::StorageItemRole).value<StorageFileDirItem*>();
    if (!item) {
        qCritical() << "Convert to ' "
                    << "StorageFileDirItem"
                    << "' failed!";
        return {};
    }
    if (!item->isDir()) {
        qCritical() << "Current '"
                    << "StorageFileDirItem"
                    << "' is not a dir!";
        return {};
    }
    QSharedPointer<StorageBase> entry = item->storageBase();
    if (!entry && item->fullName().isEmpty()) {
        // The root row stands for the storage's root folder.
        if (StorageManager* manager = StorageManager::current()) {
            entry = manager->getRootDir();
        }
    }
    if (!entry) {
        qCritical() << "'"
                    << "StorageBase"
                    << "' smart pointer is null!";
        return {};
    }
    return entry.dynamicCast<StorageFileDir>();
}

void StorageFileDirSelectorDialog::onToolButtonSaveClicked()
{
    // Uses the current row, not the selection. Without a usable one the dialog just stays open.
    const QSharedPointer<StorageFileDir> dir = storageFileDirFrom(_ui->treeViewFolders->currentIndex());
    if (!dir) {
        return;
    }
    // The dialog is not closed after the warning, so the user can pick another folder straight
    // away.
    if (dir->isVirtual() || dir->isSpecial()) {
        StyledMessageBox::warning(
            this, tr("Not enough rights!"), tr("You cannot move or copy to the virtual or special folder!"));
        return;
    }
    // Stored before accept(), because execDialog reads it through selectedDir() as soon as exec()
    // returns.
    _selected = dir;
    accept();
}

void StorageFileDirSelectorDialog::onToolButtonCancelClicked()
{
    reject();
}
