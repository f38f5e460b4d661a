/*
 * Tells the prefetchers of the underlying models which rows an item view shows. Scrolling,
 * expanding, model changes, showing and resizing all lead to schedule(), whose zero-interval timer
 * merges a burst into one pass of reportVisibleRows(). That pass collects the shown indexes, maps
 * each down the proxy chain and groups the source rows by prefetcher. The watcher is a child of
 * its view and is obtained through watch(), which reuses an existing one and picks up a changed
 * model.
 */
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"

#include "Models/VisibleRowsPrefetcher.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QConcatenateTablesProxyModel>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

namespace {

/// The first visible column of a table or tree, for the indexes that stand for its rows.
int firstVisibleColumn(const QHeaderView* header)
{
    // Walks in visual order, since the user may have moved columns, but returns the logical index
    // that the model expects. With visual order 2, 0, 1 and column 2 hidden, the result is 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            return logical;
        }
    }
    return 0;
}

/// The indexes of the rows @p view shows now, from the top down, at most @p limit.
QModelIndexList shownRows(QAbstractItemView* view, int limit)
{
    QModelIndexList shown;
    QAbstractItemModel* model = view->model();
    if (!model) {
        return shown;
    }
    const QRect area = view->viewport()->rect();
    const QModelIndex root = view->rootIndex();
    if (auto* table = qobject_cast<QTableView*>(view)) {
        const int first = table->rowAt(area.top());
        // rowAt gives -1 where there is no row; at the top edge that means there is nothing to
        // report.
        if (first < 0) {
            return shown;
        }
        int last = table->rowAt(area.bottom());
        // The rows end above the bottom edge, so the last row of the model closes the range: 5
        // rows in a tall viewport give 4.
        if (last < 0) {
            last = model->rowCount(root) - 1;
        }
        const int column = firstVisibleColumn(table->horizontalHeader());
        for (int row = first; row <= last && shown.size() < limit; ++row) {
            // Hidden rows are passed over without using up the limit.
            if (!table->isRowHidden(row)) {
                shown << model->index(row, column, root);
            }
        }
        return shown;
    }
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        const int column = firstVisibleColumn(tree->header());
        const int x = tree->header()->sectionViewportPosition(column);
        // indexBelow also enters expanded branches, so child rows may be among the results. The x
        // position is raised to 0 because a column scrolled partly out on the left starts at a
        // negative one, where indexAt finds nothing.
        for (QModelIndex index = tree->indexAt(QPoint(qMax(x, 0), area.top())); index.isValid() && shown.size() < limit;
             index = tree->indexBelow(index)) {
            if (tree->visualRect(index).top() > area.bottom()) {
                break;
            }
            shown << index;
        }
        return shown;
    }
    // A list (or another view whose rows run from the top down): the first row that reaches
    // into the viewport is searched for, then the rows that follow it while they are in it.
    const auto* list = qobject_cast<QListView*>(view);
    const int column = list ? list->modelColumn() : 0;
    const int count = model->rowCount(root);
    int low = 0;
    int high = count;
    // Halving the range avoids asking for the rectangle of each row above the viewport. With rows
    // of 20 pixels scrolled by 50, rows 0 and 1 end at -31 and -11 and row 2 at 9, so low stops at
    // 2.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (view->visualRect(model->index(middle, column, root)).bottom() < area.top()) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (int row = low; row < count && shown.size() < limit; ++row) {
        const QModelIndex index = model->index(row, column, root);
        const QRect rect = view->visualRect(index);
        if (rect.top() > area.bottom()) {
            break;
        }
        // A row without a valid rectangle is skipped but does not end the walk.
        if (rect.isValid()) {
            shown << index;
        }
    }
    return shown;
}

/// The index of a model with a prefetcher that @p index stands for, down the proxy chain;
/// invalid when no model below has one. A child row stands for its top-level row.
QModelIndex prefetchedSource(QModelIndex index)
{
    while (index.parent().isValid()) {
        index = index.parent();
    }
    // Each turn goes one model down. A mapping that yields an invalid index ends the loop, and
    // that invalid index is returned.
    while (index.isValid() && !VisibleRowsPrefetcher::of(index.model())) {
        if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model())) {
            index = proxy->mapToSource(index);
        } else if (const auto* tables = qobject_cast<const QConcatenateTablesProxyModel*>(index.model())) {
            index = tables->mapToSource(index);
        } else {
            return {};
        }
        // The mapped index may be a child in the source model, so the climb to the top level is
        // repeated.
        while (index.parent().isValid()) {
            index = index.parent();
        }
    }
    return index;
}

} // namespace

