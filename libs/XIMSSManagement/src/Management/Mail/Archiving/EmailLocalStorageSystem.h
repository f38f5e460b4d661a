#pragma once

#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"
#include "Mail/EMailFlag.h"
#include "Mail/MessageTag.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class BaseMailboxItem;

namespace ELS::Helpers {
/// "local_mail.db".
QString databaseName();
/// The archive's file: the home folder, "/.MaerluneLocal/" and databaseName().
QString databasePath();
/// The name of the store's main connection, "MRLN_LOCAL_MAIL".
QString databaseConnection();
} // namespace ELS::Helpers

/// The process-wide local mail archive: the local folders ("Mailboxes"), their mails
/// ("Mails", the layout of an account's mail table, which the message list unions with it)
/// and the mails' attachments ("Attachments"), in one plain SQLite file that all accounts
/// share.
///
/// Local folders are named below the local root "MRLN-LOCAL-MAILBOX" ("MRLN-LOCAL-MAILBOX/
/// Archive"); folders and mails of the store carry the object state 7 (osIgnoreSync).
///
/// Threads: the main connection "MRLN_LOCAL_MAIL" is opened by instance() and belongs to
/// the thread that first called it (start-up: the GUI thread); it is used by name there
/// only. Every operation opens a short-lived connection of its own, so operations may run
/// on any thread (the PST import calls hasLocalMailbox, createLocalMailbox and addEmails
/// from its worker). Signals are emitted on the caller's thread.
///
/// The objects handed in are changed in place (object state, folder names, IIDs, flags).
/// Failures are logged; nothing is shown to the user.
class EmailLocalStorageSystem : public QObject
{
    Q_OBJECT

public:
    static EmailLocalStorageSystem* instance();

    /// The main connection (GUI thread only); opened again when something removed it.
    QSqlDatabase database() const;

    /// Many writes in a row (an archive's import): until the matching endBulkWrite(), the
    /// store's operations let the write-ahead log grow instead of copying it into the file
    /// (with two disk flushes) every few megabytes; the last endBulkWrite() copies it once.
    /// Calls nest and may come from any thread; every begin needs its end.
    void beginBulkWrite();
    void endBulkWrite();

    // Folders

