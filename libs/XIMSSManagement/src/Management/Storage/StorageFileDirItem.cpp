/*
 * Holds the state behind one tree node: initFrom() copies an entry's values into the node, the
 * path tests work on the copied names, and two static helpers walk the child lists. The copies go
 * stale until updateData() runs again, while isSharedOrSubscribed() reads the access list from the
 * entry itself at call time.
 */
#include "Storage/StorageFileDirItem.h"

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;

StorageFileDirItem::StorageFileDirItem(QSharedPointer<StorageBase> entry)
    : m_storage(entry)
{
    initFrom(entry);
}

void StorageFileDirItem::initFrom(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        return;
    }
    m_fullName = entry->fullName();
    m_name = entry->name();
    m_isDir = entry->isDir();
    if (const auto file = entry.dynamicCast<StorageFile>()) {
        m_size = file->size();
        m_timeModified = file->timeModified();
    }
}

bool StorageFileDirItem::isNestedPath(const QString& path) const
{
    // The slash added on both sides keeps siblings with a common prefix apart: for "/a", the paths
    // "/a" and "/a/b" match and "/ab" does not.
    return QString(path + QLatin1Char('/')).startsWith(QString(m_fullName + QLatin1Char('/')));
}

bool StorageFileDirItem::isSubscription() const
{
    return m_fullName.startsWith(QLatin1Char('~'));
}

bool StorageFileDirItem::isSharedOrSubscribed() const
{
    return isSubscription() || (m_storage && !m_storage->acl().isEmpty());
}

bool StorageFileDirItem::isRootItem() const
{
    return !m_fullName.contains(QLatin1Char('/'));
}

bool StorageFileDirItem::equal(const StorageFileDirItem& other) const
{
    return m_isDir == other.m_isDir && m_fullName == other.m_fullName;
}

QVector<StorageFileDirItem*> StorageFileDirItem::allChildrenOf(const StorageFileDirItem* item)
{
    QVector<StorageFileDirItem*> result;
    if (!item) {
        return result;
    }
    QVector<StorageFileDirItem*> work = item->children();
    while (!work.isEmpty()) {
        StorageFileDirItem* next = work.takeLast();
        // An item is appended before its children are taken from the work list, so parents precede
        // their descendants in the result.
        work += next->children();
        result.append(next);
    }
    return result;
}

qint64 StorageFileDirItem::calculateTotalSize(const StorageFileDirItem* item)
{
    if (!item) {
        return 0;
    }
    qint64 total = item->isDir() ? 0 : item->size();
    for (const StorageFileDirItem* below : allChildrenOf(item)) {
        if (!below->isDir()) {
            total += below->size();
        }
    }
    return total;
}
