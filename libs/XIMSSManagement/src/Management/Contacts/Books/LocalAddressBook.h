#pragma once

// The local address book: one contacts database on this machine, shared by all accounts, that
// holds a prepared copy of a domain directory and is readable without a server connection.
// Its content comes whole from the server's file storage ("~postmaster/private/
// local_contacts.db"), downloaded when the server's file is newer than the last copy; the
// companion tool fills such a database from an account's domain directory.

#include "Contacts/Books/DomainFolder.h"
#include "Database/NotificationError.h"
#include "Transactions/FileMessages.h"
#include "Types/Contacts/Peer.h"
#include "Types/Mail/Mailbox.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class HttpFileDownloader;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Process-wide owner of the local contacts database ("$HOME/.MaerluneLocal/local_contacts.db",
/// connection "MRLN_LOCAL_CONTACTS"). Its folders are domain-folder rows named
/// "MRLN-LOCAL-MAILBOX/<folder>" with an empty base DN; its entries are "DomainBook" rows of
/// those folders in object state osIgnoreSync.
///
/// Member operations take the instance's recursive mutex; the static ones take no lock.
/// selectMailboxes(), selectPeer() and createLocalMailbox() work on a clone connection of their
/// own and may run on any thread; the connection of dbEngine() belongs to the thread that
/// called init() (the program's main thread), and downloads run on the instance's thread.
class LocalAddressBook : public QObject
{
    Q_OBJECT

public:
    /// The instance, created on first use and never destroyed.
    static LocalAddressBook* instance();

    /// Opens the local database (creating its folder and file when missing) and prepares its
    /// tables and views. A missing file clears the time of the last copy, so that the next
    /// server check downloads it. Failures are logged; the connection then stays closed or
    /// holds whatever tables exist.
    void init();
    /// The local connection: open after a successful init().
    QSqlDatabase dbEngine() const;

    static QString databasePath();
    static QString localMailboxPrefix();
    /// Whether @p name starts with localMailboxPrefix() (case-sensitive).
    static bool isLocalMailbox(const QString& name);
    static QString localAddressBookServerFile();
    /// "<protocol>://<server>:<port>/Session/<session id>/WebFile/<server file>" of the
    /// account's current session; it carries the session id and is never logged.
    static QString localAddressBookUrl(Kestrune::Environment::XIMSSAgent* agent);
    /// The settings key of the server's modification time of the copy in place.
    static QString lastCopyKey();

    /// Asks the server (when @p agent is signed in) for the file's information and downloads
    /// it when the local file is missing or the server's is newer than the last complete
    /// copy. The download goes to a file beside the database that replaces it only once
    /// complete; the copy's time is stored then, so a failed download is tried again at the
    /// next check. Completion reopens the database and emits localDbIsReady().
    void checkAndDowloadLocalDb(Kestrune::Environment::XIMSSAgent* agent);

    /// Replaces the local folders and entries with the domain directory of @p db (an
    /// account's open "contacts" database) in one transaction on @p db: folders renamed
    /// "MRLN-LOCAL-MAILBOX/<name>" with an empty base DN, entries moved under those names in
    /// object state osIgnoreSync. The columns both tables have are copied by name. The other
    /// local tables are left as they are. False (logged, rolled back) on the first failure.
    static bool convertDomainBookToLocal(QSqlDatabase db);

    /// The local folders (object state osIgnoreSync), in table order; empty on a database
    /// error (logged).
    QVector<QSharedPointer<DomainFolder>> selectMailboxes();
    /// The local entry with row id @p iid; null when there is none or on a database error.
    QSharedPointer<Peer> selectPeer(int iid);
    /// Stores a folder of the local address book (object state osIgnoreSync) in
    /// "AddressBookFolder" unless one of that name exists; emits mailboxAdded() when stored.
    void createLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void createLocalMailbox(const QString& name);

Q_SIGNALS:
    void mailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void mailboxRemoved(const QString& name);
    void mailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& oldName);
    /// A new copy of the database is in place and open.
    void localDbIsReady();
    void error(const NotificationError& error);

private Q_SLOTS:
    void downloadLocalDB(Kestrune::Environment::XIMSSAgent* agent, const QDateTime& serverTime);
    void processSignatreFileInfo(QSharedPointer<InMsg_FileInfo> info, Kestrune::Environment::XIMSSAgent* agent);

private:
    LocalAddressBook();

    /// Creates the database folder when missing; logs and returns false when it cannot.
    static bool ensureDatabaseDirectory();
    /// The file the download is written to until it is complete.
    static QString downloadPath();
    void finishDownload(HttpFileDownloader* downloader, const QDateTime& serverTime);
    void failDownload(HttpFileDownloader* downloader, const QString& text);

    mutable QRecursiveMutex m_mutex;
    QSqlDatabase m_database;
    QPointer<HttpFileDownloader> m_download;
};
