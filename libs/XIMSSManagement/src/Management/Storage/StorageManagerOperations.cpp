// The storage manager's operations on the server file tree: the command factory's wiring,
// rename, move, copy, removal, new directories, downloads and uploads. The replay of their
// journals when the account connects is StorageManagerReplay.cpp's.

#include "Storage/FileUploadManager.h"
#include "Storage/StorageManager.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/StorageCommands.h"
#include "Transactions/OwnThread.h"

#include "LibAssertion/Assert.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

void StorageManager::connectCommand(StorageCommand* command)
{
    const Locked locked(m_lock);
    const QSharedPointer<StorageBase> entry = command->storage();
    m_underWay.append(command);
    // The merges of the listings read this list. A rename stays in it until its answer is
    // applied to the tree (below), later than the command's own bookkeeping.
    const auto leaves = [this, done = QPointer<StorageCommand>(command)]() {
        const Locked locked(m_lock);
        m_underWay.removeAll(done);
    };
    if (!qobject_cast<StorageCommandRename*>(command)) {
        connect(command, &AbstractCommand::finished, this, leaves);
    }
    // A command journalled under the lock (journalWith()) tells of its entry there: the
    // manager passes that on once the lock is let go, at once otherwise.
    connect(command, &StorageCommand::storageAdded, this,
        [this](QSharedPointer<StorageBase> added) { afterUnlock([this, added]() { Q_EMIT storageAdded(added); }); });
    connect(command, &StorageCommand::storageUpdated, this, [this](QSharedPointer<StorageBase> updated) {
        afterUnlock([this, updated]() { Q_EMIT storageUpdated(updated); });
    });
    connect(command, &StorageCommand::storageRemoved, this,
        [this](const QString& fullName) { afterUnlock([this, fullName]() { Q_EMIT storageRemoves(fullName); }); });
    connect(command, &StorageCommand::error, this, &StorageManager::emitError);
    // A replayed change of a file that another device moved: the file is kept where it went.
    connect(command, &StorageCommand::keptElsewhere, this,
        [this, entry, removal = bool(qobject_cast<StorageCommandRemove*>(command))](
            const QStringList& paths) { showKeptElsewhere(removal ? nullptr : entry, paths); });
    // The tree changes run after the command's own bookkeeping of the success (journal row
    // gone, entry in step), which its constructor connected first.
    if (auto* upload = qobject_cast<StorageCommandUpload*>(command)) {
        connectUpload(upload);
    } else if (qobject_cast<StorageCommandCreateDir*>(command)) {
        connect(command, &AbstractCommand::succeeded, this, [this, entry]() { localAddStorage(entry); });
    } else if (auto* rename = qobject_cast<StorageCommandRename*>(command)) {
        // Until the tree shows the change, a listing merged meanwhile must neither take the
        // entry, already in step at its old name, for gone nor add the server's copy at its
        // new name beside it.
        // The tree and the rows take the new name in the transaction that books the success
        // (see setBookedWith()).
        rename->setBookedWith([this, entry, rename = QPointer<StorageCommandRename>(rename)]() {
            const Locked locked(m_lock);
            return !rename || renameConfirmed(entry, rename->newName());
        });
        connect(command, &AbstractCommand::succeeded, this, leaves);
        connect(command, &AbstractCommand::failed, this, leaves);
    } else if (auto* remove = qobject_cast<StorageCommandRemove*>(command)) {
        connect(command, &AbstractCommand::succeeded, this,
            [this, entry, remove = QPointer<StorageCommandRemove>(remove)]() {
                if (remove && remove->keptTheirs()) {
                    // Another device's version stays where it is (the entry and its row took it).
                    return;
                }
                freeSpaceRequest();
                localRemoveStorage(entry);
            });
    } else if (auto* copy = qobject_cast<StorageCommandCopy*>(command)) {
        // The copy's entry and row are written in the transaction that books the success: a
        // client ended before the listing below came back lost the copy from its tree (no row
        // is left to replay it), until the folder was listed again. The listing brings the
        // server's size and time.
        copy->setBookedWith([this, entry, copy = QPointer<StorageCommandCopy>(copy)]() {
            const Locked locked(m_lock);
            return !copy || copyConfirmed(entry, copy->newName());
        });
        connect(command, &AbstractCommand::succeeded, this, [this, copy]() {
            const Locked locked(m_lock);
            readFileInfo(StorageBase::parentDirName(copy->newName()), true);
            freeSpaceRequest();
            // The copy's changes made offline waited for it (replayJournals()): they go now, to
            // the copy where it landed.
            const QSharedPointer<StorageBase> made = findStorage(m_rootDir, copy->newName());
            if (made && isConnected()) {
                laterOnOwnThread(
                    this, [this, key = made.data()]() { replayJournals(QSet<const StorageBase*> { key }); });
            }
        });
        connect(command, &AbstractCommand::failed, this,
            [this, entry, copy]() { dropCopyNotMade(entry, copy->newName()); });
    }
}

