#include "LibItemViews/CategorizedProxyModel.h"

#include "LibItemViews/CategoryRoles.h"

namespace LibItemViews {

CategorizedProxyModel::CategorizedProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // The sort role tells the dynamic sorting which data changes can move a row.
    setSortRole(CategorySortRole);
    sort(0, Qt::AscendingOrder);
}

bool CategorizedProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return left.data(CategorySortRole).toLongLong() < right.data(CategorySortRole).toLongLong();
}

} // namespace LibItemViews
