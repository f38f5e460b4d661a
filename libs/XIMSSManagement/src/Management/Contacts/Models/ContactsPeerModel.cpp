/*
 * Serves stored contacts as a two-level item model whose rows are loaded only when a view needs
 * them. select() empties the list and counts the matches of the search text and folder on a worker
 * thread; the count fills m_rows with that many null placeholders. Reading a placeholder leads
 * from fetchPeer() to startPage(), whose rows loadContact() stores before trimLoadedRows() empties
 * distant ones. m_rowIndex maps each loaded contact's key to its row, so every change that shifts
 * m_rows must shift it too. The insert, update and delete slots patch this cache without counting
 * again, except when a count is still under way.
 */
#include "Contacts/Models/ContactsPeerModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Tables/ContactPeerFabric.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Models/RowRuns.h"
#include "Models/SelectorCancellation.h"
#include "Models/VisibleRowsPrefetcher.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/ExtendedPeer.h"

#include <QDebug>
#include <QFont>
#include <QRegularExpression>

#include <utility>

namespace {

const QSize AvatarSize(24, 24);

QFont listFont(bool bold)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(12);
    if (bold) {
        font.setWeight(57);
    }
    return font;
}

// LIKE with "/" as its escape character: the text's own "%", "_" and "/" match themselves.
QString likeContains(const QString& text)
{
    return ContactSearchTable::containsPattern(text);
}

void outOfRange(int row, int count)
{
    qCritical().noquote() << QStringLiteral("ContactsPeerModel cache index %1 out of range %2").arg(row).arg(count);
}

} // namespace

// --- BaseContactsPeerModel ---------------------------------------------------------------

BaseContactsPeerModel::BaseContactsPeerModel(ContactsManager* manager, const QSqlDatabase& database, QObject* parent)
    : QAbstractItemModel(parent)
    , m_manager(manager)
{
    // Registered by name so that values of these types can travel through queued signal
    // connections.
    qRegisterMetaType<QSharedPointer<ContactPeerItem>>("QSharedPointer<ContactPeerItem>");
    qRegisterMetaType<ContactPeerItem::PeerType>("ContactPeerItem::PeerType");
    qRegisterMetaType<ContactPeerItem*>("ContactPeerItem *");
    m_prefetcher = new VisibleRowsPrefetcher(this, [this](int row) { return prefetchRow(row); });
    // An account without a contacts database (no plug-in, or no database folder yet) gives an
    // empty list; a database that cannot be cloned is reported.
    if (database.isValid()) {
        // The model works on a connection of its own, which the destructor can remove without
        // touching the caller's.
        m_database = AppUtils::Database::openCloneDatabase(database, true);
        if (!m_database.isValid()) {
            qCritical().noquote()
                << QStringLiteral("Failed to clone database! Error: %1").arg(m_database.lastError().text());
        }
    }
}

BaseContactsPeerModel::~BaseContactsPeerModel()
{
    // The name is read before the handle is dropped, and the handle is dropped before the removal,
    // because Qt wants no QSqlDatabase copy in use when a connection is removed.
    const QString name = m_database.connectionName();
    m_database = QSqlDatabase();
    if (!name.isEmpty()) {
        AppUtils::Database::removeDbConnections(name);
    }
}

ContactsManager* BaseContactsPeerModel::manager() const
{
    return m_manager;
}

void BaseContactsPeerModel::setFindString(const QString& text, bool everywhere)
{
    m_findString = text;
    // Searching everywhere needs a text: setFindString("", true) stores false, so the folder
    // filter applies again once the search field is cleared.
    m_findEverywhere = !text.isEmpty() && everywhere;
}

QString BaseContactsPeerModel::filterFolderName() const
{
    return m_filterFolder ? m_filterFolder->fullName() : QString();
}

void BaseContactsPeerModel::setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder)
{
    // A null folder lifts the filter, since filterFolderName() is then empty and adds no
    // condition.
    m_filterFolder = std::move(folder);
}

// Builds the full record the first time it is needed and keeps it on the item. A failed attempt is
// not remembered, so the next call tries again. The work is done on the calling thread through the
// model's own connection.
QSharedPointer<Peer> BaseContactsPeerModel::getOrCreatePeerIfNeeded(QSharedPointer<ContactPeerItem> item) const
{
    if (!item) {
        return {};
    }
    if (!item->peerObject()) {
        const QSharedPointer<Peer> record = ContactPeerFabric::createPeer(item, m_database);
        if (record) {
            item->setPeerObject(record);
        }
    }
    return item->peerObject();
}

