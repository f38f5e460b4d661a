// The tree operations of StorageManager: look-ups in both trees, and the changes of the
// local tree together with its rows and the server tree.

#include "Storage/StorageManager.h"

#include "Database/OfflineChangesDbProvider.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"
#include "Utils/FileSystemUtils.h"

#include "LibAssertion/Assert.h"

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

/// A path as paths compare: own paths with a leading "/", shared ones ("~owner/...") and the
/// root as they are. Kept as a mark and a view, so that a lookup allocates nothing.
struct ComparedPath
{
    explicit ComparedPath(const QString& path)
        : rest(path)
    {
        if (path.startsWith(QLatin1Char('/'))) {
            slash = true;
            rest = rest.mid(1);
        } else if (!path.isEmpty() && !path.startsWith(QLatin1Char('~'))) {
            slash = true;
        }
    }
    bool operator==(const ComparedPath& other) const { return slash == other.slash && rest == other.rest; }
    /// Whether this path begins with @p start (as text: "/docs" begins with "/doc").
    bool startsWith(const ComparedPath& start) const
    {
        if (start.slash ? !slash : (slash && !start.rest.isEmpty())) {
            return false;
        }
        return rest.startsWith(start.rest);
    }
    bool isEmpty() const { return !slash && rest.isEmpty(); }

    bool slash = false;
    QStringView rest;
};

QSharedPointer<StorageBase> findBelow(const QSharedPointer<StorageBase>& from, const ComparedPath& wanted)
{
    const ComparedPath own(from->fullName());
    if (own == wanted) {
        return from;
    }
    if (!from->isDir() || !wanted.startsWith(own)) {
        return {};
    }
    const auto* dir = static_cast<const StorageFileDir*>(from.data());
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        // A file is the entry or nothing: compared here, without a call for each.
        if (!child->isDir()) {
            if (ComparedPath(child->fullName()) == wanted) {
                return child;
            }
        } else if (auto found = findBelow(child, wanted)) {
            return found;
        }
    }
    return {};
}

/// Rewrites the start of the full names below @p dir from @p oldName to @p newName.
QVector<QSharedPointer<StorageBase>> renameDescendants(
    const QSharedPointer<StorageBase>& entry, const QString& oldName, const QString& newName)
{
    QVector<QSharedPointer<StorageBase>> renamed;
    const auto dir = entry.dynamicCast<StorageFileDir>();
    if (!dir) {
        return renamed;
    }
    for (const QSharedPointer<StorageBase>& child : StorageFileDir::allChildrenOf(dir)) {
        child->setFullName(newName + child->fullName().mid(oldName.size()));
        renamed.append(child);
    }
    return renamed;
}

} // namespace

QSharedPointer<StorageBase> StorageManager::findStorage(QSharedPointer<StorageBase> from, const QString& path) const
{
    const Locked locked(m_lock);
    if (!from) {
        return {};
    }
    const ComparedPath wanted(path);
    if (wanted.isEmpty()) {
        return ComparedPath(from->fullName()).isEmpty() ? from : QSharedPointer<StorageBase>();
    }
    return findBelow(from, wanted);
}

QSharedPointer<StorageBase> StorageManager::findStorageFromRoot(const QString& path) const
{
    const Locked locked(m_lock);
    return findStorage(m_rootDir, path);
}

bool StorageManager::insertNewStorageBase(QSharedPointer<StorageBase> parent, QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    const auto parentDir = parent.dynamicCast<StorageFileDir>();
    LibAssertion::Assert(
        parentDir != nullptr, "parentDir", "The parent of a new entry must be a directory!", LIBASSERTION_LOCATION);
    if (!entry) {
        return true;
    }
    if (!parentDir) {
        return false;
    }
    // The row first: an entry whose row cannot be written (one by that name is there already)
    // stays out of the tree, where it would stand in for the entry of that name.
    entry->setParent(parentDir);
    bool written = true;
    DBErrorInfo failure;
    if (hasTables()) {
        if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
            written = m_dirProvider->insert(dir);
            failure = DBErrorInfo(m_dirProvider->lastError());
        } else if (const auto file = entry.dynamicCast<StorageFile>()) {
            written = m_fileProvider->insert(file);
            failure = DBErrorInfo(m_fileProvider->lastError());
        }
    }
    if (!written) {
        reportDbError(failure);
        return false;
    }
    parentDir->addChild(entry);
    afterUnlock([this, entry]() { Q_EMIT storageAdded(entry); });
    if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            // Re-attaching would list the child twice: take it out first.
            dir->removeChild(child->fullName());
            insertNewStorageBase(dir, child);
        }
    }
    return true;
}

