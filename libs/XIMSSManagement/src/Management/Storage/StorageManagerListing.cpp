// Listing and synchronisation of StorageManager, and the quota request: listings write
// into the server tree only; a finished listing of a directory is merged into the local
// tree, its rows and the views.

#include "Storage/StorageManager.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/FileAttributeTransactions.h"
#include "Storage/FileDirInfoTransaction.h"
#include "Storage/FileListTransaction.h"
#include "Storage/FileSubscriptionTransactions.h"
#include "Storage/ServerSpecialAndVirtualEntries.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"
#include "Transactions/FileMessages.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/DateUtils.h"

#include "LibAssertion/Assert.h"

#include <QSet>
#include <QTimeZone>

#include <optional>
#include <utility>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Storage::ServerSpecialAndVirtualEntries;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;
using Kestrune::Storage::tran_FileDirInfo;
using Kestrune::Storage::tran_FileList;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

void StorageManager::startListing(Transaction* transaction)
{
    if (!m_agent) {
        // Without an account nothing can answer.
        delete transaction;
        return;
    }
    m_fileListTransactions.append(transaction);
    m_agent->startTransaction(transaction);
}

void StorageManager::refreshStorageFileDir(const QString& path)
{
    // The listings that have ended on the wire end here first: one refresh at a time counts
    // those whose answers are still to come.
    applyHandedOver();
    const Locked locked(m_lock);
    if (!m_fileListTransactions.isEmpty() || m_disabled || !m_agent) {
        return;
    }
    const auto dir = findStorage(m_serverRootDir, path).dynamicCast<StorageFileDir>();
    if (!dir) {
        return;
    }
    m_lastListedDir.clear(); // what lies below goes
    m_listingZone = QTimeZone(); // the application's zone may have changed since
    if (path.startsWith(QLatin1Char('~')) && !path.contains(QLatin1Char('/'))) {
        // A whole user's share is what the subscriptions below it are: list them again.
        clearRecursively(dir);
        m_refreshingPath = path;
        afterUnlock([this, path]() { Q_EMIT startedRefresh(path); });
        refreshSubscriptions();
        return;
    }
    KLOG_INFO(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(m_agent->getConnectionInfo()),
        "Clearing file tree starting with {}", dir->fullName());
    clearRecursively(dir);
    m_refreshingPath = path.isEmpty() ? tr("My files") : path;
    afterUnlock([this, path]() { Q_EMIT startedRefresh(path); });
    startListing(new tran_FileList(QString(), path, entryHandler(), this, finishHandler()));
    if (path.isEmpty()) {
        refreshSubscriptions();
    }
}

void StorageManager::readFileInfo(const QString& path, bool isDir)
{
    const Locked locked(m_lock);
    if (m_disabled) {
        return;
    }
    startListing(
        new tran_FileList(isDir ? QString() : path, isDir ? path : QString(), entryHandler(), this, finishHandler()));
}