// Returns true only when a request to the server was really sent. Roster, domain and other items
// are turned away first, as is a model without a manager, such as the local address book's.
bool BaseContactsPeerModel::checkOnServerIfNeeded(const QSharedPointer<ContactPeerItem>& item)
{
    if (!item || (item->type() != ContactPeerItem::AddressBook && item->type() != ContactPeerItem::AddressBookGroup)) {
        return false;
    }
    auto* book = m_manager ? qobject_cast<AddressBook*>(m_manager->getAddressBook()) : nullptr;
    if (!book) {
        return false;
    }
    const QSharedPointer<Peer> record = getOrCreatePeerIfNeeded(item);
    // Contacts and groups are separate record classes, so each is tried in turn. Only the state
    // osNeedSyncServer leads to a request; updateAllToNeedSyncServer() puts loaded rows back into
    // that state.
    if (const auto contact = record.dynamicCast<AddressPeer>();
        contact && contact->objectState() == Kestrune::Environment::osNeedSyncServer) {
        book->fetchHeadersFor(contact);
        return true;
    }
    if (const auto group = record.dynamicCast<AddressGroupPeer>();
        group && group->objectState() == Kestrune::Environment::osNeedSyncServer) {
        book->fetchHeadersFor(group);
        return true;
    }
    return false;
}

VisibleRowsPrefetcher* BaseContactsPeerModel::prefetcher() const
{
    return m_prefetcher;
}

// For a row that is still a placeholder, fetchPeer() only starts the page read and returns null,
// so nothing is asked of the server and the answer is false.
bool BaseContactsPeerModel::prefetchRow(int row)
{
    return checkOnServerIfNeeded(fetchPeer(index(row, 0)));
}

int BaseContactsPeerModel::columnCount(const QModelIndex&) const
{
    // Child rows have the same four columns. The dataChanged ranges further down name column 3 as
    // the last one and must follow a change made here.
    return 4;
}

// The internal pointer is what tells the levels apart: null for a top-level row, the child entry
// for a child row. The entry belongs to the parent's item, so such an index must not be used once
// that item is replaced or emptied.
const ChildEntryPeerItem* BaseContactsPeerModel::childEntryOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<const ChildEntryPeerItem*>(index.internalPointer()) : nullptr;
}

// Expects a child index: the entry is used without a null test because data() has already made
// sure of it.
QVariant BaseContactsPeerModel::childData(const QModelIndex& index, int role) const
{
    const ChildEntryPeerItem* entry = childEntryOf(index);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            return entry->displayName();
        }
        return index.column() == 1 ? QVariant(entry->value()) : QVariant();
    case Qt::FontRole:
        return listFont(index.column() == 0);
    case DisplayName:
        return entry->displayName();
    case PeerString:
        return entry->value();
    case PeerObjectPeerType:
        return QVariant::fromValue(ContactPeerItem::Unknown);
    case isLoadedData:
        return true;
    case rHasChildEntries:
        return false;
    case rIsChildEntry:
        return true;
    case rIsGroupEntry:
        return entry->isGroupEntry();
    case rIsEmailEntry:
        return entry->isEmailAddressEntry();
    default:
        return {};
    }
}

QVariant BaseContactsPeerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (childEntryOf(index)) {
        return childData(index, role);
    }
    // The font and the loaded flag are answered before fetchPeer(), so that asking for them does
    // not start a page read.
    if (role == Qt::FontRole) {
        return listFont(index.column() == 0);
    }
    if (role == isLoadedData) {
        return true;
    }
    const QSharedPointer<ContactPeerItem> item = fetchPeer(index.sibling(index.row(), 0));
    // A placeholder has nothing to show yet; the view reads the row again when the loaded page is
    // announced.
    if (!item) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return item->displayName();
        case 1:
            return item->peerName();
        default: {
            // Company and phone share this test: a record that is no ExtendedPeer leaves both
            // columns blank, although the phone itself comes from the item.
            const auto card = getOrCreatePeerIfNeeded(item).dynamicCast<ExtendedPeer>();
            if (!card) {
                return {};
            }
            return index.column() == 2 ? card->getOrganization() : item->phone();
        }
        }
    case Qt::DecorationRole: {
        if (index.column() != 0) {
            return {};
        }
        // The first painting of a row may have to build its record here, since the avatar is
        // looked up by record and not by item.
        const QSharedPointer<Peer> record = getOrCreatePeerIfNeeded(item);
        if (!record) {
            return {};
        }
        if (record.dynamicCast<AddressGroupPeer>()) {
            return AvatarStorage::instance()->groupAvatar(record->getPeer(), record->getDisplayName(), AvatarSize);
        }
        return AvatarStorage::instance()->avatarOf(record, AvatarSize);
    }
    case PeerItem:
        return QVariant::fromValue(item);
    case PeerObject:
        return QVariant::fromValue(getOrCreatePeerIfNeeded(item));
    case DisplayName:
        return item->displayName();
    case PeerString:
        return item->peerName();
    case FolderName:
        return item->folderName();
    case PeerObjectPeerType:
        return QVariant::fromValue(item->type());
    case PeerItemPointer:
        // A plain pointer that does not keep the item alive; a caller that holds on to the contact
        // should use PeerItem, which shares ownership.
        return QVariant::fromValue(item.data());
    case rHasChildEntries:
        return !item->childEntries().isEmpty();
    case rIsChildEntry:
    case rIsGroupEntry:
    case rIsEmailEntry:
        return false;
    default:
        return {};
    }
}

