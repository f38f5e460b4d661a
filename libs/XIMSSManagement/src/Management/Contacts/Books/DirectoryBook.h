#pragma once

#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Types/Contacts/DirectoryPeer.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <memory>

class AbstractCommand;
class DirectoryBookFolderDbProvider;
class DirectoryBookReader;
class DirectoryPeerDbProvider;
class DirectoryPeerDbProviderOffline;
class OfflineChange;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account's directory books: every dataset that the server lists under the account's own
/// dataset path ("~address/") is a folder (table "DirectoryBookFolder") whose records are read
/// by its DirectoryBookReader into table "DirectoryBook". A folder the server no longer lists
/// goes with its records. When a folder has been read, the directory commands queued for it
/// while offline are replayed.
///
/// Locks: the book holds its lock while it opens or closes its readers; the readers' signals
/// reach the book queued, on its thread, after the reader has let go of its own lock, so the
/// two locks are only ever taken book first.
class DirectoryBook : public QObject, public ContactBooks
{
    Q_OBJECT

public:
    DirectoryBook(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent = nullptr);
    ~DirectoryBook() override;

    /// Makes every contacts plug-in created from now on hold directory books. Idempotent.
    static void registerBook();

    void intialize();
    /// Opens every reader and lists the datasets.
    void onConnected();
    void onRestored() { onConnected(); }
    void onDisconnected();
    QSharedPointer<Kestrune::Mail::Mailbox> folder(const QString& name) const;
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> folders() const;
    QStringList directoryGroups() const;
    DirectoryBookReader* readerOf(const QString& name) const;
    /// Replays the folder's queued directory commands.
    void syncPeerActions(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// The command that replays a journal row ("DirectoryPeerAdd", "DirectoryPeerChange",
    /// "DirectoryPeerDelete"), with the row attached; null for another name.
    AbstractCommand* createPeerCommand(QSharedPointer<OfflineChange> change, QSharedPointer<UniquePeer> record);
    /// Marks a record whose command runs now (not a replay), so that a replay that starts
    /// meanwhile does not send its journal row a second time.
    void setLive(int iid, bool live);
    /// Inserts a record and announces it (addedPeer()); false for a null record or when the
    /// row could not be written (reported).
    bool tryStoreLocal(QSharedPointer<DirectoryPeer> record);
    bool tryRemoveLocal(QSharedPointer<DirectoryPeer> record);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

    // ContactBooks
    void initializeBooks() override { intialize(); }
    void booksConnected() override { onConnected(); }
    void booksDisconnected() override { onDisconnected(); }
    bool booksInMessage(QSharedPointer<InMessageBase>) override { return false; }
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const override { return {}; }
    bool tryStoreLocal(QSharedPointer<UniquePeer>, QSharedPointer<Kestrune::Mail::Mailbox>) override { return false; }
    /// A directory record made here for @p folder (one of the book's datasets), whose add
    /// @p command journals: the record's row and the command's journal row commit together,
    /// then the record is announced. False (the command has ended or is deleted) for another
    /// record, an unknown folder or when nothing could be written.
    bool tryStoreLocalFor(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder,
        AbstractCommand* command) override;
    QSharedPointer<Peer> findStoredPeer(const QString&, int) const override { return {}; }

Q_SIGNALS:
    void addedFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void removedFolder(QString name);
    void updatedFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void addedPeer(QSharedPointer<Peer> peer);
    void updatedPeer(QSharedPointer<Peer> peer);
    void removedPeer(QSharedPointer<Peer> peer);
    void error(NotificationError error);

public Q_SLOTS:
    Q_INVOKABLE void createReader(const QString& name, QSharedPointer<Kestrune::Mail::Mailbox> folder);
    /// Drops a dataset locally: its records, its folder row and its reader.
    void removeLocalFolder(const QString& name);

private:
    void onDatasetsListed(bool success, const QVector<QString>& names);
    void reportDbError(const QSqlError& error);
    /// The row of tryStoreLocal() alone, for a caller that commits it with more.
    bool insertRecord(const QSharedPointer<DirectoryPeer>& record);

    mutable QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    std::unique_ptr<DirectoryPeerDbProviderOffline> m_queue;
    std::unique_ptr<DirectoryBookFolderDbProvider> m_folders;
    std::unique_ptr<DirectoryPeerDbProvider> m_records;
    QMap<QString, DirectoryBookReader*> m_readers;
    QHash<int, int> m_live; ///< record IID to the number of its commands running
    OfflineChangeReplay<DirectoryPeer, AbstractCommand> m_replay;
};