namespace {

/// The digits of @p text from @p from on, @p count of them; -1 when one is no digit.
int digits(QStringView text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime StorageManager::listedTime(const InMsg_FileInfo& message) const
{
    // The UTC form was read in the application's zone as the reply was parsed.
    if (const std::optional<QDateTime>& converted = message.timeModifiedFromUtc()) {
        return *converted;
    }
    return listedTime(message.timeModified());
}

QDateTime StorageManager::listedTime(const QString& ximssDate) const
{
    // The server gives each file's time in UTC ("yyyyMMddThhmmssZ"): read by hand and put into
    // the application's zone, which is looked up once per run of a listing (asking for it
    // reads the system's zone for every entry otherwise).
    if (ximssDate.size() == 16 && ximssDate.at(8) == QLatin1Char('T') && ximssDate.at(15) == QLatin1Char('Z')) {
        const QDate date(digits(ximssDate, 0, 4), digits(ximssDate, 4, 2), digits(ximssDate, 6, 2));
        const QTime time(digits(ximssDate, 9, 2), digits(ximssDate, 11, 2), digits(ximssDate, 13, 2));
        if (date.isValid() && time.isValid() && date.year() > 0) {
            if (!m_listingZone.isValid()) {
                m_listingZone = AppUtils::Date::ConvertFromXIMSSDate(ximssDate).timeZone();
            }
            if (m_listingZone.isValid()) {
                return QDateTime(date, time, Qt::UTC).toTimeZone(m_listingZone);
            }
        }
    }
    if (!m_prefsLookedUp && m_agent) {
        m_prefs = m_agent->getPlugin<PrefSettingsManager>();
        m_prefsLookedUp = true;
    }
    auto* prefs = qobject_cast<PrefSettingsManager*>(m_prefs.data());
    return prefs ? AppUtils::Date::ConvertFromXIMSSDate(ximssDate, prefs->serverTimeZone())
                 : AppUtils::Date::ConvertFromXIMSSDate(ximssDate);
}

void StorageManager::processFileInfo(QSharedPointer<InMsg_FileInfo> message)
{
    const Locked locked(m_lock);
    if (!message) {
        return;
    }
    const QString fileName = message->filename();
    if (fileName.startsWith(QLatin1Char('$'))) {
        return;
    }
    // The server names an entry by its short name below the listed directory: the
    // server's own folders are recognised by the full name as well.
    const QString listedFullName = message->directory().isEmpty() || fileName.startsWith(QLatin1Char('/'))
        ? fileName
        : message->directory() + QLatin1Char('/') + fileName;
    auto* entries = ServerSpecialAndVirtualEntries::instance();
    if (entries->isVirtual(fileName) || entries->isVirtual(listedFullName)) {
        KLOG_INFO(defaultLog(), "Current entry is virtual file or folder on server");
        return;
    }
    if (entries->isSpecial(fileName) || entries->isSpecial(listedFullName)) {
        KLOG_INFO(defaultLog(), "Current entry is special file or folder on server");
        return;
    }
    QString directory = message->directory();
    QString name = fileName;
    if (name.startsWith(QLatin1Char('/'))) {
        directory = StorageBase::parentDirName(name);
        name = StorageBase::shortFileName(name);
    }
    if (name.startsWith(QLatin1Char('~'))) {
        if (directory.isEmpty()) {
            directory = StorageBase::parentDirName(name);
            name = StorageBase::shortFileName(name);
        }
        if (!findStorage(m_serverRootDir, directory)) {
            auto owner = QSharedPointer<StorageFileDir>::create(QString(), directory, m_serverRootDir);
            owner->setObjectState(ObjectState::osSynced);
            m_serverRootDir->addChild(owner);
        }
    }
    // Below the listed folder an entry has a plain name: one with "/" in it would stand for
    // folders the server never listed.
    if (name.contains(QLatin1Char('/'))) {
        KLOG_WARNING(defaultLog(), "A listed storage entry's name is not a plain name; left out");
        return;
    }
    // The entries of one listing come one after another: their folder is looked up once, and
    // what it holds already is kept by name while the listing fills it.
    QSharedPointer<StorageFileDir> parent = m_lastListedDir.toStrongRef();
    if (!parent || parent->fullName() != directory) {
        parent = findStorage(m_serverRootDir, directory).dynamicCast<StorageFileDir>();
        m_lastListedDir = parent;
        m_lastListedCount = -1;
    }
    if (!parent) {
        return;
    }
    const QString fullName = directory.isEmpty() ? name : directory + QLatin1Char('/') + name;
    {
        // The snapshot goes before a child is added: held, it would make the folder copy its list.
        const QVector<QSharedPointer<StorageBase>> children = parent->getChildren();
        if (children.size() != m_lastListedCount) {
            // Changed by something else than this walk: read its names again.
            m_lastListedNames.clear();
            m_lastListedNames.reserve(children.size());
            for (const QSharedPointer<StorageBase>& child : children) {
                m_lastListedNames.insert(child->fullName());
            }
            m_lastListedCount = children.size();
        }
        if (m_lastListedNames.contains(fullName)) {
            for (const QSharedPointer<StorageBase>& child : children) {
                if (child->fullName() == fullName) {
                    // Listed again (a directory read after a change, or the shape loaded from the
                    // tables): the server has it now, so the merge must not take it for gone.
                    child->setObjectState(ObjectState::osSynced);
                    if (const auto file = child.dynamicCast<StorageFile>()) {
                        file->setSize(message->size());
                        file->setTimeModified(listedTime(*message));
                    }
                    return;
                }
            }
        }
    }
    if (message->type() == QLatin1String("directory")) {
        auto dir = QSharedPointer<StorageFileDir>::create(directory, name, parent);
        dir->setObjectState(ObjectState::osSynced);
        parent->addChild(dir);
        noteListedChild(fullName);
        m_attributeReads.append(dir);
        startListing(new tran_FileList(QString(), dir->fullName(), entryHandler(), this, finishHandler()));
    } else if (message->type() == QLatin1String("file")) {
        const QDateTime modified = listedTime(*message);
        auto file = QSharedPointer<StorageFile>::create(directory, name, parent, message->size(), modified);
        file->setObjectState(ObjectState::osSynced);
        parent->addChild(file);
        noteListedChild(fullName);
        m_attributeReads.append(file);
    }
}

void StorageManager::noteListedChild(const QString& fullName)
{
    m_lastListedNames.insert(fullName);
    ++m_lastListedCount;
}

std::function<void(QSharedPointer<InMsg_FileInfo>)> StorageManager::entryHandler()
{
    // Where the answer arrives: an entry goes into the server tree only (no row, no signal),
    // and the folders it names are listed at once, so that a walk does not wait for turns of
    // the manager's thread.
    return [this](QSharedPointer<InMsg_FileInfo> info) { processFileInfo(info); };
}

std::function<void(Transaction*)> StorageManager::finishHandler()
{
    return [this](Transaction* transaction) { onInternalTransactionFinish(transaction); };
}

void StorageManager::onInternalTransactionFinish(Transaction* transaction)
{
    // On the thread the answer arrives on: what the answer says is copied out (the engine
    // deletes the request once this returns) and applied on the manager's thread.
    FinishedRequest finished;
    finished.key = transaction;
    finished.success = transaction->isSuccess();
    finished.code = transaction->responseCode();
    if (!finished.success) {
        finished.failure = TransactionErrorInfo(transaction);
        finished.notification = createNotificationError(transaction);
    }
    if (const auto* list = dynamic_cast<tran_FileList*>(transaction)) {
        finished.kind = FinishedRequest::Listing;
        finished.directory = list->directory();
        finished.fileName = list->fileName();
    } else if (dynamic_cast<Kestrune::Storage::tran_FileSubList*>(transaction)) {
        finished.kind = FinishedRequest::SubscriptionList;
    } else if (const auto* read = dynamic_cast<Kestrune::Storage::tran_FileAttrRead*>(transaction)) {
        finished.kind = FinishedRequest::AttributeRead;
        finished.fileName = read->fileName();
        finished.attributes = read->attributes();
    } else if (const auto* update = dynamic_cast<Kestrune::Storage::tran_FileSubUpdate*>(transaction)) {
        finished.kind = FinishedRequest::SubscriptionUpdate;
        finished.files = update->files();
        finished.add = update->isAdd();
    }
    onManagerThread([this, finished]() { applyFinished(finished); });
}

void StorageManager::applyFinished(const FinishedRequest& finished)
{
    const Locked locked(m_lock);
    const bool listing = finished.kind == FinishedRequest::Listing;
    if (!finished.success) {
        if (listing || finished.kind == FinishedRequest::SubscriptionList) {
            finishFileListTransaction(finished.key);
        }
        if (finished.kind == FinishedRequest::AttributeRead) {
            // An entry's attributes come with each listing; an entry moved or removed since it
            // was listed has none to give, which is nothing to tell the user about.
            KLOG_WARNING(defaultLog(), "Reading attributes failed: {}", finished.failure.toQString());
            return;
        }
        // A listing that a reconnection stopped or cut (the server gone under it) is made again:
        // logged only, not told as a failure (before, a broken connection's was told).
        KLOG_TRANSACTION_FAILURE(defaultLog(), finished.failure);
        if (finished.code != 599 && finished.code != 510 && !finished.failure.isCutByTheConnection()) {
            emitError(finished.notification);
        }
        return;
    }
    if (finished.kind == FinishedRequest::SubscriptionList) {
        finishFileListTransaction(finished.key);
        return;
    }
    if (finished.kind == FinishedRequest::AttributeRead) {
        finishAttributeRead(finished.fileName, finished.attributes);
        return;
    }
    if (finished.kind == FinishedRequest::SubscriptionUpdate) {
        finishSubscriptionUpdate(finished.files, finished.add);
        return;
    }
    if (!listing) {
        return;
    }
    QString directory = finished.directory;
    if (directory.isEmpty() && !finished.fileName.isEmpty()) {
        directory = StorageBase::parentDirName(finished.fileName);
    }
    if (finished.fileName.startsWith(QLatin1Char('~')) && !findStorage(m_rootDir, directory)) {
        auto owner = QSharedPointer<StorageFileDir>::create(QString(), directory);
        owner->setObjectState(ObjectState::osSynced);
        insertNewStorageBase(m_rootDir, owner);
    }
    if (const QSharedPointer<StorageBase> serverEntry = findStorage(m_serverRootDir, directory)) {
        const auto serverDir = serverEntry.dynamicCast<StorageFileDir>();
        LibAssertion::Assert(serverDir != nullptr, "serverDir", "A listed directory must be a directory on the server!",
            LIBASSERTION_LOCATION);
        const auto localDir = findStorage(m_rootDir, directory).dynamicCast<StorageFileDir>();
        if (serverDir && localDir) {
            // One folder's rows in one database transaction, not one each.
            const bool batched = hasTables() && m_db.transaction();
            syncWithServerDirs(localDir, serverDir);
            if (batched && !m_db.commit()) {
                reportDbError(DBErrorInfo(m_db.lastError()));
                m_db.rollback();
            }
        }
    }
    finishFileListTransaction(finished.key);
}

void StorageManager::finishFileListTransaction(const void* key)
{
    if (!m_fileListTransactions.removeOne(key)) {
        KLOG_WARNING(defaultLog(), "Can't remove a finished listing from {}", "_fileListTransactions");
        return;
    }
    if (m_fileListTransactions.isEmpty()) {
        // The attributes of what the listings found are read once the tree is listed: asked
        // for on the way, they would hold the listings of the folders below back (requests
        // of one priority go in turn, a few to a package).
        const QVector<QSharedPointer<StorageBase>> reads = std::exchange(m_attributeReads, {});
        for (const QSharedPointer<StorageBase>& entry : reads) {
            readAttributes(entry);
        }
        m_refreshingPath.clear();
        afterUnlock([this]() { Q_EMIT finishedRefresh(); });
    }
}

void StorageManager::syncWithServerDirs(
    QSharedPointer<StorageFileDir> localDir, QSharedPointer<StorageFileDir> serverDir)
{
    if (localDir->fullName() != serverDir->fullName()) {
        return;
    }
    const bool atRoot = localDir->fullName().isEmpty();
    // A rename or move whose answer is not applied yet: its entry is not gone from where it
    // is, and an entry listed at its new name is that entry, which the answer moves there with
    // its row (a copy added now would stay beside it, and hold its row's name).
    QSet<const StorageBase*> renaming;
    QSet<QString> pending;
    for (const QPointer<StorageCommand>& command : qAsConst(m_underWay)) {
        if (const auto* rename = qobject_cast<const StorageCommandRename*>(command.data())) {
            renaming.insert(rename->storage().data());
            const QString target = rename->newName();
            pending.insert(target.startsWith(QLatin1Char('/')) ? target.mid(1) : target);
        }
    }
    const auto inStep = [atRoot, &renaming](const QVector<QSharedPointer<StorageBase>>& children) {
        QVector<QSharedPointer<StorageBase>> kept;
        for (const QSharedPointer<StorageBase>& child : children) {
            if (child->objectState() == ObjectState::osSynced && !(atRoot && child->isShared())
                && !renaming.contains(child.data())) {
                kept.append(child);
            }
        }
        return kept;
    };
    QVector<QSharedPointer<StorageBase>> localChildren = inStep(localDir->getChildren());
    QVector<QSharedPointer<StorageBase>> serverChildren = inStep(serverDir->getChildren());

    for (int l = 0; l < localChildren.size();) {
        const QSharedPointer<StorageBase> local = localChildren.at(l);
        int match = -1;
        for (int s = 0; s < serverChildren.size(); ++s) {
            if (serverChildren.at(s)->fullName() == local->fullName()) {
                match = s;
                break;
            }
        }
        if (match < 0) {
            ++l;
            continue;
        }
        const auto localFile = local.dynamicCast<StorageFile>();
        const auto serverFile = serverChildren.at(match).dynamicCast<StorageFile>();
        if (localFile && serverFile && localFile->timeModified() < serverFile->timeModified()) {
            localFile->setSize(serverFile->size());
            localFile->setTimeModified(serverFile->timeModified());
            if (hasTables() && !m_fileProvider->update(localFile)) {
                reportDbError(DBErrorInfo(m_fileProvider->lastError()));
            }
        }
        localChildren.removeAt(l);
        serverChildren.removeAt(match);
    }
    for (const QSharedPointer<StorageBase>& gone : qAsConst(localChildren)) {
        localRemoveStorage(gone);
    }
    // A listed entry the local tree holds already (with a change pending, an upload or a new
    // folder whose answer is still on its way, or in step), or the new name of a rename under
    // way, is that entry: it is not added a second time, nor is one the server tree holds twice.
    QSet<QString> held = pending;
    for (const QSharedPointer<StorageBase>& child : localDir->getChildren()) {
        held.insert(child->fullName());
    }
    QVector<QSharedPointer<StorageBase>> copies;
    QVector<QSharedPointer<StorageFile>> files;
    QVector<QSharedPointer<StorageFileDir>> dirs;
    for (const QSharedPointer<StorageBase>& added : qAsConst(serverChildren)) {
        if (held.contains(added->fullName())) {
            continue;
        }
        held.insert(added->fullName());
        if (const auto dir = added.dynamicCast<StorageFileDir>()) {
            dirs.append(QSharedPointer<StorageFileDir>::create(*dir));
            copies.append(dirs.last());
        } else if (const auto file = added.dynamicCast<StorageFile>()) {
            files.append(QSharedPointer<StorageFile>::create(*file));
            copies.append(files.last());
        }
    }
    insertListedEntries(localDir, copies, dirs, files);
}

void StorageManager::insertListedEntries(QSharedPointer<StorageFileDir> localDir,
    const QVector<QSharedPointer<StorageBase>>& entries, const QVector<QSharedPointer<StorageFileDir>>& dirs,
    const QVector<QSharedPointer<StorageFile>>& files)
{
    // The rows of each kind in one statement run; should one fail, that kind goes entry by
    // entry, each failure reported.
    const bool dirsWritten = !hasTables() || dirs.isEmpty() || m_dirProvider->insert(dirs);
    const bool filesWritten = !hasTables() || files.isEmpty() || m_fileProvider->insert(files);
    for (const QSharedPointer<StorageBase>& entry : entries) {
        if (!(entry->isDir() ? dirsWritten : filesWritten)) {
            insertNewStorageBase(localDir, entry);
            continue;
        }
        entry->setParent(localDir);
        localDir->addChild(entry);
        afterUnlock([this, entry]() { Q_EMIT storageAdded(entry); });
    }
}

void StorageManager::freeSpaceRequest()
{
    const Locked locked(m_lock);
    if (!isConnected()) {
        return;
    }
    m_agent->startTransaction(new tran_FileDirInfo(QString(), this, [this](Transaction* transaction) {
        if (!transaction) {
            KLOG_WARNING(defaultLog(), "Current transaction equal nullptr!");
            return;
        }
        // The quota and the notification are values: they cross to the manager's thread.
        const bool success = transaction->isSuccess();
        const auto* request = dynamic_cast<tran_FileDirInfo*>(transaction);
        const std::optional<StorageInfo> info = request ? std::optional<StorageInfo>(request->info()) : std::nullopt;
        const NotificationError notification = success ? NotificationError() : createNotificationError(transaction);
        const TransactionErrorInfo failure = success ? TransactionErrorInfo() : TransactionErrorInfo(transaction);
        onManagerThread(
            [this, success, info, notification, failure]() { onFileDirInfo(success, info, notification, failure); });
    }));
}

void StorageManager::onFileDirInfo(bool success, const std::optional<StorageInfo>& info,
    const NotificationError& notification, const TransactionErrorInfo& failure)
{
    const Locked locked(m_lock);
    if (success) {
        if (info) {
            m_info = *info;
        }
        afterUnlock([this]() { Q_EMIT quotaUpdated(); });
        return;
    }
    // Stopped by a reconnection or cut by a disconnection (the server gone under it): logged
    // only, the quota is asked again after the next sign-in. Before, the user was told "Failed
    // to read storage info" of a look-up nobody had asked for.
    if (!failure.isCutByTheConnection()) {
        emitError(notification);
    }
    KLOG_TRANSACTION_FAILURE(defaultLog(), failure);
}
