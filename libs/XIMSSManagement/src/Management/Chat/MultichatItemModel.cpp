/*
 * Presents servers and their rooms as a two-level tree of Item nodes that the model allocates and
 * frees itself. Each index carries its Item pointer, which the read methods cast back to find the
 * row's server or room. The slots change the tree between the matching begin and end calls, and an
 * Item is freed only after its removal has been announced. A server needs its row before rooms can
 * be added under it. Servers are matched by pointer in the slots and by name only in the lookup by
 * name.
 */
#include "Chat/MultichatItemModel.h"

#include <QSize>

using Kestrune::Messenger::Multichat;
using Kestrune::Messenger::MultichatServer;

MultichatItemModel::MultichatItemModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

MultichatItemModel::~MultichatItemModel()
{
    for (Item* item : qAsConst(_items)) {
        release(item);
    }
}

void MultichatItemModel::release(Item* item)
{
    // One pass is enough because rooms have no children of their own. The server behind the item
    // is left alone, while deleting a room item drops that item's share of the room.
    qDeleteAll(item->children);
    delete item;
}

QModelIndex MultichatItemModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() tests row and column against rowCount() and columnCount(), which keeps both at()
    // calls below in range. A room has no children, so any request below one ends here.
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (parent.isValid()) {
        auto* top = static_cast<Item*>(parent.internalPointer());
        return createIndex(row, column, top->children.at(row));
    }
    return createIndex(row, column, _items.at(row));
}

QModelIndex MultichatItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return {};
    }
    auto* item = static_cast<Item*>(child.internalPointer());
    if (!item || !item->parent) {
        return {};
    }
    // The parent's row is searched for each time because removing a server shifts the rows after
    // it. With servers A, B and C, a room of C has parent row 2, and row 1 once B is gone.
    const int row = _items.indexOf(item->parent);
    return row < 0 ? QModelIndex() : createIndex(row, 0, item->parent);
}

int MultichatItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) {
        // Only column 0 has children, as the item-model convention asks.
        if (parent.column() != 0) {
            return 0;
        }
        auto* item = static_cast<Item*>(parent.internalPointer());
        return item ? item->children.size() : 0;
    }
    return _items.size();
}

int MultichatItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant MultichatItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::SizeHintRole) {
        return QSize(150, 32);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    auto* item = static_cast<Item*>(index.internalPointer());
    if (!item) {
        return {};
    }
    // Having a parent is what tells a room row from a server row, not which of the item's pointers
    // is set, so a row with a null pointer still shows the placeholder text.
    if (index.parent().isValid()) {
        if (!item->room) {
            return tr("undefined multichat server");
        }
        const QString name = item->room->getDisplayName();
        return name.isEmpty() ? item->room->getPeerName() : name;
    }
    if (!item->server) {
        return tr("undefined multichat server");
    }
    return item->server->name();
}

MultichatServer* MultichatItemModel::getServerByName(const QString& name) const
{
    for (const Item* item : _items) {
        if (item->server && item->server->name() == name) {
            return item->server;
        }
    }
    return nullptr;
}

int MultichatItemModel::topRowOf(const MultichatServer* server) const
{
    for (int row = 0; row < _items.size(); ++row) {
        if (_items.at(row)->server == server) {
            return row;
        }
    }
    return -1;
}

void MultichatItemModel::AddMultichatServer(MultichatServer* server)
{
    const int row = _items.size();
    // The row number is announced before the list changes: with two servers present, the new row
    // is 2. Views rely on this order to keep their indexes right.
    beginInsertRows(QModelIndex(), row, row);
    auto* item = new Item;
    item->server = server;
    _items.append(item);
    endInsertRows();
    // The server row is complete before its rooms are added, since addMultichat() looks it up and
    // drops the room when it finds none. A null server keeps a bare row.
    if (server) {
        // A copy: the manager's list is not ours to walk while rows are announced.
        const QVector<QSharedPointer<Multichat>> rooms = server->chats();
        for (const auto& room : rooms) {
            addMultichat(server, room);
        }
    }
}

void MultichatItemModel::DelMultichatServer(MultichatServer* server)
{
    const int row = topRowOf(server);
    if (row < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    Item* item = _items.takeAt(row);
    endRemoveRows();
    // Freed only after endRemoveRows(), because indexes held by views can still point to the item
    // until then. The room rows vanish with their parent and need no announcement of their own.
    release(item);
}

void MultichatItemModel::addMultichat(MultichatServer* server, QSharedPointer<Multichat> room)
{
    const int row = topRowOf(server);
    if (row < 0) {
        return;
    }
    Item* top = _items.at(row);
    const int position = top->children.size();
    // This index is the same one index() gives for the server row: same row, column 0 and Item
    // pointer. The views use it to find the branch that grows.
    beginInsertRows(createIndex(row, 0, top), position, position);
    auto* item = new Item;
    item->room = room;
    item->parent = top;
    top->children.append(item);
    endInsertRows();
}

void MultichatItemModel::DelMultichat(MultichatServer* server, QSharedPointer<Multichat> room)
{
    for (int row = 0; row < _items.size(); ++row) {
        Item* top = _items.at(row);
        // Rows are skipped rather than ending the search, so a server listed twice has its second
        // row searched when the room is not under the first.
        if (top->server != server) {
            continue;
        }
        for (int position = 0; position < top->children.size(); ++position) {
            if (top->children.at(position)->room != room) {
                continue;
            }
            beginRemoveRows(createIndex(row, 0, top), position, position);
            Item* item = top->children.takeAt(position);
            endRemoveRows();
            delete item;
            // Leaving at once matters: takeAt() has shifted the later children, and at most one
            // row goes per call.
            return;
        }
    }
}
