#include "Storage/StorageCommand.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileListTransaction.h"
#include "Storage/FileOperationTransactions.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"
#include "Transactions/OwnThread.h"

#include "LibAssertion/Assert.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThread>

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

StorageCommand::StorageCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : AbstractCommand(agent, db, parent)
{
}

void StorageCommand::setStorage(QSharedPointer<StorageBase> entry)
{
    m_storage = entry;
    if (entry.dynamicCast<StorageFile>()) {
        setOfflineProvider(new OfflineChangesDbProvider(QStringLiteral("File"), database(), DbForeignKey()));
    } else if (entry.dynamicCast<StorageFileDir>()) {
        setOfflineProvider(new OfflineChangesDbProvider(QStringLiteral("Dir"), database(), DbForeignKey()));
    }
}

void StorageCommand::setOfflineChange(QSharedPointer<OfflineChange> change)
{
    m_replay = !change.isNull();
    AbstractCommand::setOfflineChange(change);
}

void StorageCommand::exec()
{
    // Callers (the tree operations, the attachment strip's promises) connect before exec().
    endAfterConnectedSlots();
    AbstractCommand::exec();
}

qint64 StorageCommand::iid() const
{
    // An entry without a row of its own (a file stored from elsewhere, or a tree kept in
    // memory only) has nothing to journal against.
    return m_storage && m_storage->iid() > 0 ? m_storage->iid() : -1;
}

bool StorageCommand::updateRecord(const ObjectState& state)
{
    LIB_ASSERT(QThread::currentThread() == thread(), "A storage command writes its entry off its own thread!");
    if (!m_storage) {
        return false;
    }
    // A change to an entry the server has not seen yet leaves it new.
    if (!(m_storage->objectState() == ObjectState::osNew && state == ObjectState::osChanged)) {
        m_storage->setObjectState(state);
    }
    QSqlError failure;
    if (m_storage->iid() <= 0) {
        // No row to write.
    } else if (const auto file = m_storage.dynamicCast<StorageFile>()) {
        StorageFileDbProvider provider(database());
        if (!provider.update(file)) {
            failure = provider.lastError();
        }
    } else if (const auto dir = m_storage.dynamicCast<StorageFileDir>()) {
        StorageFileDirDbProvider provider(database());
        if (!provider.update(dir)) {
            failure = provider.lastError();
        }
    } else {
        return false;
    }
    if (failure.isValid()) {
        const DBErrorInfo info(failure);
        KLOG_CRITICAL(log(), "{}", info.toQString());
        Q_EMIT error(createDefaultNotificationError(info));
        return false;
    }
    Q_EMIT storageUpdated(m_storage);
    return true;
}

NotificationError StorageCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    const QString header = QCoreApplication::translate("StorageCommand", "Failed to ")
        + QCoreApplication::translate("StorageCommand", command().toUtf8().constData());
    NotificationError notification(header, NotificationError::detailsToString(details), details);
    if (m_storage) {
        notification.setText(m_storage->name());
    }
    return notification;
}

void StorageCommand::send(Transaction* transaction)
{
    agent()->startTransaction(transaction);
}

bool StorageCommand::recordSuccess()
{
    return AbstractCommand::recordSuccess() && localSideOfSuccess();
}

TransactionErrorInfo StorageCommand::errorInfo() const
{
    return m_refusal.isEmpty() ? AbstractCommand::errorInfo() : m_refusal;
}

void StorageCommand::onServerCommandFinished(Transaction* transaction)
{
    // The answer comes on the thread the agent reads on; the result is told on the command's
    // own thread. Told from elsewhere, the receivers on this thread (its bookkeeping first,
    // which ends the command) could run and delete the command while the signal still goes
    // round, and the receivers after them would never hear of the success.
    const bool success = transaction && transaction->isSuccess();
    const TransactionErrorInfo info = transaction ? TransactionErrorInfo(transaction) : TransactionErrorInfo();
    QPointer<StorageCommand> self(this);
    onOwnThread(this, [self, success, info]() {
        if (self) {
            self->settle(success, info);
        }
    });
}

