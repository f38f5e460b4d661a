#pragma once

// The contact list of an account (or of the local address book) over the full-book view of a
// contacts database. It never reads the whole list: it counts the matching contacts, makes
// that many empty rows, and loads a row's page of at most 20 contacts when a view asks for the
// row. Counting and pages run on two pools of one thread each, on read-only clones of the
// connection. Contacts the books add, change or remove are applied to the rows it holds.
// Its accessors ask nothing of the server: the rows the views show are checked there through
// the model's prefetcher.

#include "Contacts/Tables/FullBookDbProvider.h"
#include "Models/CountSelector.h"
#include "Models/FetchMoreSelector.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <QSqlDatabase>
#include <QThreadPool>
#include <QVector>
#include <memory>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class ContactsManager;
class DBErrorInfo;
class SelectorCancellation;
class VisibleRowsPrefetcher;

/// What the contact lists share: the search text, the folder filter, the model's own read-only
/// connection, four columns (name, e-mail, company, phone), and the roles of their rows.
class BaseContactsPeerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        PeerItem = Qt::UserRole + 1, ///< QSharedPointer<ContactPeerItem>
        PeerObject, ///< the full record, QSharedPointer<Peer>
        DisplayName,
        PeerString,
        FolderName,
        PeerObjectPeerType, ///< ContactPeerItem::PeerType
        isLoadedData,
        PeerItemPointer, ///< ContactPeerItem*
        rHasChildEntries,
        rIsChildEntry,
        rIsGroupEntry,
        rIsEmailEntry,
        rEmailEntryType,
    };
    Q_ENUM(Roles)

    /// Opens a read-only clone of @p database for the model's own reads (GUI thread only).
    BaseContactsPeerModel(ContactsManager* manager, const QSqlDatabase& database, QObject* parent);
    ~BaseContactsPeerModel() override;

    QString findString() const { return m_findString; }
    bool flagFindEverywhere() const { return m_findEverywhere; }
    /// Nothing is queried; the owner calls select(). An empty text clears the flag.
    void setFindString(const QString& text, bool everywhere);
    Q_INVOKABLE QString filterFolderName() const;
    /// Restricts the list to @p folder (null: every folder) from the next select().
    Q_INVOKABLE void setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder);

    /// The item's full record, built from the model's connection and attached the first time.
    QSharedPointer<Peer> getOrCreatePeerIfNeeded(QSharedPointer<ContactPeerItem> item) const;
    /// A contact or group of an address book that waits to be confirmed by the server
    /// (state 6) is checked there through its book (which sends one check while one runs).
    /// Returns whether it waited. The views ask this for the rows they show through
    /// prefetcher(); data() asks nothing of the server.
    bool checkOnServerIfNeeded(const QSharedPointer<ContactPeerItem>& item);
    /// Calls checkOnServerIfNeeded() for the top-level rows the views show (VisibleRowsWatcher).
    VisibleRowsPrefetcher* prefetcher() const;
    /// The item of a top-level row; null for a row not loaded yet (its page is then read from
    /// the local store). Asks nothing of the server.
    virtual QSharedPointer<ContactPeerItem> fetchPeer(const QModelIndex& index) const = 0;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    /// The child entry an index of a child row stands for; null for a top-level index.
    static const ChildEntryPeerItem* childEntryOf(const QModelIndex& index);
    QSqlDatabase database() const { return m_database; }
    ContactsManager* manager() const;
    QSharedPointer<Kestrune::Mail::Mailbox> filterFolder() const { return m_filterFolder; }
    /// What the prefetcher asks of the server for a shown top-level row: by default
    /// checkOnServerIfNeeded(). Returns whether the row waits for an answer.
    virtual bool prefetchRow(int row);

private:
    QVariant childData(const QModelIndex& index, int role) const;

    QSqlDatabase m_database;
    QSharedPointer<Kestrune::Mail::Mailbox> m_filterFolder;
    QString m_findString;
    bool m_findEverywhere = false;
    QPointer<ContactsManager> m_manager;
    VisibleRowsPrefetcher* m_prefetcher = nullptr;
};

class PeerCountSelector : public CountSelector<ContactPeerItem>
{
public:
    using CountSelector<ContactPeerItem>::CountSelector;

protected:
    DbProvider<ContactPeerItem>* createDbProvider(const QSqlDatabase& clone) override;
};

class PeerFetchMoreSelector : public FetchMoreSelector<ContactPeerItem>
{
public:
    using FetchMoreSelector<ContactPeerItem>::FetchMoreSelector;
    /// A page in name order that starts @p skip rows after the row @p after (a row already
    /// read before it); without a valid @p after the skip counts from the first row.
    PeerFetchMoreSelector(const QSqlDatabase& database, const QString& filter, const QList<QVariant>& values,
        int offset, int limit, const FullBookDbProvider::RowKey& after, int skip);

protected:
    DbProvider<ContactPeerItem>* createDbProvider(const QSqlDatabase& clone) override;
    /// Pages in name order merge the books along their name indexes (FullBookDbProvider).
    QString pageQuery(const DbProvider<ContactPeerItem>& provider, QList<QVariant>& values) const override;

private:
    FullBookDbProvider::RowKey m_after;
    int m_skip = -1;
};

