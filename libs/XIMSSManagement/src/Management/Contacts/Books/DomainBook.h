#pragma once

#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Agent/Modules/Contacts/DirectoryBookInfo.h"
#include "Contacts/Books/DomainFolder.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Types/Contacts/DomainPeer.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <memory>

class DomainBookReader;
class DomainFolderDbProvider;
class DomainPeerDbProvider;
class InMsg_IqRead;
class Transaction;
class TransactionQueue;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account's domain directory: the folders that the contact settings name ("DirectoryBooks"),
/// each mirrored from the server's directory into table "DomainBook" by its DomainBookReader,
/// one directory request of the book at a time. A folder is read at most once a calendar day
/// (or when the user asks, refreshFolder()), and only while the domain directory is enabled
/// ("EnableDomainBooks"); the plug-in starts the book once the server preferences have been
/// read. The book also keeps other users' account rights ("accountRightsGet") and takes the
/// photos of domain entries from the vCards the server sends.
///
/// Threads: the book lives on the contacts plug-in's thread and uses its connection only
/// there; vCard answers from the agent's worker are handed to that thread.
class DomainBook : public QObject, public ContactBooks
{
    Q_OBJECT

public:
    DomainBook(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent = nullptr);
    ~DomainBook() override;

    /// Makes every contacts plug-in created from now on hold a domain directory. Idempotent.
    static void registerBook();

    /// Loads the stored folders and makes their readers; reads nothing.
    void initialize();
    /// The stored folders as (name, base DN), in the order of their rows.
    QVector<DirectoryBookInfo> localFolders();
    /// The folders of the readers, in the order of their names.
    QVector<QSharedPointer<Kestrune::Mail::Mailbox>> folders() const;
    void setEnableDomainBook(bool enabled);
    /// Sends the rights requests asked for while offline and brings every folder up to date.
    void onConnected();
    void onRestored() { onConnected(); }
    /// Closes every reader and drops the directory requests not started yet.
    void onDisconnected();
    bool canRefreshFolder(const QString& name) const;
    /// Reads the folder again from its first page, unless it is being read.
    void refreshFolder(const QString& name);
    void requestAccountRights(const QString& userName);
    QString accountRights(const QString& userName) const;
    /// Takes vCard answers ("iqRead" with a card) and updates the photos of the entries of
    /// that address. Any thread.
    void processInMessage(QSharedPointer<InMessageBase> message);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;
    DomainBookReader* readerOf(const QString& name) const;

    // ContactBooks
    void initializeBooks() override { initialize(); }
    /// Nothing: the plug-in starts the book when the server preferences have been read.
    void booksConnected() override { }
    void booksDisconnected() override { onDisconnected(); }
    bool booksInMessage(QSharedPointer<InMessageBase> message) override;
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const override { return {}; }
    bool tryStoreLocal(QSharedPointer<UniquePeer>, QSharedPointer<Kestrune::Mail::Mailbox>) override { return false; }
    QSharedPointer<Peer> findStoredPeer(const QString&, int) const override { return {}; }

Q_SIGNALS:
    void addedFolder(QSharedPointer<DomainFolder> folder);
    void removedFolder(QSharedPointer<DomainFolder> folder);
    void folderStateChanged(const QString& folder);
    void deletedPeers(const QVector<QSharedPointer<DomainPeer>>& peers);
    void insertOrUpdatePeerList(const QVector<QSharedPointer<DomainPeer>>& peers);
    void error(const NotificationError& error);

public Q_SLOTS:
    void createFolderLocal(const DirectoryBookInfo& info);
    void removeFolderLocal(const DirectoryBookInfo& info);

private:
    DomainBookReader* createReader(const QSharedPointer<DomainFolder>& folder);
    /// The daily rule: a folder never listed, or last listed before today, is read.
    void syncDomainBook(DomainBookReader* reader);
    void startRightsRequest(const QString& userName);
    void onTransactionFinish(Transaction* transaction);
    void applyVCard(const QSharedPointer<InMsg_IqRead>& answer);
    void reportDbError(const QSqlError& error, bool critical);

    mutable QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    /// Guards m_readers for the lookups (folders(), readerOf(), canRefreshFolder()), and nothing
    /// else: a leaf, so that a slot of a reader's signal (emitted under the reader's lock) may
    /// look a folder up. The map changes under m_mutex as well, so the book's own code that
    /// holds m_mutex reads it without this one. A reader leaves the map before it is deleted.
    mutable QMutex m_readersLock;
    QMap<QString, DomainBookReader*> m_readers;
    std::unique_ptr<TransactionQueue> m_queue;
    QStringList m_pendingRights;
    QMap<QString, QString> m_rights;
    std::unique_ptr<DomainPeerDbProvider> m_peers;
    std::unique_ptr<DomainFolderDbProvider> m_folders;
    bool m_enabled = false;
};
