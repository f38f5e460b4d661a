#pragma once

#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Database/OfflineChangeReplay.h"
#include "Folders/FolderManager.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/UniquePeer.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class AbstractCommand;
class AddressBookReader;
class AddressGroupPeer;
class AddressPeer;
class OfflineChange;
class PeerCommand;

/// The personal address books of an account: the folder manager of its server folders of
/// class "IPF.Contact" (folder table "AddressBookFolder" of the account's "contacts" database)
/// with one AddressBookReader per folder, which keep the folders' contacts ("AddressBook") and
/// groups ("AddressBookGroup") in step with the server. After each read of a folder the
/// contact and group changes queued while offline are replayed (syncPeerActions()).
///
/// The contacts plug-in makes one for its account (registerBooks()) and passes it its
/// connection events and server messages. Threads: the book lives on the plug-in's thread
/// (the GUI thread) and uses the plug-in's connection only there.
class AddressBook : public FolderManager, public ContactBooks
{
    Q_OBJECT

public:
    AddressBook(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent);
    ~AddressBook() override;

    /// Makes every contacts plug-in created from now on hold its address books. Idempotent.
    static void registerBooks();

    // FolderManager
    QString dbName() const override { return QStringLiteral("contacts"); }
    QString dbTableName() const override { return QStringLiteral("AddressBookFolder"); }
    QString folderClass() const override { return QStringLiteral("IPF.Contact"); }
    Kestrune::Environment::DomainType domainType() const override;

    // ContactBooks
    void initializeBooks() override;
    void booksConnected() override;
    void booksDisconnected() override;
    bool booksInMessage(QSharedPointer<InMessageBase> message) override;
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const override;
    /// Looks the address up in the view of all stored books ("v_FullBook"), on the book's
    /// connection on its own thread and on the calling thread's clone elsewhere; values bound.
    QSharedPointer<Peer> findStoredPeer(const QString& address, int type) const override;

    /// The reader of the folder @p name; null when the book has none.
    AddressBookReader* readerOf(const QString& name) const;

    /// Writes a contact or group in @p folder before its save runs (see
    /// AddressBookReader::tryStoreLocal); false when the folder has no reader.
    bool tryStoreLocal(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder) override;
    bool tryStoreLocalFor(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder,
        AbstractCommand* command) override;
    /// Deletes a contact or group of @p folderName locally, with its journal rows; false when
    /// the folder has no reader.
    bool tryRemoveLocal(const QString& folderName, QSharedPointer<UniquePeer> peer);
    /// Asks the record's folder reader to check the one record on the server.
    void fetchHeadersFor(QSharedPointer<AddressPeer> peer);
    void fetchHeadersFor(QSharedPointer<AddressGroupPeer> peer);

    /// Keeps @p command, a command of a contact or group of these books, known until it ends:
    /// the replay does not start a row of its record meanwhile, and its success replays the
    /// record's folder again when rows of it wait. The contact command factory calls it.
    void trackCommand(PeerCommand* command);

    /// The command that replays a journal row ("save" or "remove"), with the row attached;
    /// null for any other command name, or when the factory deleted the record locally
    /// instead.
    AbstractCommand* createPeerCommand(QSharedPointer<OfflineChange> change, QSharedPointer<UniquePeer> peer);

Q_SIGNALS:
    void addedPeer(QSharedPointer<Peer> peer);
    /// A null record stands for a change of many rows of a folder.
    void updatedPeer(QSharedPointer<Peer> peer);
    void removedPeer(QSharedPointer<Peer> peer);
    void updatedAllToLoadingServer(const QString& folderFullName);

public Q_SLOTS:
    /// Replays the queued contact and group changes of @p folder, in the order they were made.
    void syncPeerActions(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Deletes the contact and group rows of a removed folder, in one transaction.
    void removeLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Moves the rows of a renamed folder; the default book preference follows the rename.
    void renameLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& oldName);

protected:
    FolderReaderInterface* createReader(QSharedPointer<Kestrune::Mail::Mailbox> folder) override;
    /// The domain directory asks for the rights of the owners of the subscribed books (they
    /// decide whether an owner's top-level book may be deleted).
    void requestAccountRights(const QSet<QString>& accounts) override;

private:
    /// The stored record of @p address in the full-book view of @p owned (a connection of the
    /// thread @p owner; other threads read their own clone); @p failed is set on a database
    /// error.
    static QSharedPointer<Peer> findIn(
        const QSqlDatabase& owned, QThread* owner, const QString& address, int type, bool* failed);

    void emitDbError(const QSqlError& error);
    /// Replays the rows of one journal; false when the journal could not be read. Database
    /// failures go to @p failures, told once the caller has let the lock go. The rows of one
    /// record go one after the other: a row waits while an earlier row of its record is
    /// queued or a command of its record is under way (the user's own, or a replay's), and
    /// runs once that one has succeeded, with the record as that one left it (the UID a save
    /// gave the card, for a removal that follows it).
    template <typename Table, typename Journal>
    bool replay(const QSharedPointer<Kestrune::Mail::Mailbox>& folder, bool group, QVector<QSqlError>& failures);
    /// Whether a command of the contact (or, with @p group, the group) of local key @p iid
    /// has started its journal row and not finished.
    bool isRecordChanging(qint64 iid, bool group) const;
    /// The addresses of the contacts of @p changes that are saved or removed (by local key,
    /// lower case), and the replayable removals of each address (journal key and local key);
    /// false on a failed read (the table's last error).
    template <typename Table>
    bool removalAddresses(const Table& table, const QVector<QSharedPointer<OfflineChange>>& changes,
        QHash<qint64, QString>& addresses, QHash<QString, QVector<QPair<qint64, qint64>>>& removals) const;

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    bool m_tablesReady = false;
    bool m_initialized = false;
    OfflineChangeReplay<UniquePeer, AbstractCommand> m_replay;
    /// The address-book commands made and not yet finished (see trackCommand()).
    QSet<PeerCommand*> m_commands;
    /// Folders whose replay waits for the end of the folder's card reads.
    QSet<QString> m_replayAfterReads;
    /// Folders with rows that wait for an earlier row of their record.
    QSet<QString> m_replayAfterSuccess;
};
