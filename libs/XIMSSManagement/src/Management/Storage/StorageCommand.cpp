#include "Storage/StorageCommand.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileListTransaction.h"
#include "Storage/FileOperationTransactions.h"
#include "Storage/ServerSpecialAndVirtualEntries.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"
#include "Transactions/OwnThread.h"

#include "LibAssertion/Assert.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <optional>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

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

StorageCommand::StorageCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : AbstractCommand(agent, db, parent)
    , m_liveAgent(agent)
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
    if (!m_liveAgent) {
        delete transaction;
        agentGone();
        return;
    }
    m_liveAgent->startTransaction(transaction);
}

bool StorageCommand::isServerReady() const
{
    return m_liveAgent && AbstractCommand::isServerReady();
}

void StorageCommand::agentGone()
{
    if (m_agentGone) {
        return;
    }
    m_agentGone = true;
    KLOG_INFO(
        log(), "The account of the {} went before it ended; its journal row waits for the next start.", command());
    emitFailed();
}

bool StorageCommand::localSideOfSuccess()
{
    if (m_keptElsewhere) {
        // The entry's later changes went with the file (the user has been told): no row of
        // it may wait for an entry that is gone.
        OfflineChangesDbProvider* journal = offlineProvider();
        if (journal && m_storage && m_storage->iid() > 0) {
            for (const QSharedPointer<OfflineChange>& row :
                journal->select(qMakePair(QStringLiteral("IID"), QVariant(m_storage->iid())))) {
                if (!journal->remove(row)) {
                    return false;
                }
            }
            if (journal->isError()) {
                return false;
            }
        }
        return removeRows(database(), m_storage);
    }
    return !m_bookedWith || m_bookedWith();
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
    if (!m_liveAgent) {
        // Nothing is booked or asked for a gone account: the replay finds the change done.
        agentGone();
        return;
    }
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
            } else if (!self->endIfCheckCut()) {
                self->refuse(info);
            }
        });
    });
}

