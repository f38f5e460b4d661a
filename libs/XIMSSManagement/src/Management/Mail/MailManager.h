#pragma once

#include "ACL/DomainType.h"
#include "Agent/IBasePlugin.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Folders/FolderManager.h"
#include "Folders/IAccessNoticeSender.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Mail/MailEncryptionInfo.h"
#include "Mail/MailSettings.h"
#include "Transactions/MessageStore.h"
#include "Types/Mail/Address.h"
#include "Types/Mail/Mailbox.h"

#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <memory>

class MailboxReader;
class MailCommandSynchronizer;
class MailDbProvider;
class MailOfflineChangesDbProvider;
class MailRuleManager;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailCommand;
class EmailCommandRemove;

/// The account's mail module: a server-folder manager of the mail folders (one
/// MailboxReader per folder, the "Mailboxes" table and its journal) that also owns the
/// account's mail database ("Mails" and its journal "Mails_OfflineChanges"), the mail
/// settings, the four special folders (Drafts, Sent, Junk, Trash: recognised, created on
/// the server when missing, followed through renames), the quota request, emptying a
/// folder, the message services, the factory of message commands and the replay of the
/// commands queued while offline (after each folder's browse, before the folder is
/// reported as read).
///
/// A store found damaged when it is opened is kept aside and replaced by a fresh one with what
/// can be read of its queued changes (MailStoreRecovery); the notice waits for whoever shows it
/// (takePendingNotices()), or goes out through error() once someone listens to the manager.
///
/// The agent creates one per account (registerPlugin()) and holds it as a plug-in; the user
/// interface finds it with agent->getPlugin<MailManager>(). A manager made for an agent
/// without a database folder or user name works without a local cache.
class MailManager : public FolderManager, public IBasePlugin, public IAccessNoticeSender
{
    Q_OBJECT

public:
    explicit MailManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~MailManager() override;

    /// Makes every account agent created from now on hold a mail manager. Idempotent.
    static void registerPlugin();
    /// The mail manager among the plug-ins of @p agent; null when there is none.
    static MailManager* of(Kestrune::Environment::XIMSSAgent* agent);
    /// The mail manager of the current account; null when there is none.
    static MailManager* current();

    /// The notices made before anyone listened to the account (a damaged store found while the
    /// manager was made), handed over once: the window that shows them takes them. Without a
    /// taker, they go out through error() from the event loop when someone listens to the
    /// manager by then.
    [[nodiscard]] QList<NotificationError> takePendingNotices();

    // FolderManager
    QString dbName() const override { return QStringLiteral("mail"); }
    QString dbTableName() const override { return QStringLiteral("Mailboxes"); }
    QString folderClass() const override { return QString(""); }
    Kestrune::Environment::DomainType domainType() const override { return Kestrune::Environment::DomainType::Mail; }

    // IBasePlugin
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    void initialize() override;
    AgentModules::Module module() const override { return AgentModules::Module::Mail; }
    QSqlDatabase moduleDatabase() const override { return getDbEngine(); }
    void modulesRead(const ModulesHandler& handler) override;

    Kestrune::Environment::XIMSSAgent* agent() const { return FolderManager::agent(); }
    /// A copy of the "mail" connection.
    QSqlDatabase getDbEngine() const;
    /// Uses @p database for the mail tables and the folder table (and prepares them). A
    /// connection given here stays open when the manager goes; the one the manager opened
    /// itself is closed.
    void setDbEngine(const QSqlDatabase& database);
    QSharedPointer<Kestrune::Mail::MailSettings> getSettings() const;
    void setSettings(const QSharedPointer<Kestrune::Mail::MailSettings>& settings);

    void setRulesAllowed(const QString& rulesAllowed) { m_rulesAllowed = rulesAllowed; }
    QString rulesAllowed() const { return m_rulesAllowed; }
    void setMaxPostponeDelay(qint64 seconds) { m_maxPostponeDelay = seconds; }
    qint64 maxPostponeDelay() const { return m_maxPostponeDelay; }
    bool hasMaxPostponeDelay() const { return m_maxPostponeDelay > 0; }