void StorageCommand::settle(bool success, const TransactionErrorInfo& info)
{
    if (success) {
        Q_EMIT succeeded();
        return;
    }
    m_refusal = info;
    // A 404 is the server's "not found" or a broken connection's: the server is asked which.
    const bool notFound = info.responseCode() == 404 && changesServerEntry();
    if (!m_replay && !notFound && !mayBeThereAlready(info)) {
        emitFailure(info);
        return;
    }
    QPointer<StorageCommand> self(this);
    checkDone([self, info](bool done) {
        if (!self) {
            return;
        }
        onOwnThread(self, [self, done, info]() {
            if (!self) {
                return;
            }
            if (done) {
                KLOG_INFO(log(), "The server had carried out the {} already.", self->command());
                Q_EMIT self->succeeded();
            } else {
                self->refuse(info);
            }
        });
    });
}

void StorageCommand::refuse(const TransactionErrorInfo& info)
{
    if (info.responseCode() != 404 || !changesServerEntry() || !m_storage) {
        emitFailure(info);
        return;
    }
    QPointer<StorageCommand> self(this);
    probeGone(m_storage->fullName(), [self, info](bool gone) {
        if (!self) {
            return;
        }
        TransactionErrorInfo refusal = info;
        if (gone) {
            // Sent again it would be refused again, at every start.
            KLOG_INFO(
                log(), "The entry of the {} is gone from the server; the change is refused for good.", self->command());
            refusal.setLasting(true);
        }
        self->m_refusal = refusal;
        self->emitFailure(refusal);
    });
}

void StorageCommand::probe(const QString& path, bool isDir, std::function<void(bool)> answer)
{
    auto found = QSharedPointer<bool>::create(false);
    // The entries and the end of the listing come one after another on the thread the answer
    // arrives on; the finding is told on the command's own thread.
    send(new Kestrune::Storage::tran_FileList(
        isDir ? QString() : path, isDir ? path : QString(), [found](QSharedPointer<InMsg_FileInfo>) { *found = true; },
        this,
        [this, found, isDir, answer](Transaction* listing) {
            const bool present = listing && listing->isSuccess() && (isDir || *found);
            onOwnThread(this, [answer, present]() { answer(present); });
        }));
}

void StorageCommand::probeGone(const QString& path, std::function<void(bool)> answer)
{
    const QString name = StorageBase::shortFileName(path);
    auto listed = QSharedPointer<bool>::create(false);
    // The entries and the end of the listing come one after another on the thread the answer
    // arrives on; the finding is told on the command's own thread.
    send(new Kestrune::Storage::tran_FileList(
        QString(), StorageBase::parentDirName(path),
        [listed, name](QSharedPointer<InMsg_FileInfo> entry) {
            if (entry && entry->filename() == name) {
                *listed = true;
            }
        },
        this,
        [this, listed, answer](Transaction* listing) {
            const bool gone = listing && listing->isSuccess() && !*listed;
            onOwnThread(this, [answer, gone]() { answer(gone); });
        }));
}

void StorageCommandRename::serverCommand()
{
    const auto entry = storage();
    if (entry->fullName() == m_newName) {
        // The tree takes the new name only once the server has confirmed the rename: a client
        // that ended before booking the confirmation finds the rename done.
        KLOG_INFO(log(), "The server had carried out the {} already.", command());
        emitSucceeded();
        return;
    }
    const auto done = [this](Transaction* transaction) { onServerCommandFinished(transaction); };
    if (entry.dynamicCast<StorageFile>()) {
        send(new Kestrune::Storage::tran_FileRename(entry->fullName(), m_newName, this, done));
    } else if (entry.dynamicCast<StorageFileDir>()) {
        send(new Kestrune::Storage::tran_FileDirRename(entry->fullName(), m_newName, this, done));
    }
}

void StorageCommandRename::checkDone(std::function<void(bool)> answer)
{
    // Carried out: the entry is at its new name and no longer at the old one.
    const QString oldName = storage()->fullName();
    const bool isDir = storage()->isDir();
    QPointer<StorageCommandRename> self(this);
    probe(m_newName, isDir, [self, oldName, isDir, answer](bool atNew) {
        if (!self || !atNew) {
            answer(false);
            return;
        }
        self->probe(oldName, isDir, [answer](bool atOld) { answer(!atOld); });
    });
}

