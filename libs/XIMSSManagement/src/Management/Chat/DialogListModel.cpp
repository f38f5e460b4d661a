/*
 * Keeps a flat list of items, one per dialog, and an index from peer name to row numbers that has
 * to agree with the list whenever views are told of a change. The factory connects to the dialogs
 * manager, builds and names the items it already has, then lists them in one insertion; later
 * dialogs arrive one at a time through the same two steps, makeItem() and appendItems(). Updates
 * from the manager and from the items themselves meet in changeRowsOf(), which finds rows by peer
 * name. Names absent at first are looked up again when a row is read.
 */
#include "Chat/DialogListModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "LibAssertion/Assert.h"

#include <QPixmap>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

/// The address of the account's own server, the one host a link probe may reach.
QUrl probeServerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    // Without an agent, connection info or server name the result is an empty URL, with which an
    // item lets no probe out.
    const auto info = agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    if (!info || info->getServer().isEmpty()) {
        return QUrl();
    }
    QUrl server;
    server.setScheme(info->currentProtocol());
    server.setHost(info->getServer());
    server.setPort(info->getRemotePort());
    return server;
}

} // namespace

DialogListModel::DialogListModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QAbstractListModel(parent)
    , _agent(agent)
{
    LibAssertion::Assert(_agent != nullptr, "_agent", LIBASSERTION_LOCATION);
    qRegisterMetaType<DialogItem*>();
}

DialogListModel::~DialogListModel()
{
    // The items made by makeItem() are also children of the model. Deleting them here is no double
    // delete, since a destroyed QObject leaves its parent's list of children. An item already
    // taken out by deleteDialog() is no longer in _items and is left to its deferred deletion or
    // to the parent.
    qDeleteAll(_items);
}

DialogListModel* DialogListModel::createDialogListModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    auto* model = new DialogListModel(agent, parent);
    auto* manager = agent ? agent->getPlugin<DialogsManager>() : nullptr;
    if (!manager) {
        return model;
    }
    // Connected before manager->dialogs() is read: a dialog added between a reading and a later
    // connect would never get a row.
    connect(manager, &DialogsManager::dialogAdded, model, &DialogListModel::insertDialog);
    connect(manager, &DialogsManager::dialogRemoved, model, &DialogListModel::deleteDialog);
    connect(manager, &DialogsManager::needUpdateDialog, model, &DialogListModel::updateDialog);
    connect(manager, &DialogsManager::finishedNewRead, model, &DialogListModel::updateDialog);
    connect(manager, &DialogsManager::dialogUpdateActive, model, &DialogListModel::updateDialogActive);
    const QUrl probeServer = probeServerOf(agent);
    const auto dialogs = manager->dialogs();
    QVector<DialogItem*> items;
    items.reserve(dialogs.size());
    for (const auto& dialog : dialogs) {
        if (DialogItem* item = model->makeItem(dialog, manager->isDialogActive(dialog), probeServer)) {
            items.append(item);
        }
    }
    model->nameTogether(items);
    model->appendItems(items);
    return model;
}

void DialogListModel::nameTogether(const QVector<DialogItem*>& items) const
{
    // What the first read of each row would find (see data()), read for all rows at once
    // before they are listed: thousands of dialogs are not thousands of lookups, and each
    // row gets its contact record once.
    QVector<DialogItem*> unnamed;
    // Grows in step with unnamed, so position i in both, and in the names read below, means the
    // same item. With peers {a, b} and names {null, "Bob"}, the first item keeps its address and
    // the second gets a record named "Bob".
    QStringList peers;
    for (DialogItem* item : items) {
        if (item->hasDialog() && item->keptType() == ChatType::Chat && item->displayName() == item->peerName()) {
            unnamed.append(item);
            peers << item->peerName();
        }
    }
    if (peers.isEmpty()) {
        return;
    }
    const QSqlDatabase database = contactsDatabase();
    if (!database.isValid()) {
        return;
    }
    const FullBookDbProvider book(database);
    const QStringList names = book.selectDisplayNamesInOrder(peers);
    for (int i = 0; i < names.size(); ++i) {
        if (!names.at(i).isNull()) {
            // Not listed yet: nothing is connected to the item, no row to tell of the change.
            unnamed.at(i)->setPeer(QSharedPointer<Peer>::create(peers.at(i), names.at(i)));
        }
    }
}