class ContactsPeerModel : public BaseContactsPeerModel
{
    Q_OBJECT

public:
    /// A row's identity: its IID in its book.
    struct UniquePeerKey
    {
        int iid = -1;
        ContactPeerItem::PeerType type = ContactPeerItem::Unknown;
        bool operator<(const UniquePeerKey& other) const
        {
            return type != other.type ? int(type) < int(other.type) : iid < other.iid;
        }
        bool operator==(const UniquePeerKey& other) const { return iid == other.iid && type == other.type; }
        friend uint qHash(const UniquePeerKey& key, uint seed = 0)
        {
            return qHash(qMakePair(key.iid, int(key.type)), seed);
        }
    };

    static constexpr int PageSize = 20;

    ContactsPeerModel(ContactsManager* manager, const QSqlDatabase& database, QObject* parent = nullptr);
    ~ContactsPeerModel() override;

    /// The contact list of @p agent's account, over its contacts database.
    static ContactsPeerModel* createContactsPeerModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
    /// The list of the local address book: no account, its database's current connection,
    /// no book signals.
    static ContactsPeerModel* createLocalContactsPeerModel(QObject* parent);

    /// True while a count runs.
    bool isSelected() const;
    /// The most rows that keep their contact once read (5000 unless set; at least one page):
    /// past it the rows farthest from the page read last are emptied again (dataChanged) and
    /// read anew when a view comes back to them, so that memory stays flat in the book's size.
    void setLoadedRowsLimit(int rows) { m_loadedRowsLimit = std::max(rows, PageSize); }
    /// The rows that hold their contact now.
    int loadedRowCount() const { return m_rowIndex.size(); }
    QSharedPointer<ContactPeerItem> fetchPeer(const QModelIndex& index) const override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    Q_INVOKABLE int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The condition of the current search text and folder, with its bound values.
    /// With @p indexed (and the database's search table there) a search text also narrows the
    /// rows down through ContactSearchTable first; the rows that pass are the same.
    void createFilterStringWithValues(QString& condition, QList<QVariant>& values, bool indexed = true) const;
    /// Whether the list of the current search text and folder holds a contact of address
    /// @p peer, loaded or not (asked of the database; loads no page).
    bool containsPeer(const QString& peer) const;
    /// The top-level row of @p item itself (the same object, not an equal one); -1 if none.
    int rowOfItem(const ContactPeerItem* item) const;

public Q_SLOTS:
    /// Counts the contacts of the current search text and folder anew; the rows follow.
    void select();

    void insertPeer(QSharedPointer<Peer> peer);
    void updatePeer(QSharedPointer<Peer> peer);
    void deletePeer(QSharedPointer<Peer> peer);
    void insertOrUpdatePeer(QSharedPointer<DomainPeer> peer);
    void insertPeers(const QVector<QSharedPointer<DomainPeer>>& peers);
    void updatePeers(const QVector<QSharedPointer<DomainPeer>>& peers);
    void deletePeers(const QVector<QSharedPointer<DomainPeer>>& peers);
    void insertOrUpdatePeerList(const QVector<QSharedPointer<DomainPeer>>& peers);
    /// The address-book rows of @p folderName in state 4 or 5 go to state 6.
    void updateAllToNeedSyncServer(const QString& folderName);

    void loadContact(int offset, int count, const QVector<QVariant>& items);

Q_SIGNALS:
    void selectStarted();
    void selectFinished();
    void dbError(const DBErrorInfo& error);

private:
    struct Running
    {
        QRunnable* selector = nullptr;
        QSharedPointer<SelectorCancellation> cancellation;
        int offset = 0;
        int limit = 0;
    };

    bool prefetchRow(int row) override;
    void stop(QThreadPool& pool, Running& running);
    void startPage(int row) const;
    bool checkPeerByFilter(const QSharedPointer<ContactPeerItem>& item) const;
    void insertPlaceholder(const QString& displayName);
    bool rowInRange(int row) const;
    /// Empties the loaded rows outside the loaded-rows limit around @p first..@p last once more
    /// rows than that hold their contact (their child rows go first).
    void trimLoadedRows(int first, int last);
    static UniquePeerKey keyOf(const ContactPeerItem& item) { return { item.iid(), item.type() }; }

    FullBookDbProvider* m_provider = nullptr;
    mutable QVector<QSharedPointer<ContactPeerItem>> m_rows;
    mutable QMap<UniquePeerKey, int> m_rowIndex;
    Running m_count;
    mutable Running m_page;
    mutable QThreadPool m_countPool;
    mutable QThreadPool m_pagePool;
    int m_lastDomainIid = 0;
    int m_counting = 0; // count selectors started and not yet gone
    bool m_starting = false; // within select()
    bool m_recount = false; // a row came while a count was under way: count again after it
    // Whether the latest count's result is in (its selector goes only later): a row that
    // comes after it is inserted, not left to a count that has already given its result.
    std::shared_ptr<bool> m_countApplied;
    bool m_searchIndexed = false; // the database has its search table (looked at by select())
    // Loaded rows whose name changed after their page: no longer where the order puts them, so
    // no page starts from them.
    mutable QSet<UniquePeerKey> m_movedRows;
    int m_childlessRow = -1; // a row whose child rows are being replaced
    int m_loadedRowsLimit = 5000;
};