VisibleRowsWatcher::VisibleRowsWatcher(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &VisibleRowsWatcher::reportVisibleRows);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisibleRowsWatcher::schedule);
    // The range changes when the content or the viewport changes height, even if the scroll
    // position stays.
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &VisibleRowsWatcher::schedule);
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        connect(tree, &QTreeView::expanded, this, &VisibleRowsWatcher::schedule);
        connect(tree, &QTreeView::collapsed, this, &VisibleRowsWatcher::schedule);
    }
    view->installEventFilter(this);
    // The viewport can change size while the view does not, for example when a scroll bar appears,
    // so both are watched.
    view->viewport()->installEventFilter(this);
}

VisibleRowsWatcher* VisibleRowsWatcher::watch(QAbstractItemView* view)
{
    if (!view) {
        return nullptr;
    }
    // Only direct children count, so the watcher of a view nested inside this one is not mistaken
    // for its own.
    auto* watcher = view->findChild<VisibleRowsWatcher*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watcher) {
        watcher = new VisibleRowsWatcher(view);
    }
    watcher->followModel();
    watcher->schedule();
    return watcher;
}

void VisibleRowsWatcher::followModel()
{
    if (m_model == m_view->model()) {
        return;
    }
    // Drops the connections to the previous model, which would otherwise go on scheduling passes
    // for this view.
    for (const QMetaObject::Connection& connection : qAsConst(m_modelConnections)) {
        disconnect(connection);
    }
    m_modelConnections.clear();
    m_model = m_view->model();
    if (!m_model) {
        return;
    }
    QAbstractItemModel* model = m_model;
    m_modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this, &VisibleRowsWatcher::schedule)
                       << connect(model, &QAbstractItemModel::rowsRemoved, this, &VisibleRowsWatcher::schedule)
                       << connect(model, &QAbstractItemModel::rowsMoved, this, &VisibleRowsWatcher::schedule)
                       << connect(model, &QAbstractItemModel::dataChanged, this, &VisibleRowsWatcher::schedule)
                       << connect(model, &QAbstractItemModel::modelReset, this, &VisibleRowsWatcher::schedule)
                       << connect(model, &QAbstractItemModel::layoutChanged, this, &VisibleRowsWatcher::schedule);
}

void VisibleRowsWatcher::schedule()
{
    // Starting a running timer restarts it, so many calls before the event loop turns give one
    // timeout.
    m_timer.start();
}

bool VisibleRowsWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
        schedule();
    }
    return QObject::eventFilter(watched, event);
}

void VisibleRowsWatcher::reportVisibleRows()
{
    // The view may have been given another model since the pass was scheduled.
    followModel();
    // A hidden view asks for nothing; its Show event schedules a new pass.
    if (!m_model || !m_view->isVisible()) {
        return;
    }
    // Rows in the order shown, per prefetcher; a source row that stands for several shown
    // rows (a contact and its addresses) is reported once.
    QHash<VisibleRowsPrefetcher*, QVector<int>> rows;
    // QHash has no defined order, so this list keeps the prefetchers in the order their rows first
    // appear.
    QVector<VisibleRowsPrefetcher*> order;
    for (const QModelIndex& shown : shownRows(m_view, RowLimit)) {
        const QModelIndex source = prefetchedSource(shown);
        VisibleRowsPrefetcher* prefetcher = source.isValid() ? VisibleRowsPrefetcher::of(source.model()) : nullptr;
        if (!prefetcher) {
            continue;
        }
        auto found = rows.find(prefetcher);
        if (found == rows.end()) {
            order << prefetcher;
            found = rows.insert(prefetcher, {});
        }
        // Shown rows that map to source rows 4, 4 and 7 are passed on as 4 and 7.
        if (!found->contains(source.row())) {
            found->append(source.row());
        }
    }
    for (VisibleRowsPrefetcher* prefetcher : qAsConst(order)) {
        prefetcher->prefetch(rows.value(prefetcher));
    }
}