    /// Makes sure the store has its archive, the default folder: kept by its role, so that
    /// the folder made under one language is found under another (a folder below the root
    /// named "Archive" in any of the program's languages, made before the role was recorded,
    /// becomes the archive); only without one is "MRLN-LOCAL-MAILBOX/Archive" (translated)
    /// created.
    void createDefaultMailbox();
    /// The archive folder (the default folder), found by its role; null while there is none.
    QSharedPointer<Kestrune::Mail::Mailbox> archiveMailbox();
    /// Whether the local folder of that full name is the archive.
    bool isArchiveMailbox(const QString& fullName);
    /// The archive's name in the current language, which the folder tree shows for it.
    static QString archiveDisplayName();
    /// The translation context and source of that name.
    static constexpr const char* ArchiveNameContext = "EmailLocalStorageSystem";
    static constexpr const char* ArchiveNameSource = QT_TRANSLATE_NOOP("EmailLocalStorageSystem", "Archive");
    /// "Archive" in each of the program's languages and in the current one.
    static QStringList archiveNames();
    /// Whether the full name is a folder right below the local root named as archiveNames()
    /// give (a cheap test before isArchiveMailbox()).
    static bool mayBeArchiveName(const QString& fullName);
    /// Creates the folder of that full name, and the missing folders above it, unless it
    /// exists.
    void createLocalMailbox(const QString& mailbox);
    /// Inserts the folder (object state 7, its new IID read back) unless a folder of its name
    /// exists; mailboxAdded() follows an insert.
    void createLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    bool hasLocalMailbox(const QString& mailbox);
    /// Gives the folder the new full name and moves its mails, together with the folders
    /// below it and their mails, in one transaction; mailboxRenamed() follows. Both names
    /// must be local; a failure changes nothing (the object keeps its old name).
    void renameLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> oldMailbox, const QString& newMailboxName);
    /// Deletes one folder row with its mails and their attachments, in one transaction.
    void removeLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    /// Deletes the item's folder and every folder below it (the local root itself is never
    /// deleted); mailboxRemoved() with the item's full name follows.
    void removeLocalMailbox(BaseMailboxItem* item);
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> selectMailboxes();

    // Mails

    void addEmail(QSharedPointer<Kestrune::Mail::EMail> mail);
    /// Stores new mails (folder names put below the local root, missing folders created,
    /// attachment bodies moved from the details into the attachment table); the mails'
    /// batch is all or nothing, each
    /// mail's attachments are written on their own. emailsAdded() follows.
    void addEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& mails);
    /// Stores copies of mails (local ones, or new ones with IID -1) in a local folder, with
    /// new IIDs and attachment rows; emailsAdded() with the copies stored.
    void copyEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& mails, const QString& mailboxName);
    /// Moves local mails into a local folder: emailRemoved() for each before its move, one
    /// emailsAdded() with all of them after.
    void moveEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& mails, const QString& mailboxName);
    void updateEmail(const QSharedPointer<Kestrune::Mail::EMail>& mail);
    void addFlags(QSharedPointer<Kestrune::Mail::EMail> mail, QFlags<Kestrune::Mail::EMailFlag> flags);
    void removeFlags(QSharedPointer<Kestrune::Mail::EMail> mail, QFlags<Kestrune::Mail::EMailFlag> flags);
    void addCustomFlags(QSharedPointer<Kestrune::Mail::EMail> mail, const QVector<Kestrune::Mail::MessageTag>& tags);
    void removeCustomFlags(QSharedPointer<Kestrune::Mail::EMail> mail, const QVector<Kestrune::Mail::MessageTag>& tags);
    /// Deletes the mail's attachment rows and its row in one transaction; emailRemoved()
    /// follows. False, with both kept, when either cannot be deleted.
    bool removeLocalEmail(QSharedPointer<Kestrune::Mail::EMail> mail);
    /// The mails of a folder with their details.
    QVector<QSharedPointer<Kestrune::Mail::EMail>> selectEmails(const QString& mailbox);
    /// The number of mails of a folder, of all local mails for an empty name; 0 on failure.
    int selectTotalEmails(const QString& mailbox) const;
    /// The mail of that IID with its details; null when there is none.
    QSharedPointer<Kestrune::Mail::EMail> selectLocalEmail(int iid);
    /// Writes copies of @p emails into the local folder @p fullName (created when missing)
    /// with their details and attachment rows, and reads each back; false when any of them
    /// is not stored completely, in which case none is kept. The exporter's write: @p files
    /// holds, by position, the downloaded files of a message; a message without an entry
    /// there keeps the file bytes its parts hold.
    bool storeEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName,
        const QVector<QList<EmailAttachment>>& files = {});

    // Attachments and names

    /// Records built from the mail's files and inline parts (no database access).
    QVector<QSharedPointer<EmailAttachment>> emailAttachments(QSharedPointer<Kestrune::Mail::EMail> mail) const;
    /// The stored attachment rows of the mail.
    QVector<QSharedPointer<EmailAttachment>> localEmailAttachments(QSharedPointer<Kestrune::Mail::EMail> mail);
    bool hasLocalAttachments(QSharedPointer<Kestrune::Mail::EMail> mail);
    /// The stored attachment row of the part @p partId of the local mail @p emailIid; null
    /// when there is none.
    QSharedPointer<EmailAttachment> localEmailAttachment(qint64 emailIid, const QString& partId);
    /// Whether the mail's object state is 7.
    static bool isLocalEmail(QSharedPointer<Kestrune::Mail::EMail> mail);
    /// Puts a folder name outside the local root below it ("INBOX", "/INBOX" ->
    /// "MRLN-LOCAL-MAILBOX/INBOX").
    static void renameMailboxNameToLocal(QSharedPointer<Kestrune::Mail::EMail> mail);

Q_SIGNALS:
    void mailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void mailboxRemoved(const QString& fullName);
    void mailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    void emailsAdded(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void emailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);

private:
    EmailLocalStorageSystem();
    bool open();
    /// Whether a copy or move into @p mailboxName goes ahead: mails given, a local name (the
    /// folder then made when missing).
    bool readyTarget(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& mails, const QString& mailboxName);

    QSqlDatabase m_database;
};
