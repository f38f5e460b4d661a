#pragma once

#include "ACL/ACLData.h"
#include "ACL/DomainType.h"
#include "Agent/Modules/ISubscriptionManager.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Folders/FolderReaderInterface.h"
#include "Folders/IFolderManager.h"
#include "Folders/MailboxCommands.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>

#include <memory>
#include <type_traits>

class InMsg_Mailbox;
class MailboxDbProvider;
class OfflineChangesDbProvider;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The shared base of the module managers that mirror a family of server folders (mail,
/// calendars, address books, tasks): it keeps the module's folder table in step with the
/// server's folder list of the module's class, owns one folder reader per folder, routes
/// the server's folder reports to the reader by view name, reads the access lists of the
/// folders the user administers, runs the folder commands (with offline replay) and the
/// subscriptions to other accounts' shared folders.
///
/// Calling order of a subclass: construct; setDbEngine(); createDb(); initialize(); then per
/// connection processConnected() and processDisconnected(); processInMessage() for every
/// server message (true: consumed).
///
/// Threads: the manager lives on the GUI thread and uses its database connection only
/// there. The answers of its server requests arrive on the account's worker; they are
/// handed to the manager's thread in arrival order before they touch the tables, so a
/// folder's row and its reader appear together. processInMessage() runs on the worker and
/// reads only the reader map. One recursive mutex serialises the operations and guards the
/// pending reads; the reader map has a leaf lock of its own, so that the lookups (mailboxes(),
/// getMailbox(), hasMailbox(), nestedMailboxes(), ...) take only that one and may be called
/// with any other lock held (a reader's, while it emits). A reader leaves the map before it
/// is deleted (later, on the manager's thread), so a lookup never reaches a freed reader.
class FolderManager : public QObject, public Kestrune::Environment::ISubscriptionManager, public IFolderManager
{
    Q_OBJECT

public:
    FolderManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~FolderManager() override;

    // ISubscriptionManager
    void addSubscription(const QVector<QString>& names) override;
    void removeSubscription(const QVector<QString>& names) override;
    void removeSubscription(const QString& name) override;
    // IFolderManager
    void createMailbox(const QString& name) override;
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& newName) override;
    // ISubscriptionManager
    void resolveSharedFolders(const QString& peer) override;
    QVector<QString> subscriptionsFor(const QString& prefix) const override;

    /// The module's database name ("mail", "calendar", ...).
    virtual QString dbName() const = 0;
    /// The folder table's name in that database; its journal is this name + "_OfflineChanges".
    virtual QString dbTableName() const = 0;
    /// The class the server gives the module's folders (empty, not null, for mail).
    virtual QString folderClass() const = 0;
    virtual Kestrune::Environment::DomainType domainType() const = 0;

    void setDbEngine(const QSqlDatabase& db);
    QSqlDatabase dbEngine() const { return m_db; }
    /// Builds and prepares the folder table and its journal; a failure ends the process
    /// with exit status 1 after error() was emitted.
    void createDb();
    /// Makes every stored folder known (osNeedSyncServer) and gives it a reader.
    void initialize();
    /// Marks the folders osWaitServer, reads the folder and subscription lists and replays
    /// the folder creations queued while offline.
    void processConnected();
    /// Closes every reader; the folders stay known.
    void processDisconnected();
    /// Folder reports (routed by view name) and folder-modified messages of known folders;
    /// a message for a view no reader has is not consumed and changes nothing.
    bool processInMessage(QSharedPointer<InMessageBase> message);

    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    bool isReadingFolders() const;

    void readMailboxList();
    /// Lists the folders matching one pattern (one name, or a subscribed foreign folder).
    void readMailboxList(const QString& filter);

    /// The folder of every reader, in name order.
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> mailboxes() const;
    QSharedPointer<Kestrune::Mail::Mailbox> getMailbox(const QString& name) const;
    bool hasMailbox(const QString& name) const;
    /// The reader's local count; with an empty name the sum over all readers.
    int mailboxCount(const QString& name) const;
    /// The folders strictly below @p name ("name/..."), in name order.
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> nestedMailboxes(const QString& name) const;
    /// The readers of @p name and of the folders below it, deepest first. A folder whose
    /// name merely begins with the same text (Workshop for Work) is not included.
    QList<FolderReaderInterface*> thisAndNestedMailboxReaders(const QString& name) const;
    void openThisAndNestedFolder(const QString& name);
    void closeThisAndNestedFolder(const QString& name);

    /// "calendar", "address book" or "mailbox" (translated) for a folder class.
    static QString objectTypeByFolderClass(const QString& folderClass);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& error) const;

    /// Forgets @p folder and the folders below it (deepest first) and deletes their rows
    /// and journal rows.
    void autoRemoveMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Renames a folder and the folders below it locally.
    void autoRenameMailbox(const QString& oldName, const QString& newName);

    // The user's folder actions, as offline-capable commands.
    void removeMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void updateMailboxACL(QSharedPointer<Kestrune::Mail::Mailbox> folder, const Kestrune::Environment::ACLData& acl,
        const Kestrune::Environment::ACLData& difference, bool recursive);
    void markSeenMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Replays the folder creations queued while offline, in the order the user made them.
    void syncMailboxCreateCommands();
    /// Replays one folder's other queued commands (signed in, folder osChanged or osRemoved).
    /// Every replayed command carries its journal row ("acl", "rename", "remove", "markSeen"
    /// and the creations alike): it is not journalled again, its success removes that row and a
    /// refusal keeps the server's error in it.
    void syncMailboxCommands(QSharedPointer<Kestrune::Mail::Mailbox> folder);

    /// Builds and wires one folder command; null for a null or local-only folder (and for
    /// the removal of a folder never created on the server, which is removed at once).
    /// The caller runs exec(); the command deletes itself when finished.
    template <typename T, typename... Args>
    T* createFolderCommand(QSharedPointer<Kestrune::Mail::Mailbox> folder, Args&&... args);

