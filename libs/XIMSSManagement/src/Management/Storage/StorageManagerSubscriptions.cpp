// The storage manager's subscriptions to other users' stored entries: the list the server
// keeps, adding and ending subscriptions, and what another user shares with the account.

#include "Storage/StorageManager.h"

#include "Agent/XIMSSAgent.h"
#include "Storage/FileListTransaction.h"
#include "Storage/FileSubscriptionTransactions.h"
#include "Storage/StorageTreeResolver.h"

#include "LibAssertion/ArgumentWarning.h"
#include "LibAssertion/Assert.h"

using Kestrune::Storage::InMsg_FileSubscription;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;
using Kestrune::Storage::tran_FileList;
using Kestrune::Storage::tran_FileSubList;
using Kestrune::Storage::tran_FileSubUpdate;

void StorageManager::refreshSubscriptions()
{
    const Locked locked(m_lock);
    startListing(new tran_FileSubList(
        // Where the answer arrives, like the entries of a listing: it only starts a listing.
        [this](QSharedPointer<InMsg_FileSubscription> subscription) { processFileSubscription(subscription); }, this,
        finishHandler()));
}

void StorageManager::processFileSubscription(QSharedPointer<InMsg_FileSubscription> message)
{
    const Locked locked(m_lock);
    if (!message || message->fileName.isEmpty()) {
        return;
    }
    startListing(new tran_FileList(message->fileName, QString(), entryHandler(), this, finishHandler()));
}

void StorageManager::addSubscription(const QVector<QString>& paths)
{
    const Locked locked(m_lock);
    if (!m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_FileSubUpdate(paths, true, this, finishHandler()));
}

void StorageManager::removeSubscription(const QVector<QString>& paths)
{
    const Locked locked(m_lock);
    if (paths.isEmpty()) {
        LibAssertion::warnInputArgument("files", "' is empty!");
        return;
    }
    if (!m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_FileSubUpdate(paths, false, this, finishHandler()));
}

void StorageManager::removeSubscription(const QString& path)
{
    const Locked locked(m_lock);
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("file", "' is null or empty!");
        return;
    }
    removeSubscription(QVector<QString> { path });
}

void StorageManager::finishSubscriptionUpdate(const QVector<QString>& files, bool add)
{
    for (const QString& path : files) {
        if (path.isEmpty()) {
            continue;
        }
        const QSharedPointer<StorageBase> entry = findStorageFromRoot(path);
        // A top-level folder below an owner ("~bob/shared") only holds the subscriptions in it:
        // it is never one itself, and goes once it holds nothing.
        const bool holder = entry && entry->parent() == m_rootDir && path.contains(QLatin1Char('/'));
        // What a subscribed folder holds is no subscription of its own, and stays while the
        // folder does: the subscription panel ends the unticked entries it lists inside a folder
        // it subscribes to, and that end may come after the folder has been read.
        const QSharedPointer<StorageBase> up = entry ? entry->parent() : QSharedPointer<StorageBase>();
        const bool inSubscribedFolder = up && up != m_rootDir && up->parent() && up->parent() != m_rootDir;
        if (add && !entry) {
            readFileInfo(path, false);
        } else if (!add && entry && !holder && !inSubscribedFolder) {
            localRemoveStorage(entry);
        }
    }
    if (!add) {
        // A top-level folder that only held ended subscriptions goes with them.
        for (const QSharedPointer<StorageBase>& top : m_rootDir->getChildren()) {
            const auto dir = top.dynamicCast<StorageFileDir>();
            if (dir && dir->isShared() && !dir->hasChildren()) {
                localRemoveStorage(dir);
            }
        }
    }
}

QVector<QString> StorageManager::subscriptionsFor(const QString& root) const
{
    const Locked locked(m_lock);
    QVector<QString> names;
    const auto childrenOf = [&names](const QSharedPointer<StorageFileDir>& dir) {
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            names.append(child->fullName());
        }
    };
    // The subscribed entries themselves, not what a subscribed folder holds: those directly
    // below the owner root, and those in a top-level folder named after a directory deeper in
    // the owner's storage ("~bob/shared").
    if (const QSharedPointer<StorageBase> entry = findStorageFromRoot(root)) {
        const auto dir = entry.dynamicCast<StorageFileDir>();
        LibAssertion::Assert(dir != nullptr, "peerRoot", "An owner root must be a folder!", LIBASSERTION_LOCATION);
        if (!dir) {
            return {};
        }
        childrenOf(dir);
    }
    for (const QSharedPointer<StorageBase>& top : m_rootDir->getChildren()) {
        const auto dir = top.dynamicCast<StorageFileDir>();
        if (dir && !root.isEmpty() && dir->fullName().startsWith(root + QLatin1Char('/'))) {
            childrenOf(dir);
        }
    }
    return names;
}

void StorageManager::resolveSharedFolders(const QString& user)
{
    const Locked locked(m_lock);
    if (!m_agent || user.isEmpty()) {
        return;
    }
    // The walk goes through this manager's own account (the one whose subscriptions change).
    const QString root = QLatin1Char('~') + user;
    auto* resolver = new StorageTreeResolver(m_agent, root);
    connect(resolver, &StorageTreeResolver::finished, this,
        [this, root](const QStringList& paths) { Q_EMIT sharedReceived(root, paths); });
    connect(resolver, &StorageTreeResolver::finished, resolver, &QObject::deleteLater);
    // Its own lock is never taken under the manager's.
    afterUnlock([resolver]() { resolver->exec(); });
}