void StorageManager::showKeptElsewhere(QSharedPointer<StorageBase> entry, const QStringList& paths)
{
    const Locked locked(m_lock);
    // The entry's rows went with the journal row: the tree lets it go too.
    if (entry && findStorage(m_rootDir, entry->fullName()) == entry) {
        localRemoveStorage(entry);
    }
    // The file shows where it is once the nearest folder of it this client knows is listed.
    QSet<QString> listed;
    for (const QString& path : paths) {
        QString folder = StorageBase::parentDirName(path);
        while (!folder.isEmpty() && !findStorage(m_rootDir, folder).dynamicCast<StorageFileDir>()) {
            folder = StorageBase::parentDirName(folder);
        }
        if (!listed.contains(folder)) {
            listed.insert(folder);
            readFileInfo(folder, true);
        }
    }
}

void StorageManager::connectUpload(StorageCommandUpload* upload)
{
    const QSharedPointer<StorageBase> entry = upload->storage();
    upload->setUploaderOwner(this);
    m_uploads.insert(entry.data(), upload);
    connect(upload, &QObject::destroyed, this, [this, key = entry.data()]() {
        if (m_uploads.value(key).isNull()) {
            m_uploads.remove(key);
        }
    });
    connect(upload, &AbstractCommand::succeeded, this, [this, entry]() {
        const Locked locked(m_lock);
        freeSpaceRequest();
        if (!findStorage(m_serverRootDir, entry->fullName())) {
            localAddStorage(entry);
        }
        // The listing brings the stored file's size and time.
        const QString folder = StorageBase::parentDirName(entry->fullName());
        if (folder.isEmpty() || findStorageFromRoot(folder)) {
            readFileInfo(folder, true);
        }
        // The file's changes made after its upload waited for the store (replayJournals()):
        // they go now, after the upload's own booking, to the file the server holds.
        if (isConnected()) {
            laterOnOwnThread(this, [this, key = entry.data()]() { replayJournals(QSet<const StorageBase*> { key }); });
        }
    });
    connect(upload, &StorageCommandUpload::abandoned, this, [this, entry]() {
        // Nothing was stored: the entry goes, and a listing of its folder brings back what
        // the server holds under that name.
        const Locked locked(m_lock);
        const QString folder = StorageBase::parentDirName(entry->fullName());
        dropJournalRows(entry);
        localRemoveStorage(entry);
        if (isConnected() && (folder.isEmpty() || findStorageFromRoot(folder))) {
            readFileInfo(folder, true);
        }
    });
}

void StorageManager::start(StorageCommand* command)
{
    // A command may end, and tell of it, inside exec() (offline, or refused at once).
    afterUnlock([command = QPointer<StorageCommand>(command)]() {
        if (command) {
            command->exec();
        }
    });
}

void StorageManager::dropJournalRows(QSharedPointer<StorageBase> entry)
{
    if (!hasTables()) {
        return;
    }
    QVector<QSharedPointer<StorageBase>> entries { entry };
    if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
        entries += StorageFileDir::allChildrenOf(dir);
    }
    for (const QSharedPointer<StorageBase>& each : qAsConst(entries)) {
        OfflineChangesDbProvider* journal = each->isDir() ? m_dirChanges.get() : m_fileChanges.get();
        for (const QSharedPointer<OfflineChange>& row :
            journal->select(qMakePair(QStringLiteral("IID"), QVariant(each->iid())))) {
            if (!journal->remove(row)) {
                reportDbError(DBErrorInfo(journal->lastError()));
                return;
            }
        }
    }
}