QSqlDatabase DialogListModel::contactsDatabase() const
{
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    if (!contacts) {
        return {};
    }
    const QSqlDatabase database = contacts->getDbEngine();
    // A database that is valid but closed is exchanged for an invalid one, so callers need to test
    // isValid() only.
    return database.isValid() && database.isOpen() ? database : QSqlDatabase();
}

// Stores the item's pointer in the index; DialogProxyModel casts internalPointer() back to
// DialogItem when it filters and sorts, so the pointer kept here must stay a DialogItem.
// hasIndex() turns away rows and columns out of range and any valid parent, which keeps
// _items.at() within bounds.
QModelIndex DialogListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    return createIndex(row, column, _items.at(row));
}

int DialogListModel::rowCount(const QModelIndex& parent) const
{
    // A list: rows have no children (counting the items under every parent made each row
    // the parent of the whole list again for a tree view or an item-model check).
    return parent.isValid() ? 0 : _items.size();
}

int DialogListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QHash<int, QByteArray> DialogListModel::roleNames() const
{
    return {
        { PeerRole, "peer" },
        { NameRole, "name" },
        { AvatarRole, "avatar" },
        { DialogItemRole, "dialogItem" },
        { LastMessageRole, "lastMessage" },
        { UnreadMessagesRole, "unreadMessages" },
    };
}

// Reading a row can change it: whatever the role, a one-to-one dialog still captioned by its
// address is first looked up in the contact book, one query per read until a name is found.
QVariant DialogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _items.size()) {
        return {};
    }
    DialogItem* item = _items.at(index.row());
    if (!item->hasDialog()) {
        return {};
    }
    // What the item keeps (kind, peer name): a list's captions are read without the dialog's
    // lock per row.
    const QString& peerName = item->peerName();
    if (item->keptType() == ChatType::Chat && item->displayName() == peerName) {
        // A partner still shown by address: a named contact row may exist by now.
        if (const auto named = matchPeer(peerName)) {
            // Emits needUpdate(), which for a listed item leads through updateDialog() to
            // dataChanged() while this read is still running. A view that reads the row again from
            // there does not come back to this branch, because the caption now differs from the
            // address.
            item->setPeer(named);
        }
    }
    switch (role) {
    case PeerRole:
        return peerName;
    case NameRole:
        return item->displayName();
    case AvatarRole: {
        if (item->keptType() == ChatType::GroupChat) {
            return AvatarStorage::instance()->groupAvatar(peerName, item->displayName());
        }
        return AvatarStorage::instance()->userAvatar(peerName, item->displayName());
    }
    case DialogItemRole:
        return QVariant::fromValue(item);
    case LastMessageRole:
        return QVariant::fromValue(static_cast<DialogHistoryNote*>(item->dialog()->getLastNote().data()));
    case UnreadMessagesRole:
        return item->dialog()->unreadMessages();
    default:
        return {};
    }
}

DialogItem* DialogListModel::dialogItem(const QString& peer) const
{
    const auto rows = _rowsByPeer.constFind(peer);
    // Rows are kept ascending, so the first entry is the topmost row of the peer.
    return rows == _rowsByPeer.constEnd() || rows->isEmpty() ? nullptr : _items.at(rows->first());
}

QSharedPointer<Peer> DialogListModel::matchPeer(const QString& peer) const
{
    const QSqlDatabase database = contactsDatabase();
    if (!database.isValid()) {
        return {};
    }
    const FullBookDbProvider book(database);
    const auto row = book.selectPeerWithDisplayName(peer);
    if (!row) {
        return {};
    }
    return QSharedPointer<Peer>::create(peer, row->displayName());
}

void DialogListModel::insertDialog(QSharedPointer<Dialog> dialog, bool isActive)
{
    if (DialogItem* item = makeItem(dialog, isActive, probeServerOf(_agent))) {
        appendItems({ item });
    }
}

