#pragma once

// The storage page's two small dialogs: the name dialog that creates a folder or renames an
// entry, and the folder selector of copy and move.

#include "Storage/StorageBase.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class ExpandedFoldersSettings;
class MainButton;
class PrimaryButton;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeView;
class StorageFileDirItem;
class StorageFileDirsModel;
class StorageOnlyDirsProxyModel;
class TreeComboBox;

class Ui_CreateStorageDirWidget
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QLabel* lblName = nullptr;
    QLineEdit* lineEditFolderName = nullptr;
    QLabel* lblParent = nullptr;
    TreeComboBox* cbParentFolder = nullptr;
    PrimaryButton* btnOk = nullptr;
    MainButton* btnCancel = nullptr;
};

/// Asks for the name of a new folder (and its parent) or the new name of an entry; OK is
/// enabled only for a name that is not empty, has no "/" or "\" and is not taken in the folder
/// (letter case ignored). OK hands the change to the account's storage manager.
class CreateStorageDirWidget : public QDialog
{
    Q_OBJECT

public:
    explicit CreateStorageDirWidget(QWidget* parent = nullptr);
    ~CreateStorageDirWidget() override;

    static CreateStorageDirWidget* createDirectory(QWidget* parent);
    static CreateStorageDirWidget* renameDirectory(StorageFileDirItem* item, QWidget* parent);
    static CreateStorageDirWidget* renameFile(StorageFileDirItem* item, QWidget* parent);

    void setDisabledFolder(StorageFileDirItem* item);
    bool validateDirName(const QString& name) const;
    const Ui_CreateStorageDirWidget& form() const { return *_ui; }

public Q_SLOTS:
    void createDir();
    void renameDirOrFile(QSharedPointer<Kestrune::Storage::StorageBase> oldDirectory);
    void onTextChanged();

private:
    void initRenameDirectory(StorageFileDirItem* item);

    Ui_CreateStorageDirWidget* _ui = nullptr;
    StorageFileDirsModel* _model = nullptr;
    StorageOnlyDirsProxyModel* _proxyModel = nullptr;
};

class Ui_StorageFileDirSelectorDialog
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QFrame* frameFoldersTree = nullptr;
    QTreeView* treeViewFolders = nullptr;
    QFrame* frameButtons = nullptr;
    PrimaryButton* toolButtonSave = nullptr;
    MainButton* toolButtonCancel = nullptr;
};

/// Picks the target folder of a copy or a move; virtual and special folders are refused.
class StorageFileDirSelectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StorageFileDirSelectorDialog(QWidget* parent = nullptr);
    ~StorageFileDirSelectorDialog() override;

    static QSharedPointer<Kestrune::Storage::StorageFileDir> copyFiles(
        const QVector<StorageFileDirItem*>& items, QWidget* parent);
    static QSharedPointer<Kestrune::Storage::StorageFileDir> moveFiles(
        const QVector<StorageFileDirItem*>& items, QWidget* parent);
    static QSharedPointer<Kestrune::Storage::StorageFileDir> execDialog(
        const QVector<StorageFileDirItem*>& items, QWidget* parent);

    void setDisabledFolder(StorageFileDirItem* item, bool withDescendants);
    QSharedPointer<Kestrune::Storage::StorageFileDir> selectedDir() const { return _selected; }
    QSharedPointer<Kestrune::Storage::StorageFileDir> storageFileDirFrom(const QModelIndex& index) const;
    const Ui_StorageFileDirSelectorDialog& form() const { return *_ui; }

public Q_SLOTS:
    void onToolButtonSaveClicked();
    void onToolButtonCancelClicked();

private:
    Ui_StorageFileDirSelectorDialog* _ui = nullptr;
    StorageFileDirsModel* _model = nullptr;
    StorageOnlyDirsProxyModel* _dirProxyModel = nullptr;
    ExpandedFoldersSettings* _expanded = nullptr;
    QSharedPointer<Kestrune::Storage::StorageFileDir> _selected;
};
