#pragma once

#include "LibItemViews/CategorizedProxyModel.h"
#include "LibItemViews/CategoryPainter.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace LibItemViews {

class CategorizedListView;

/// The category bookkeeping of a CategorizedListView: per category its first row,
/// the first row whose cached rectangle may be stale, and the cached rectangles.
/// Coordinates are content coordinates unless a function says otherwise.
class CategorizedListViewPrivate
{
public:
    struct Item
    {
        int x = -1;
        int y = -1; // relative to the category's position
        int width = -1;
        int height = -1;
        QPersistentModelIndex index;

        bool isComputed() const { return x != -1; }
    };

    struct Category
    {
        std::optional<QPoint> position;
        std::optional<int> height;
        QPersistentModelIndex firstIndex;
        QPersistentModelIndex dirtyIndex;
        QList<Item> items;
    };

    struct CategoryChangeParams
    {
        QString oldName;
        QString newName;
        int position = -1;
    };

    explicit CategorizedListViewPrivate(CategorizedListView& view);

    QModelIndex rootIndex() const;
    int rowCount() const;
    QModelIndex indexForRow(int row) const;
    QString categoryName(const QModelIndex& index) const;

    QPoint categoryPosition(Category& category);
    int categoryHeight(Category& category);
    /// The item of @p row, brought up to date (rows are computed in order from the
    /// category's dirty row), or null when the row has no item.
    const Item* ensureItem(Category& category, int row);
    /// Viewport coordinates, as QAbstractItemView::visualRect.
    QRect visualRect(const QModelIndex& index);
    /// First and last row whose rectangles meet @p rect (viewport coordinates).
    std::pair<QModelIndex, QModelIndex> visibleIndexes(const QRect& rect);
    QModelIndex indexAt(const QPoint& point);

    void clearGeometryFrom(int row);
    void resetAllGeometry();
    std::optional<CategoryChangeParams> categoryChange(const QModelIndex& index) const;
    void removeChangedItem(const CategoryChangeParams& change, int row, bool forDataChange);

    void buildCategories();
    void rowsInserted(int start, int end);
    void rowsAboutToBeRemoved(int start, int end);
    void dataChanged(int first, int last);

    void dump() const;

    CategorizedListView& view;
    QPointer<CategorizedProxyModel> proxy;
    std::unique_ptr<CategoryPainter> painter;
    QHash<QString, Category> categories;
    QMetaObject::Connection layoutChangedConnection;
    QMetaObject::Connection modelResetConnection;

private:
    void computeItemRect(Category& category, int item);
    void advanceDirtyIndex(Category& category, int computedRow);
};

} // namespace LibItemViews