    /// The reader of the folder of that full name; null when the folder is not known.
    MailboxReader* reader(const QString& folder) const;
    /// The replay of queued message commands.
    MailCommandSynchronizer* synchronizer() const { return m_synchronizer.get(); }
    /// The account's mail rules and auto-reply; cached in the mail database.
    MailRuleManager* mailRuleManager() const { return m_ruleManager.get(); }

    bool isInboxFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isSharedFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isSentFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isJunkFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isTrashFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isDraftFolder(const QString& name) const;

    /// Hands the message to its folder's reader, which checks it against the server or
    /// downloads its body.
    void fetchHeadersFor(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void fetchDetailsFor(const QSharedPointer<Kestrune::Mail::EMail>& email);
    /// Restarts the body download of every folder back to the configured interval.
    void fetchDetailsUntil();
    /// Empties the folder on the server (only while connected and the folder is known).
    /// Takes @p folders as the account's folder list without asking the server, as the list
    /// of an account that is not signed in: each folder not known yet gets its reader and is
    /// reported through mailboxAdded(). For fixtures without a server.
    void setMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& folders);
    void clean(const QString& folder);

    /// Asks the server to create the Drafts, Sent, Junk and Trash folders that the settings
    /// name and the folder list lacks (the default names when the server has no preference).
    /// Does nothing until the account's preferences of this connection have been read.
    void createDefaultFolders();

    /// A new message command of class T for @p email, parented to this manager, its
    /// emailUpdated() and error() forwarded by the manager's signals. For a removal the
    /// removal rules may take the message out locally instead (a message only stored here,
    /// or one whose send, save or update the server refused) and give null, also when the
    /// journal cannot be read; in the Trash folder a removal is immediate. The caller sets
    /// the command's values and calls exec(); the command deletes itself when finished.
    template <typename T>
    T* createEmailCommandT(QSharedPointer<Kestrune::Mail::EMail> email);

    // Message services ---------------------------------------------------------------------

