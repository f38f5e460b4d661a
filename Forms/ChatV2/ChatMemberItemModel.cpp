/*
 * Keeps a flat list of heap-allocated member items and serves it to Qt views, with lookups by user
 * name scanning the rows from the top. Each constructor sets either the chat or the context, and
 * new items are bound to the same one. Changes to the rows go through the begin and end calls that
 * keep attached views in step. Editing an item directly sends no signal, so updateItem() has to
 * follow for views to repaint.
 */
#include "Forms/ChatV2/ChatMemberItemModel.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "LibAssertion/Assert.h"

#include <QDebug>

namespace {

// Gives memberItem() an object to refer to when no row matches. The item is reset on every call,
// so changes written through an earlier result are lost, and all such references point to the same
// object.
ChatMemberItem& sharedEmptyMember()
{
    static ChatGlobalContext context;
    static ChatMemberItem item(context, ChatV2::Member());
    item = ChatMemberItem(context, ChatV2::Member());
    return item;
}

} // namespace

ChatMemberItemModel::ChatMemberItemModel(const ChatItem& chat, QObject* parent)
    : QAbstractListModel(parent)
    , m_chat(&chat)
{
}

ChatMemberItemModel::ChatMemberItemModel(const ChatGlobalContext& context, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(&context)
{
}

ChatMemberItemModel::~ChatMemberItemModel()
{
    qDeleteAll(m_items);
}

QModelIndex ChatMemberItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    return createIndex(row, column, m_items.at(row));
}

QModelIndex ChatMemberItemModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int ChatMemberItemModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent yields 0 and views see a list, not a tree.
    return parent.isValid() ? 0 : m_items.size();
}

int ChatMemberItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ChatMemberItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return QVariant();
    }
    ChatMemberItem* item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DisplayNameRole:
        return item->displayName();
    case ItemRole:
        return QVariant::fromValue(item);
    case UserNameRole:
        return item->userName();
    case MemberRoleRole:
        return QVariant::fromValue(item->role());
    case OnlineRole:
        return item->isOnline();
    case LastOnlineRole:
        return item->lastOnline();
    case AvatarRole:
        return item->avatar();
    default:
        return QVariant();
    }
}

void ChatMemberItemModel::setMembers(const QList<ChatV2::Member>& members)
{
    QList<ChatMemberItem*> items;
    for (const ChatV2::Member& member : members) {
        items << (m_chat ? new ChatMemberItem(*m_chat, member) : new ChatMemberItem(*m_context, member));
    }
    setMembers(items);
}

void ChatMemberItemModel::setMembers(const QList<ChatMemberItem*>& items)
{
    beginResetModel();
    // The old items are deleted before the new list is stored, so the list passed in must not
    // contain items this model already holds.
    qDeleteAll(m_items);
    m_items = items;
    endResetModel();
}

void ChatMemberItemModel::clear()
{
    setMembers(QList<ChatMemberItem*>());
}

void ChatMemberItemModel::removeMember(const QString& userName)
{
    LIB_ASSERT(!userName.isEmpty(), "Name cannot be empty!");
    if (userName.isEmpty()) {
        return;
    }
    const int row = memberItemIndex(userName);
    if (row == -1) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    ChatMemberItem* item = m_items.takeAt(row);
    endRemoveRows();
    // Deleted only after endRemoveRows(), so the item still exists while views react to the
    // removal.
    delete item;
}

void ChatMemberItemModel::updateItem(ChatMemberItem& item)
{
    // Matches by address, not by name: a clone of a listed item counts as unknown.
    const int row = m_items.indexOf(&item);
    if (row == -1) {
        qCritical() << "Unknown"
                    << "ChatMemberItem";
        return;
    }
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void ChatMemberItemModel::updateItem(const QString& userName)
{
    // Refreshes every row with this name, whereas memberItemIndex() stops at the first.
    for (ChatMemberItem* item : qAsConst(m_items)) {
        if (item->userName() == userName) {
            updateItem(*item);
        }
    }
}

int ChatMemberItemModel::memberItemIndex(const QString& userName) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row)->userName() == userName) {
            return row;
        }
    }
    return -1;
}

ChatMemberItem& ChatMemberItemModel::memberItem(const QString& userName)
{
    const int index = memberItemIndex(userName);
    LIB_ASSERT(index != -1, "Item with this name doesn't exists!");
    if (index == -1) {
        return sharedEmptyMember();
    }
    return *m_items.at(index);
}

ChatMemberItem& ChatMemberItemModel::self()
{
    const ChatGlobalContext* shared = context();
    // With no context the name is empty, and the lookup then goes the way of any other name.
    return memberItem(shared ? shared->session().userName() : QString());
}

QStringList ChatMemberItemModel::members(bool excludeSelf) const
{
    QStringList names;
    for (const ChatMemberItem* item : m_items) {
        names << item->userName();
    }
    if (excludeSelf) {
        const ChatGlobalContext* shared = context();
        // Drops the first match only: for ann, bob, ann and the own name ann, the result is bob,
        // ann.
        names.removeOne(shared ? shared->session().userName() : QString());
    }
    return names;
}

int ChatMemberItemModel::membersOnline() const
{
    int count = 0;
    for (const ChatMemberItem* item : m_items) {
        count += item->isOnline() ? 1 : 0;
    }
    return count;
}

const ChatGlobalContext* ChatMemberItemModel::context() const
{
    return m_chat ? m_chat->context() : m_context;
}

ChatMemberItemModel* ChatMemberItemModel::clone() const
{
    auto* copy = m_chat ? new ChatMemberItemModel(*m_chat) : new ChatMemberItemModel(*m_context);
    QList<ChatMemberItem*> items;
    for (const ChatMemberItem* item : m_items) {
        items << item->clone();
    }
    // Stored directly without a reset, since no view can be attached to the new model yet.
    copy->m_items = items;
    return copy;
}
