#pragma once

#include "ACL/DomainType.h"
#include "Agent/IBasePlugin.h"
#include "ErrorInfo.h"
#include "Mail/Address.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Mail/MailEncryptionInfo.h"
#include "Mail/MailSettings.h"
#include "Mail/Mailbox.h"
#include "NotificationError.h"

#include <QHash>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <functional>

class MailboxReader;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailCommand;
class EmailCommandRemove;

/// The account's mail plug-in.
///
/// This form is what the agent and the mail model need of it: its slot among the agent's
/// plug-ins (registered with registerPlugin()), the mail database, the mail settings, the
/// folder list and the signals that keep the message lists and the folder tree current.
/// The mail service replaces it. of() finds the manager of an agent.
class MailManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    explicit MailManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~MailManager() override;

    /// Makes every account agent created from now on hold a mail manager. Idempotent.
    static void registerPlugin();
    /// The mail manager created for @p agent; null when there is none.
    static MailManager* of(Kestrune::Environment::XIMSSAgent* agent);
    /// The mail manager of the current account; null when there is none.
    static MailManager* current();

    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        Q_UNUSED(message)
        return false;
    }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Mail; }
    QSqlDatabase moduleDatabase() const override { return m_database; }
    void modulesRead(const ModulesHandler& handler) override;

    void setRulesAllowed(const QString& rulesAllowed) { m_rulesAllowed = rulesAllowed; }
    QString rulesAllowed() const { return m_rulesAllowed; }
    void setMaxPostponeDelay(qint64 seconds) { m_maxPostponeDelay = seconds; }
    qint64 maxPostponeDelay() const { return m_maxPostponeDelay; }

    /// A new message with that sender and subject; null (and a warning) for a null sender.
    static QSharedPointer<Kestrune::Mail::EMail> createMail(
        const Kestrune::Mail::Address& from, const QString& subject);

    // Message services ---------------------------------------------------------------------

    /// A new message from the account of @p agent (the current account for null) with that
    /// subject and priority; null when the account has no contacts manager.
    static QSharedPointer<Kestrune::Mail::EMail> createMail(
        const QString& subject, Kestrune::Mail::EMail::Priority priority, Kestrune::Environment::XIMSSAgent* agent);
    /// Keeps @p email in the cache of the open folder @p folder as a local-only message
    /// (state 1) with a new Message-ID; false when the folder is not open or the database fails.
    bool tryStoreMailLocal(QSharedPointer<Kestrune::Mail::EMail> email, const QString& folder);
    /// The message's parts rebuilt from its stored details; empty when there are none.
    Kestrune::Mail::MimeCollection createMimeCollection(QSharedPointer<Kestrune::Mail::EMail> email);
    /// Removes one attachment from a stored message and queues the update on the server.
    void removeAttachment(QSharedPointer<Kestrune::Mail::EMail> email, const Kestrune::Mail::MIME& part);
    /// Mails a generated notice about the shared thing at @p fullPath to each recipient.
    void sendACLMail(Kestrune::Environment::DomainType type, const QString& fullPath, const QStringList& recipients);
    /// The folder's messages in the local mail archive plus those of its open reader.
    int totalEmails(const QString& folder) const;
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

    // Stand-ins of the folder framework and the command factory ----------------------------

    /// Opens a reader for @p folder (replacing an open one of that name).
    QSharedPointer<MailboxReader> openReader(const QSharedPointer<Kestrune::Mail::Mailbox>& folder);
    void closeReader(const QString& folder);
    QSharedPointer<MailboxReader> reader(const QString& folder) const;
    /// The message count of the folder's open reader; 0 without one; for an empty name, the
    /// sum over all open readers.
    int mailboxCount(const QString& folder) const;
    /// A message command as the services hand it over ("send" or "update"): the factory
    /// creates and runs the real command, and the manager keeps a record of each.
    struct QueuedCommand
    {
        QString command;
        QSharedPointer<Kestrune::Mail::EMail> email;
        MailEncryptionInfo encryption;
        /// Run when the command succeeded.
        std::function<void()> succeeded;
    };
    QVector<QueuedCommand> queuedCommands() const;

    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    QSqlDatabase getDbEngine() const { return m_database; }
    void setDbEngine(const QSqlDatabase& database) { m_database = database; }
    QSharedPointer<Kestrune::Mail::MailSettings> getSettings() const { return m_settings; }
    void setSettings(const QSharedPointer<Kestrune::Mail::MailSettings>& settings) { m_settings = settings; }

    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> mailboxes() const { return m_mailboxes; }
    void setMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& mailboxes) { m_mailboxes = mailboxes; }
    /// The folder of that full name, or null.
    QSharedPointer<Kestrune::Mail::Mailbox> getMailbox(const QString& name) const;
    /// Whether the folder list has a folder of that full name.
    bool hasMailbox(const QString& name) const { return !getMailbox(name).isNull(); }
    /// Asks the server to create the folder; once it has, the folder joins the list and
    /// mailboxAdded() is emitted on the manager's thread.
    void createMailbox(const QString& name);

    /// A new message command of class T for @p email, parented to this manager, its
    /// emailUpdated() and error() forwarded by the manager's signals. For a removal the
    /// removal rules may take the message out locally instead (a message only stored here,
    /// or one whose send, save or update the server refused) and give null, also when the
    /// journal cannot be read; in the Trash folder a removal is immediate. The caller sets
    /// the command's values and calls exec(); the command deletes itself when finished.
    template <typename T>
    T* createEmailCommandT(QSharedPointer<Kestrune::Mail::EMail> email);

    /// Asks the server to create the Drafts, Sent, Junk and Trash folders that the settings
    /// name and the folder list lacks. A name the preferences have not given yet (empty) is
    /// skipped: it would ask for a folder without a name.
    void createDefaultFolders();

    /// Deletes the message's row and its journal rows together; false (and error()) on a
    /// database failure. Stands in for the folder reader's local removal.
    bool localRemove(const QSharedPointer<Kestrune::Mail::EMail>& email);

    bool isInboxFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isSentFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isJunkFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isTrashFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const;
    bool isDraftFolder(const QString& name) const;

    /// Asks for a message's headers or details; this form only counts the requests.
    void fetchHeadersFor(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void fetchDetailsFor(const QSharedPointer<Kestrune::Mail::EMail>& email);
    int headerRequests() const { return m_headerRequests; }
    int detailRequests() const { return m_detailRequests; }

public Q_SLOTS:
    void updateInboxCount();

Q_SIGNALS:
    void error(const NotificationError& error);
    void folderStateChanged(const QString& folderName);
    void emailAdded(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailListAdded(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void emailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);
    void updatedAllToLoadingServer(const QString& mailbox);
    void inboxCountRequested();
    // Signals of the folder manager.
    void mailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void mailboxRemoved(const QString& fullName);
    void mailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    void mailboxUpdated(const QString& fullName);

private:
    /// The removal rules: false when the command is to be dropped (the message was
    /// removed locally, or the journal could not be read).
    bool applyRemovalRules(EmailCommandRemove* command);
    void connectCommand(EmailCommand* command);
    void emitDbError(const QSqlError& error);

    mutable QRecursiveMutex m_mutex;
    void executeCommand(QueuedCommand command);

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QHash<QString, QSharedPointer<MailboxReader>> m_readers;
    QVector<QueuedCommand> m_queuedCommands;
    QSqlDatabase m_database;
    QSharedPointer<Kestrune::Mail::MailSettings> m_settings;
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> m_mailboxes;
    QString m_rulesAllowed;
    qint64 m_maxPostponeDelay = -1;
    int m_headerRequests = 0;
    int m_detailRequests = 0;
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
    QMutexLocker locker(&m_mutex);
    auto* command = new T(m_agent, m_database, email, this);
    if constexpr (std::is_same_v<T, EmailCommandSave>) {
        qInfo() << "save";
    }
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
