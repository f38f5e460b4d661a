#pragma once

#include "Mail/EMail.h"
class BaseMailboxItem;
#include "Mail/EMailFlag.h"
#include "Mail/MessageTag.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace ELS::Helpers {
/// The archive's database file: "local_mail.db" in the database folder (~/.Maerlune/).
QString databasePath();
} // namespace ELS::Helpers

/// The process-wide local mail archive.
///
/// This form holds what the mail model reads of it: its database with a "Mails"
/// table, its folder list and the folder signals; the local mail archive module replaces it.
class EmailLocalStorageSystem : public QObject
{
    Q_OBJECT

public:
    static EmailLocalStorageSystem* instance();

    /// The archive's connection ("local_mail"), opened and prepared on first use.
    QSqlDatabase database();
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> selectMailboxes() const;
    void setMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& mailboxes);
    /// The archived message with that local id, with its details; null when there is none.
    QSharedPointer<Kestrune::Mail::EMail> selectLocalEmail(int iid);
    /// The number of archived messages of @p folder; 0 when the archive cannot be read.
    int selectTotalEmails(const QString& folder);

    // Folders and messages, as far as the mail page's folder operations use them. The
    // folder list is kept in memory here; the archive subsystem stores it.
    bool hasLocalMailbox(const QString& fullName) const;
    /// Creates the folder (and any missing level above it) unless it exists.
    void createLocalMailbox(const QString& fullName);
    /// Adds the folder object (object state 7) unless a folder of its full name exists.
    /// Any thread; mailboxAdded() is emitted on the caller's thread.
    void createLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// Stores new messages, all in one transaction on a connection of the caller's thread
    /// (the PST import calls it from its own); a folder name outside the archive is put under
    /// its root. Any thread; emailsAdded() is emitted on the caller's thread.
    void addEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails);
    /// Gives the folder and the folders below it the new name, their messages moving with
    /// them in one transaction; false, with nothing changed, when either name is outside
    /// the archive or the database fails.
    bool renameLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& newFullName);
    /// Removes the item's folder with the folders below it and all their messages.
    bool removeLocalMailbox(BaseMailboxItem* item);
    /// The archived messages of @p fullName, with their details.
    QVector<QSharedPointer<Kestrune::Mail::EMail>> selectEmails(const QString& fullName);
    /// Writes copies of @p emails into the archive folder @p fullName and reads each back;
    /// false when any of them is not stored completely, in which case none is kept.
    bool storeEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName);
    // The message changes of the mail page, in their smallest form: each writes the
    // message's row of the archive and changes the message in memory.

    /// Whether the message lives in the archive (object state 7).
    static bool isLocalEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    /// Deletes the message's row; false when the archive cannot be written.
    bool removeLocalEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    bool addFlags(QSharedPointer<Kestrune::Mail::EMail> email, Kestrune::Mail::EMailFlags flags);
    bool removeFlags(QSharedPointer<Kestrune::Mail::EMail> email, Kestrune::Mail::EMailFlags flags);
    bool addCustomFlags(QSharedPointer<Kestrune::Mail::EMail> email, const QVector<Kestrune::Mail::MessageTag>& tags);
    bool removeCustomFlags(
        QSharedPointer<Kestrune::Mail::EMail> email, const QVector<Kestrune::Mail::MessageTag>& tags);
    /// Moves archived messages into the archive folder @p fullName.
    bool moveEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName);
    /// Copies archived messages into the archive folder @p fullName as new rows.
    bool copyEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName);

Q_SIGNALS:
    void mailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void mailboxRemoved(const QString& fullName);
    void mailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    void emailsAdded(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void emailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);

private:
    EmailLocalStorageSystem() = default;

    // The folder list is shared with the import thread.
    mutable QRecursiveMutex m_lock;
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> m_mailboxes;
};