void StorageManager::localAddStorage(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry || !entry->parent()) {
        return;
    }
    const auto serverParent = findStorage(m_serverRootDir, entry->parent()->fullName()).dynamicCast<StorageFileDir>();
    if (!serverParent) {
        return;
    }
    // The server has it now: a listing of the folder answered before it was made must not
    // take it for gone. What a new folder holds is not there yet: each entry below comes with
    // its own confirmation or a listing, and one already there is not added a second time.
    for (const QSharedPointer<StorageBase>& child : serverParent->getChildren()) {
        if (child->fullName() == entry->fullName()) {
            child->setObjectState(ObjectState::osSynced);
            return;
        }
    }
    const QSharedPointer<StorageBase> copy = entry->clone(serverParent);
    copy->setObjectState(ObjectState::osSynced);
    if (const auto dir = copy.dynamicCast<StorageFileDir>()) {
        dir->clearChildren();
    }
    serverParent->addChild(copy);
}

void StorageManager::localRemoveStorage(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry) {
        return;
    }
    const auto parentDir = entry->parent().dynamicCast<StorageFileDir>();
    if (!parentDir) {
        return;
    }
    m_lastListedDir.clear();
    if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            localRemoveStorage(child);
        }
        if (hasTables() && !m_dirProvider->remove(dir)) {
            reportDbError(DBErrorInfo(m_dirProvider->lastError()));
            return;
        }
    } else if (const auto file = entry.dynamicCast<StorageFile>()) {
        if (hasTables() && !m_fileProvider->remove(file)) {
            reportDbError(DBErrorInfo(m_fileProvider->lastError()));
            return;
        }
    }
    const QString fullName = entry->fullName();
    parentDir->removeChild(fullName);
    const auto serverParent = findStorage(m_serverRootDir, parentDir->fullName()).dynamicCast<StorageFileDir>();
    if (serverParent) {
        serverParent->removeChild(fullName);
        afterUnlock([this, fullName]() { Q_EMIT storageRemoves(fullName); });
    }
}

void StorageManager::moveInTree(
    QSharedPointer<StorageFileDir> root, QSharedPointer<StorageBase> entry, const QString& newParentPath, bool local)
{
    const auto oldParent = entry->parent().dynamicCast<StorageFileDir>();
    LibAssertion::Assert(
        oldParent != nullptr, "oldParentDir", "A moved entry must lie in a directory!", LIBASSERTION_LOCATION);
    if (oldParent) {
        oldParent->removeChild(entry->fullName());
    }
    const QSharedPointer<StorageBase> found = findStorage(root, newParentPath);
    if (!found) {
        return; // stays detached from this tree
    }
    const auto newParent = found.dynamicCast<StorageFileDir>();
    LibAssertion::Assert(
        newParent != nullptr, "newParentDir", "The target of a move must be a directory!", LIBASSERTION_LOCATION);
    if (!newParent) {
        return;
    }
    for (const QSharedPointer<StorageBase>& child : newParent->getChildren()) {
        if (child->name() == entry->name()) {
            if (local) {
                localRemoveStorage(child);
            } else {
                newParent->removeChild(child->fullName());
            }
            break;
        }
    }
    entry->setParent(newParent);
    newParent->addChild(entry);
}

void StorageManager::localRenameStorage(QSharedPointer<StorageBase> entry, const QString& newFullName)
{
    const Locked locked(m_lock);
    if (!entry) {
        return;
    }
    if (const QSharedPointer<StorageBase> serverEntry = findStorage(m_serverRootDir, entry->fullName())) {
        renameInTrees(entry, serverEntry, newFullName);
    }
}

bool StorageManager::renameConfirmed(QSharedPointer<StorageBase> entry, const QString& newFullName)
{
    const Locked locked(m_lock);
    if (!entry || entry->fullName() == newFullName) {
        // Shown already (a replay of a rename whose answer an earlier run did not book).
        return true;
    }
    // A refresh clears the server tree before its listings come back: the change is shown all
    // the same, and the listing brings the server's copy.
    return renameInTrees(entry, findStorage(m_serverRootDir, entry->fullName()), newFullName);
}