void StorageCommand::refuse(const TransactionErrorInfo& info)
{
    // A change sent again for the file's new place (follow()) is not followed further.
    if (info.responseCode() != 404 || !changesServerEntry() || !m_storage || !m_followedTo.isEmpty()) {
        emitFailure(info);
        return;
    }
    QPointer<StorageCommand> self(this);
    probeGone(m_storage->fullName(), [self, info](bool gone) {
        if (!self || self->endIfCheckCut()) {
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
        if (!gone) {
            self->emitFailure(refusal);
            return;
        }
        // Gone from its place: moved elsewhere by another device (followed, or kept there and
        // told), or removed there.
        self->findElsewhere([self, refusal](const QStringList& paths) {
            if (!self || self->endIfCheckCut()) {
                return;
            }
            if (paths.isEmpty()) {
                // Found nowhere: another device removed it, and its removal holds.
                self->dropRemovedElsewhere();
            } else if (paths.size() == 1 && self->followsMovedFile()) {
                self->follow(paths.first());
            } else {
                self->keepElsewhere(paths);
            }
        });
    });
}

QString StorageCommand::notMade() const
{
    return command() == QLatin1String("copy") ? tr("this copy was not made")
                                              : tr("this rename or move was not carried out");
}

void StorageCommand::keepElsewhere(const QStringList& paths)
{
    const QString name = m_storage ? m_storage->name() : QString();
    const QString what = notMade();
    const bool folder = m_storage.dynamicCast<StorageFileDir>() != nullptr;
    QString text;
    if (paths.size() == 1) {
        text = folder ? tr("%1: %2; the folder was renamed or moved to %3 on another device and is kept there.")
                      : tr("%1: %2; the file was renamed or moved to %3 on another device and is kept there.");
        text = text.arg(name, what, paths.first());
    } else {
        text = folder ? tr("%1: %2; the folder is no longer at its place, and folders like it are at %3 (moved on "
                           "another device); they are kept.")
                      : tr("%1: %2; the file is no longer at its place, and files like it are at %3 (moved on another "
                           "device); they are kept.");
        text = text.arg(name, what, paths.join(QStringLiteral(", ")));
    }
    KLOG_INFO(
        log(), "The entry of the {} was moved elsewhere by another device; the change is not carried out.", command());
    m_keptElsewhere = true;
    // The row and the entry's rows go in one transaction; the tree follows (keptElsewhere()).
    bookSuccess();
    Q_EMIT keptElsewhere(paths);
    Q_EMIT error(NotificationError::lasting(tr("Changed on another device"), text));
    Q_EMIT failed();
}

void StorageCommand::follow(const QString& path)
{
    KLOG_INFO(log(), "The file of the {} was moved elsewhere by another device; the change is sent for its new place.",
        command());
    m_followedTo = path;
    // The success books the row with the entry's rows (the entry is gone from its place), and
    // then the tree shows the file where it is: after the command's own bookkeeping, which its
    // constructor connected first.
    m_keptElsewhere = true;
    connect(this, &AbstractCommand::succeeded, this, [this, path]() { Q_EMIT keptElsewhere({ path }); });
    sendAt(path);
}

void StorageCommand::dropRemovedElsewhere()
{
    const QString name = m_storage ? m_storage->name() : QString();
    KLOG_INFO(log(), "The entry of the {} was removed by another device; the change is dropped.", command());
    m_keptElsewhere = true;
    bookSuccess();
    Q_EMIT keptElsewhere({});
    Q_EMIT error(NotificationError::lasting(
        tr("Removed on another device"), tr("%1: %2; it was removed on another device.").arg(name, notMade())));
    Q_EMIT failed();
}

void StorageCommand::findElsewhere(std::function<void(QStringList)> answer)
{
    // What the server gives to know the entry by: a file's size and modification time (a
    // rename or move keeps both), and for a folder those of the files in it as this client
    // listed them, with their names (moving a folder keeps its files as they are). A folder
    // whose files this client never listed cannot be known.
    struct Known
    {
        QString name;
        qint64 size = 0;
        QDateTime modified;
    };
    QVector<Known> known;
    if (const auto file = m_storage.dynamicCast<StorageFile>()) {
        if (file->timeModified().isValid()) {
            known.append(Known { QString(), file->size(), file->timeModified() });
        }
    } else if (const auto dir = m_storage.dynamicCast<StorageFileDir>()) {
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            const auto childFile = child.dynamicCast<StorageFile>();
            if (childFile && childFile->timeModified().isValid() && childFile->objectState() == ObjectState::osSynced) {
                known.append(Known { childFile->name(), childFile->size(), childFile->timeModified() });
            }
        }
    }
    if (known.isEmpty()) {
        answer({});
        return;
    }
    const bool isFolder = m_storage.dynamicCast<StorageFileDir>() != nullptr;
    const QSharedPointer<StorageBase> file = m_storage;
    // Paths that are not the moved file: those this client holds an entry at (another file,
    // listed here), and those a queued rename or copy of this client makes (its own file
    // there, or below a folder it renames).
    QSet<QString> held;
    QSharedPointer<StorageBase> root = file;
    while (root->parent()) {
        root = root->parent();
    }
    QVector<QSharedPointer<StorageFileDir>> local { root.dynamicCast<StorageFileDir>() };
    while (!local.isEmpty()) {
        const QSharedPointer<StorageFileDir> dir = local.takeLast();
        if (!dir) {
            continue;
        }
        for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
            held.insert(child->fullName());
            if (const auto childDir = child.dynamicCast<StorageFileDir>()) {
                local.append(childDir);
            }
        }
    }
    QStringList targetFolders;
    for (const QString& journal : { QStringLiteral("File"), QStringLiteral("Dir") }) {
        const OfflineChangesDbProvider rows(journal, database(), DbForeignKey());
        for (const QString& change : { QStringLiteral("rename"), QStringLiteral("copy") }) {
            for (const QSharedPointer<OfflineChange>& row : rows.selectByCommand(change)) {
                held.insert(row->param());
                if (journal == QLatin1String("Dir")) {
                    targetFolders << row->param() + QLatin1Char('/');
                }
            }
        }
    }
    // The walk: every folder that the server lists from the top, a few listings at a time.
    constexpr int MostFolders = 500;
    constexpr int InFlight = 8;
    constexpr int MostFound = 5;
    struct Walk
    {
        QMutex lock;
        QStringList folders { QString() };
        QStringList found;
        QHash<QString, int> filesLike; ///< a folder's files like those of the folder looked for
        int sent = 0;
        int running = 0;
        bool told = false;
    };
    auto walk = QSharedPointer<Walk>::create();
    const QString ownPath = file->fullName();
    const QString name = file->name();
    auto next = QSharedPointer<std::function<void()>>::create();
    QPointer<StorageCommand> self(this);
    // Runs on the command's own thread: sends the next listings, or tells the finding once
    // none is left to send or running. The listings under way hold the step; it holds itself
    // weakly, so it goes with the last of them.
    *next = [self, walk, weakNext = next.toWeakRef(), held, targetFolders, known, isFolder, ownPath, name, answer]() {
        const QSharedPointer<std::function<void()>> next = weakNext.toStrongRef();
        if (!self || !next) {
            return;
        }
        QStringList toList;
        QStringList found;
        bool done = false;
        {
            const QMutexLocker locked(&walk->lock);
            while (!walk->folders.isEmpty() && walk->running < InFlight && walk->sent < MostFolders
                && walk->found.size() < MostFound) {
                toList << walk->folders.takeFirst();
                ++walk->sent;
                ++walk->running;
            }
            if (walk->running == 0 && !walk->told) {
                walk->told = true;
                done = true;
                found = walk->found;
            }
        }
        if (done) {
            // One that bears the entry's name among several is taken for it.
            QStringList named;
            for (const QString& path : qAsConst(found)) {
                if (StorageBase::shortFileName(path) == name) {
                    named << path;
                }
            }
            answer(found.size() > 1 && named.size() == 1 ? named : found);
            return;
        }
        for (const QString& folder : qAsConst(toList)) {
            // The entries and the end of each listing come one after another on the thread
            // the answer arrives on; the next step runs on the command's own thread.
            self->send(new Kestrune::Storage::tran_FileList(
                QString(), folder,
                [walk, folder, held, targetFolders, known, isFolder, ownPath](QSharedPointer<InMsg_FileInfo> entry) {
                    if (!entry || entry->filename().isEmpty() || entry->filename().startsWith(QLatin1Char('$'))
                        || entry->filename().startsWith(QLatin1Char('~'))) {
                        return;
                    }
                    const QString path
                        = folder.isEmpty() ? entry->filename() : folder + QLatin1Char('/') + entry->filename();
                    auto* entries = Kestrune::Storage::ServerSpecialAndVirtualEntries::instance();
                    if (entries->isVirtual(path) || entries->isSpecial(path)) {
                        return;
                    }
                    const QMutexLocker locked(&walk->lock);
                    if (entry->type() == QLatin1String("directory")) {
                        walk->folders << path;
                        return;
                    }
                    // The place taken for the entry: the file itself, or the folder holding it.
                    const QString place = isFolder ? folder : path;
                    const bool planned
                        = std::any_of(targetFolders.cbegin(), targetFolders.cend(), [&place](const QString& target) {
                              return QString(place + QLatin1Char('/')).startsWith(target);
                          });
                    if (place.isEmpty() || place == ownPath || place.startsWith(ownPath + QLatin1Char('/'))
                        || held.contains(place) || planned || walk->found.size() >= MostFound) {
                        return;
                    }
                    const auto modified = entry->timeModifiedFromUtc();
                    const bool like = modified && std::any_of(known.cbegin(), known.cend(), [&](const Known& file) {
                        return file.size == entry->size() && file.modified == *modified
                            && (!isFolder || file.name == entry->filename());
                    });
                    // A folder is taken when it holds every file of the folder looked for.
                    if (like && (!isFolder || ++walk->filesLike[place] == known.size())) {
                        walk->found << place;
                    }
                },
                self,
                [self, walk, next](Transaction* listing) {
                    {
                        const QMutexLocker locked(&walk->lock);
                        --walk->running;
                    }
                    const TransactionErrorInfo info = listing ? TransactionErrorInfo(listing) : TransactionErrorInfo();
                    if (self) {
                        onOwnThread(self, [self, next, info]() {
                            if (self) {
                                self->noteCheck(info);
                            }
                            (*next)();
                        });
                    }
                }));
        }
    };
    (*next)();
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
            const TransactionErrorInfo info = listing ? TransactionErrorInfo(listing) : TransactionErrorInfo();
            onOwnThread(this, [this, answer, present, info]() {
                noteCheck(info);
                answer(present);
            });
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
            const TransactionErrorInfo info = listing ? TransactionErrorInfo(listing) : TransactionErrorInfo();
            onOwnThread(this, [this, answer, gone, info]() {
                noteCheck(info);
                answer(gone);
            });
        }));
}