void StorageCommandCopy::serverCommand()
{
    const auto entry = storage();
    if (entry.dynamicCast<StorageFileDir>()) {
        // The server copies files only: end now, so that no journal row waits for an answer.
        recordSuccess();
        Q_EMIT error(NotificationError(createDefaultNotificationError(TransactionErrorInfo()).header(),
            tr("Folders cannot be copied: %1").arg(entry->name())));
        Q_EMIT failed();
        return;
    }
    send(new Kestrune::Storage::tran_FileCopy(entry->fullName(), m_newName, this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandCopy::checkDone(std::function<void(bool)> answer)
{
    probe(m_newName, false, answer);
}

void StorageCommandRemove::serverCommand()
{
    const auto entry = storage();
    // After every receiver connected before the request went, the factory's removal from the
    // trees among them.
    connect(this, &AbstractCommand::succeeded, this,
        [this]() { Q_EMIT storageRemoved(storage() ? storage()->fullName() : QString()); });
    const auto done = [this](Transaction* transaction) { onServerCommandFinished(transaction); };
    if (entry.dynamicCast<StorageFile>()) {
        send(new Kestrune::Storage::tran_FileRemove(entry->fullName(), this, done));
    } else if (entry.dynamicCast<StorageFileDir>()) {
        send(new Kestrune::Storage::tran_FileDirRemove(entry->fullName(), this, done));
    }
}

namespace {

/// Deletes the rows of @p entry and of everything below it; false on a database failure.
bool removeRows(const QSqlDatabase& database, const QSharedPointer<StorageBase>& entry)
{
    if (!entry || entry->iid() <= 0) {
        return true;
    }
    if (const auto dir = entry.dynamicCast<StorageFileDir>()) {
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            if (!removeRows(database, child)) {
                return false;
            }
        }
        return StorageFileDirDbProvider(database).remove(dir);
    }
    if (const auto file = entry.dynamicCast<StorageFile>()) {
        return StorageFileDbProvider(database).remove(file);
    }
    return true;
}

} // namespace

bool StorageCommandRemove::localSideOfSuccess()
{
    return removeRows(database(), storage()) && StorageCommand::localSideOfSuccess();
}

void StorageCommandRemove::checkDone(std::function<void(bool)> answer)
{
    const auto file = storage().dynamicCast<StorageFile>();
    if (!file || !file->timeModified().isValid()) {
        probeGone(storage()->fullName(), answer);
        return;
    }
    // Gone from its folder: removed, or renamed there by another device. A file of the same
    // size and modification time under another name in that folder is taken for the renamed
    // one (a rename keeps both): it is kept, and the user hears that this removal was not
    // carried out, instead of its being booked done in silence; so is a file of its name,
    // size and time in another folder (findMoved()). A file the folder held beside it already
    // (this tree lists it under its own name), or one this client renames a file of the folder
    // to, is another file, not this one renamed.
    const QString path = file->fullName();
    const QString name = StorageBase::shortFileName(path);
    const qint64 size = file->size();
    const QDateTime modified = file->timeModified();
    const QString folderName = StorageBase::parentDirName(path);
    QSet<QString> besideIt;
    if (const auto folder = file->parent().dynamicCast<StorageFileDir>()) {
        for (const QSharedPointer<StorageBase>& sibling : folder->getChildren()) {
            if (sibling && sibling != file) {
                besideIt.insert(StorageBase::shortFileName(sibling->fullName()));
            }
        }
    }
    if (const OfflineChangesDbProvider* journal = offlineProvider()) {
        for (const QSharedPointer<OfflineChange>& rename : journal->selectByCommand(QStringLiteral("rename"))) {
            if (StorageBase::parentDirName(rename->param()) == folderName) {
                besideIt.insert(StorageBase::shortFileName(rename->param()));
            }
        }
    }
    auto listed = QSharedPointer<bool>::create(false);
    auto renamed = QSharedPointer<QString>::create();
    send(new Kestrune::Storage::tran_FileList(
        QString(), folderName,
        [listed, renamed, name, size, modified, besideIt](QSharedPointer<InMsg_FileInfo> entry) {
            if (!entry) {
                return;
            }
            if (entry->filename() == name) {
                *listed = true;
            } else if (entry->type() != QLatin1String("directory") && entry->size() == size
                && entry->timeModifiedFromUtc() && *entry->timeModifiedFromUtc() == modified
                && !besideIt.contains(entry->filename())) {
                *renamed = entry->filename();
            }
        },
        this,
        [this, listed, renamed, name, answer](Transaction* listing) {
            const bool gone = listing && listing->isSuccess() && !*listed;
            const QString keptAs = gone ? *renamed : QString();
            onOwnThread(this, [this, answer, gone, keptAs, name]() {
                if (!keptAs.isEmpty()) {
                    Q_EMIT error(NotificationError(tr("Changed on another device"),
                        tr("%1: this removal was not carried out; the file was renamed to %2 on another device and "
                           "is kept.")
                            .arg(name, keptAs)));
                }
                if (!gone || !keptAs.isEmpty()) {
                    answer(gone);
                    return;
                }
                findMoved([this, answer, name](const QString& movedTo) {
                    if (!movedTo.isEmpty()) {
                        Q_EMIT error(NotificationError(tr("Changed on another device"),
                            tr("%1: this removal was not carried out; the file was moved to %2 on another device and "
                               "is kept.")
                                .arg(name, movedTo)));
                    }
                    answer(true);
                });
            });
        }));
}

void StorageCommandRemove::findMoved(std::function<void(QString)> answer)
{
    const auto file = storage().dynamicCast<StorageFile>();
    if (!file) {
        answer(QString());
        return;
    }
    // The folders of this account's own tree that this client knows, each with the names it
    // holds there, but the file's own folder (listed already). A tree of many folders is
    // looked through as far as the first ones.
    constexpr int MostFolders = 200;
    QSharedPointer<StorageBase> root = file;
    while (root->parent()) {
        root = root->parent();
    }
    const QString ownFolder = StorageBase::parentDirName(file->fullName());
    QVector<QPair<QString, QSet<QString>>> folders;
    QVector<QSharedPointer<StorageFileDir>> walk { root.dynamicCast<StorageFileDir>() };
    while (!walk.isEmpty() && folders.size() < MostFolders) {
        const QSharedPointer<StorageFileDir> dir = walk.takeFirst();
        if (!dir || dir->fullName().startsWith(QLatin1Char('~'))) {
            continue;
        }
        QSet<QString> names;
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            names.insert(StorageBase::shortFileName(child->fullName()));
            if (const auto childDir = child.dynamicCast<StorageFileDir>()) {
                walk.append(childDir);
            }
        }
        if (dir->fullName() != ownFolder) {
            folders.append(qMakePair(dir->fullName(), names));
        }
    }
    if (folders.isEmpty()) {
        answer(QString());
        return;
    }
    const QString name = StorageBase::shortFileName(file->fullName());
    const qint64 size = file->size();
    const QDateTime modified = file->timeModified();
    struct Search
    {
        QMutex lock;
        QString found;
        int left = 0;
    };
    auto search = QSharedPointer<Search>::create();
    search->left = folders.size();
    for (const auto& folder : qAsConst(folders)) {
        const QString path = folder.first;
        const bool heldThere = folder.second.contains(name);
        // The entries and the end of each listing come one after another on the thread the
        // answer arrives on; the finding is told on the command's own thread once every
        // listing has ended.
        send(new Kestrune::Storage::tran_FileList(
            QString(), path,
            [search, name, size, modified, heldThere, path](QSharedPointer<InMsg_FileInfo> entry) {
                if (entry && !heldThere && entry->filename() == name && entry->type() != QLatin1String("directory")
                    && entry->size() == size && entry->timeModifiedFromUtc()
                    && *entry->timeModifiedFromUtc() == modified) {
                    const QMutexLocker locked(&search->lock);
                    if (search->found.isEmpty()) {
                        search->found = path.isEmpty() ? name : path + QLatin1Char('/') + name;
                    }
                }
            },
            this,
            [this, search, answer](Transaction*) {
                QString movedTo;
                {
                    const QMutexLocker locked(&search->lock);
                    if (--search->left > 0) {
                        return;
                    }
                    movedTo = search->found;
                }
                onOwnThread(this, [answer, movedTo]() { answer(movedTo); });
            }));
    }
}

void StorageCommandCreateDir::serverCommand()
{
    send(new Kestrune::Storage::tran_FileDirCreate(
        storage()->fullName(), this, [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandCreateDir::checkDone(std::function<void(bool)> answer)
{
    probe(storage()->fullName(), true, answer);
}
