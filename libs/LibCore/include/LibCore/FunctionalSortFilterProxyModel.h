#pragma once

#include <QModelIndex>
#include <QSortFilterProxyModel>

#include <functional>

namespace LibCore {

/// A sort-and-filter proxy whose row filter, column filter and order are callbacks.
/// A row (column) is shown when its callback, if any, accepts it and the proxy's own
/// filter (regular expression, key column) accepts it too.
class FunctionalSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    /// (source model, source row or column, source parent) -> accepted
    using FilterCallback = std::function<bool(const QAbstractItemModel*, int, const QModelIndex&)>;
    using LessThanCallback = std::function<bool(const QModelIndex&, const QModelIndex&)>;

    explicit FunctionalSortFilterProxyModel(QObject* parent = nullptr);

    void setFilterAcceptsRowCallback(FilterCallback callback);
    void clearFilterAcceptsRowCallback();
    void setFilterAcceptsColumnCallback(FilterCallback callback);
    void clearFilterAcceptsColumnCallback();
    void setLessThanCallback(LessThanCallback callback);
    void clearLessThanCallback();

public Q_SLOTS:
    /// Runs the filters again, e.g. when a signal says that their inputs changed.
    void invalidateFilter();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    FilterCallback _filterAcceptsRow;
    FilterCallback _filterAcceptsColumn;
    LessThanCallback _lessThan;
};

} // namespace LibCore
