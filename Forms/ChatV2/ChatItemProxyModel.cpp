/*
 * Decides which chats a view shows and in what order, without changing the source rows. The
 * setters store a criterion and invalidate the proxy, which makes Qt run the row filter and the
 * comparison again. Both get the chat through one helper that accepts a null result, so a row
 * without an item is filtered out.
 */
#include "Forms/ChatV2/ChatItemProxyModel.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"

ChatItemProxyModel::ChatItemProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ChatItemProxyModel::setFilter(Filter filter)
{
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    invalidate();
}

void ChatItemProxyModel::setStringFilter(const QString& text)
{
    m_stringFilter = text;
    invalidate();
}

void ChatItemProxyModel::setHideInvitations(bool hide)
{
    m_hideInvitations = hide;
    invalidate();
}

void ChatItemProxyModel::setSavedMessagesOnTop(bool onTop)
{
    m_savedMessagesOnTop = onTop;
    invalidate();
}

bool ChatItemProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const ChatItem* item = this->item(index);
    if (!item) {
        return false;
    }
    bool byTab = true;
    switch (m_filter) {
    case NotHidden:
        byTab = !item->isHidden();
        break;
    case Groups:
        byTab = !item->isHidden() && item->type() == ChatV2::ChatType::Group;
        break;
    case Hidden:
        byTab = item->isHidden();
        break;
    case Any:
        byTab = true;
        break;
    }
    if (!byTab) {
        return false;
    }
    // The flag picks one of two separate lists: true keeps only chats without an invitation, false
    // only chats with one.
    if (m_hideInvitations == item->hasInvitation()) {
        return false;
    }
    if (m_stringFilter.isEmpty()) {
        return true;
    }
    return index.data(ChatItemModel::DisplayNameRole).toString().contains(m_stringFilter, Qt::CaseInsensitive)
        || index.data(ChatItemModel::ChatNameRole).toString().contains(m_stringFilter, Qt::CaseInsensitive);
}

void ChatItemProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // Set before the base call, which can already lead to filtering and sorting through item().
    // The cast gives null for another kind of model, and item() then reads the role.
    m_chatModel = qobject_cast<ChatItemModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

const ChatItem* ChatItemProxyModel::item(const QModelIndex& sourceIndex) const
{
    // The chat list's own model carries its item in the index: no variant per comparison.
    if (m_chatModel && sourceIndex.model() == m_chatModel) {
        return static_cast<const ChatItem*>(sourceIndex.internalPointer());
    }
    return sourceIndex.data(ChatItemModel::ItemRole).value<const ChatItem*>();
}

bool ChatItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const ChatItem* a = item(left);
    const ChatItem* b = item(right);
    if (!a || !b) {
        return false;
    }
    if (m_savedMessagesOnTop && (a->isSelf() || b->isSelf())) {
        // Two such chats compare false both ways, as a strict ordering needs.
        return a->isSelf() && !b->isSelf();
    }
    if (a->isPinned() && b->isPinned()) {
        return a->displayName() < b->displayName();
    }
    if (a->isPinned() != b->isPinned()) {
        return a->isPinned();
    }
    const qint64 activityA = a->activityKey();
    const qint64 activityB = b->activityKey();
    if (activityA != activityB) {
        // True places the left chat higher in an ascending sort: keys 200 and 100 put 200 first. A
        // descending sort would turn every rule here around, pinned chats included.
        return activityA > activityB;
    }
    return b->displayName() < a->displayName();
}