void StorageManager::renameFile(QSharedPointer<StorageBase> entry, const QString& newName)
{
    const Locked locked(m_lock);
    if (!entry || newName.isEmpty()) {
        return;
    }
    auto* command = createStorageCommand<StorageCommandRename>(entry);
    command->setNewName(newName);
    start(command);
}

void StorageManager::moveFiles(QSharedPointer<StorageBase> entry, QSharedPointer<StorageFileDir> target)
{
    const Locked locked(m_lock);
    if (!entry || !target) {
        return;
    }
    auto* command = createStorageCommand<StorageCommandRename>(entry);
    command->setNewName(QStringLiteral("%1/%2").arg(target->fullName(), entry->name()));
    start(command);
}

void StorageManager::copyFiles(QSharedPointer<StorageBase> entry, QSharedPointer<StorageFileDir> target)
{
    const Locked locked(m_lock);
    if (!entry || !target) {
        return;
    }
    auto* command = createStorageCommand<StorageCommandCopy>(entry);
    command->setNewName(QStringLiteral("%1/%2").arg(target->fullName(), entry->name()));
    const auto file = entry.dynamicCast<StorageFile>();
    if (isConnected() || !hasTables() || !file || findStorage(m_rootDir, command->newName())) {
        start(command);
        return;
    }
    // Offline, the copy shows at once, new (not yet on the server), so that the user can go on
    // with it: its row and the copy's journal row in one database transaction. Its own changes
    // wait for the copy's answer (replayJournals()), which puts it in step (copyConfirmed()).
    auto copy = QSharedPointer<StorageFile>::create(target->fullName(), entry->name(), target, file->size());
    copy->setObjectState(ObjectState::osNew);
    if (!command->journalWith([this, target, copy]() { return insertNewStorageBase(target, copy); })) {
        // Neither row stays (the failure is reported): nor does the copy.
        if (target->getChildren().contains(copy)) {
            target->removeChild(copy->fullName());
            afterUnlock([this, fullName = copy->fullName()]() { Q_EMIT storageRemoves(fullName); });
        }
        return;
    }
    start(command);
}

void StorageManager::removeStorage(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry) {
        return;
    }
    // A copy made offline whose copy has not been answered yet may be on the server already
    // (an answer lost): its removal waits for the copy, and goes then (replayJournals()).
    if ((entry->objectState() == ObjectState::osNew && !isAwaitedCopy(entry))
        || entry->objectState() == ObjectState::osError) {
        // Its waiting changes go with it: a later entry that gets its row number must not
        // inherit them.
        dropJournalRows(entry);
        localRemoveStorage(entry);
        return;
    }
    start(createStorageCommand<StorageCommandRemove>(entry));
}

QSharedPointer<StorageFileDir> StorageManager::createFileDir(const QString& path, QSharedPointer<StorageFileDir> parent)
{
    const Locked locked(m_lock);
    if (!parent) {
        parent = m_rootDir;
    }
    if (const QSharedPointer<StorageBase> there = findStorage(parent, path)) {
        return there.dynamicCast<StorageFileDir>();
    }
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash < 0 ? QString() : path.left(slash);
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    auto dir = QSharedPointer<StorageFileDir>::create(parentPath, name, parent);
    dir->setObjectState(ObjectState::osNew);
    auto* create = createStorageCommand<StorageCommandCreateDir>(dir);
    if (!hasTables()) {
        // A tree in memory only: nothing to journal, the request goes out all the same.
        insertNewStorageBase(parent, dir);
        start(create);
        return dir;
    }
    // The directory's row and its journal row in one database transaction: a crash between
    // the two would leave a new directory that no replay ever makes on the server.
    if (!create->journalWith([this, parent, dir]() { return insertNewStorageBase(parent, dir); })) {
        // Neither row stays (the failure is reported): nor does the directory.
        if (parent->getChildren().contains(dir)) {
            parent->removeChild(dir->fullName());
            afterUnlock([this, fullName = dir->fullName()]() { Q_EMIT storageRemoves(fullName); });
        }
        return {};
    }
    start(create);
    return dir;
}

