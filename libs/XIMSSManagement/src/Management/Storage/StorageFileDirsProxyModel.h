#pragma once

// The sort-and-filter proxies that views show the storage tree model through.
//
// StorageFileDirsProxyModel sorts files and folders apart, then by name, size or date, and
// filters by ownership (own storage, other users' storage), by a name fragment, and can hide
// empty folders and zero-byte files or make folders unselectable. StorageOnlyDirsProxyModel
// is the folder pickers' proxy: it can show folders only and grey out the folder being moved
// or copied, its current parent and its subfolders.

#include <QSortFilterProxyModel>

class StorageFileDirItem;

class StorageFileDirsProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum class OwnershipFilterFlag {
        Self = 2, ///< entries of the user's own storage
        Shared = 4, ///< entries of other users' storage (full names starting with "~")
        All = Self | Shared,
    };
    Q_DECLARE_FLAGS(OwnershipFilter, OwnershipFilterFlag)
    Q_FLAG(OwnershipFilter)

    explicit StorageFileDirsProxyModel(QObject* parent = nullptr);

    void setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    void setOwnershipFilter(OwnershipFilter filter);
    OwnershipFilter ownershipFilter() const { return m_ownershipFilter; }
    void setEmptyFoldersVisible(bool visible);
    void setZeroBytesFilesVisible(bool visible);
    void setIsDirSelectable(bool selectable);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    /// The item behind a source index of this row, or null.
    StorageFileDirItem* sourceItem(int sourceRow, const QModelIndex& sourceParent) const;
    StorageFileDirItem* itemOf(const QModelIndex& index) const;

private:
    OwnershipFilter m_ownershipFilter = OwnershipFilterFlag::All;
    QString m_filterText;
    bool m_emptyFoldersVisible = true;
    bool m_zeroBytesFilesVisible = true;
    bool m_isDirSelectable = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StorageFileDirsProxyModel::OwnershipFilter)

class StorageOnlyDirsProxyModel : public StorageFileDirsProxyModel
{
    Q_OBJECT

public:
    explicit StorageOnlyDirsProxyModel(QObject* parent = nullptr);

    /// Only folders pass, and they pass the base filter too.
    void setIsDirFilter(bool onlyDirs);
    /// The folder that may not be chosen (with its current parent, and with its subfolders
    /// when @p subfolders). A null @p folder keeps the one set before. Applies from the
    /// next time a view asks for flags.
    void setDisabledFolder(StorageFileDirItem* folder, bool subfolders = true);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_isDirFilter = false;
    StorageFileDirItem* m_disabledFolder = nullptr;
    bool m_disableSubfolders = true;
};
