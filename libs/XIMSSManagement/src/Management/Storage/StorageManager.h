#pragma once

// The account's file storage: one StorageManager per account, created by the agent among
// its module plug-ins (registerPlugin()). It owns the account's "storage" database with the
// tables of directories and files and the two journals of offline changes, and holds two
// trees of storage entries:
//  - the local tree (getRootDir()): what the user sees, row by row in the tables and
//    announced to views through the signals below;
//  - the server tree: what the last listings of the server returned. Listings write only
//    into it; a finished listing of a directory is merged from it into the local tree.
//
// Changes of the server's tree (rename, move, copy, removal, new directories, uploads, links
// and access lists) are commands journalled in the entry's journal ("Dir" or "File") before
// they are sent, in one database transaction with the entry's state (and with the row of an
// entry that is new). Every connection replays both journals through the one journal engine
// (OfflineChangeReplay, a registry of the stored command names): the rows of the whole tree,
// each journal's in the order the user made them and a file's after those of the folders
// above it. A change the server refused for good waits with its error until it is made again.
//
// Every entry a listing finds has its attributes read (the access password of its protected
// link and its access list) once the listings of that refresh have ended. Entries of other
// users' storage enter the trees under "~<user>" through the account's subscriptions, which
// the server keeps ("fileSubList").
//
// Threads: the manager, its local tree and its database connection are used on the
// manager's own thread (the GUI thread), the one thread that writes the "storage"
// connection; the commands it makes live there too and share the connection. The answers of
// its requests arrive on the thread the agent reads on (its worker). There the entries of a
// listing go into the server tree (memory only, under the lock) and the folders they name
// are listed in turn, as are the subscribed entries; the end of every request, attribute
// answers and the quota are copied into the manager's queue of answers, which the manager's
// thread applies in order (a listing's end after its entries) at its next turn
// (laterOnOwnThread()) or when a refresh asks whether listings are still under way; only
// there are the local tree, the rows and the views changed. The commands, the uploads and the
// resolver of shared folders hand their answers to their own threads likewise (onOwnThread()),
// and the searches (StorageFileFinder) read the tree on the pool through snapshots of the
// child lists and the names' lock. One recursive lock (StorageLock) guards the
// fields and both trees' shape; the operations call each other while holding it, and the
// worker holds it only for the entries it puts into the server tree. No signal
// is emitted and no command is started (exec() can tell its end at once) while it is held:
// both wait for the outermost holder to let go, in the order they came, before the operation
// returns.
//
// Locks of the file storage, in the order they may be taken (never the other way round):
//  1. StorageManager's lock (StorageLock): its operations.
//  2. StorageTreeResolver's and StorageFileFinder's own mutexes: their fields; neither is held
//     together with the manager's.
//  3. The transaction engine's queue lock, taken by startTransaction() under 1 or 2.
//  4. Leaf locks, under which nothing else is called or taken: the child list lock of each
//     StorageFileDir (walkers iterate over getChildren() snapshots), the lock of all entries'
//     names (StorageBase::name(), which a search reads on the pool), the manager's queue of
//     answers handed over, and ServerSpecialAndVirtualEntries' lock.
// Nothing of the storage waits for another thread while it holds one of them.

#include "Agent/IBasePlugin.h"
#include "Agent/Modules/ISubscriptionManager.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageCommand.h"
#include "Storage/StorageLock.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Storage/StorageInfo.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class OfflineChange;
class OfflineChangesDbProvider;
class StorageFileDbProvider;
class StorageFileDirDbProvider;
class Transaction;
class XIMSSConnectionInfo;
class InMsg_FileInfo;
class FileUploadManager;
class FileDownloadManager;
class StorageFileDirItem;
class StorageCommandAcl;
class StorageCommandShare;
class StorageCommandUpload;

namespace Kestrune::Storage {
class InMsg_FileAttrData;
class InMsg_FileSubscription;
} // namespace Kestrune::Storage

namespace Kestrune::Environment {
class XIMSSAgent;
}

class StorageManager : public QObject, public IBasePlugin, public Kestrune::Environment::ISubscriptionManager
{
    Q_OBJECT

public:
    /// Opens the account's "storage" database and prepares its tables. Without a database
    /// folder (or user name) the manager keeps its trees in memory only; when the tables
    /// cannot be prepared it reports the error and stays disabled (isDisabled()).
    explicit StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~StorageManager() override;

