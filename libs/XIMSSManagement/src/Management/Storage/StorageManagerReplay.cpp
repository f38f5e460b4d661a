// The storage manager's replay of its two journals ("Dir" and "File") when the account
// connects: the registry of the stored commands in the journal engine, the order the rows of
// the whole tree are replayed in, and the rules of the storage's rows (an upload goes on where
// it is, an earlier session's store is dropped).

#include "Storage/StorageManager.h"

#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/StorageCommands.h"
#include "Transactions/OwnThread.h"

#include <QHash>
#include <QPointer>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

using Change = QSharedPointer<OfflineChange>;

/// A journal row with the entry it changes, the entry's place in the walk of the tree
/// (parents before children) and its journal.
struct PendingRow
{
    Change row;
    QSharedPointer<StorageBase> entry;
    int position = 0;
    bool dir = false;
};

bool isAncestor(const QSharedPointer<StorageBase>& dir, const QSharedPointer<StorageBase>& entry)
{
    for (QSharedPointer<StorageBase> up = entry ? entry->parent() : QSharedPointer<StorageBase>(); up;
         up = up->parent()) {
        if (up == dir) {
            return true;
        }
    }
    return false;
}

/// The rows of both journals in the order they are replayed in. Each journal's rows keep the
/// order the user made them in (journal keys: one journal's keys say nothing of the other's).
/// A file's row waits for every row of the folders above it (a new folder is made before what
/// is uploaded or copied into it, as the walk of the tree does); otherwise the row of the entry
/// earlier in the walk goes first, so that the two journals interleave as the walk has them.
QVector<PendingRow> replayOrder(const QVector<PendingRow>& dirRows, const QVector<PendingRow>& fileRows)
{
    QVector<PendingRow> order;
    order.reserve(dirRows.size() + fileRows.size());
    int nextDir = 0;
    int nextFile = 0;
    const auto fileMayGo = [&]() {
        const PendingRow& file = fileRows.at(nextFile);
        for (int each = nextDir; each < dirRows.size(); ++each) {
            if (isAncestor(dirRows.at(each).entry, file.entry)) {
                return false;
            }
        }
        return nextDir == dirRows.size() || file.position < dirRows.at(nextDir).position;
    };
    while (nextDir < dirRows.size() || nextFile < fileRows.size()) {
        if (nextFile < fileRows.size() && fileMayGo()) {
            order.append(fileRows.at(nextFile++));
        } else {
            order.append(dirRows.at(nextDir++));
        }
    }
    return order;
}

} // namespace

void StorageManager::registerCommands()
{
    using Entry = QSharedPointer<StorageBase>;
    m_replay.add(QStringLiteral("create"), [this](const Change&, const Entry& entry) -> StorageCommand* {
        return createStorageCommand<StorageCommandCreateDir>(entry);
    });
    m_replay.add(QStringLiteral("rename"), [this](const Change& row, const Entry& entry) -> StorageCommand* {
        auto* rename = createStorageCommand<StorageCommandRename>(entry);
        rename->setNewName(row->param());
        return rename;
    });
    m_replay.add(QStringLiteral("copy"), [this](const Change& row, const Entry& entry) -> StorageCommand* {
        auto* copy = createStorageCommand<StorageCommandCopy>(entry);
        copy->setNewName(row->param());
        return copy;
    });
    m_replay.add(QStringLiteral("remove"), [this](const Change&, const Entry& entry) -> StorageCommand* {
        return createStorageCommand<StorageCommandRemove>(entry);
    });
    m_replay.add(QStringLiteral("share"), [this](const Change& row, const Entry& entry) -> StorageCommand* {
        auto* share = createStorageCommand<StorageCommandShare>(entry);
        share->setGeneratedPassword(row->param());
        subscribeShareNotification(share);
        return share;
    });
    m_replay.add(QStringLiteral("acl"), [this](const Change& row, const Entry& entry) -> StorageCommand* {
        auto* acl = createStorageCommand<StorageCommandAcl>(entry);
        Kestrune::Environment::ACLData list;
        list.fromXml(
            entry->isFile() ? Kestrune::Environment::DomainType::File : Kestrune::Environment::DomainType::Folder,
            row->param());
        acl->setAcl(list);
        return acl;
    });
    // "upload" and "store" rows are the rules' (replayJournals()): neither is rebuilt.
}

void StorageManager::collectUnsynced(
    const QSharedPointer<StorageFileDir>& dir, QVector<QSharedPointer<StorageBase>>& walk) const
{
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        if (child->objectState() != ObjectState::osSynced) {
            walk.append(child);
        }
        if (const auto childDir = child.dynamicCast<StorageFileDir>()) {
            collectUnsynced(childDir, walk);
        }
    }
}

