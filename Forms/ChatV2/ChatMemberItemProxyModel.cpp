#include "Forms/ChatV2/ChatMemberItemProxyModel.h"

#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"

ChatMemberItemProxyModel::ChatMemberItemProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ChatMemberItemProxyModel::setFilter(const QString& text)
{
    m_filter = text;
    invalidate();
}

void ChatMemberItemProxyModel::setMuteStatus(const QMap<QString, bool>& status)
{
    m_muteStatus = status;
    invalidate();
}

bool ChatMemberItemProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filter.isEmpty()) {
        return true;
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto* item = index.data(ChatMemberItemModel::ItemRole).value<ChatMemberItem*>();
    if (!item) {
        return false;
    }
    return item->displayName().contains(m_filter, Qt::CaseInsensitive)
        || item->userName().contains(m_filter, Qt::CaseInsensitive);
}

bool ChatMemberItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* a = left.data(ChatMemberItemModel::ItemRole).value<ChatMemberItem*>();
    const auto* b = right.data(ChatMemberItemModel::ItemRole).value<ChatMemberItem*>();
    if (!a || !b) {
        return false;
    }
    // Presence in the mute map alone would make pairs "equal" that the names order, which is no
    // strict weak order once the map names only some members: the names decide every pair.
    return b->displayName() < a->displayName();
}
