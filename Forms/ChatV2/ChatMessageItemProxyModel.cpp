#include "Forms/ChatV2/ChatMessageItemProxyModel.h"

ChatMessageItemProxyModel::ChatMessageItemProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ChatMessageItemProxyModel::toggleSortDirection()
{
    m_descending = !m_descending;
    invalidate();
}

bool ChatMessageItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Ids are compared whole: 64-bit message ids do not fit an int.
    const qint64 a = left.data(Qt::UserRole + 1).toLongLong();
    const qint64 b = right.data(Qt::UserRole + 1).toLongLong();
    return m_descending ? b < a : a < b;
}