void StorageManager::replayJournals()
{
    replayJournals({});
}

void StorageManager::replayJournals(const QSet<const StorageBase*>& only)
{
    const Locked locked(m_lock);
    if (!isConnected() || !hasTables()) {
        return;
    }
    QVector<QSharedPointer<StorageBase>> walk;
    collectUnsynced(m_rootDir, walk);

    // The entries by their local keys, one table each, and every row of theirs in the order
    // the user made them, one journal at a time.
    QHash<qint64, int> dirAt;
    QHash<qint64, int> fileAt;
    for (int position = 0; position < walk.size(); ++position) {
        const QSharedPointer<StorageBase>& entry = walk.at(position);
        (entry->isDir() ? dirAt : fileAt).insert(entry->iid(), position);
    }
    const auto collect = [&](OfflineChangesDbProvider& journal, const QHash<qint64, int>& positions, bool isDir) {
        QVector<Change> rows;
        for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
            const auto own = journal.select(qMakePair(QStringLiteral("IID"), QVariant(it.key())));
            if (journal.isError()) {
                reportDbError(DBErrorInfo(journal.lastError()));
                continue;
            }
            rows += own;
        }
        OfflineJournal::sortInUserOrder(rows);
        QVector<PendingRow> pending;
        for (const Change& row : qAsConst(rows)) {
            const int position = positions.value(row->iid());
            pending.append(PendingRow { row, walk.at(position), position, isDir });
        }
        return pending;
    };
    const QVector<PendingRow> dirRows = collect(*m_dirChanges, dirAt, true);
    const QVector<PendingRow> fileRows = collect(*m_fileChanges, fileAt, false);

    using Replay = decltype(m_replay);
    const auto rulesOf = [&](const QHash<qint64, int>& positions) {
        const auto entryOf = [&walk, &positions](const OfflineChange& row) {
            const int position = positions.value(row.iid(), -1);
            return position < 0 ? QSharedPointer<StorageBase>() : walk.at(position);
        };
        Replay::Rules rules;
        // An upload's own command may wait for a new start (replayUpload()); any other change
        // whose request is out would find itself made by a second one.
        rules.busy = [this, entryOf](const OfflineChange& row) {
            return row.command() != QLatin1String("upload") && isUnderWay(entryOf(row), row);
        };
        rules.find = [entryOf](const OfflineChange& row) { return std::optional(entryOf(row)); };
        rules.check = [this](const Change& row, const Replay::RecordPointer& entry) {
            if (row->command() == QLatin1String("upload")) {
                replayUpload(entry, row);
                return Replay::Verdict::Wait;
            }
            if (row->command() == QLatin1String("store")) {
                // The data of an upload lives as long as the session that uploaded it: a stored
                // upload of an earlier session can never be stored again.
                KLOG_WARNING(log(), "Dropping the store of an earlier session's upload ({}).", row->param());
                return Replay::Verdict::Drop;
            }
            return Replay::Verdict::Run;
        };
        rules.report = [this](const QSqlError& error) { reportDbError(DBErrorInfo(error)); };
        return rules;
    };
    const Replay::Rules dirRules = rulesOf(dirAt);
    const Replay::Rules fileRules = rulesOf(fileAt);

    // Every command is made under the lock and runs once it is let go, in this order
    // (start(), replayUpload()): the commands that end at once, offline, find the others made.
    // An entry's rows after its rename go out once the rename has been answered: sent beside
    // it, a removal named the file as it was called before and the server did not find it.
    QVector<QSharedPointer<StorageBase>> renaming;
    const auto behindRename = [&renaming](const QSharedPointer<StorageBase>& entry) {
        for (const QSharedPointer<StorageBase>& renamed : qAsConst(renaming)) {
            if (renamed == entry || isAncestor(renamed, entry)) {
                return true;
            }
        }
        return false;
    };
    const auto among = [&only](const QSharedPointer<StorageBase>& entry) {
        for (QSharedPointer<StorageBase> up = entry; up; up = up->parent()) {
            if (only.contains(up.data())) {
                return true;
            }
        }
        return false;
    };
    // A file's rows after its upload wait for the upload's store (the upload goes on over HTTP
    // before it stores the file): sent beside it, a rename named a file the server did not hold
    // yet, was refused, and the user heard that another device had removed it.
    QSet<const StorageBase*> uploading;
    // The changes of a copy made offline wait for the copy's answer (the copy's success replays
    // them, see connectCommand()): sent beside it, a rename named a file the server did not
    // hold yet. A copy whose copy is renamed or moved later asks first whether that went
    // through already (StorageCommandCopy::setRenamedLater()).
    QSet<const StorageBase*> awaitedCopies;
    QHash<const StorageBase*, QString> copyRenamedTo;
    for (const PendingRow& pending : qAsConst(fileRows)) {
        if (pending.row->command() != QLatin1String("copy")) {
            continue;
        }
        const QSharedPointer<StorageBase> copy = findStorage(m_rootDir, pending.row->param());
        if (copy && copy != pending.entry && mayBeCopyShownAhead(copy)) {
            awaitedCopies.insert(copy.data());
        }
    }
    for (const PendingRow& pending : qAsConst(fileRows)) {
        if (awaitedCopies.contains(pending.entry.data()) && pending.row->command() == QLatin1String("rename")) {
            copyRenamedTo.insert(pending.entry.data(), pending.row->param());
        }
    }
    for (const PendingRow& pending : replayOrder(dirRows, fileRows)) {
        if ((!only.isEmpty() && !among(pending.entry)) || behindRename(pending.entry)
            || uploading.contains(pending.entry.data()) || awaitedCopies.contains(pending.entry.data())) {
            continue;
        }
        if (pending.row->command() == QLatin1String("upload") && OfflineJournal::isReplayable(*pending.row)) {
            uploading.insert(pending.entry.data());
        }
        OfflineChangesDbProvider& journal = pending.dir ? *m_dirChanges : *m_fileChanges;
        StorageCommand* command = m_replay.prepare(pending.row, journal, pending.dir ? dirRules : fileRules);
        if (!command) {
            continue;
        }
        if (auto* copy = qobject_cast<StorageCommandCopy*>(command)) {
            const QSharedPointer<StorageBase> made = findStorage(m_rootDir, copy->newName());
            if (made && copyRenamedTo.contains(made.data())) {
                copy->setRenamedLater(copyRenamedTo.value(made.data()));
            }
        }
        bool renamedLater = false;
        if (auto* create = qobject_cast<StorageCommandCreateDir*>(command)) {
            // A rename of the new folder waits for the creation, which asks first whether the
            // rename went through already (StorageCommandCreateDir::setRenamedLater()).
            for (const PendingRow& later : qAsConst(dirRows)) {
                if (later.entry == pending.entry && later.row->command() == QLatin1String("rename")) {
                    create->setRenamedLater(later.row->param());
                    renamedLater = true;
                }
            }
        }
        if (pending.row->command() == QLatin1String("rename") || renamedLater) {
            renaming.append(pending.entry);
            // After the command's end (the lock is let go there), never inside it.
            connect(command, &AbstractCommand::finished, this, [this, entry = pending.entry.data()]() {
                laterOnOwnThread(this, [this, entry]() { replayJournals(QSet<const StorageBase*> { entry }); });
            });
        }
        start(command);
    }
}