    /// Makes every account agent created from now on hold a storage manager. Idempotent.
    static void registerPlugin();
    /// The storage manager among the plug-ins of @p agent; null when there is none.
    static StorageManager* of(Kestrune::Environment::XIMSSAgent* agent);
    /// The storage manager of the current account; null when there is none.
    static StorageManager* current();

    // ISubscriptionManager
    /// Subscribes to the paths ("~<user>/<path>"); once the server agreed, the entries the
    /// local tree lacks are listed into it. An empty list is sent too.
    void addSubscription(const QVector<QString>& paths) override;
    /// Ends the subscriptions of the paths; once the server agreed, the entries leave the
    /// trees with their rows. An empty list sends nothing.
    void removeSubscription(const QVector<QString>& paths) override;
    void removeSubscription(const QString& path) override;
    /// The subscribed entries of the owner root @p root ("~<user>") in the local tree: those
    /// directly below it and those in the top-level folders of deeper subscriptions
    /// ("~<user>/shared"), not what subscribed folders hold; empty when there are none.
    QVector<QString> subscriptionsFor(const QString& root) const override;
    /// Walks what @p user (without "~") shares with this account and answers with
    /// sharedReceived("~<user>", paths) once every listing has completed.
    void resolveSharedFolders(const QString& user) override;
    /// Reads the subscription list and lists every subscribed entry into the trees (part of
    /// the running refresh).
    void refreshSubscriptions();

    // IBasePlugin
    /// The manager takes no unsolicited server messages.
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    /// Loads the local tree from the tables (announcing each entry) and seeds the server
    /// tree with its shape.
    void initialize() override;
    AgentModules::Module module() const override { return AgentModules::Module::Files; }
    /// Asks for the quota and, while the local tree is empty, lists the whole storage.
    void processConnected() override;
    void processRestored() override;
    /// Keeps everything as it is.
    void processDisconnected() override;
    QSqlDatabase moduleDatabase() const override { return getDbEngine(); }

    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    QSqlDatabase getDbEngine() const;
    /// The tables could not be prepared: the storage of this account does nothing.
    bool isDisabled() const;
    QSharedPointer<Kestrune::Storage::StorageFileDir> getRootDir() const;
    /// The root of the tree the listings write into (for tests and the merge).
    QSharedPointer<Kestrune::Storage::StorageFileDir> serverRootDir() const;
    /// The last quota read from the server; four unknown values before the first.
    StorageInfo info() const;
    /// The path of the running refresh ("My files" for the whole storage); empty when none runs.
    QString getRefreshingPath() const;
    bool isWorkingRefresh() const;