QVariant BaseContactsPeerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::FontRole) {
        return listFont(false);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Email");
    case 2:
        return tr("Company");
    case 3:
        return tr("Phone");
    default:
        return {};
    }
}

QHash<int, QByteArray> BaseContactsPeerModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(PeerItem, "peerItem");
    names.insert(DisplayName, "displayName");
    names.insert(PeerString, "peerString");
    return names;
}

// --- selectors ---------------------------------------------------------------------------

DbProvider<ContactPeerItem>* PeerCountSelector::createDbProvider(const QSqlDatabase& clone)
{
    // Gives the selector a provider on its own clone instead of the model's provider, because a Qt
    // database connection may only be used in the thread that opened it.
    return new FullBookDbProvider(clone);
}

DbProvider<ContactPeerItem>* PeerFetchMoreSelector::createDbProvider(const QSqlDatabase& clone)
{
    return new FullBookDbProvider(clone);
}

// Besides the row offset the selector carries a start key and the number of rows to skip after it.
// A negative skip means that the plain offset is used.
PeerFetchMoreSelector::PeerFetchMoreSelector(const QSqlDatabase& database, const QString& filter,
    const QList<QVariant>& values, int offset, int limit, const FullBookDbProvider::RowKey& after, int skip)
    : FetchMoreSelector<ContactPeerItem>(database, filter, QStringLiteral("\"DisplayName\""), values, offset, limit)
    , m_after(after)
    , m_skip(skip)
{
}

QString PeerFetchMoreSelector::pageQuery(const DbProvider<ContactPeerItem>& provider, QList<QVariant>& values) const
{
    // Continuing after a known row works only in the name order that the key describes; any other
    // ordering is paged by the base class.
    if (ordering() != QLatin1String("\"DisplayName\"")) {
        return FetchMoreSelector<ContactPeerItem>::pageQuery(provider, values);
    }
    return FullBookDbProvider::pageByNameQuery(
        filter(), filterValues(), limit(), m_skip < 0 ? offset() : m_skip, values, m_after);
}

// --- ContactsPeerModel -------------------------------------------------------------------

ContactsPeerModel::ContactsPeerModel(ContactsManager* manager, const QSqlDatabase& database, QObject* parent)
    : BaseContactsPeerModel(manager, database, parent)
{
    // One thread per pool keeps counts in sequence among themselves, and pages likewise, while a
    // page does not have to queue behind a count.
    m_countPool.setMaxThreadCount(1);
    m_pagePool.setMaxThreadCount(1);
    // The highest domain id stored at this moment; insertOrUpdatePeer() takes greater ids as new
    // contacts. this->database() is the model's clone, whereas the bare name would be the caller's
    // connection.
    m_lastDomainIid = DomainPeerDbProvider(this->database()).lastIid();
    m_provider = new FullBookDbProvider(this->database());
    m_searchIndexed = ContactSearchTable::exists(this->database());
}

ContactsPeerModel::~ContactsPeerModel()
{
    // Both queries are cancelled before either pool is waited for, and the waits make sure that no
    // worker is still running when the members go.
    stop(m_countPool, m_count);
    stop(m_pagePool, m_page);
    m_pagePool.waitForDone();
    m_countPool.waitForDone();
    // The provider was made on the model's connection, so it has to go before the base destructor
    // removes that connection.
    delete m_provider;
}

ContactsPeerModel* ContactsPeerModel::createContactsPeerModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    ContactsManager* manager = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    // Without an agent or a plug-in the database is invalid, and the result is a usable but empty
    // list.
    return new ContactsPeerModel(manager, manager ? manager->getDbEngine() : QSqlDatabase(), parent);
}

ContactsPeerModel* ContactsPeerModel::createLocalContactsPeerModel(QObject* parent)
{
    // Without a manager the prefetch paths return before asking the server anything about local
    // contacts.
    return new ContactsPeerModel(nullptr, LocalAddressBook::instance()->dbEngine(), parent);
}

// Counts the count selectors still alive, cancelled ones included until they are destroyed. A page
// being read does not make the list busy.
bool ContactsPeerModel::isSelected() const
{
    return m_counting > 0;
}

void ContactsPeerModel::stop(QThreadPool& pool, Running& running)
{
    if (!running.cancellation) {
        return;
    }
    // The cancellation outlives the selector; the pointer is only compared with the queue.
    running.cancellation->cancel();
    // tryTake() succeeds only for a selector that has not started, and the caller then has to
    // delete it. One already running is left to the pool, and its cancellation keeps its result
    // out of the model.
    if (pool.tryTake(running.selector)) {
        delete running.selector;
    }
    running = Running();
}