void StorageCommand::noteCheck(const TransactionErrorInfo& info)
{
    if (m_checkCut.isEmpty() && info.isCutByTheConnection()) {
        m_checkCut = info;
    }
}

bool StorageCommand::endIfCheckCut()
{
    if (m_checkCut.isEmpty()) {
        return false;
    }
    KLOG_INFO(log(), "The connection went while the server was asked about the {}; it is sent again later.", command());
    m_refusal = m_checkCut;
    emitFailure(m_checkCut);
    return true;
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

bool StorageCommandCopy::replacesEarlier(const OfflineChange& earlier) const
{
    const auto change = offlineChange();
    return change && earlier.param() == change->param();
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
    if (!isReplay() || m_renamedLater.isEmpty()) {
        sendCopy();
        return;
    }
    QPointer<StorageCommandCopy> self(this);
    probe(m_renamedLater, false, [self](bool renamed) {
        if (!self || !renamed) {
            if (self) {
                self->sendCopy();
            }
            return;
        }
        self->probe(self->m_newName, false, [self](bool atCopy) {
            if (!self) {
                return;
            }
            if (atCopy) {
                self->sendCopy(); // refused as there already, and found made
                return;
            }
            KLOG_INFO(log(), "The copy was made and renamed already; it is not made again.");
            Q_EMIT self->succeeded();
        });
    });
}

void StorageCommandCopy::sendCopy()
{
    send(new Kestrune::Storage::tran_FileCopy(storage()->fullName(), m_newName, this,
        [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandCopy::checkDone(std::function<void(bool)> answer)
{
    probe(m_newName, false, answer);
}

QString StorageCommandCopy::notMade() const
{
    return tr("this copy to %1 was not made").arg(m_newName);
}

QString StorageCommandRename::notMade() const
{
    return tr("this rename or move to %1 was not carried out").arg(m_newName);
}

void StorageCommandRemove::serverCommand()
{
    const auto entry = storage();
    // After every receiver connected before the request went, the factory's removal from the
    // trees among them.
    connect(this, &AbstractCommand::succeeded, this, [this]() {
        if (!m_theirsKept) {
            Q_EMIT storageRemoved(storage() ? storage()->fullName() : QString());
        }
    });
    const auto file = entry.dynamicCast<StorageFile>();
    if (!isReplay() || !file || !file->timeModified().isValid()) {
        sendRemove();
        return;
    }
    // A removal made offline goes out only over the version it was made on: a file another
    // device stored again meanwhile (listed at its place with another size or modification
    // time) is kept, the row goes and the user is told, instead of their version being
    // removed unseen. A failed listing proves nothing: the removal goes out.
    const QString name = StorageBase::shortFileName(file->fullName());
    const qint64 size = file->size();
    const QDateTime modified = file->timeModified();
    // Their version's size and time, when the listing shows the file changed.
    auto theirs = QSharedPointer<std::optional<std::pair<qint64, QDateTime>>>::create();
    send(new Kestrune::Storage::tran_FileList(
        QString(), StorageBase::parentDirName(file->fullName()),
        [theirs, name, size, modified](QSharedPointer<InMsg_FileInfo> listed) {
            if (listed && listed->filename() == name && listed->type() != QLatin1String("directory")
                && listed->timeModifiedFromUtc()
                && (listed->size() != size || *listed->timeModifiedFromUtc() != modified)) {
                *theirs = std::make_pair(listed->size(), *listed->timeModifiedFromUtc());
            }
        },
        this,
        [this, theirs, name](Transaction* listing) {
            const bool keep = listing && listing->isSuccess() && theirs->has_value();
            onOwnThread(this, [this, keep, theirs, name]() {
                if (!keep) {
                    sendRemove();
                    return;
                }
                KLOG_INFO(log(), "The file of the {} was changed by another device; it is kept.", command());
                m_theirsKept = true;
                m_theirs = **theirs;
                Q_EMIT error(NotificationError::lasting(tr("Changed on another device"),
                    tr("%1: this removal was not carried out; the file was changed on another device and its version "
                       "is kept.")
                        .arg(name)));
                // The row goes, and the entry takes their version, in one transaction.
                Q_EMIT succeeded();
            });
        }));
}

void StorageCommandRemove::sendRemove()
{
    const auto entry = storage();
    const auto done = [this](Transaction* transaction) { onServerCommandFinished(transaction); };
    if (entry.dynamicCast<StorageFile>()) {
        send(new Kestrune::Storage::tran_FileRemove(entry->fullName(), this, done));
    } else if (entry.dynamicCast<StorageFileDir>()) {
        send(new Kestrune::Storage::tran_FileDirRemove(entry->fullName(), this, done));
    }
}

bool StorageCommandRemove::localSideOfSuccess()
{
    if (m_theirsKept) {
        const auto file = storage().dynamicCast<StorageFile>();
        if (!file) {
            return false;
        }
        file->setSize(m_theirs.first);
        file->setTimeModified(m_theirs.second);
        return updateRecord(ObjectState::osSynced) && StorageCommand::localSideOfSuccess();
    }
    return removeRows(database(), storage()) && StorageCommand::localSideOfSuccess();
}

void StorageCommandRemove::checkDone(std::function<void(bool)> answer)
{
    const auto file = storage().dynamicCast<StorageFile>();
    if (storage().dynamicCast<StorageFileDir>()) {
        // A folder gone from its place: removed, or moved (renamed too) by another device. One
        // found elsewhere with the files this client knows in it is kept, and the user hears
        // that this removal was not carried out.
        probeGone(storage()->fullName(), [this, answer](bool gone) {
            if (!gone) {
                answer(false);
                return;
            }
            findElsewhere([this, answer](const QStringList& movedTo) {
                keepMoved(storage() ? storage()->name() : QString(), movedTo);
                answer(true);
            });
        });
        return;
    }
    if (!file || !file->timeModified().isValid()) {
        probeGone(storage()->fullName(), answer);
        return;
    }
    // Gone from its folder: removed, or renamed there by another device. A file of the same
    // size and modification time under another name in that folder is taken for the renamed
    // one (a rename keeps both): it is kept, and the user hears that this removal was not
    // carried out, instead of its being booked done in silence; so is a file of its size and
    // time in any other folder, under its name or another (findElsewhere()). A file the folder
    // held beside it already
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
                    Q_EMIT error(NotificationError::lasting(tr("Changed on another device"),
                        tr("%1: this removal was not carried out; the file was renamed to %2 on another device and "
                           "is kept.")
                            .arg(name, keptAs)));
                }
                if (!gone || !keptAs.isEmpty()) {
                    answer(gone);
                    return;
                }
                findElsewhere([this, answer, name](const QStringList& movedTo) {
                    keepMoved(name, movedTo);
                    answer(true);
                });
            });
        }));
}