    /// A new message with that sender and subject; null (and a warning) for a null sender.
    static QSharedPointer<Kestrune::Mail::EMail> createMail(
        const Kestrune::Mail::Address& from, const QString& subject);
    /// A new message from the account of @p agent (the current account for null) with that
    /// subject and priority; null when the account has no contacts manager.
    static QSharedPointer<Kestrune::Mail::EMail> createMail(
        const QString& subject, Kestrune::Mail::EMail::Priority priority, Kestrune::Environment::XIMSSAgent* agent);
    /// Whether a message stored here is a new one or a copy of a message that exists elsewhere.
    enum class MessageIdentity {
        New, ///< composed here: a new Message-ID
        Kept, ///< imported or copied: its own Message-ID (a new one only when it has none)
    };
    /// Keeps @p email in the cache of the known folder @p folder as a local-only message
    /// (state 1) with a Message-ID as @p identity says; false when the folder is unknown or the
    /// database fails.
    bool tryStoreMailLocal(QSharedPointer<Kestrune::Mail::EMail> email, const QString& folder,
        MessageIdentity identity = MessageIdentity::New);
    /// The same for a message that @p command (made for it and set up) sends or saves: the
    /// message's row and the command's journal row are written in one database transaction, so
    /// that a crash keeps both or neither; then the message is announced, and the caller runs
    /// the command (exec()), which is not journalled again. False when nothing was kept: the
    /// command has ended then (or is deleted, when the folder is unknown).
    bool storeMailLocalFor(QSharedPointer<Kestrune::Mail::EMail> email, const QString& folder, EmailCommand* command);
    /// The message's parts rebuilt from its stored details; empty when there are none.
    Kestrune::Mail::MimeCollection createMimeCollection(QSharedPointer<Kestrune::Mail::EMail> email);
    /// Removes one attachment from a stored message and queues the update on the server.
    void removeAttachment(QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& part);
    /// Mails a generated notice about the shared thing at @p fullPath to each recipient.
    void sendACLMail(
        Kestrune::Environment::DomainType type, const QString& fullPath, const QStringList& recipients) override;
    /// The folder's messages in the local mail archive plus those of its reader.
    int totalEmails(const QString& folder) const;

public Q_SLOTS:
    /// Asks the server for the quota (only while connected).
    void freeSpaceRequest();
    void freeSpaceRequest(QSharedPointer<Kestrune::Mail::EMail> email);
    void freeSpaceRequest(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void updateInboxCount();

Q_SIGNALS:
    void folderStateChanged(const QString& folderName);
    void emailAdded(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailListAdded(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void emailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailUpdatedDetails(QSharedPointer<Kestrune::Mail::EMail> email);
    void inboxCountRequested();
    void freeSpaceRequestStarted();
    void requestedFreeSpace(const MessageStore& value);
    void updatedAllToLoadingServer(const QString& mailbox);
    void renamedLocalMailbox(const QString& oldName, const QString& newName);
    /// A folder went (by its full name); forwarded from the folder framework's signal of
    /// the same name, so that it has one form here.
    void mailboxRemoved(const QString& fullName);

protected:
    FolderReaderInterface* createReader(QSharedPointer<Kestrune::Mail::Mailbox> folder) override;

private Q_SLOTS:
    void removeLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void renameLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);

private:
    /// The row and details of a message composed here, in one transaction (the caller's when
    /// one is open); reports a failure.
    bool insertLocalMail(const QSharedPointer<Kestrune::Mail::EMail>& email, const QString& folder,
        MessageIdentity identity = MessageIdentity::New);
    /// Opens the account's store; a damaged one is recovered (recoverStore()).
    void openDatabase();
    /// Keeps the damaged store aside, starts a fresh one with what can be read of its queued
    /// changes, and tells the user once the manager is made; false when no store could be set
    /// up (the module then works without one).
    bool recoverStore(QSqlDatabase database, const QString& problem);
    /// Keeps @p notice for takePendingNotices() or deliverPendingNotices().
    void reportLater(const NotificationError& notice);
    /// Emits error() for the notices nobody took.
    void deliverPendingNotices();
    /// Someone besides the account's forwarding listens to error().
    bool hasListeners() const;
    void createMailDb();
    void onCreateTransactionFinished(Transaction* transaction);
    void onReadCurrentStatusFinished(Transaction* transaction);
    void onCleanMailboxFinished(Transaction* transaction);
    QDateTime downloadEndDate() const;
    /// The removal rules: false when the command is to be dropped (the message was
    /// removed locally, or the journal could not be read).
    bool applyRemovalRules(EmailCommandRemove* command);
    /// Removes the message through its folder's reader; false without one.
    bool removeLocally(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void connectCommand(EmailCommand* command);
    void emitDbError(const QSqlError& error);

    std::unique_ptr<MailRuleManager> m_ruleManager;
    std::unique_ptr<MailCommandSynchronizer> m_synchronizer;
    std::unique_ptr<MailDbProvider> m_mails;
    std::unique_ptr<MailOfflineChangesDbProvider> m_journal;
    /// Guards the two handles below for their readers (getDbEngine(), getSettings()), and
    /// nothing else: a leaf, taken under any lock and never held while another is taken, so
    /// that a reader's or a folder item's code that holds its own lock may ask for them. The
    /// handles change under the manager's lock as well, so its own code reads them under that.
    mutable QMutex m_handlesLock;
    QSqlDatabase m_database;
    QSharedPointer<Kestrune::Mail::MailSettings> m_settings;
    QString m_rulesAllowed;
    qint64 m_maxPostponeDelay = -1;
    bool m_tablesReady = false;
    /// A reading of the folder list has finished since the last connection.
    bool m_foldersRead = false;
    /// True when the manager opened the connection itself (and so closes it at the end).
    bool m_ownsDatabase = false;
    QList<NotificationError> m_pendingNotices;
};

#include "Mail/EmailCommand.h"
#include "Mail/EmailFolderCommands.h"

#include <LibAssertion/Assert.h>

#include <QMutexLocker>
#include <type_traits>

template <typename T>
T* MailManager::createEmailCommandT(QSharedPointer<Kestrune::Mail::EMail> email)
{
    static_assert(std::is_base_of_v<EmailCommand, T>, "createEmailCommandT makes message commands only");
    QMutexLocker locker(&mutex());
    auto* command = new T(agent(), m_database, email, this);
    if constexpr (std::is_same_v<T, EmailCommandRemove>) {
        if (!applyRemovalRules(command)) {
            delete command;
            return nullptr;
        }
    }
    LIB_ASSERT(command, "command");
    connectCommand(command);
    return command;
}