// The values must follow the order of the question marks. With the search table in use, a text and
// the folder "Buddies", they are the table's pattern, three LIKE patterns, the regular expression
// and "Roster": six in all.
void ContactsPeerModel::createFilterStringWithValues(QString& condition, QList<QVariant>& values, bool indexed) const
{
    condition.clear();
    values.clear();
    // A text the search table can find narrows the rows down to its candidates first, which
    // the tests below then check as they check every row.
    if (indexed && m_searchIndexed && ContactSearchTable::narrows(findString())) {
        condition = ContactSearchTable::viewCondition() + QStringLiteral(" AND ");
        values << likeContains(findString());
    }
    if (!findString().isEmpty()) {
        // The e-mail list (JSON kept as a blob, which LIKE matches only cast to text) goes to the
        // regular expression only when it holds the text at all: the expression is the costly
        // test, and most cards do not hold the text.
        condition += QStringLiteral("(\"Peer\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/' OR "
                                    "(CAST(\"Email\" AS TEXT) LIKE ? ESCAPE '/' AND \"Email\" REGEXP ?))");
        // The text is matched as it was typed: its characters have no meaning of their own in
        // the pattern either.
        values << likeContains(findString()) << likeContains(findString()) << likeContains(findString())
               << QStringLiteral("\"email\":\\s\".*%1.*\"").arg(QRegularExpression::escape(findString()));
    }
    QString folder = filterFolderName();
    // A search everywhere leaves the folder out, so matches from every folder are counted and
    // paged.
    if (!flagFindEverywhere() && !folder.isEmpty()) {
        // The folder tree calls the roster root "Buddies", while the stored rows are filed under
        // "Roster".
        if (folder == QLatin1String("Buddies")) {
            folder = QStringLiteral("Roster");
        }
        if (!condition.isEmpty()) {
            condition += QStringLiteral(" AND ");
        }
        condition += QStringLiteral("\"Folder\" = ?");
        values << folder;
    }
}

// Asks the stored list under the current filter instead of m_rows, so a contact whose row is still
// a placeholder is found too. A failed query is logged.
bool ContactsPeerModel::containsPeer(const QString& peer) const
{
    if (peer.isEmpty() || !m_provider) {
        return false;
    }
    QString condition;
    QList<QVariant> values;
    createFilterStringWithValues(condition, values);
    const bool found = !m_provider->selectIntersectPeers(condition, values, { peer }).isEmpty();
    if (m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
    }
    return found;
}

int ContactsPeerModel::rowOfItem(const ContactPeerItem* item) const
{
    if (!item) {
        return -1;
    }
    const int row = m_rowIndex.value(keyOf(*item), -1);
    // The key alone is not enough: updatePeer() may have put a newer item under the same key, and
    // a pointer to the old one must then give -1.
    return rowInRange(row) && m_rows.at(row).data() == item ? row : -1;
}

void ContactsPeerModel::select()
{
    // Remembered so that selectStarted is emitted once for a chain of overlapping selects,
    // matching the single selectFinished sent when the last selector is gone.
    const bool idle = m_counting == 0;
    // The count started here sees every row stored so far.
    m_recount = false;
    // Looked up at every select, since the search table may have been made after the model was.
    m_searchIndexed = ContactSearchTable::exists(database());
    m_movedRows.clear();
    // The old rows go at once, under notification, so views show an empty list and not results of
    // the previous condition while the count runs.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        m_rowIndex.clear();
        endRemoveRows();
    }
    // A page of the previous condition would fill the new placeholders with its rows. A count
    // taken back here goes while the new one starts: the list stays busy.
    m_starting = true;
    stop(m_pagePool, m_page);
    stop(m_countPool, m_count);

    QString condition;
    QList<QVariant> values;
    createFilterStringWithValues(condition, values);
    auto* selector = new PeerCountSelector(database(), condition, values);
    const QSharedPointer<SelectorCancellation> cancellation = selector->cancellation();
    // A new flag for each count, shared with its handler. insertPeer() reads it to learn whether
    // the count has already replaced the rows, even though the selector may still be alive.
    m_countApplied = std::make_shared<bool>(false);
    connect(selector, &CountSelectorBase::result, this, [this, cancellation, applied = m_countApplied](int count) {
        // The result may already have been on its way when the count was cancelled, so it is
        // tested here again before it can replace the rows.
        if (cancellation->isCancelled()) {
            return;
        }
        beginResetModel();
        // A count of 250 gives 250 null pointers and no page read; the first page is requested
        // when a view asks for a row. A negative count gives an empty list.
        m_rows = QVector<QSharedPointer<ContactPeerItem>>(std::max(0, count));
        m_rowIndex.clear();
        endResetModel();
        *applied = true;
        // The wish for another count is cleared as it is read, and select() is queued so that it
        // runs from the event loop and not inside this result handler.
        if (std::exchange(m_recount, false))
            QMetaObject::invokeMethod(this, &ContactsPeerModel::select, Qt::QueuedConnection);
    });
    ++m_counting;
    // The end is tied to the selector's destruction because that happens after success, failure
    // and cancellation alike, so m_counting returns to zero in each case.
    connect(selector, &QObject::destroyed, this, [this] {
        if (--m_counting == 0 && !m_starting) {
            Q_EMIT selectFinished();
        }
    });
    m_count = { selector, cancellation, 0, 0 };
    m_countPool.start(selector);
    m_starting = false;
    if (idle) {
        Q_EMIT selectStarted();
    }
}