Q_SIGNALS:
    void genericInfo(const GenericInfo& info);
    void error(const NotificationError& error);
    void mailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void mailboxRemoved(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void mailboxRemoved(const QString& name);
    void mailboxUpdated(const QString& name);
    void mailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mb, const QString& oldName);
    void finishedReadingMailboxes();
    void finishedReadingMailbox(const QString& mailbox);
    void sharedReceived(const QString& peer, const QStringList& folders) override;

protected:
    /// The manager's one recursive lock, shared with the module manager built on it (which has
    /// no lock of its own, so that the two are never taken in opposite orders).
    QRecursiveMutex& mutex() const { return m_lock; }
    /// Builds the module's reader for one folder, with the manager as Qt parent.
    virtual FolderReaderInterface* createReader(QSharedPointer<Kestrune::Mail::Mailbox> folder) = 0;
    /// Asks the domain address book for the rights of the accounts whose folders the user
    /// subscribed to. Nothing here: the address books provide it.
    virtual void requestAccountRights(const QSet<QString>& accounts);
    /// Sends the notice about a change of a folder's access list through the account's
    /// IAccessNoticeSender plug-in, when there is one.
    virtual void sendAccessNotice(const QString& folderName, const QStringList& receivers);

protected Q_SLOTS:
    void onMailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void onMailboxRemoved(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void onMailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& oldName);
    void onFinishFoldersReading();

