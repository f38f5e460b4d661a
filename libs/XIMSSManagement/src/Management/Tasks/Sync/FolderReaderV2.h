#pragma once

#include <functional>
#include <optional>

#include "Folders/FolderReaderInterface.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/MailboxSync.h"
#include "Types/Mail/Mailbox.h"

#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class Transaction;

/// Keeps the local copy of one server folder up to date by mailbox synchronisation: each
/// round asks for the changes since the synchronisation ID the folder row holds, fetches
/// the added and updated objects, and then, in this order, removes the stale rows, writes
/// the fetched objects and stores the new synchronisation ID; rounds repeat while the
/// server has more. While the folder is open, the server's "notify" reports start a live
/// folder synchronisation whose changes are stored one by one.
///
/// The class knows folders, UIDs and requests, not the objects: a subclass parses, stores
/// and announces them. The stored synchronisation ID never runs ahead of the stored rows: a
/// round whose objects could not all be fetched, or whose commit failed, ends in the Error
/// state without storing it, and the next open() asks for the same changes again.
/// A chain of rounds asked from the beginning (the first, or after the server forgot the
/// stored ID) learns no removals: the stored objects it does not list are removed at its end,
/// and an older version stored under another UID as its new one is written. An object
/// the subclass cannot parse can never be stored; it is dropped from its round with a
/// warning, so that it does not hold the folder back for good.
///
/// Threads: transaction completions and folder reports reach the reader on the account's
/// worker thread, where all its lists live; open() and close() only change the state and
/// start a request.
class FolderReaderV2 : public FolderReaderInterface
{
    Q_OBJECT

public:
    /// (origUid, uid): the object's UID across versions and its UID in the folder view.
    struct ObjectUid
    {
        qint32 origUid = 0;
        qint32 uid = 0;
        bool operator==(const ObjectUid& other) const { return origUid == other.origUid && uid == other.uid; }
    };
    using FolderMessagePtr = QSharedPointer<InMsg_FolderMessage>;
    using MailboxPtr = QSharedPointer<Kestrune::Mail::Mailbox>;
    using MailboxSyncTran = tran_MailboxSync;

    /// @p clientId must not be empty (the account's client ID, sent with every round).
    FolderReaderV2(Kestrune::Environment::XIMSSAgent* agent, MailboxPtr mailbox, const QString& clientId,
        const QString& folderClass, QObject* parent);

    /// Opens the folder when it is Closed, TryClose or Error; without a client id the state
    /// becomes Error.
    void open() override;
    void close() override;
    void initFromDb() override { }
    /// A "notify" report starts a live folder synchronisation; other reports are ignored.
    void processFolderReport(QSharedPointer<InMsg_FolderReport> report) override;

Q_SIGNALS:
    void removeByUid(const QString& mailbox, int uid);
    void removeByOrigUid(const QString& mailbox, int origUid);
    void removeByOrigUidPackage(const QString& mailbox, const QList<qint32>& origUids);

protected:
    // Live changes, each stored and announced on its own.
    virtual void folderReportAdd(FolderMessagePtr message, qint32 origUid) = 0;
    virtual void folderReportUpdate(FolderMessagePtr message, qint32 origUid) = 0;
    virtual void folderReportRemoved(qint32 uid) = 0;
    /// The origUID stored for a view UID; -1 when there is none.
    virtual qint32 getOrigUidFromUid(qint32 uid) = 0;
    /// Every object the folder's rows hold, read on the storing thread; nothing when they
    /// cannot be read. A round that starts over from the beginning compares them with what the
    /// server lists.
    virtual std::optional<QList<ObjectUid>> storedObjects() = 0;

    // The steps of a round.
    /// Parses one fetched object and keeps it until the round commits.
    virtual bool parseAndCacheObject(FolderMessagePtr message, qint32 origUid) = 0;
    virtual bool purgeStaleObjectsFromDisk(const QList<int>& origUids) = 0;
    /// Writes the objects of the round; false when any of them was not written.
    virtual bool saveObjectsToDisk() = 0;
    /// Stores @p mailbox (a copy of the folder with the new synchronisation ID).
    virtual bool saveSyncIdToDisk(MailboxPtr mailbox) = 0;
    /// Runs the three writes of a round's end (purge, objects, ID) as one database
    /// transaction, so that a round's rows and its ID are stored together or not at all: a
    /// kill or failure in between would keep the rows without the ID, and the next round,
    /// asking with the old ID, would store its added objects a second time. True when @p steps
    /// returned true and were committed. The default runs them as they are.
    virtual bool commitRound(const std::function<bool()>& steps) { return steps(); }
    virtual void emitAddedPackage() = 0;
    /// Forgets the objects cached for a round that did not commit.
    virtual void discardCachedObjects() { }

    QStringList viewFields() const { return m_viewFields; }
    void setViewFields(const QStringList& fields) { m_viewFields = fields; }
    QString clientId() const { return m_clientId; }

private:
    void sendOpen(bool reopen);
    void onFolderOpen(Transaction* transaction);
    /// A round; @p continues for the next of a chain whose server had more to report.
    void doMailboxSync(bool continues = false);
    /// A round of a chain that started over: the stored versions the server lists under
    /// another UID and, at the chain's end, the stored objects it no longer lists, added to
    /// the round's stale objects. False when the stored objects cannot be read.
    bool addStoredStaleObjects();
    void onMailboxSyncReport(QSharedPointer<InMsg_MailboxSyncReport> report);
    void onMailboxSync(MailboxSyncTran* transaction);
    void startFetchingObjects();
    void onFolderMessage(FolderMessagePtr message, const ObjectUid& object);
    void onFolderRead(Transaction* transaction, const ObjectUid& object);
    void checkIfSyncIsFinished();
    bool commitChanges();
    bool saveSyncIdToDiskImpl();
    /// Ends the round without storing anything more.
    void failRound(const QString& reason);
    void onFolderSync(Transaction* transaction);
    void onFolderReport(QSharedPointer<InMsg_FolderReport> report);
    void onFolderClose(Transaction* transaction);

    QStringList m_viewFields;
    QString m_clientId;
    QString m_folderClass;
    QList<QSharedPointer<InMsg_FolderReport>> m_pendingReports;
    QList<ObjectUid> m_objectsToFetch;
    QList<int> m_staleObjects;
    QString m_newSyncId = QStringLiteral("0");
    /// The chain of rounds under way asked from the beginning (ID "0": the first sync, or the
    /// server forgot the stored ID). The server then reports only what it holds, no removals:
    /// the stored objects it does not list are stale, and its intermediate IDs are not stored,
    /// so that a chain cut short starts over again.
    bool m_startedOver = false;
    /// The origUIDs the chain that started over has listed so far.
    QSet<qint32> m_listed;
    /// The objects listed in the current round, as the server reported them.
    QList<ObjectUid> m_roundListed;
    bool m_hasMore = false;
    /// Counts rounds, so that the answers of an abandoned round change nothing.
    int m_round = 0;
};