bool ContactsPeerModel::rowInRange(int row) const
{
    return row >= 0 && row < m_rows.size();
}

QSharedPointer<ContactPeerItem> ContactsPeerModel::fetchPeer(const QModelIndex& index) const
{
    // Child rows have no contact item of their own.
    if (!index.isValid() || childEntryOf(index)) {
        return {};
    }
    if (!rowInRange(index.row())) {
        outOfRange(index.row(), m_rows.size());
        return {};
    }
    const QSharedPointer<ContactPeerItem>& item = m_rows.at(index.row());
    // Reading a placeholder is what starts its load. The caller gets null now, and dataChanged
    // follows when the page is in.
    if (!item) {
        startPage(index.row());
    }
    return item;
}

bool ContactsPeerModel::prefetchRow(int row)
{
    const QSharedPointer<ContactPeerItem> item = fetchPeer(index(row, 0));
    if (item && item->type() == ContactPeerItem::Domain && manager()) {
        // A colleague shown: the server is asked for the card with the photo, once a day. No
        // change of the row follows, so nothing is awaited.
        manager()->updatePhotoIfNeeded(item->peerName());
        return false;
    }
    return BaseContactsPeerModel::prefetchRow(row);
}

// The page begins at the requested row itself, not at a multiple of the page size. Near the end it
// is cut short: with 10 rows left and a larger page size, the limit is 10.
void ContactsPeerModel::startPage(int row) const
{
    const int limit = row + PageSize < m_rows.size() ? PageSize : m_rows.size() - row;
    // A row covered by the page already on its way needs no new request. Without this test each
    // cell painted would cancel and restart the same page.
    if (m_page.cancellation && m_page.offset <= row && row < m_page.offset + m_page.limit) {
        return;
    }
    auto* self = const_cast<ContactsPeerModel*>(this);
    // Only the latest page matters. Rows of the withdrawn one stay placeholders and are requested
    // again when a view reads them.
    self->stop(m_pagePool, m_page);
    QString condition;
    QList<QVariant> values;
    createFilterStringWithValues(condition, values);
    // The page is read from the nearest row above it that is loaded (scrolling on reads only
    // the rows in between), or from the top.
    FullBookDbProvider::RowKey after;
    int skip = row;
    for (int above = row - 1; above >= 0; --above) {
        const QSharedPointer<ContactPeerItem>& item = m_rows.at(above);
        // A contact whose name changed in place no longer sits where its new name sorts, so
        // reading on from its key would fill the page with the wrong rows.
        if (item && !m_movedRows.contains(keyOf(*item))) {
            after = { item->displayName(), item->iid(), int(item->type()) };
            // For row 130 with row 99 as the nearest loaded one, skip is 130 - 99 - 1 = 30: the
            // query starts after row 99 and passes over rows 100 to 129.
            skip = row - above - 1;
            break;
        }
    }
    auto* selector = new PeerFetchMoreSelector(database(), condition, values, row, limit, after, skip);
    const QSharedPointer<SelectorCancellation> cancellation = selector->cancellation();
    // The rows of a page withdrawn meanwhile (stop()) are not taken.
    selector->deliverTo(self,
        [self](int offset, int count, const QVector<QVariant>& items) { self->loadContact(offset, count, items); });
    // A page that failed is asked for again by the next view that needs its rows.
    connect(selector, &FetchMoreSelectorBase::finished, self, [self, cancellation] {
        // A newer page may have taken the place of this one, and its entry must not be cleared.
        // Comparing the cancellation objects shows whose entry it is.
        if (self->m_page.cancellation == cancellation) {
            self->m_page = Running();
        }
    });
    m_page = { selector, cancellation, row, limit };
    m_pagePool.start(selector);
}

void ContactsPeerModel::loadContact(int offset, int count, const QVector<QVariant>& items)
{
    // Rows may have been removed since the page was requested, so its offset can now lie past the
    // end.
    if (offset < 0 || offset >= m_rows.size()) {
        return;
    }
    for (int j = 0; j < items.size(); ++j) {
        const int row = offset + j;
        if (row >= m_rows.size()) {
            return;
        }
        // Only empty rows are filled: a loaded one may hold a newer item from updatePeer(), and
        // replacing it would also leave child indexes pointing into a freed item.
        if (!m_rows.at(row)) {
            const auto item = items.at(j).value<QSharedPointer<ContactPeerItem>>();
            m_rows[row] = item;
            if (item) {
                m_rowIndex.insert(keyOf(*item), row);
            }
        }
    }
    // An offset of 40 and a count of 20 give 59 as the last row, cut to the end of the list; a
    // count below 1 announces the single row at the offset.
    const int last = std::min(count < 1 ? offset : offset + count - 1, int(m_rows.size()) - 1);
    Q_EMIT dataChanged(index(offset, 0), index(last, 3));
    trimLoadedRows(offset, last);
}

