// The storage manager's operations on the server file tree: the command factory's wiring,
// rename, move, copy, removal and new directories, and the replay of the journals when the
// account connects.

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
    connect(command, &StorageCommand::storageAdded, this, &StorageManager::storageAdded);
    connect(command, &StorageCommand::storageUpdated, this, &StorageManager::storageUpdated);
    connect(command, &StorageCommand::storageRemoved, this, &StorageManager::storageRemoves);
    connect(command, &StorageCommand::error, this, &StorageManager::error);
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
        connect(command, &AbstractCommand::succeeded, this,
            [this, entry, rename = QPointer<StorageCommandRename>(rename), leaves]() {
                const Locked locked(m_lock);
                if (rename) {
                    renameConfirmed(entry, rename->newName());
                }
                leaves();
            });
        connect(command, &AbstractCommand::failed, this, leaves);
    } else if (qobject_cast<StorageCommandRemove*>(command)) {
        connect(command, &AbstractCommand::succeeded, this, [this, entry]() {
            freeSpaceRequest();
            localRemoveStorage(entry);
        });
    } else if (auto* copy = qobject_cast<StorageCommandCopy*>(command)) {
        connect(command, &AbstractCommand::succeeded, this, [this, copy]() {
            readFileInfo(StorageBase::parentDirName(copy->newName()), true);
            freeSpaceRequest();
        });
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

bool StorageManager::isUnderWay(const QSharedPointer<StorageBase>& entry, const OfflineChange& row)
{
    const Locked locked(m_lock);
    m_underWay.removeAll(nullptr);
    for (const QPointer<StorageCommand>& command : qAsConst(m_underWay)) {
        const QSharedPointer<OfflineChange> own = command->offlineChange();
        if (command->storage() == entry && own && own->command() == row.command() && own->param() == row.param()) {
            return true;
        }
    }
    return false;
}

void StorageManager::replayUpload(QSharedPointer<StorageBase> entry, QSharedPointer<OfflineChange> row)
{
    if (StorageCommandUpload* running = m_uploads.value(entry.data())) {
        // The same session still has the upload: it goes on where it is.
        afterUnlock([running = QPointer<StorageCommandUpload>(running)]() {
            if (running) {
                running->restart();
            }
        });
        return;
    }
    auto* upload = createStorageCommand<StorageCommandUpload>(entry);
    upload->setFilePath(row->param());
    upload->setOfflineChange(row);
    afterUnlock([this, upload = QPointer<StorageCommandUpload>(upload)]() {
        if (upload) {
            upload->exec();
            Q_EMIT startNewUploader(upload->uploader());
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
    start(command);
}

void StorageManager::removeStorage(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!entry) {
        return;
    }
    if (entry->objectState() == ObjectState::osNew || entry->objectState() == ObjectState::osError) {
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
    insertNewStorageBase(parent, dir);
    start(createStorageCommand<StorageCommandCreateDir>(dir));
    return dir;
}

void StorageManager::syncActions(QSharedPointer<StorageBase> entry)
{
    const Locked locked(m_lock);
    if (!isConnected() || !entry) {
        return;
    }
    OfflineChangesDbProvider* journal = nullptr;
    if (entry.dynamicCast<StorageFile>()) {
        journal = m_fileChanges.get();
    } else if (entry.dynamicCast<StorageFileDir>()) {
        journal = m_dirChanges.get();
    }
    if (!journal) {
        return;
    }
    const auto rows = journal->select(qMakePair(QStringLiteral("IID"), QVariant(entry->iid())));
    for (const QSharedPointer<OfflineChange>& row : rows) {
        const TransactionErrorInfo lastError = row->errorInfo();
        if (!lastError.isEmpty() && !lastError.isBreakNetworkError()) {
            continue; // refused for good: it waits until the change is made again
        }
        StorageCommand* command = nullptr;
        if (row->command() != QLatin1String("upload") && isUnderWay(entry, *row)) {
            continue; // its request is out: a second one would find the change made
        }
        if (row->command() == QLatin1String("upload")) {
            replayUpload(entry, row);
            continue;
        }
        if (row->command() == QLatin1String("create")) {
            command = createStorageCommand<StorageCommandCreateDir>(entry);
        } else if (row->command() == QLatin1String("rename")) {
            auto* rename = createStorageCommand<StorageCommandRename>(entry);
            rename->setNewName(row->param());
            command = rename;
        } else if (row->command() == QLatin1String("copy")) {
            auto* copy = createStorageCommand<StorageCommandCopy>(entry);
            copy->setNewName(row->param());
            command = copy;
        } else if (row->command() == QLatin1String("remove")) {
            command = createStorageCommand<StorageCommandRemove>(entry);
        } else if (row->command() == QLatin1String("share")) {
            auto* share = createStorageCommand<StorageCommandShare>(entry);
            share->setGeneratedPassword(row->param());
            subscribeShareNotification(share);
            command = share;
        } else if (row->command() == QLatin1String("acl")) {
            auto* acl = createStorageCommand<StorageCommandAcl>(entry);
            Kestrune::Environment::ACLData list;
            list.fromXml(
                entry->isFile() ? Kestrune::Environment::DomainType::File : Kestrune::Environment::DomainType::Folder,
                row->param());
            acl->setAcl(list);
            command = acl;
        } else if (row->command() == QLatin1String("store")) {
            // The data of an upload lives as long as the session that uploaded it: a stored
            // upload of an earlier session can never be stored again.
            KLOG_WARNING(log(), "Dropping the store of an earlier session's upload ({}).", row->param());
            if (!journal->remove(row)) {
                reportDbError(DBErrorInfo(journal->lastError()));
            }
            continue;
        } else {
            continue;
        }
        command->setOfflineChange(row);
        start(command);
    }
}

void StorageManager::recursivelySyncActions(QSharedPointer<StorageFileDir> dir)
{
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        if (child->objectState() != ObjectState::osSynced) {
            syncActions(child);
        }
        if (const auto childDir = child.dynamicCast<StorageFileDir>()) {
            recursivelySyncActions(childDir);
        }
    }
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
    if (!found) {
        auto created = QSharedPointer<StorageFile>::create(folder->fullName(), name, folder, local.size());
        created->setObjectState(ObjectState::osNew);
        insertNewStorageBase(folder, created);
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
    return upload;
}