bool StorageManager::copyConfirmed(QSharedPointer<StorageBase> entry, const QString& newFullName)
{
    const Locked locked(m_lock);
    const auto file = entry.dynamicCast<StorageFile>();
    if (!file || newFullName.isEmpty()) {
        return true;
    }
    if (const QSharedPointer<StorageBase> shown = findStorage(m_rootDir, newFullName)) {
        // Shown already: by a listing that met the copy first, or, made offline, at once.
        const auto awaited = shown.dynamicCast<StorageFile>();
        if (!awaited || !mayBeCopyShownAhead(awaited)) {
            return true;
        }
        // The server holds it now; its own changes made offline (a rename, a move, a removal)
        // keep it changed until they are answered.
        const bool ownRows = hasTables()
            && !m_fileChanges->select(qMakePair(QStringLiteral("IID"), QVariant(awaited->iid()))).isEmpty();
        awaited->setObjectState(ownRows ? ObjectState::osChanged : ObjectState::osSynced);
        awaited->setSize(file->size());
        if (!updateStorage(awaited)) {
            return false;
        }
        localAddStorage(awaited);
        afterUnlock([this, awaited]() { Q_EMIT storageUpdated(awaited); });
        return true;
    }
    const auto folder = findStorage(m_rootDir, StorageBase::parentDirName(newFullName)).dynamicCast<StorageFileDir>();
    if (!folder) {
        // A folder this client holds no entry of: the copy shows once it is listed.
        return true;
    }
    auto copy = QSharedPointer<StorageFile>::create(
        folder->fullName(), StorageBase::shortFileName(newFullName), folder, file->size(), file->timeModified());
    copy->setObjectState(ObjectState::osSynced);
    // Inside the transaction that books the copy, the row joins it.
    if (!insertNewStorageBase(folder, copy)) {
        return false;
    }
    localAddStorage(copy);
    return true;
}

bool StorageManager::renameInTrees(
    QSharedPointer<StorageBase> entry, QSharedPointer<StorageBase> serverEntry, const QString& newFullName)
{
    m_lastListedDir.clear(); // the names it keeps change
    const QString oldFullName = entry->fullName();
    const QString oldParentPath = AppUtils::FileSystem::pathWithoutFileName(oldFullName, QLatin1Char('/'));
    const QString newParentPath = AppUtils::FileSystem::pathWithoutFileName(newFullName, QLatin1Char('/'));
    if (serverEntry) {
        const QSharedPointer<StorageBase> listed = findStorage(m_serverRootDir, newFullName);
        if (listed && listed != serverEntry) {
            // A listing met the entry at its new name before this answer was booked: that copy
            // is the server's, and the listings below it fill it. The earlier copy goes rather
            // than stand beside it under the same name: a merge of the new name found the
            // earlier one first, whose entries below no listing had met, and took everything
            // below the folder for removed.
            if (const auto serverParent = serverEntry->parent().dynamicCast<StorageFileDir>()) {
                serverParent->removeChild(serverEntry->fullName());
            }
            serverEntry.reset();
        }
    }
    if (oldParentPath != newParentPath) {
        // The name a clash is looked for is the current one: for a move with a new name
        // the entries are renamed below.
        moveInTree(m_rootDir, entry, newParentPath, true);
        if (serverEntry) {
            moveInTree(m_serverRootDir, serverEntry, newParentPath, false);
        }
    }
    const QString newName = AppUtils::FileSystem::getOnlyPathName(newFullName, QLatin1Char('/'));
    entry->setFullName(newFullName);
    entry->setName(newName);
    if (serverEntry) {
        serverEntry->setFullName(newFullName);
        serverEntry->setName(newName);
    }
    // The folder's row and its descendants' rows in one database transaction: a client ended
    // between them left the rows below under the old name, which no folder holds, and the
    // next start lost them from the tree.
    // Inside the transaction that books a confirmed rename, BEGIN fails and the rows join it.
    const bool batched = hasTables() && m_db.transaction();
    bool written = updateStorage(entry);
    for (const QSharedPointer<StorageBase>& child : renameDescendants(entry, oldFullName, newFullName)) {
        written = updateStorage(child) && written;
    }
    if (batched && !(written && m_db.commit())) {
        if (written) {
            reportDbError(DBErrorInfo(m_db.lastError()));
        }
        m_db.rollback();
        written = false;
    }
    if (serverEntry) {
        renameDescendants(serverEntry, oldFullName, newFullName);
    }
    afterUnlock([this, entry, oldFullName]() { Q_EMIT storageRenamed(entry, oldFullName); });
    return written;
}

bool StorageManager::updateStorage(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Input argument equal nullptr!");
        return false;
    }
    if (!hasTables()) {
        return true;
    }
    if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
        if (!m_dirProvider->update(dir)) {
            reportDbError(DBErrorInfo(m_dirProvider->lastError()));
            return false;
        }
    } else if (const auto file = entry.dynamicCast<StorageFile>()) {
        if (!m_fileProvider->update(file)) {
            reportDbError(DBErrorInfo(m_fileProvider->lastError()));
            return false;
        }
    }
    return true;
}

void StorageManager::clearRecursively(QSharedPointer<StorageFileDir> dir)
{
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        if (const auto childDir = child.dynamicCast<StorageFileDir>()) {
            clearRecursively(childDir);
            childDir->clearChildren();
        }
    }
    dir->clearChildren();
}