// Chooses the contact record in three steps: the one the contacts plugin finds; failing that, one
// whose name is the address itself, which is what nameTogether() and data() recognise as still
// unnamed; and with no contacts plugin at all, one with the dialog's own display name. The item
// becomes a child of the model but has no row until appendItems().
DialogItem* DialogListModel::makeItem(const QSharedPointer<Dialog>& dialog, bool isActive, const QUrl& probeServer)
{
    if (!dialog) {
        return nullptr;
    }
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    const QString peerName = dialog->getPeerName();
    QSharedPointer<Peer> peer = contacts ? contacts->findPeer(peerName) : QSharedPointer<Peer>();
    if (!peer && contacts) {
        // An address in no book is shown by the address itself, until a named row turns up.
        peer = QSharedPointer<Peer>::create(peerName, peerName);
    } else if (!peer) {
        peer = QSharedPointer<Peer>::create(peerName, dialog->getDisplayName());
    }
    auto* item = new DialogItem(peer, dialog, this);
    item->setIsActive(isActive);
    item->setProbeServer(probeServer);
    return item;
}

void DialogListModel::appendItems(const QVector<DialogItem*>& items)
{
    if (items.isEmpty()) {
        return;
    }
    const int first = _items.size();
    // The last row is inclusive: 3 items added to a list of 5 are announced as rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + items.size() - 1);
    _items.reserve(first + items.size());
    _rowsByPeer.reserve(_rowsByPeer.size() + items.size());
    for (DialogItem* item : items) {
        // Connected only on listing, so a record set earlier by nameTogether() reports nothing.
        // The update goes by peer name, so other rows of the same peer are reported too.
        connect(item, &DialogItem::needUpdate, this, [this, item]() { updateDialog(item->dialog()); });
        // The size before the append is the row the item is about to take, so this line has to
        // come before the one that adds it.
        _rowsByPeer[item->peerName()].append(_items.size());
        _items.append(item);
    }
    endInsertRows();
}

void DialogListModel::deleteDialog(const QString& peer)
{
    const Rows rows = _rowsByPeer.value(peer);
    if (rows.isEmpty()) {
        return;
    }
    const int row = rows.first();
    DialogItem* item = _items.at(row);
    beginRemoveRows(QModelIndex(), row, row);
    _items.removeAt(row);
    // Done before endRemoveRows(), because views and proxies react inside that call and may come
    // back to look up rows by peer. Removing row 2 makes old row 3 the new row 2, so every later
    // entry would otherwise be one too high.
    reindex();
    endRemoveRows();
    // Deferred to the event loop: indexes and callers may still hold the raw pointer while the
    // removal is being handled.
    item->deleteLater();
}

void DialogListModel::updateDialogActive(QSharedPointer<Dialog> dialog, bool isActive)
{
    if (dialog) {
        changeRowsOf(dialog->getPeerName(), &isActive);
    }
}

void DialogListModel::updateDialog(QSharedPointer<Dialog> dialog)
{
    if (dialog) {
        changeRowsOf(dialog->getPeerName(), nullptr);
    }
}

// Works on a copy of the peer's rows, so the loop does not iterate over the hash's own entry while
// slots of dataChanged() run. A null active leaves the flag as it is; an unknown peer gives no
// rows and no signal.
void DialogListModel::changeRowsOf(const QString& peer, const bool* active)
{
    const Rows rows = _rowsByPeer.value(peer);
    for (const int row : rows) {
        if (active) {
            _items.at(row)->setIsActive(*active);
        }
        // A sorted view places the row again by what the item keeps.
        _items.at(row)->refreshKeys();
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed);
    }
}

// Rebuilds the whole index from the list. Walking from row 0 upwards is what keeps each peer's
// rows ascending.
void DialogListModel::reindex()
{
    _rowsByPeer.clear();
    for (int row = 0; row < _items.size(); ++row) {
        _rowsByPeer[_items.at(row)->peerName()].append(row);
    }
}