void ContactsPeerModel::trimLoadedRows(int first, int last)
{
    // m_rowIndex has one entry for each loaded row, so its size tells how many items are held in
    // memory.
    if (m_rowIndex.size() <= m_loadedRowsLimit) {
        return;
    }
    // The rows around the page read last are the ones a view shows; the rest are read again
    // from the stored list when a view reaches them.
    const int around = std::max(0, (m_loadedRowsLimit - (last - first + 1)) / 2);
    QVector<int> emptied;
    for (auto it = m_rowIndex.begin(); it != m_rowIndex.end();) {
        const int row = it.value();
        if (row >= first - around && row <= last + around) {
            ++it;
            continue;
        }
        if (rowInRange(row)) {
            const QModelIndex parent = index(row, 0);
            // The children are counted while the item is still there, and their removal is
            // announced around the reset, because their indexes point into the entries of that
            // item.
            const int children = rowCount(parent);
            if (children > 0) {
                beginRemoveRows(parent, 0, children - 1);
            }
            // Once emptied, the row is read again from the stored list by its place, so the mark
            // of a changed name no longer applies.
            m_movedRows.remove(it.key());
            m_rows[row].reset();
            if (children > 0) {
                endRemoveRows();
            }
            emptied.append(row);
        }
        it = m_rowIndex.erase(it);
    }
    // Announced in runs after the loop, when m_rows and m_rowIndex agree again, instead of one
    // signal for each row.
    forEachRowRun(emptied, [this](int from, int to) { Q_EMIT dataChanged(index(from, 0), index(to, 3)); });
}

QModelIndex ContactsPeerModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, nullptr);
    }
    const QSharedPointer<ContactPeerItem> item = m_rows.value(parent.row());
    // The same conditions as in rowCount(): a row has children only once its item is loaded and
    // the item's record exists.
    if (!item || !item->peerObject() || row >= item->childEntries().size()) {
        return {};
    }
    // The child entry becomes the internal pointer; childEntryOf() and parent() depend on it.
    return createIndex(row, column, item->childEntries().at(row).data());
}

QModelIndex ContactsPeerModel::parent(const QModelIndex& index) const
{
    const ChildEntryPeerItem* entry = childEntryOf(index);
    if (!entry || !entry->parent()) {
        return {};
    }
    // The row is looked up at each call instead of being stored in the index, since inserts and
    // deletes shift rows. If another item now holds that row, the entry is outdated and has no
    // parent.
    const int row = m_rowIndex.value(keyOf(*entry->parent()), -1);
    if (!rowInRange(row) || m_rows.at(row).data() != entry->parent()) {
        return {};
    }
    return createIndex(row, 0, nullptr);
}

int ContactsPeerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_rows.size();
    }
    // As is usual in Qt models, only column 0 of a top-level row has children; child rows have
    // none.
    if (childEntryOf(parent) || parent.column() != 0 || !rowInRange(parent.row())) {
        return 0;
    }
    // While updatePeer() exchanges an item, this row reports no children although the old item is
    // still in place.
    if (parent.row() == m_childlessRow) {
        return 0;
    }
    const QSharedPointer<ContactPeerItem>& item = m_rows.at(parent.row());
    return item && item->peerObject() ? item->childEntries().size() : 0;
}

QVariant ContactsPeerModel::data(const QModelIndex& index, int role) const
{
    // Answered straight from m_rows, without fetchPeer(), so a proxy or delegate can test whether
    // a row is loaded without starting a page read.
    if (role == isLoadedData && index.isValid()) {
        return childEntryOf(index) ? false : bool(m_rows.value(index.row()));
    }
    return BaseContactsPeerModel::data(index, role);
}

// Tests one contact, stored or not, against the current filter by running the list's own condition
// on it. The item's record must be set beforehand, because its e-mail addresses are taken from
// there. No filter passes everything; a failed check is logged and counts as no match.
bool ContactsPeerModel::checkPeerByFilter(const QSharedPointer<ContactPeerItem>& item) const
{
    QString condition;
    QList<QVariant> values;
    // The search table's condition is left out: it would put one more value in front and break the
    // fixed positions used below.
    createFilterStringWithValues(condition, values, false);
    if (condition.isEmpty()) {
        return true;
    }
    // The item has no "Email" column of its own: its record's e-mail list is given instead,
    // so that a contact found by one of its addresses passes as it would in the list.
    if (!findString().isEmpty()) {
        condition.replace(QStringLiteral("CAST(\"Email\" AS TEXT)"), QStringLiteral("CAST(? AS TEXT)"));
        condition.replace(QStringLiteral("\"Email\" REGEXP ?"), QStringLiteral("? REGEXP ?"));
        const auto card = item->peerObject().dynamicCast<ExtendedPeer>();
        const QVariant emails = card ? card->serializeEmailAddresses() : QVariant(QString());
        // The values start as peer pattern, name pattern, e-mail pattern, expression. After both
        // inserts they read peer, name, e-mail list, pattern, e-mail list, expression, one for
        // each question mark in the rewritten text.
        values.insert(2, emails);
        values.insert(4, emails);
    }
    const bool passes = m_provider->checkObjectByCondition(item, condition, values);
    if (m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
        return false;
    }
    return passes;
}

