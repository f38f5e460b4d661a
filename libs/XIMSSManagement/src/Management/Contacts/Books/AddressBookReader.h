#pragma once

#include "Folders/FolderReader.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/UniquePeer.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <optional>

class InMsg_FolderMessage;
class QSqlError;
class Transaction;

/// The reader of one personal address book (a server folder of class "IPF.Contact"): it turns
/// the folder reports that the folder framework hands it into contacts and groups, reads each
/// reported card in full with one folder read, and keeps the "AddressBook" and
/// "AddressBookGroup" rows of the account's contacts database in step with the server.
///
/// When the folder is opened its stored rows go to state 6 (to be confirmed); every card the
/// server reports is stored again in state 5. A row that is still in state 6 after the read is
/// checked alone when a list shows it (fetchHeadersFor): a one-item browse without a report
/// deletes it.
///
/// Threads: the reports and the request completions arrive on the account's worker; every
/// step that touches the database runs on the reader's own thread (the address book's), queued
/// in arrival order, so the connection is used by that thread only. One recursive mutex (the
/// framework's) guards the members. The signals come from the reader's thread.
class AddressBookReader : public FolderReader
{
    Q_OBJECT

public:
    AddressBookReader(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
        QSharedPointer<Kestrune::Mail::Mailbox> folder, QObject* parent);
    ~AddressBookReader() override;

    /// Counts the folder's stored contacts and groups. Only the first call does anything.
    void initFromDb() override;
    QString folderClass() const override { return QStringLiteral("IPF.Contact"); }

    /// Writes a contact or group made or changed here before its save runs: a record whose IID
    /// has no row is inserted in state 1, a stored one updated in state 3. False for other
    /// records and on a database failure.
    bool tryStoreLocal(QSharedPointer<UniquePeer> record);
    /// The two halves of tryStoreLocal(): the row alone, which a caller may write in a
    /// transaction of its own (with the record's journal row); and, once that is committed,
    /// the announcement of the record, added or updated as the write said (true: added).
    std::optional<bool> writeLocal(QSharedPointer<UniquePeer> record);
    void announceLocal(QSharedPointer<UniquePeer> record, bool added);
    /// Deletes a contact or group row with its journal rows, in one transaction.
    bool remove(QSharedPointer<UniquePeer> record);
    /// Checks one row in state 6 against the server with a one-item browse.
    void fetchHeadersFor(QSharedPointer<UniquePeer> record);
    /// True while cards reported by the server are still being read in full.
    bool isReadingCards() const;

Q_SIGNALS:
    void fileRemoved(QSharedPointer<Peer> record);
    void fileAdded(QSharedPointer<Peer> record);
    /// A null record stands for a change of many rows of the folder.
    void fileUpdated(QSharedPointer<Peer> record);

public Q_SLOTS:
    /// Stores the reported records that have rows as confirmed and, while connected, reads the
    /// card of every reported record.
    void savePackage();

protected:
    bool updateFolderDB() override;
    void readDetails(QSharedPointer<InMsg_FolderReport> report) override;
    void removeItem(QSharedPointer<InMsg_FolderReport> report) override;
    bool updateAllToLoadingServer() override;

private:
    bool isConnected() const;
    void emitDbError(const QSqlError& error);
    void checkCompletion();
    /// The card of @p uid is stored, or gone from the server: it no longer holds the folder's
    /// stored UID mark back.
    void cardSettled(int uid);
    /// The stored contact or group of message @p uid of the folder; null when there is none or
    /// the read failed (then reported).
    QSharedPointer<UniquePeer> selectPeerFromDb(int uid);
    /// The local key and the state of that stored contact or group, read without the row.
    struct StoredKey
    {
        qint64 iid = -1; ///< -1: none is stored (or the read failed, then reported)
        int state = 0;
    };
    StoredKey selectKeyFromDb(int uid);
    bool insertIntoDb(const QSharedPointer<UniquePeer>& record);
    bool updateInDb(const QSharedPointer<UniquePeer>& record);
    /// Stores a record read in full: its row updated (same IID), the row of the queued save
    /// that stored the card (@p saveId, see AddressBookSave), or a new row.
    void addFile(const QSharedPointer<UniquePeer>& record, const QString& saveId);
    /// When @p saveId is the id of a queued save of this folder, books that save done with
    /// the card's UID on its record (the save reached the server, its answer did not reach
    /// us) and returns that record; null otherwise or on a database failure (reported).
    QSharedPointer<UniquePeer> adoptSavedCard(const QSharedPointer<UniquePeer>& card, const QString& saveId);
    void onDetailsRead(Transaction* transaction, QSharedPointer<QString> saveId);
    void onFinishedRead();
    void processPeerFolderReport(QSharedPointer<InMsg_FolderReport> report);
    void onPeerFolderBrowse(Transaction* transaction, bool reported);

    bool m_initialized = false;
    QSqlDatabase m_database;
    QVector<QSharedPointer<UniquePeer>> m_package;
    QList<Transaction*> m_pendingReads;
    QList<int> m_browsedUids;
    /// The UIDs of the cards reported and not stored yet (how often each is on its way): the
    /// folder's stored UID mark stays below the least of them, so that a start after an end
    /// before they were stored (a kill, a read cut by the connection) lists them again.
    QMap<int, int> m_unstored;
};