bool StorageManager::mayBeCopyShownAhead(const QSharedPointer<StorageBase>& entry) const
{
    const Locked locked(m_lock);
    if (!entry || !entry->isFile() || entry->objectState() != ObjectState::osNew || !hasTables()
        || m_uploads.contains(entry.data())) {
        return false;
    }
    for (const Change& row : m_fileChanges->select(qMakePair(QStringLiteral("IID"), QVariant(entry->iid())))) {
        if (row->command() == QLatin1String("upload") || row->command() == QLatin1String("store")) {
            return false;
        }
    }
    return !m_fileChanges->isError();
}

bool StorageManager::isAwaitedCopy(const QSharedPointer<StorageBase>& entry) const
{
    const Locked locked(m_lock);
    if (!mayBeCopyShownAhead(entry)) {
        return false;
    }
    for (const Change& copy : m_fileChanges->selectByCommand(QStringLiteral("copy"))) {
        if (findStorage(m_rootDir, copy->param()) == entry) {
            return true;
        }
    }
    return false;
}

void StorageManager::dropCopyNotMade(const QSharedPointer<StorageBase>& source, const QString& newFullName)
{
    const Locked locked(m_lock);
    const QSharedPointer<StorageBase> copy = findStorage(m_rootDir, newFullName);
    if (!source || !copy || !mayBeCopyShownAhead(copy)) {
        return;
    }
    for (const Change& row : m_fileChanges->select(qMakePair(QStringLiteral("IID"), QVariant(source->iid())))) {
        if (row->command() == QLatin1String("copy") && findStorage(m_rootDir, row->param()) == copy
            && OfflineJournal::isReplayable(*row)) {
            return; // made at a later connection
        }
    }
    // Refused for good, or not carried out (the file was moved or removed elsewhere, a folder):
    // the copy the user saw will never be there, nor its own changes.
    KLOG_INFO(log(), "A copy made offline was not made; its entry goes.");
    dropJournalRows(copy);
    localRemoveStorage(copy);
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
