/*
 * Lets callbacks decide filtering and sorting in a proxy model without a subclass for each case.
 * Filter callbacks can only narrow the result, since the base class's own filter still has to
 * accept what they let through. A sort callback replaces the base comparison entirely. Each setter
 * stores its callback first and then invalidates, so that the re-evaluation already sees the new
 * one.
 */
#include "LibCore/FunctionalSortFilterProxyModel.h"

#include <utility>

namespace LibCore {

FunctionalSortFilterProxyModel::FunctionalSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void FunctionalSortFilterProxyModel::setFilterAcceptsRowCallback(FilterCallback callback)
{
    _filterAcceptsRow = std::move(callback);
    invalidateFilter();
}

void FunctionalSortFilterProxyModel::clearFilterAcceptsRowCallback()
{
    // An empty function fails the test in filterAcceptsRow(), which leaves the decision to the
    // base class alone.
    setFilterAcceptsRowCallback(FilterCallback());
}

void FunctionalSortFilterProxyModel::setFilterAcceptsColumnCallback(FilterCallback callback)
{
    _filterAcceptsColumn = std::move(callback);
    invalidateFilter();
}

void FunctionalSortFilterProxyModel::clearFilterAcceptsColumnCallback()
{
    setFilterAcceptsColumnCallback(FilterCallback());
}

void FunctionalSortFilterProxyModel::setLessThanCallback(LessThanCallback callback)
{
    _lessThan = std::move(callback);
    // Invalidates sorting as well as filtering; invalidateFilter() would leave the rows in their
    // old order.
    invalidate();
}

void FunctionalSortFilterProxyModel::clearLessThanCallback()
{
    setLessThanCallback(LessThanCallback());
}

void FunctionalSortFilterProxyModel::invalidateFilter()
{
    QSortFilterProxyModel::invalidateFilter();
}

bool FunctionalSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (_filterAcceptsRow && !_filterAcceptsRow(sourceModel(), sourceRow, sourceParent)) {
        return false;
    }
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool FunctionalSortFilterProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const
{
    if (_filterAcceptsColumn && !_filterAcceptsColumn(sourceModel(), sourceColumn, sourceParent)) {
        return false;
    }
    return QSortFilterProxyModel::filterAcceptsColumn(sourceColumn, sourceParent);
}

bool FunctionalSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Both indexes belong to the source model, not to this proxy.
    if (_lessThan) {
        return _lessThan(left, right);
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace LibCore
