/*
 * Keeps a snapshot of the account's contacts as a two-level tree for item views. The filter
 * setters only store their values; select() reads them, walks the manager's records and rebuilds
 * the rows inside a model reset, so a changed filter shows only after the next select(). The
 * navigation methods tell the two levels apart by the internal id, and data() uses the same id to
 * choose between a top row's item and one of its child entries. The proxy class adds just the sort
 * settings.
 */
#include "Contacts/StandIns/ConcatenateContactsPeerModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"

namespace {

// Top rows have the internal id 0; child rows carry their parent's row + 1.
constexpr quintptr TopLevel = 0;

const QSize AvatarSize(28, 28);

} // namespace

ConcatenateContactsPeerModel::ConcatenateContactsPeerModel(ContactsManager* contacts, QObject* parent)
    : QAbstractItemModel(parent)
    , m_contacts(contacts)
{
}

ConcatenateContactsPeerModel* ConcatenateContactsPeerModel::createContactsPeerModel(
    Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    // Without an agent the model gets a null manager, and select() then yields no rows.
    return new ConcatenateContactsPeerModel(agent ? agent->getPlugin<ContactsManager>() : nullptr, parent);
}

void ConcatenateContactsPeerModel::setFilterFolder(QSharedPointer<Kestrune::Mail::Mailbox> folder)
{
    m_folder = std::move(folder);
}

void ConcatenateContactsPeerModel::setFindString(const QString& text, bool everywhere)
{
    m_findString = text;
    m_everywhere = everywhere;
}

// Every row is rebuilt here, so plain indexes kept from before the call must not be used after it.
// If the manager is gone, the reset leaves the model empty.
void ConcatenateContactsPeerModel::select()
{
    ++m_selectCount;
    beginResetModel();
    m_rows.clear();
    if (m_contacts) {
        // The loop counter also addresses recordFolder(), so it has to count skipped records too;
        // a position in m_rows would name the wrong folder.
        const auto records = m_contacts->records();
        for (int i = 0; i < records.size(); ++i) {
            const QSharedPointer<Peer>& peer = records.at(i).first;
            if (!peer)
                continue;
            const QString folder = m_contacts->recordFolder(i);
            // The match is on the exact full name, so contacts in subfolders are left out; an
            // everywhere search drops this test.
            if (m_folder && !m_everywhere && folder != m_folder->fullName())
                continue;
            // A hit in either the name or the address is enough: "ann" keeps a contact named
            // "Joanna".
            if (!m_findString.isEmpty() && !peer->getDisplayName().contains(m_findString, Qt::CaseInsensitive)
                && !peer->getPeer().contains(m_findString, Qt::CaseInsensitive))
                continue;
            const auto item = QSharedPointer<ContactPeerItem>::create(peer);
            item->setType(ContactPeerItem::PeerType(records.at(i).second));
            item->setFolderName(folder);
            item->setPeerObject(peer);
            m_rows.append(item);
        }
    }
    endResetModel();
}

QModelIndex ConcatenateContactsPeerModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : TopLevel);
}

QModelIndex ConcatenateContactsPeerModel::parent(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == TopLevel)
        return {};
    // Undoes the + 1 of index(): a child with internal id 3 belongs to top row 2.
    return createIndex(int(index.internalId() - 1), 0, TopLevel);
}

int ConcatenateContactsPeerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_rows.size();
    // Child rows report no rows of their own, which ends the tree at two levels.
    if (parent.internalId() != TopLevel || parent.column() != 0)
        return 0;
    return m_rows.at(parent.row())->childEntries().size();
}

int ConcatenateContactsPeerModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ConcatenateContactsPeerModel::data(const QModelIndex& index, int role) const
{
    // The list lookups below need a row in range, so invalid indexes, those of another model and
    // rows past the end stop here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const bool child = index.internalId() != TopLevel;
    const QSharedPointer<ContactPeerItem>& item = m_rows.at(child ? int(index.internalId() - 1) : index.row());
    if (child) {
        const ChildEntryPeerItem& entry = *item->childEntries().at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case BaseContactsPeerModel::DisplayName:
            return entry.displayName();
        case BaseContactsPeerModel::PeerString:
            return entry.value();
        case Qt::DecorationRole:
            // E-mail rows have no picture; for a group member a peer is built from the entry just
            // for the avatar lookup.
            if (entry.isEmailAddressEntry())
                return {};
            return AvatarStorage::instance()->avatarOf(
                QSharedPointer<Peer>::create(entry.value(), entry.displayName()), AvatarSize);
        case BaseContactsPeerModel::rIsChildEntry:
            return true;
        case BaseContactsPeerModel::rHasChildEntries:
            return false;
        case BaseContactsPeerModel::rIsEmailEntry:
            return entry.isEmailAddressEntry();
        case BaseContactsPeerModel::rIsGroupEntry:
            // On a child row this role marks a member of a group, while on a top row it marks the
            // group itself.
            return !entry.isEmailAddressEntry();
        case BaseContactsPeerModel::rEmailEntryType:
            return int(entry.emailType());
        // Type and folder come from the parent item, so a child answers with those of the contact
        // or group it hangs under.
        case BaseContactsPeerModel::PeerObjectPeerType:
            return int(item->type());
        case BaseContactsPeerModel::FolderName:
            return item->folderName();
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case BaseContactsPeerModel::DisplayName:
        return item->displayName();
    case BaseContactsPeerModel::PeerString:
        return item->peerName();
    case Qt::DecorationRole:
        return AvatarStorage::instance()->avatarOf(item->peerObject(), AvatarSize);
    case BaseContactsPeerModel::PeerItem:
        return QVariant::fromValue(item);
    case BaseContactsPeerModel::PeerObject:
        return QVariant::fromValue(item->peerObject());
    case BaseContactsPeerModel::FolderName:
        return item->folderName();
    case BaseContactsPeerModel::PeerObjectPeerType:
        return int(item->type());
    case BaseContactsPeerModel::isLoadedData:
        return true;
    // This is a bare pointer that keeps nothing alive: once select() drops the row, it is good
    // only while someone else shares the item. PeerItem hands out a shared pointer instead.
    case BaseContactsPeerModel::PeerItemPointer:
        return QVariant::fromValue(static_cast<void*>(item.data()));
    case BaseContactsPeerModel::rHasChildEntries:
        return !item->childEntries().isEmpty();
    case BaseContactsPeerModel::rIsChildEntry:
    case BaseContactsPeerModel::rIsEmailEntry:
        return false;
    case BaseContactsPeerModel::rIsGroupEntry:
        return item->type() == ContactPeerItem::AddressBookGroup;
    default:
        return {};
    }
}

ContactsPeerProxyModel::ContactsPeerProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // These settings only define how rows compare; the proxy keeps the source order until sort()
    // is called with a column.
    setSortRole(BaseContactsPeerModel::DisplayName);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}
