/*
 * Filters and sorts the storage model for views. The first proxy tests rows by owner, emptiness,
 * size and name; the second builds on it, can narrow the rows to directories and can block one
 * folder together with its surroundings. Both reach the StorageFileDirItem behind a row through
 * StorageItemRole and decide by its values. The setters store what the filter and flag functions
 * read later.
 */
#include "Storage/StorageFileDirsProxyModel.h"

#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"

namespace {

/// Whether a file lies anywhere below @p folder: a folder without one counts as empty.
bool holdsFile(const StorageFileDirItem* folder)
{
    QVector<StorageFileDirItem*> work = folder->children();
    while (!work.isEmpty()) {
        const StorageFileDirItem* next = work.takeLast();
        if (!next->isDir()) {
            return true;
        }
        work += next->children();
    }
    return false;
}

} // namespace

StorageFileDirsProxyModel::StorageFileDirsProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void StorageFileDirsProxyModel::setFilterText(const QString& text)
{
    m_filterText = text;
    invalidateFilter();
}

void StorageFileDirsProxyModel::setOwnershipFilter(OwnershipFilter filter)
{
    m_ownershipFilter = filter;
    invalidate();
}

void StorageFileDirsProxyModel::setEmptyFoldersVisible(bool visible)
{
    m_emptyFoldersVisible = visible;
    invalidate();
}

void StorageFileDirsProxyModel::setZeroBytesFilesVisible(bool visible)
{
    m_zeroBytesFilesVisible = visible;
    invalidate();
}

void StorageFileDirsProxyModel::setIsDirSelectable(bool selectable)
{
    m_isDirSelectable = selectable;
    invalidate();
}

StorageFileDirItem* StorageFileDirsProxyModel::itemOf(const QModelIndex& index) const
{
    if (!index.isValid() || !index.model()) {
        return nullptr;
    }
    // Asks the model the index belongs to, so it works for source indexes in filtering and sorting
    // and for proxy indexes in flags().
    return index.model()->data(index, StorageFileDirsModel::StorageItemRole).value<StorageFileDirItem*>();
}

StorageFileDirItem* StorageFileDirsProxyModel::sourceItem(int sourceRow, const QModelIndex& sourceParent) const
{
    return sourceModel() ? itemOf(sourceModel()->index(sourceRow, 0, sourceParent)) : nullptr;
}

bool StorageFileDirsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const StorageFileDirItem* item = sourceItem(sourceRow, sourceParent);
    if (!item) {
        return false;
    }
    // A path item (no entry) belongs where its path lies: "~bob" is another user's storage.
    const bool shared = item->storageBase() ? item->storageBase()->isShared() : item->isSubscription();
    // With one flag set the other kind is hidden; with both set both kinds pass.
    if (!m_ownershipFilter.testFlag(shared ? OwnershipFilterFlag::Shared : OwnershipFilterFlag::Self)) {
        return false;
    }
    if (item->isDir()) {
        // Folder items carry no size of their own: a folder is empty when no file lies below it.
        if (!m_emptyFoldersVisible && !holdsFile(item)) {
            return false;
        }
        // The text is compared with the folder's own name, not with the names of what lies in it.
        return item->name().contains(m_filterText, Qt::CaseInsensitive);
    }
    if (item->size() != 0 || m_zeroBytesFilesVisible) {
        return item->name().contains(m_filterText, Qt::CaseInsensitive);
    }
    return false;
}

// The comparison is reversed: a folder ranks above a file, and the name "a" above "b". Sorting in
// descending order therefore puts folders first and names from a to z. Of two files with sizes 10
// and 5 the larger ranks lower, so that order starts with the smallest.
bool StorageFileDirsProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const StorageFileDirItem* a = itemOf(left.sibling(left.row(), 0));
    const StorageFileDirItem* b = itemOf(right.sibling(right.row(), 0));
    if (!a || !b) {
        return false;
    }
    if (a->isDir() && !b->isDir()) {
        return false;
    }
    if (!a->isDir() && b->isDir()) {
        return true;
    }
    switch (sortColumn()) {
    case StorageFileDirsModel::Name:
        return b->name() < a->name();
    case StorageFileDirsModel::Size:
        return a->size() > b->size();
    case StorageFileDirsModel::Date:
        return b->timeModified() < a->timeModified();
    default:
        return false;
    }
}

Qt::ItemFlags StorageFileDirsProxyModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    const StorageFileDirItem* item = index.isValid() ? itemOf(index.sibling(index.row(), 0)) : nullptr;
    // Files stay selectable, folders do so while m_isDirSelectable is set, and an index without an
    // item loses the flag.
    if (item && (!item->isDir() || m_isDirSelectable)) {
        return flags;
    }
    return flags & ~Qt::ItemIsSelectable;
}

StorageOnlyDirsProxyModel::StorageOnlyDirsProxyModel(QObject* parent)
    : StorageFileDirsProxyModel(parent)
{
}

void StorageOnlyDirsProxyModel::setIsDirFilter(bool onlyDirs)
{
    m_isDirFilter = onlyDirs;
    invalidate();
}

void StorageOnlyDirsProxyModel::setDisabledFolder(StorageFileDirItem* folder, bool subfolders)
{
    if (!folder) {
        return;
    }
    // The proxy keeps the pointer and reads the item in flags(), so the item must stay alive that
    // long. A null folder leaves the earlier one in force.
    m_disabledFolder = folder;
    m_disableSubfolders = subfolders;
}

bool StorageOnlyDirsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const StorageFileDirItem* item = sourceItem(sourceRow, sourceParent);
    if (!item) {
        return false;
    }
    // With the directory filter off, the filters of the base class are bypassed too.
    if (!m_isDirFilter) {
        return true;
    }
    return item->isDir() && StorageFileDirsProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

Qt::ItemFlags StorageOnlyDirsProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = StorageFileDirsProxyModel::flags(index);
    const StorageFileDirItem* item = index.isValid() ? itemOf(index.sibling(index.row(), 0)) : nullptr;
    if (!item) {
        return flags & ~Qt::ItemIsSelectable;
    }
    if (!item->isDir()) {
        flags &= ~Qt::ItemIsDropEnabled;
    }
    if (!m_disabledFolder) {
        return flags;
    }
    const QString disabled = m_disabledFolder->fullName();
    const StorageFileDirItem* disabledParent = m_disabledFolder->parent();
    // Blocks the folder, the folder that already holds it and, on request, what lies below. For
    // "/a/b" with subfolders these are "/a/b", "/a" and "/a/b/c"; "/a/bc" stays open because of
    // the added slash. For a folder without a parent, the root is blocked in the parent's place.
    const bool isDisabled = item->fullName() == disabled
        || (item->isDir() && disabledParent && item->fullName() == disabledParent->fullName())
        || (item->isDir() && !disabledParent && item->fullName().isEmpty())
        || (m_disableSubfolders && item->fullName().startsWith(disabled + QLatin1Char('/')));
    return isDisabled ? flags & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled) : flags;
}