void StorageCommandRemove::keepMoved(const QString& name, const QStringList& movedTo)
{
    if (movedTo.isEmpty()) {
        return;
    }
    const bool folder = storage().dynamicCast<StorageFileDir>() != nullptr;
    QString text;
    if (movedTo.size() == 1) {
        text = folder ? tr("%1: this removal was not carried out; the folder was moved to %2 on another device and is "
                           "kept.")
                      : tr("%1: this removal was not carried out; the file was moved to %2 on another device and is "
                           "kept.");
        text = text.arg(name, movedTo.first());
    } else {
        text = folder ? tr("%1: this removal was not carried out; the folder is no longer at its place, and folders "
                           "like it are at %2 (moved on another device); they are kept.")
                      : tr("%1: this removal was not carried out; the file is no longer at its place, and files like "
                           "it are at %2 (moved on another device); they are kept.");
        text = text.arg(name, movedTo.join(QStringLiteral(", ")));
    }
    Q_EMIT error(NotificationError::lasting(tr("Changed on another device"), text));
    Q_EMIT keptElsewhere(movedTo);
}

void StorageCommandCreateDir::serverCommand()
{
    if (!isReplay() || m_renamedLater.isEmpty()) {
        sendCreate();
        return;
    }
    QPointer<StorageCommandCreateDir> self(this);
    probe(m_renamedLater, true, [self](bool renamed) {
        if (!self) {
            return;
        }
        if (renamed) {
            KLOG_INFO(log(), "The folder was made and renamed already; it is not made again.");
            Q_EMIT self->succeeded();
            return;
        }
        self->sendCreate();
    });
}

void StorageCommandCreateDir::sendCreate()
{
    send(new Kestrune::Storage::tran_FileDirCreate(
        storage()->fullName(), this, [this](Transaction* transaction) { onServerCommandFinished(transaction); }));
}

void StorageCommandCreateDir::checkDone(std::function<void(bool)> answer)
{
    probe(storage()->fullName(), true, answer);
}
