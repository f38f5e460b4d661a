#pragma once

#include <QSortFilterProxyModel>

namespace LibItemViews {

/// Sorts its source rows by their CategorySortRole key so that the rows of one
/// category are contiguous, which the categorized view relies on. It sorts by
/// column 0 from the start and re-sorts when a sort key changes.
class CategorizedProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CategorizedProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace LibItemViews