// Adds an empty row, not the contact, which is later read from the stored list by its place. The
// row goes before the first loaded one with a greater name: with "Anna" at 0 and "Carl" at 5,
// "Bob" gets row 5 and Carl moves to 6. If no loaded name is greater, it goes to the end.
void ContactsPeerModel::insertPlaceholder(const QString& displayName)
{
    int position = m_rows.size();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row) && displayName < m_rows.at(row)->displayName()) {
            position = row;
            break;
        }
    }
    beginInsertRows(QModelIndex(), position, position);
    // Loaded rows at or below the new one move down by one, and their entries must say so before
    // endInsertRows(), when views begin to read again.
    for (auto it = m_rowIndex.begin(); it != m_rowIndex.end(); ++it) {
        if (it.value() >= position) {
            ++it.value();
        }
    }
    m_rows.insert(position, QSharedPointer<ContactPeerItem>());
    endInsertRows();
}

void ContactsPeerModel::insertPeer(QSharedPointer<Peer> peer)
{
    if (!peer) {
        return;
    }
    auto item = QSharedPointer<ContactPeerItem>::create(peer);
    // The record is attached before the filter runs, or a contact that matches only by an e-mail
    // address would be dropped.
    item->setPeerObject(peer);
    if (!checkPeerByFilter(item)) {
        return;
    }
    if (m_counting > 0 && !(m_countApplied && *m_countApplied)) {
        // The count under way may have been taken before this row was stored, and its
        // result replaces every row: the row would be lost. Counted again after it. Once its
        // result is in (its selector goes a little later), the row is inserted as any other.
        m_recount = true;
        return;
    }
    insertPlaceholder(item->displayName());
}

void ContactsPeerModel::updatePeer(QSharedPointer<Peer> peer)
{
    if (!peer) {
        return;
    }
    auto item = QSharedPointer<ContactPeerItem>::create(peer);
    item->setPeerObject(peer);
    if (!checkPeerByFilter(item)) {
        return;
    }
    const auto found = m_rowIndex.constFind(keyOf(*item));
    // A contact that is not loaded needs no change here: its row is still a placeholder, and the
    // page that fills it reads the stored data.
    if (found == m_rowIndex.constEnd()) {
        return;
    }
    const int row = found.value();
    if (!rowInRange(row)) {
        outOfRange(row, m_rows.size());
        return;
    }
    if (!m_rows.at(row)) {
        return;
    }
    // The child rows a view holds point into the old item: they go, under notification, before
    // it does, and the new item's come in after.
    const QModelIndex parent = index(row, 0);
    const int oldChildren = rowCount(parent);
    if (oldChildren > 0) {
        beginRemoveRows(parent, 0, oldChildren - 1);
        // Must be set before endRemoveRows(), since views may ask for the row count in reply and
        // have to see zero while the old item is still in place.
        m_childlessRow = row;
        endRemoveRows();
    }
    const int newChildren = item->childEntries().size();
    if (newChildren > 0) {
        beginInsertRows(parent, 0, newChildren - 1);
    }
    // Holds the old item until the function returns, so its child entries stay valid throughout
    // the exchange.
    const QSharedPointer<ContactPeerItem> old = m_rows.at(row);
    if (old->displayName() != item->displayName()) {
        // The row keeps its place under the new name. The mark stops startPage() from using it as
        // a starting point for a page.
        m_movedRows.insert(keyOf(*item));
    }
    m_rows[row] = item;
    // Cleared before endInsertRows(), so that the row count then gives the children of the new
    // item.
    m_childlessRow = -1;
    if (newChildren > 0) {
        endInsertRows();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
}

void ContactsPeerModel::deletePeer(QSharedPointer<Peer> peer)
{
    if (!peer) {
        return;
    }
    auto item = QSharedPointer<ContactPeerItem>::create(peer);
    item->setPeerObject(peer);
    const UniquePeerKey key = keyOf(*item);
    const auto found = m_rowIndex.constFind(key);
    if (found != m_rowIndex.constEnd()) {
        // A loaded contact is removed by its row without testing the filter. The row number is
        // copied first, because the hash is changed below.
        const int row = found.value();
        if (!rowInRange(row)) {
            outOfRange(row, m_rows.size());
            return;
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.remove(row);
        m_rowIndex.remove(key);
        for (auto it = m_rowIndex.begin(); it != m_rowIndex.end(); ++it) {
            if (it.value() > row) {
                --it.value();
            }
        }
        endRemoveRows();
        return;
    }
    // Not loaded: the list still shrinks by one, so that it keeps the number of matches. Which
    // empty row stood for the contact is not known; any of the run of empty rows where its
    // name puts it will do (those rows are read by their place in the stored list), so the
    // loaded rows on either side keep their contacts: the first loaded row with a greater name
    // bounds that run.
    if (m_rows.isEmpty() || !checkPeerByFilter(item)) {
        return;
    }
    int bound = m_rows.size();
    for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it) {
        const int row = it.value();
        if (row < bound && rowInRange(row) && m_rows.at(row) && item->displayName() < m_rows.at(row)->displayName()) {
            bound = row;
        }
    }
    int empty = -1;
    // With "Anna" at row 0, rows 1 and 2 empty and "Carl" at row 3, deleting "Bob" gives bound 3
    // and takes out row 2; Carl then moves to row 2.
    for (int row = bound - 1; row >= 0 && empty < 0; --row) {
        if (!m_rows.at(row)) {
            empty = row;
        }
    }
    // If no empty row lies above the bound, the last empty one below it is taken, so the number of
    // rows still comes out right.
    for (int row = m_rows.size() - 1; row >= bound && empty < 0; --row) {
        if (!m_rows.at(row)) {
            empty = row;
        }
    }
    // With every row loaded, the contact was not in the list and no row stood for it.
    if (empty < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), empty, empty);
    m_rows.remove(empty);
    for (auto it = m_rowIndex.begin(); it != m_rowIndex.end(); ++it) {
        if (it.value() > empty) {
            --it.value();
        }
    }
    endRemoveRows();
}

