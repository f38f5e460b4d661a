#pragma once

// The file storage page of the main window: the current account's server files as a folder
// tree beside a table or a tile view of the current folder, the clickable path of that folder,
// a search line, the quota line, the toolbar, an information panel for the selected entry and
// the strip of running transfers. The page owns the views' models and follows the current
// account; what its commands do to files and folders is in StorageWidgetOperations.cpp.

#include "Forms/ModulePages/ModuleWidget.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageFileDirsProxyModel.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QScopedPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>

class ExpandedFoldersSettings;
class FileInfoForm;
class FileUploadManager;
class LoadingWidget;
class QAbstractItemView;
class QAction;
class QFontIconButton;
class QFontIconLabel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeView;
class ShortAttachmentContainerWidget;
class SimpleStorageFileFinder;
class StorageFileDirItem;
class StorageFileDirsModel;
class StorageManager;
class StorageSearchWidget;

namespace LibUi {
class AbstractButton;
class ButtonGroup;
class PopupMenu;
class ToolbarButton;
} // namespace LibUi

class Ui_StorageWidget
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QFrame* toolbar = nullptr;
    StorageSearchWidget* searchWidget = nullptr;
    LibUi::ToolbarButton* btnTreeView = nullptr;
    LibUi::ToolbarButton* btnTableView = nullptr;
    LibUi::ToolbarButton* btnTileView = nullptr;
    QFrame* line_3 = nullptr;
    LibUi::ToolbarButton* btnUpload = nullptr;
    LibUi::ToolbarButton* btnUploadFolder = nullptr;
    LibUi::ToolbarButton* btnRefresh = nullptr;
    QFrame* line_4 = nullptr;
    LibUi::ToolbarButton* btnUndock = nullptr;
    QFrame* frame_2 = nullptr;
    QFrame* frameStoragePath = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QFontIconLabel* lblPathIcon = nullptr;
    LoadingWidget* widgetRefreshing = nullptr;
    QLabel* labelRefreshingFolder = nullptr;
    QSplitter* splitterStorageView = nullptr;
    QFrame* frameTreeView = nullptr;
    QTreeView* treeView = nullptr;
    QFrame* frameFolderToolbar = nullptr;
    QToolButton* toolButtonHolidayGift = nullptr;
    QFontIconLabel* lblStorageIcon = nullptr;
    QLabel* lblFreeSpace = nullptr;
    QFontIconButton* btnFolderCreate = nullptr;
    QFontIconButton* btnFolderSubscribe = nullptr;
    QFrame* frame = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QTableView* tableView = nullptr;
    QListView* tileView = nullptr;
    QLabel* lblNotFound = nullptr;
    FileInfoForm* fileInfoWidget = nullptr;
    ShortAttachmentContainerWidget* frameAttachments = nullptr;
};

class StorageWidget : public ModuleWidget
{
    Q_OBJECT

public:
    /// The entries of the context menu.
    enum MenuEntry {
        OpenLocation,
        Open,
        Download,
        DownloadAs,
        ShareToUser,
        ShareLink,
        RevokeLink,
        Unsubscribe,
        Rename,
        CopyTo,
        MoveTo,
        Delete,
        MenuEntryCount
    };

    explicit StorageWidget(QWidget* parent = nullptr);
    ~StorageWidget() override;

    /// The page's shortcut groups for the hot-key help.
    QMap<QString, QVector<QObject*>> explicitHotkeys() const;

    const Ui_StorageWidget& form() const { return *ui; }
    QAction* menuAction(MenuEntry entry) const { return _actions[entry]; }
    LibUi::PopupMenu* contextMenu() const { return _contextMenu.data(); }

