/*
 * Routes Qt's list view hooks to the category bookkeeping held in m_d. With the categorized mode
 * on, painting, hit testing, selection and the scroll range are worked out from cached rectangles.
 * Model changes reach the bookkeeping before the base class, and stale rectangles are recomputed
 * once a caller such as paintEvent() or visualRect() needs them. The cache holds content
 * coordinates and the scroll offsets are subtracted last, so scrolling makes nothing stale.
 * setModel() must install a proxy before there is anything to show, and a layout change or reset
 * of that proxy rebuilds the categories from scratch.
 */
#include "LibItemViews/CategorizedListView.h"

#include "CategorizedListViewPrivate.h"
#include "LibAssertion/Assert.h"

#include <QDebug>
#include <QItemSelection>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace LibItemViews {

namespace {

/// Pins an as-needed scroll bar to its current visibility while the ranges are
/// recomputed, so that showing or hiding it cannot resize the viewport midway.
class ScrollBarPolicyFreezer
{
public:
    explicit ScrollBarPolicyFreezer(QAbstractScrollArea& area)
        : m_area(area)
        , m_horizontal(area.horizontalScrollBarPolicy())
        , m_vertical(area.verticalScrollBarPolicy())
    {
        // An explicit on or off policy cannot change the viewport by itself, so only as-needed
        // bars are pinned here. The destructor puts the saved policies back.
        if (m_horizontal == Qt::ScrollBarAsNeeded)
            area.setHorizontalScrollBarPolicy(
                area.horizontalScrollBar()->isVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (m_vertical == Qt::ScrollBarAsNeeded)
            area.setVerticalScrollBarPolicy(
                area.verticalScrollBar()->isVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    ~ScrollBarPolicyFreezer()
    {
        // Restoring an as-needed policy lets the area show the bar exactly when it has a range.
        m_area.setHorizontalScrollBarPolicy(m_horizontal);
        m_area.setVerticalScrollBarPolicy(m_vertical);
    }
    ScrollBarPolicyFreezer(const ScrollBarPolicyFreezer&) = delete;
    ScrollBarPolicyFreezer& operator=(const ScrollBarPolicyFreezer&) = delete;

private:
    QAbstractScrollArea& m_area;
    Qt::ScrollBarPolicy m_horizontal;
    Qt::ScrollBarPolicy m_vertical;
};

} // namespace

CategorizedListView::CategorizedListView(QWidget* parent)
    : QListView(parent)
    , m_d(std::make_unique<CategorizedListViewPrivate>(*this))
{
    // Rectangles are shifted by the scroll offsets in pixels, and updateGeometries() refuses to
    // work in the per-item mode.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Defined here because the unique_ptr member needs the complete private class to delete it; the
// public header only declares that class.
CategorizedListView::~CategorizedListView() = default;

void CategorizedListView::setCategorizedViewEnabled(bool enabled)
{
    // Stores the flag alone. Neither categories nor geometry are rebuilt here, and the row
    // handlers skip the bookkeeping while the flag is off.
    m_categorized = enabled;
}

bool CategorizedListView::isCategorizedViewEnabled() const
{
    return m_categorized;
}

void CategorizedListView::setCategoryPainter(CategoryPainter* painter)
{
    LIB_ASSERT(painter != nullptr, "Category painter must not be null!");
    // Resetting a unique_ptr to the pointer it already holds would delete the painter and keep a
    // dangling pointer, so the same painter is ignored.
    if (!painter || painter == m_d->painter.get())
        return;
    m_d->painter.reset(painter);
    // Cached positions and heights contain the old painter's header height and offsets.
    m_d->resetAllGeometry();
    viewport()->update();
}

CategoryPainter* CategorizedListView::categoryPainter() const
{
    return m_d->painter.get();
}

void CategorizedListView::setModel(QAbstractItemModel* model)
{
    disconnect(m_d->layoutChangedConnection);
    disconnect(m_d->modelResetConnection);

    auto* proxy = qobject_cast<CategorizedProxyModel*>(model);
    if (!proxy && m_categorized) {
        // Only a categorized proxy keeps the rows of a category together; the
        // categories of an earlier model must not be painted or hit any more.
        m_d->proxy = nullptr;
        m_d->categories.clear();
        viewport()->update();
        return;
    }

    m_d->proxy = proxy;
    if (proxy) {
        m_d->layoutChangedConnection
            = connect(proxy, &QAbstractItemModel::layoutChanged, this, &CategorizedListView::buildCategories);
        m_d->modelResetConnection
            = connect(proxy, &QAbstractItemModel::modelReset, this, &CategorizedListView::buildCategories);
    }
    QListView::setModel(model);
    // Must follow the base call: the rows are counted below rootIndex(), which the base class sets
    // up for the new model. Without a proxy the row count is 0 and this just clears the
    // categories.
    buildCategories();
}

void CategorizedListView::buildCategories()
{
    m_d->buildCategories();
}

QRect CategorizedListView::visualRect(const QModelIndex& index) const
{
    if (!m_categorized)
        return QListView::visualRect(index);
    return m_d->visualRect(index);
}

QModelIndex CategorizedListView::indexAt(const QPoint& point) const
{
    if (!m_categorized)
        return QListView::indexAt(point);
    return m_d->indexAt(point);
}

void CategorizedListView::paintEvent(QPaintEvent* event)
{
    if (!m_categorized) {
        QListView::paintEvent(event);
        return;
    }
    if (!m_d->proxy)
        return;

    QPainter painter(viewport());
    const int headerHeight = m_d->painter->height();
    const QRect viewportRect = viewport()->rect();
    const QStyleOptionViewItem baseOption = viewOptions();
    QItemSelectionModel* selection = selectionModel();

    // Only the rows in the viewport are looked at: row rectangles grow downward with
    // the row number, so the visible ones form one range.
    const auto [firstVisible, lastVisible] = m_d->visibleIndexes(viewportRect);

    // The hash yields the categories in no particular order, which is harmless because each block
    // is placed by its own position.
    const QList<QString> names = m_d->categories.keys();
    for (const QString& name : names) {
        auto it = m_d->categories.find(name);
        if (it == m_d->categories.end())
            continue;
        CategorizedListViewPrivate::Category& category = *it;
        // The position is the top of the body, so the header lies above it. With position 20,
        // height 48 and a header of 20, the block spans y 0 to 67 before the scroll offset is
        // taken off.
        const QPoint position = m_d->categoryPosition(category);
        const int height = m_d->categoryHeight(category);
        QRect block(
            QPoint(0, position.y() - headerHeight), QPoint(viewportRect.width() - 1, position.y() + height - 1));
        block.translate(-horizontalOffset(), -verticalOffset());
        if (!block.intersects(event->rect()))
            continue;

        painter.save();
        m_d->painter->paint(painter, block, category.firstIndex);
        painter.restore();

        // A header can be in view without a single row, for instance in a very low viewport; it is
        // painted, and the rows are skipped.
        if (!firstVisible.isValid() || !lastVisible.isValid())
            continue;
        const int first = category.firstIndex.row();
        const int count = category.items.size();
        // Intersects the category's rows with the visible ones. For rows 10 to 14 and visible rows
        // 12 to 30 the loop runs from 12 to 14; without an overlap from exceeds to and nothing is
        // drawn.
        const int from = std::max(first, firstVisible.row());
        const int to = std::min(first + count - 1, lastVisible.row());
        for (int row = from; row <= to; ++row) {
            const QModelIndex index = m_d->indexForRow(row);
            const QRect rect = m_d->visualRect(index);
            if (!rect.intersects(viewportRect))
                continue;
            QStyleOptionViewItem option = baseOption;
            option.rect = rect;
            if (selection && selection->isSelected(index))
                option.state |= QStyle::State_Selected;
            option.viewItemPosition
                = row == first + count - 1 ? QStyleOptionViewItem::End : QStyleOptionViewItem::Middle;
            painter.save();
            itemDelegate(index)->paint(&painter, option, index);
            painter.restore();
        }
    }
}

void CategorizedListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!m_categorized) {
        QListView::setSelection(rect, command);
        return;
    }
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;

    const QRect area = rect.normalized();
    // A rectangle of one pixel is a plain click, which needs the one row under the point and no
    // range search.
    if (area.topLeft() == area.bottomRight()) {
        selection->select(indexAt(area.topLeft()), command);
        return;
    }

    QItemSelection ranges;
    const auto [first, last] = m_d->visibleIndexes(area);
    if (first.isValid() && last.isValid()) {
        // Joins neighbouring hit rows into one range. Hits on rows 3, 4 and 6 with a miss on 5
        // give the ranges 3 to 4 and 6 to 6; the last run is still open when the loop ends and is
        // closed after it.
        int runStart = -1;
        for (int row = first.row(); row <= last.row(); ++row) {
            const bool hit = m_d->visualRect(m_d->indexForRow(row)).intersects(area);
            if (hit && runStart < 0)
                runStart = row;
            if (!hit && runStart >= 0) {
                ranges.select(m_d->indexForRow(runStart), m_d->indexForRow(row - 1));
                runStart = -1;
            }
        }
        if (runStart >= 0)
            ranges.select(m_d->indexForRow(runStart), last);
    }
    // Also called with no ranges, so that a command containing Clear still drops the old selection
    // when the rectangle misses the rows.
    selection->select(ranges, command);
}

void CategorizedListView::updateGeometries()
{
    if (!m_categorized) {
        QListView::updateGeometries();
        return;
    }
    if (verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        qDebug() << "Unsupported scroll mode!";
        return;
    }

    // Must exist before the base call, which sets ranges of its own, and live until the final
    // ranges are set. Its destructor runs on both returns below.
    ScrollBarPolicyFreezer freezer(*this);
    QListView::updateGeometries();
    const int rows = m_d->rowCount();
    if (rows == 0) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const QModelIndex last = m_d->indexForRow(rows - 1);
    const QRect lastRect = m_d->visualRect(last);
    const QRect viewportRect = viewport()->rect();
    // visualRect() gives viewport coordinates, so the vertical offset is added back; otherwise the
    // range would shrink as the user scrolls down. When the content is shorter than the viewport
    // the result is negative, and setRange() then leaves 0 as the only value.
    const int maximum = lastRect.top() + sizeHintForIndex(last).height() + verticalOffset() + viewportRect.top()
        - viewportRect.bottom() - 2;
    verticalScrollBar()->setRange(0, maximum);
    horizontalScrollBar()->setRange(0, 0);
}

void CategorizedListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Each cached rectangle stores the viewport width it was computed with.
    if (m_categorized)
        m_d->resetAllGeometry();
}

void CategorizedListView::dataChanged(
    const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // Only rows directly below the root are tracked. The update comes first so that a visualRect()
    // call from the base class finds current categories.
    if (m_categorized && m_d->proxy && topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == rootIndex())
        m_d->dataChanged(topLeft.row(), bottomRight.row());
    QListView::dataChanged(topLeft, bottomRight, roles);
}

void CategorizedListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (m_categorized && m_d->proxy && parent == rootIndex())
        m_d->rowsInserted(start, end);
    QListView::rowsInserted(parent, start, end);
}

void CategorizedListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The rows still exist in the model at this point, so their indexes and category names can
    // still be read.
    if (m_categorized && m_d->proxy && parent == rootIndex())
        m_d->rowsAboutToBeRemoved(start, end);
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void CategorizedListView::dumpCategories() const
{
    m_d->dump();
}

} // namespace LibItemViews