void ContactsPeerModel::insertOrUpdatePeer(QSharedPointer<DomainPeer> peer)
{
    if (!peer) {
        return;
    }
    auto item = QSharedPointer<ContactPeerItem>::create(peer);
    item->setPeerObject(peer);
    if (!checkPeerByFilter(item)) {
        return;
    }
    // The key is built from the id and the Domain type, so a contact of another type with the same
    // id is not taken for this one.
    const auto found = m_rowIndex.constFind({ item->iid(), ContactPeerItem::Domain });
    if (found != m_rowIndex.constEnd() && rowInRange(found.value())) {
        const int row = found.value();
        if (m_rows.at(row)) {
            if (m_rows.at(row)->displayName() != item->displayName()) {
                m_movedRows.insert(keyOf(*item));
            }
            m_rows[row] = item;
            Q_EMIT dataChanged(index(row, 0), index(row, 0));
        }
        return;
    }
    // Not loaded but with an id already known: the contact is taken to be in the count and its row
    // waits as a placeholder. With 40 as the last id, 38 is ignored, while 41 gets a new row and
    // becomes the last.
    if (item->iid() <= m_lastDomainIid) {
        return;
    }
    m_lastDomainIid = item->iid();
    insertPlaceholder(peer->getDisplayName());
}

namespace {

/// Calls @p apply for each peer of @p peers that is set.
template <typename Apply>
void forEachPeer(const QVector<QSharedPointer<DomainPeer>>& peers, Apply&& apply)
{
    // Null entries are skipped, so a partly filled list still has its other peers applied. Each
    // peer is handled by itself and sends its own row signals.
    for (const auto& peer : peers) {
        if (peer) {
            apply(peer);
        }
    }
}

} // namespace

void ContactsPeerModel::insertPeers(const QVector<QSharedPointer<DomainPeer>>& peers)
{
    forEachPeer(peers, [this](const QSharedPointer<DomainPeer>& peer) { insertPeer(peer); });
}

void ContactsPeerModel::updatePeers(const QVector<QSharedPointer<DomainPeer>>& peers)
{
    forEachPeer(peers, [this](const QSharedPointer<DomainPeer>& peer) { updatePeer(peer); });
}

void ContactsPeerModel::deletePeers(const QVector<QSharedPointer<DomainPeer>>& peers)
{
    forEachPeer(peers, [this](const QSharedPointer<DomainPeer>& peer) { deletePeer(peer); });
}

void ContactsPeerModel::insertOrUpdatePeerList(const QVector<QSharedPointer<DomainPeer>>& peers)
{
    forEachPeer(peers, [this](const QSharedPointer<DomainPeer>& peer) { insertOrUpdatePeer(peer); });
}

// Marks the loaded address book contacts and groups of one folder for another server request;
// checkOnServerIfNeeded() sends it when the row is next prefetched. Placeholders are not touched.
void ContactsPeerModel::updateAllToNeedSyncServer(const QString& folderName)
{
    using Kestrune::Environment::ObjectState;
    for (auto it = m_rowIndex.constBegin(); it != m_rowIndex.constEnd(); ++it) {
        const QSharedPointer<ContactPeerItem>& item = m_rows.value(it.value());
        if (!item || item->folderName() != folderName
            || (item->type() != ContactPeerItem::AddressBook && item->type() != ContactPeerItem::AddressBookGroup)) {
            continue;
        }
        const auto record = item->peerObject().dynamicCast<UniquePeer>();
        // An item whose record was not built yet has no state to change. Records in other states,
        // such as those already marked, are left as they are and cause no repaint.
        if (record
            && (record->objectState() == ObjectState::osSynced || record->objectState() == ObjectState::osWaitServer)) {
            record->setObjectState(ObjectState::osNeedSyncServer);
            Q_EMIT dataChanged(index(it.value(), 0), index(it.value(), 0));
        }
    }
}