    StorageFileDirItem* getItemFrom(const QModelIndex& index) const;
    /// The selection of the view last clicked: every selected index of the tile view, the
    /// selected rows of the tree and the table.
    QModelIndexList getSelectedIndexes() const;
    QVector<StorageFileDirItem*> getSelectedItems() const;
    StorageFileDirItem* getFirstSelectedItem() const;
    /// The item at @p path as the page's models hold it now, or null when it is gone: a dialog
    /// runs the event loop, and a change of the tree in the meantime replaces or removes items,
    /// so an item taken before a dialog is found again by its path after it.
    StorageFileDirItem* itemAt(const QString& path) const;
    /// itemAt() for each path, those gone left out.
    QVector<StorageFileDirItem*> itemsAt(const QStringList& paths) const;
    static QStringList pathsOf(const QVector<StorageFileDirItem*>& items);
    /// The first selected item when it is one of the account's own entries that can be
    /// shared: never the root, a virtual entry or another user's entry.
    StorageFileDirItem* shareableSelectedItem();
    /// A folder's own entry, or the folder that holds a file.
    static QSharedPointer<Kestrune::Storage::StorageFileDir> getItemDir(StorageFileDirItem* item);
    void displayDirPath(QSharedPointer<Kestrune::Storage::StorageFileDir> dir);
    /// Sets the entries' visibility for @p indexes as the menu shows them; false when the menu
    /// would show nothing.
    bool prepareContextMenu(const QModelIndexList& indexes);

Q_SIGNALS:
    /// The link of an already shared entry was copied.
    void copyLinkToClipboard(QSharedPointer<Kestrune::Storage::StorageBase> storageBase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onTreeDirectoryChanged(const QModelIndex& current);
    void onDirectoryChanged(const QModelIndex& current);
    void onDoubleClicked(const QModelIndex& current);
    void onItemChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onPathClicked(QSharedPointer<Kestrune::Storage::StorageFileDir> dir);
    void setView(LibUi::AbstractButton* button, bool checked);
    void treeViewActivated();
    void tableViewActivated();
    void tileViewActivated();
    void onLineEditSearchTextChanged(const QString& text);
    void updateSearchState();
    void folderCreate();
    void folderSubscribe();
    void refreshStorage();
    void uploadFile();
    /// Asks for a local folder and uploads it with its content into the open folder.
    void uploadFolder();
    void uploadFiles(const QModelIndex& index, const QStringList& filePaths);
    void moveFile(StorageFileDirItem* item, QSharedPointer<Kestrune::Storage::StorageFileDir> targetDir);
    void copyFiles(QVector<StorageFileDirItem*> items, QSharedPointer<Kestrune::Storage::StorageFileDir> targetDir);
    void insertUploaderIntoWidgets(FileUploadManager* uploader);
    void dirsContextMenu(const QPoint& pos);
    void tableContextMenu(const QPoint& pos);
    void titleContextMenu(const QPoint& pos);
    void onOpenClicked();
    void onDownloadClicked();
    void onDownloadAsClicked();
    void onShareClicked();
    void onUnsubscribeClicked();
    void onShareLinkClicked();
    void onRevokeLinkClicked();
    void onRenameClicked();
    void onCopyClicked();
    void onMoveClicked();
    void onDeleteClicked();
    void onUnsubAll();
    void onUpdateSub();
    void onQuota();
    void onAgentChanged();
    void onOpenLocation();
    void onDownloadException(const QString& errorText);
    void onCopyLinkToClipboard(QSharedPointer<Kestrune::Storage::StorageBase> storageBase);

private:
    void initButtonIcons();
    void initSearchWidget();
    void initContextMenu();
    void initViews();
    void connectAgent();
    void disconnectAgent();
    void updateRefreshState();
    /// Narrows the information panel where the page leaves the names too little room; wide
    /// pages keep its fixed width.
    void fitTableToWidth();
    /// The information panel describes the selected entry as it is now (a listing added its
    /// content, a command changed it).
    void redescribeSelection();
    void setContextView(QAbstractItemView* view);
    void showFilesBesideFolders(int viewMode, QAbstractItemView* view);
    void showContextMenu(const QModelIndexList& indexes, const QPoint& globalPos);
    LibUi::PopupMenu* createSharedRootContextMenu();
    void switchOnFindMode();
    void switchOffFindMode();
    bool inFindMode() const;
    /// The table's root folder as an index of the storage model (not of the proxy).
    QModelIndex tableRootSource() const;
    void setTableRoot(const QModelIndex& sourceIndex);

    // Operations
    void downloadStorage(QSharedPointer<Kestrune::Storage::StorageBase> base, bool open);
    /// The downloads of one folder (its whole tree): their failures are told once, in one
    /// message, when the last of them has ended.
    struct FolderDownload
    {
        QString name;
        int running = 0;
        QStringList failed;
    };
    void downloadDirectory(QSharedPointer<Kestrune::Storage::StorageFileDir> dir, const QString& localPath,
        QSharedPointer<FolderDownload> batch = {});
    /// One download of a folder's has ended; @p failure names the file and why, when it failed.
    void endFolderDownloadOf(QObject* downloader, const QString& failure);
    /// One part of @p batch has ended; the last tells what failed.
    void endFolderDownload(const QSharedPointer<FolderDownload>& batch, const QString& failure);
    /// Starts one file's download into @p localPath and shows it in the transfer strip; null
    /// when it cannot start.
    QObject* startDownload(QSharedPointer<Kestrune::Storage::StorageFile> file, const QString& localPath, bool open);
    bool checkCopyMoveFile(const StorageFileDirItem* item, QSharedPointer<Kestrune::Storage::StorageFileDir> target);
    void recursiveRemoveDir(StorageFileDirItem* item);
    /// Whether the server's quota leaves room for @p bytes more in @p files more files;
    /// tells the user why not.
    bool quotaAllows(qint64 bytes, int files) const;
    /// Uploads the local folder @p localPath into @p folder; a name already there is asked
    /// about as for a file ("Overwrite" uploads into the folder of that name).
    void uploadLocalFolder(const QString& localPath, QSharedPointer<Kestrune::Storage::StorageFileDir> folder);

    Ui_StorageWidget* ui = nullptr;
    LibUi::ButtonGroup* _viewButtons = nullptr;
    QPointer<StorageManager> _storageManager;
    QList<QObject*> _widgetsForState;
    StorageFileDirsModel* _model = nullptr;
    StorageFileDirsProxyModel _tableProxy;
    StorageOnlyDirsProxyModel _treeProxy;
    QItemSelectionModel _treeSelection;
    QScopedPointer<LibUi::PopupMenu> _contextMenu;
    QAction* _actions[MenuEntryCount] = {};
    QAbstractItemView* _currentContextComponent = nullptr;
    ExpandedFoldersSettings* _expandedFolders = nullptr;
    SimpleStorageFileFinder* _finder = nullptr;
    StorageFileDirsModel* _resultModel = nullptr;
    int _viewMode = 0;
    QVector<QMetaObject::Connection> _agentConnections;
    int _giftWidth = 0;
    QHash<QObject*, QSharedPointer<FolderDownload>> _folderDownloads;
};
