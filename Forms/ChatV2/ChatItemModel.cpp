/*
 * Presents an account's chats as a flat list model and owns their items. The items stand in order
 * of creation, and a map from chat name to row spares lookups a scan, so each change to the list
 * must update both, between the begin and end calls that views rely on. A lookup of an unknown
 * name yields a shared blank item instead of null.
 */
#include "Forms/ChatV2/ChatItemModel.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "LibAssertion/Assert.h"

#include <QDebug>

namespace {

ChatItem& sharedEmptyItem()
{
    // No agent, no bridge, an empty session: it lives as long as the item.
    static ChatGlobalContext context;
    // Declared after the context it refers to: statics are destroyed in reverse order, so the item
    // goes first.
    static ChatItem item(ChatV2::ChatInfo(), context);
    return item;
}

} // namespace

ChatItemModel::ChatItemModel(const ChatGlobalContext& context, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(&context)
{
}

// Deletes the items too, so pointers obtained through ItemRole or createItem end with the model.
ChatItemModel::~ChatItemModel()
{
    removeAll();
}

QModelIndex ChatItemModel::index(int row, int column, const QModelIndex& parent) const
{
    // Also turns away any valid parent, for which rowCount() is 0; this keeps the list flat and
    // the at() below in range.
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    return createIndex(row, column, m_items.at(row));
}

QModelIndex ChatItemModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int ChatItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ChatItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return QVariant();
    }
    const ChatItem* item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DisplayNameRole:
        return item->displayName();
    case ItemRole:
        return QVariant::fromValue<const ChatItem*>(item);
    case ChatNameRole:
        return item->chatName();
    case LastActivityRole:
        return item->lastActivity();
    case OnlineRole:
        return item->isOnline();
    case LastOnlineRole:
        return item->lastOnline();
    case LastMessageStatusRole:
        // A chat without messages gives an invalid variant, which a view can tell apart from the
        // status None.
        return item->hasMessages() ? QVariant::fromValue(item->lastMessageStatus()) : QVariant();
    case UnreadCountRole:
        return item->unreadCount();
    case HiddenRole:
        return item->isHidden();
    case ChatTypeRole:
        return int(item->type());
    default:
        return QVariant();
    }
}

// Safe to repeat for a name: a known chat's item is returned as it is and the info passed in is
// not applied to it; setChat does that.
ChatItem* ChatItemModel::createItem(const ChatV2::ChatInfo& info)
{
    const int existing = chatItemIndex(info.chatName());
    if (existing != -1) {
        return m_items.at(existing);
    }
    auto* item = new ChatItem(info, *m_context);
    item->m_model = this;
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    // The size is read before the append, when it still equals the new row: with three items the
    // fourth gets row 3.
    m_rows.insert(item->chatName(), m_items.size());
    m_items.append(item);
    endInsertRows();
    return item;
}

void ChatItemModel::removeChat(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "Name cannot be empty!");
    if (name.isEmpty()) {
        return;
    }
    const int row = chatItemIndex(name);
    if (row == -1) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    ChatItem* item = m_items.takeAt(row);
    m_rows.remove(item->chatName());
    // Rows after the removed one move up. Removing b from a, b, c, d changes c from 2 to 1 and d
    // from 3 to 2.
    for (int later = row; later < m_items.size(); ++later) {
        m_rows[m_items.at(later)->chatName()] = later;
    }
    endRemoveRows();
    // Only after endRemoveRows, so views reacting to the removal never meet a deleted item.
    delete item;
}

void ChatItemModel::removeAll()
{
    beginResetModel();
    // The list and map are emptied before the items are deleted, so code reached from an item's
    // destructor finds an empty model rather than dangling pointers.
    const QList<ChatItem*> items = m_items;
    m_items.clear();
    m_rows.clear();
    qDeleteAll(items);
    endResetModel();
}

void ChatItemModel::updateChat(ChatItem& item)
{
    const int found = chatItemIndex(item.chatName());
    // When two items share a name the map knows just the first, so the address is compared and the
    // list is scanned if it differs.
    const int row = found != -1 && m_items.at(found) == &item ? found : m_items.indexOf(&item);
    if (row == -1) {
        qCritical() << "Unknown"
                    << "ChatItem";
        return;
    }
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void ChatItemModel::updateChat(const QString& name)
{
    const bool known = hasChatItem(name);
    LIB_ASSERT(known, "Chat must exist!");
    if (known) {
        updateChat(*m_items.at(chatItemIndex(name)));
    }
}

ChatItem& ChatItemModel::chatItem(const QString& name)
{
    const int index = chatItemIndex(name);
    LIB_ASSERT(index != -1, "Item with this name doesn't exists!");
    if (index == -1) {
        ChatItem& empty = sharedEmptyItem();
        // Cleaned on each miss, so nothing written to it by an earlier caller is read by the next.
        // A reference kept from an earlier miss is this same object.
        empty.reset(ChatV2::ChatInfo());
        return empty;
    }
    return *m_items.at(index);
}

int ChatItemModel::chatItemIndex(const QString& name) const
{
    return m_rows.value(name, -1);
}

// Needed when an item's name changes without its row moving, as in ChatItem::setChat. Names a, b,
// a give a row 0 and b row 1.
void ChatItemModel::rebuildRows()
{
    m_rows.clear();
    m_rows.reserve(m_items.size());
    for (int row = 0; row < m_items.size(); ++row) {
        // Two items of one name after a replacement: the first row answers, as a scan would.
        if (!m_rows.contains(m_items.at(row)->chatName())) {
            m_rows.insert(m_items.at(row)->chatName(), row);
        }
    }
}

QModelIndex ChatItemModel::chatModelIndex(const QString& name) const
{
    LIB_ASSERT(!name.isEmpty(), "Name cannot be empty!");
    if (name.isEmpty()) {
        return QModelIndex();
    }
    const bool known = hasChatItem(name);
    LIB_ASSERT(known, "Chat must exist!");
    if (!known) {
        return QModelIndex();
    }
    return index(chatItemIndex(name));
}

QList<ChatV2::ChatInfo> ChatItemModel::chats() const
{
    QList<ChatV2::ChatInfo> infos;
    for (const ChatItem* item : m_items) {
        infos << item->info();
    }
    return infos;
}

// The copy has items of its own, built from each chat's info in the same order; loaded messages,
// members and settings are not carried over. It has no parent, so the caller deletes it, and it
// shares the context, which must outlive it.
ChatItemModel* ChatItemModel::clone() const
{
    auto* copy = new ChatItemModel(*m_context);
    for (const ChatItem* item : m_items) {
        copy->createItem(item->info());
    }
    return copy;
}