FileDownloadManager* StorageManager::downloadFile(QSharedPointer<StorageFile> file, const QString& targetPath)
{
    const Locked locked(m_lock);
    if (!file || !m_agent) {
        return nullptr;
    }
    auto* downloader = new FileDownloadManager();
    downloader->setServerFileName(file);
    if (!downloader->setTargetFilePath(targetPath, 0)) {
        delete downloader;
        return nullptr;
    }
    // The session's download address encodes the path itself: it gets the plain full name.
    downloader->setDownloadUrl(XIMSS::Urls::downloadFileUrl(m_agent->getConnectionInfo(), file->fullName().trimmed()));
    if (!downloader->start()) {
        delete downloader;
        return nullptr;
    }
    return downloader;
}

FileUploadManager* StorageManager::uploadFile(
    const QString& localPath, QSharedPointer<StorageFileDir> folder, const QString& remoteName)
{
    StorageCommandUpload* upload = prepareUpload(localPath, folder, remoteName);
    if (!upload) {
        return nullptr;
    }
    // Its start tells of itself (the entry's row, the uploader's signals): with the lock let go.
    LIB_ASSERT(!m_lock.isHeld(), "An upload is started under the storage manager's lock!");
    upload->exec();
    FileUploadManager* uploader = upload->uploader();
    Q_EMIT startNewUploader(uploader);
    return uploader;
}

StorageCommandUpload* StorageManager::prepareUpload(
    const QString& localPath, QSharedPointer<StorageFileDir> folder, const QString& remoteName)
{
    const Locked locked(m_lock);
    const QFileInfo local(localPath);
    if (!folder || !m_agent || localPath.isEmpty() || !local.isFile()) {
        return nullptr;
    }
    const QString name = remoteName.isEmpty() ? local.fileName() : remoteName;
    // The quota first: a file that does not fit leaves no trace in the tree. A quota not
    // known yet (offline since the start) is left to the server.
    if (!folder->isShared() && m_info.isValid()) {
        QString text;
        if (m_info.checkFileSizeLimit(local.size())) {
            text = tr("This account doesn't have enough space to fit current file(s). Please contact your local "
                      "administrator to increase available storage space or consider deleting exsting files.");
        } else if (m_info.checkFileCountLimit(1)) {
            text = tr("This account has exceeded the file limit. Please contact your local administrator to increase "
                      "access to the storage, consider deleting existing files.");
        }
        if (!text.isEmpty()) {
            const NotificationError refusal(tr("Failed to upload file"), text);
            KLOG_WARNING(log(), "{}: {}", refusal.header(), refusal.text());
            emitError(refusal);
            return nullptr;
        }
    }
    const QString path = folder->fullName().isEmpty() ? name : QStringLiteral("%1/%2").arg(folder->fullName(), name);
    QSharedPointer<StorageBase> found = findStorage(m_rootDir, path);
    QSharedPointer<StorageFile> created;
    if (!found) {
        created = QSharedPointer<StorageFile>::create(folder->fullName(), name, folder, local.size());
        created->setObjectState(ObjectState::osNew);
        found = created;
    }
    const auto file = found.dynamicCast<StorageFile>();
    if (!file) {
        return nullptr;
    }
    if (StorageCommandUpload* earlier = m_uploads.take(file.data())) {
        // The newer upload replaces its row: the earlier one ends before the newer starts.
        afterUnlock([earlier = QPointer<StorageCommandUpload>(earlier)]() {
            if (earlier) {
                earlier->supersede();
            }
        });
    }
    file->setObjectState(ObjectState::osNew);
    file->setSize(local.size());
    file->setTimeModified(QDateTime::currentDateTime());
    auto* upload = createStorageCommand<StorageCommandUpload>(file);
    upload->setRemoteName(remoteName);
    upload->setFilePath(local.absoluteFilePath());
    if (!created) {
        return upload; // journalled by its start, with the entry's state
    }
    if (!hasTables()) {
        insertNewStorageBase(folder, created);
        return upload;
    }
    // The new file's row and its journal row in one database transaction: a crash between the
    // two would leave a new file that no replay ever uploads.
    if (!upload->journalWith([this, folder, created]() { return insertNewStorageBase(folder, created); })) {
        // Neither row stays (the failure is reported): nor does the file.
        if (folder->getChildren().contains(created)) {
            folder->removeChild(created->fullName());
            afterUnlock([this, fullName = created->fullName()]() { Q_EMIT storageRemoves(fullName); });
        }
        return nullptr;
    }
    return upload;
}