private:
    /// What the manager keeps of a finished list request once it reaches its thread.
    struct ReadResult;

    void startList(const QString& filter, bool pureFolder);
    void onMailboxInHandler(QSharedPointer<InMsg_Mailbox> message);
    void onMailboxAclList(bool success, const QString& folder, const Kestrune::Environment::ACLData& acl,
        const TransactionErrorInfo& info);
    void onInternalTransactionFinished(const ReadResult& result);
    void onSubscriptionUpdated(bool success, bool add, const QVector<QString>& names, const TransactionErrorInfo& info);
    void onFilteredMailboxList(
        bool success, const QString& filter, const QVector<QString>& folders, const TransactionErrorInfo& info);
    void onSubMailboxInHandler(const QString& name);
    /// Runs @p step on the manager's thread after what was handed over before it.
    void post(std::function<void()> step);
    void emitDbError(const QSqlError& error);
    void emitRequestError(const QString& header, const QString& text, const TransactionErrorInfo& info);
    /// After any command's success: reopen the folder's reader; subscribe to a shared folder.
    void commonSuccessStep(const QSharedPointer<Kestrune::Mail::Mailbox>& folder);
    bool markAllSynced();
    void wireCommand(MailboxCommand* command);
    void logDebug(const QString& text) const;
    /// The folder commands of the journal engine, one per stored name.
    void registerCommands();

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_db;
    /// The readers, by folder name, each with its folder, as the map holds them now.
    QVector<QPair<FolderReaderInterface*, QSharedPointer<Kestrune::Mail::Mailbox>>> readerSnapshot() const;

    mutable QRecursiveMutex m_lock;
    /// Guards m_readers, and nothing else: a leaf, never held while another lock is taken
    /// (the folder records' accessors take theirs, so they are read off the snapshot). The map
    /// changes under m_lock as well, so the code that holds m_lock reads it without this one.
    mutable QMutex m_readersLock;
    QMap<QString, FolderReaderInterface*> m_readers;
    std::unique_ptr<MailboxDbProvider> _mailboxDbProvider;
    std::unique_ptr<OfflineChangesDbProvider> m_journal;
    QList<int> m_pendingReads;
    int m_nextRead = 0;
    OfflineChangeReplay<Kestrune::Mail::Mailbox, MailboxCommand> m_replay;
};

template <typename T, typename... Args>
T* FolderManager::createFolderCommand(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, Args&&... args)
{
    static_assert(std::is_base_of_v<MailboxCommand, T>, "A folder command derives from MailboxCommand");
    if (mailbox.isNull()) {
        ::LibAssertion::Assert(false, "!mailbox.isNull()", "Object must be valid!", LIBASSERTION_LOCATION);
        return nullptr;
    }
    if (mailbox->getObjectState() == Kestrune::Environment::osIgnoreSync) {
        logDebug(QStringLiteral("Mailbox state is 'osIgnoreSync'!"));
        return nullptr;
    }
    if constexpr (std::is_same_v<T, MailboxRemove>) {
        if (mailbox->getObjectState() == Kestrune::Environment::osNew) {
            autoRemoveMailbox(mailbox);
            return nullptr;
        }
    }
    T* command = new T(m_agent, m_db, std::forward<Args>(args)..., nullptr);
    command->setTable(dbTableName());
    command->setMailboxClass(folderClass());
    command->setObject(mailbox);
    wireCommand(command);
    if constexpr (std::is_same_v<T, MailboxRename>) {
        const QString oldName = command->oldName();
        const QString newName = command->params();
        closeThisAndNestedFolder(oldName);
        connect(command, &AbstractCommand::succeeded, this,
            [this, oldName, newName]() { autoRenameMailbox(oldName, newName); });
        connect(command, &AbstractCommand::failed, this, [this, oldName]() { openThisAndNestedFolder(oldName); });
    }
    if constexpr (std::is_same_v<T, MailboxRemove>) {
        const QString name = mailbox->fullName();
        closeThisAndNestedFolder(name);
        connect(command, &AbstractCommand::succeeded, this, [this, mailbox]() { autoRemoveMailbox(mailbox); });
        connect(command, &AbstractCommand::failed, this, [this, name]() { openThisAndNestedFolder(name); });
    }
    // Connected last, so that a rename or removal has taken its local effect first and the
    // reopening reaches the folder under its new name (a removed folder is not reopened).
    connect(command, &AbstractCommand::succeeded, this, [this, mailbox]() { commonSuccessStep(mailbox); });
    return command;
}