    // Tree operations (local tree, its rows and the server tree together)
    /// The entry of that full name at or below @p from; the empty path finds only a root.
    QSharedPointer<Kestrune::Storage::StorageBase> findStorage(
        QSharedPointer<Kestrune::Storage::StorageBase> from, const QString& path) const;
    QSharedPointer<Kestrune::Storage::StorageBase> findStorageFromRoot(const QString& path) const;
    /// Attaches @p entry (and whatever it holds) under the directory @p parent, writes its
    /// row and announces it. A failed row write is reported; the entry then stays attached
    /// but unannounced, and the result is false.
    bool insertNewStorageBase(
        QSharedPointer<Kestrune::Storage::StorageBase> parent, QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Puts a copy of the shape of @p entry, already attached locally, into the server tree, in
    /// step (the server has just taken it).
    void localAddStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Detaches @p entry with its subtree from both trees and deletes their rows (deepest
    /// first), announcing each removal.
    void localRemoveStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Renames or moves @p entry (and the full names below it) in both trees and the rows;
    /// an entry unknown to the server tree is left alone.
    void localRenameStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& newFullName);
    /// Writes the entry's row; false (and reported) when that fails.
    bool updateStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Empties every child list below and of @p dir (memory only), breaking the reference cycles.
    static void clearRecursively(QSharedPointer<Kestrune::Storage::StorageFileDir> dir);

    // Listing
    /// Lists a directory's subtree, or the whole storage for the empty path, and merges it.
    /// Nothing happens while a listing is in flight or when the path is not a known directory.
    void refreshStorageFileDir(const QString& path);
    /// Lists one directory (@p isDir) or one file and merges the result.
    void readFileInfo(const QString& path, bool isDir);
    /// Asks the server for the quota (only while connected).
    void freeSpaceRequest();

    /// A command of type T on @p entry for this manager's account, wired to the manager's
    /// signals and to the tree changes that follow its success; the caller sets its fields
    /// and calls exec(). The command deletes itself when it ends.
    template <typename T>
    T* createStorageCommand(QSharedPointer<Kestrune::Storage::StorageBase> entry)
    {
        static_assert(std::is_base_of_v<StorageCommand, T>, "storage commands derive from StorageCommand");
        auto* command = new T(agent(), getDbEngine());
        command->setStorage(entry);
        connectCommand(command);
        return command;
    }

    // Operations on the server file tree (journalled, replayed after a reconnection)
    /// Renames @p entry to the full name @p newName.
    void renameFile(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& newName);
    /// Moves @p entry into @p target.
    void moveFiles(
        QSharedPointer<Kestrune::Storage::StorageBase> entry, QSharedPointer<Kestrune::Storage::StorageFileDir> target);
    /// Copies the file @p entry into @p target.
    void copyFiles(
        QSharedPointer<Kestrune::Storage::StorageBase> entry, QSharedPointer<Kestrune::Storage::StorageFileDir> target);
    /// Removes @p entry; one the server never had (new) or whose last change failed goes at once.
    void removeStorage(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Creates the directory @p path below @p parent (the root when null), locally at once,
    /// its row and its journal row in one database transaction; the new directory, or the
    /// directory already there, or null when a file has the name or the rows cannot be
    /// written (reported; the directory is not kept).
    QSharedPointer<Kestrune::Storage::StorageFileDir> createFileDir(
        const QString& path, QSharedPointer<Kestrune::Storage::StorageFileDir> parent);
    /// Starts the download of @p file into @p targetPath (written beside it and renamed when
    /// complete); the running download, owned by the caller, or null when it cannot start.
    FileDownloadManager* downloadFile(QSharedPointer<Kestrune::Storage::StorageFile> file, const QString& targetPath);
    /// Uploads the local file @p localPath into the folder @p folder, under @p remoteName (its
    /// own name when empty), as a journalled command: the file's entry enters the local tree
    /// at once (new, or marked when the name is taken by a file), the upload is announced with
    /// startNewUploader() and, once stored, the quota and the folder are read again. Outside
    /// another user's storage the quota is checked first: a file that does not fit is refused
    /// with a notification and leaves the tree as it was. While offline the row waits for the
    /// next connection, startNewUploader() gets null and so does the caller. The upload
    /// belongs to the manager. A new file's row and its journal row are written in one database
    /// transaction. Null too without folder or local file, when a folder has the name, or when
    /// a new file's rows cannot be written (reported; the entry is not kept).
    FileUploadManager* uploadFile(
        const QString& localPath, QSharedPointer<Kestrune::Storage::StorageFileDir> folder, const QString& remoteName);
    /// Uploads the local folder @p localPath with its content into @p folder, under
    /// @p remoteName (its own name when empty): the folder and its sub-folders are created
    /// as journalled new directories, each file of LocalFolderScan goes up with uploadFile()
    /// into its place, parents first, so that a replay after a reconnection makes them in
    /// the same order. Into a folder of that name already there the content goes inside,
    /// files of the same names replaced. Gives the storage folder, or null without folder,
    /// for a local path that is no folder, or when a file has the name.
    QSharedPointer<Kestrune::Storage::StorageFileDir> uploadFolder(
        const QString& localPath, QSharedPointer<Kestrune::Storage::StorageFileDir> folder, const QString& remoteName);

    // Attributes, links and access lists
    /// Asks the server for the access password and access list of @p entry (none for a
    /// virtual or special entry); the answer reaches the local tree when the read completes.
    void readAttributes(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The web link of an entry for the connection @p info: a folder opens in the server's
    /// file browser; an entry of the private area goes through its protected form with the
    /// entry's access password as a "/pwd/<password>/" segment (never to be logged).
    static QString ComposeSharedLink(
        QSharedPointer<XIMSSConnectionInfo> info, QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The same for this manager's account.
    QString composeSharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry) const;
    /// Gives @p entry a fresh access password (10 characters from the system's cryptographic
    /// source); sharedLink() once the server took it. Nothing when it has one already.
    void share(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Takes the access password away; revokeLink() once the server agreed. Nothing when
    /// the entry has none.
    void unshare(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Makes @p command emit sharedLink() or revokeLink() for its entry when it succeeds.
    void subscribeShareNotification(StorageCommandShare* command);
    /// Writes @p acl (its cleared records left out) to the entry of @p item and, when
    /// @p recursive, to every folder below it first; once the item's own write succeeded,
    /// the users who gained rights in @p changes get the access notice by mail.
    void updateStorageAcl(StorageFileDirItem* item, const Kestrune::Environment::ACLData& acl,
        const Kestrune::Environment::ACLData& changes, bool recursive);
    /// Mails the access notice of @p entry to @p receivers through the account's mail plug-in.
    void sendACLMail(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QStringList& receivers);

    NotificationError createNotificationError(Transaction* transaction) const;
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& error) const;

Q_SIGNALS:
    void storageAdded(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void storageUpdated(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void storageRemoves(const QString& fullName);
    void storageRenamed(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& oldFullName);
    void startNewUploader(FileUploadManager* uploader);
    void sharedReceived(const QString& root, const QStringList& folders);
    void failedReciveShared(const QString& root);
    void quotaUpdated();
    void startedRefresh(const QString& path);
    void finishedRefresh();
    void error(const NotificationError& error);
    /// A public link of the entry was created.
    void sharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The public link of the entry was revoked.
    void revokeLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);

private:
    using Locked = Kestrune::Storage::StorageLock::Holder;
    /// A replayed change found the file of @p entry moved by another device to @p paths (a
    /// removal gives no entry): the entry, whose rows went with its journal row, leaves the
    /// tree, and the nearest known folder of each path is listed, so that the file shows there.
    void showKeptElsewhere(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QStringList& paths);

    /// Runs @p step once the manager's lock is let go, at once when this thread does not
    /// hold it: every signal of the manager, and every command it starts, goes through here.
    void afterUnlock(std::function<void()> step) const;
    void emitError(const NotificationError& notification);
    /// Hands a message or the completion of one of the manager's requests to the manager's
    /// thread (the thread of its database connection), behind what was handed over before.
    void onManagerThread(std::function<void()> step);
    /// On the manager's thread: applies, in order, the answers handed over so far.
    void applyHandedOver();
    /// The invariant check that the manager (its trees and its database connection) is used
    /// on its own thread.
    void checkThread() const;
    void openDatabase();
    void createDb();
    bool hasTables() const;
    bool isConnected() const;
    void startListing(Transaction* transaction);
    void processFileInfo(QSharedPointer<InMsg_FileInfo> message);
    /// A child named @p fullName was added to the last listed folder by its listing.
    void noteListedChild(const QString& fullName);
    void processFileSubscription(QSharedPointer<Kestrune::Storage::InMsg_FileSubscription> message);
    /// A read of @p fileName's attributes answered with @p attributes (none: it has none).
    void finishAttributeRead(const QString& fileName, const QMap<QString, QString>& attributes);
    void finishSubscriptionUpdate(const QVector<QString>& files, bool add);
    StorageCommandAcl* makeAclCommand(StorageFileDirItem* item, const Kestrune::Environment::ACLData& acl);
    /// A listed modification time in the server's time zone.
    QDateTime listedTime(const QString& ximssDate) const;
    /// The modification time of a listed entry, as listedTime() of its text gives it.
    QDateTime listedTime(const InMsg_FileInfo& message) const;
    /// What a finished request of the manager said, copied out where it completed.
    struct FinishedRequest
    {
        enum Kind { Other, Listing, SubscriptionList, AttributeRead, SubscriptionUpdate };
        /// The request's address: only a key among the listings in flight, never read through
        /// (the request is gone by the time the manager's thread has it).
        const void* key = nullptr;
        Kind kind = Other;
        bool success = false;
        int code = 0;
        TransactionErrorInfo failure;
        NotificationError notification;
        QString directory;
        QString fileName;
        QVector<QString> files;
        bool add = false;
        /// An attribute read's answer: the attributes the entry has.
        QMap<QString, QString> attributes;
    };
    /// The handler of each entry of a listing, handing it to the manager's thread.
    std::function<void(QSharedPointer<InMsg_FileInfo>)> entryHandler();
    /// The completion of the manager's listings, attribute reads and subscription requests.
    std::function<void(Transaction*)> finishHandler();
    /// On the thread the request completes on: copies its outcome and hands it over.
    void onInternalTransactionFinish(Transaction* transaction);
    void applyFinished(const FinishedRequest& finished);
    void finishFileListTransaction(const void* key);
    void syncWithServerDirs(QSharedPointer<Kestrune::Storage::StorageFileDir> localDir,
        QSharedPointer<Kestrune::Storage::StorageFileDir> serverDir);
    /// Attaches @p entries, which a listing found (copies without children; @p dirs and
    /// @p files are the same entries by kind), below @p localDir in their order, writes their
    /// rows together and announces them.
    void insertListedEntries(QSharedPointer<Kestrune::Storage::StorageFileDir> localDir,
        const QVector<QSharedPointer<Kestrune::Storage::StorageBase>>& entries,
        const QVector<QSharedPointer<Kestrune::Storage::StorageFileDir>>& dirs,
        const QVector<QSharedPointer<Kestrune::Storage::StorageFile>>& files);
    void onFileDirInfo(bool success, const std::optional<StorageInfo>& info, const NotificationError& notification,
        const TransactionErrorInfo& failure);
    void reportDbError(const DBErrorInfo& error);
    void connectCommand(StorageCommand* command);
    /// Runs @p command (exec()) once the lock is let go.
    void start(StorageCommand* command);
    /// The steps of uploadFile() under the lock: the entry, the quota and the command, not
    /// started yet; null when there is nothing to upload.
    StorageCommandUpload* prepareUpload(
        const QString& localPath, QSharedPointer<Kestrune::Storage::StorageFileDir> folder, const QString& remoteName);
    void connectUpload(StorageCommandUpload* upload);
    /// Registers the factory of every stored command name in the journal engine (m_replay).
    void registerCommands();
    /// Appends the entries below @p dir that are not in step with the server to @p walk,
    /// depth first: every directory before what it holds.
    void collectUnsynced(const QSharedPointer<Kestrune::Storage::StorageFileDir>& dir,
        QVector<QSharedPointer<Kestrune::Storage::StorageBase>>& walk) const;
    /// Replays both journals through the engine, while connected: the rows of every entry not
    /// in step, each journal's in the order the user made them, a file's after every row of
    /// the folders above it (see StorageManagerReplay.cpp). A row refused for good is left with
    /// its error; one whose command of this session is still out waits; an "upload" row goes
    /// on (replayUpload()); an earlier session's "store" row is dropped. The rows of an entry
    /// after its rename or move (and those of everything below a renamed folder) wait for
    /// the rename's answer: they name the entry as it will be called, which the tree knows
    /// only then. When it has come, replayJournals(entries) replays the rows of @p only
    /// (and of what lies below them).
    void replayJournals();
    void replayJournals(const QSet<const Kestrune::Storage::StorageBase*>& only);
    /// The replay of an "upload" row: the running command of the entry starts again when it
    /// waits; otherwise a new one starts from the row.
    void replayUpload(QSharedPointer<Kestrune::Storage::StorageBase> entry, QSharedPointer<OfflineChange> row);
    /// Deletes the journal rows of @p entry and of everything below it.
    void dropJournalRows(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// A rename or move the server confirmed: as localRenameStorage(), also when the server
    /// tree does not hold the entry (cleared by a refresh whose listings are under way). False
    /// when its rows could not be written (reported).
    bool renameConfirmed(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& newFullName);
    /// The local side of a confirmed copy of the file @p entry to @p newFullName, in the
    /// transaction that books it: the copy's entry and row in its folder, in step, when this
    /// client holds the folder and no entry of that name; the entry a copy made offline showed
    /// (isAwaitedCopy()) is in step then, or changed while its own rows wait. False when the
    /// row cannot be written.
    bool copyConfirmed(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& newFullName);
    /// Whether @p entry may be the entry that a copy made offline shows at once: a new file
    /// that no upload of this client makes.
    bool mayBeCopyShownAhead(const QSharedPointer<Kestrune::Storage::StorageBase>& entry) const;
    /// Whether @p entry is the entry that a copy made offline shows at once (new, not yet on
    /// the server) while the copy's journal row waits: such a file at the row's new name.
    bool isAwaitedCopy(const QSharedPointer<Kestrune::Storage::StorageBase>& entry) const;
    /// After a copy's command ended without making the copy: the copy's entry goes, with its
    /// rows, unless a row of the copy is still to be replayed.
    void dropCopyNotMade(const QSharedPointer<Kestrune::Storage::StorageBase>& source, const QString& newFullName);
    /// Renames or moves @p entry in the local tree with its rows and @p serverEntry (when not
    /// null) in the server tree, and announces it. Inside a transaction of the caller the rows
    /// join it. False when the rows could not be written (reported).
    bool renameInTrees(QSharedPointer<Kestrune::Storage::StorageBase> entry,
        QSharedPointer<Kestrune::Storage::StorageBase> serverEntry, const QString& newFullName);
    void moveInTree(QSharedPointer<Kestrune::Storage::StorageFileDir> root,
        QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& newParentPath, bool local);

    /// Whether a command of this session still carries out the journal row @p row of
    /// @p entry (its row is written before its request goes out).
    bool isUnderWay(const QSharedPointer<Kestrune::Storage::StorageBase>& entry, const OfflineChange& row);

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    /// The journal engine: the storage commands by their stored names (registerCommands()).
    OfflineChangeReplay<Kestrune::Storage::StorageBase, StorageCommand> m_replay;
    /// The commands made by this manager that have not finished yet.
    QVector<QPointer<StorageCommand>> m_underWay;
    mutable Kestrune::Storage::StorageLock m_lock;
    /// The answers handed over and not applied yet, and whether a turn of the manager's
    /// thread to apply them is on its way; under m_handedOverMutex (a leaf lock).
    QMutex m_handedOverMutex;
    std::deque<std::function<void()>> m_handedOver;
    bool m_applyPosted = false;
    std::unique_ptr<OfflineChangesDbProvider> m_dirChanges;
    std::unique_ptr<OfflineChangesDbProvider> m_fileChanges;
    std::unique_ptr<StorageFileDirDbProvider> m_dirProvider;
    std::unique_ptr<StorageFileDbProvider> m_fileProvider;
    QSharedPointer<Kestrune::Storage::StorageFileDir> m_rootDir;
    QSharedPointer<Kestrune::Storage::StorageFileDir> m_serverRootDir;
    /// The listings in flight, by their requests' addresses (keys only, see FinishedRequest).
    QList<const void*> m_fileListTransactions;
    /// Entries the running listings found, whose attributes are read when they end.
    QVector<QSharedPointer<Kestrune::Storage::StorageBase>> m_attributeReads;
    QString m_refreshingPath;
    QSqlDatabase m_db;
    StorageInfo m_info;
    /// The upload command of each entry whose upload has not ended.
    QHash<const Kestrune::Storage::StorageBase*, QPointer<StorageCommandUpload>> m_uploads;
    bool m_disabled = false;
    /// The account's preferences (for the server's time zone), looked up once per connection
    /// rather than for every listed entry; null when the account has none.
    mutable QPointer<QObject> m_prefs;
    mutable bool m_prefsLookedUp = false;
    /// The application's time zone for the listed files' times, found at the first of them
    /// after each refresh began; invalid before.
    mutable QTimeZone m_listingZone;
    /// The server tree's folder that the last listed entry went into, the full names of its
    /// children and their number when they were read (-1: read them again). Another change of
    /// that folder's child list shows in the number; a rename in it clears the folder.
    QWeakPointer<Kestrune::Storage::StorageFileDir> m_lastListedDir;
    QSet<QString> m_lastListedNames;
    int m_lastListedCount = -1;
};
