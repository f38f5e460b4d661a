/*
 * Keeps the categories in step with the proxy's rows and computes their geometry lazily. Row
 * changes edit the item lists, move a category's dirtyIndex back to the first stale row and drop
 * cached positions and heights. visualRect() later finds the category by name, lets ensureItem()
 * recompute rows from the dirty one on, and adds the category's position, which in turn depends on
 * the heights of the categories above it. The handlers rely on the proxy keeping the rows of a
 * category contiguous. References into the hash are held during these steps, so geometry code must
 * not insert or erase categories.
 */
#include "CategorizedListViewPrivate.h"

#include "LibItemViews/CategorizedListView.h"
#include "LibItemViews/CategoryRoles.h"

#include <QDebug>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

namespace LibItemViews {

CategorizedListViewPrivate::CategorizedListViewPrivate(CategorizedListView& view)
    : view(view)
    , painter(std::make_unique<CategoryPainter>())
{
}

QModelIndex CategorizedListViewPrivate::rootIndex() const
{
    return view.rootIndex();
}

int CategorizedListViewPrivate::rowCount() const
{
    // The proxy is a QPointer, so a destroyed proxy also reads as null and the view simply has no
    // rows.
    return proxy ? proxy->rowCount(rootIndex()) : 0;
}

QModelIndex CategorizedListViewPrivate::indexForRow(int row) const
{
    return proxy ? proxy->index(row, 0, rootIndex()) : QModelIndex();
}

QString CategorizedListViewPrivate::categoryName(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    // Rows that supply no name all get an empty string and so share one category.
    return index.data(CategoryRole).toString();
}

// Finds the top of the category's body by adding up the headers down to its own and the bodies of
// earlier categories. With headers of 20 and a first body of 48, the first position is 20 and the
// second 20 + 48 + 20 = 88. The category must be an element of categories, since its own header is
// counted in the loop.
QPoint CategorizedListViewPrivate::categoryPosition(Category& category)
{
    if (category.position)
        return *category.position;

    const int headerHeight = painter->height();
    const int row = category.firstIndex.row();
    int y = 0;
    for (auto it = categories.begin(); it != categories.end(); ++it) {
        const int otherRow = it->firstIndex.row();
        // A negative row means the first index has become invalid; such a category takes up no
        // space. Later categories do not matter either.
        if (otherRow < 0 || otherRow > row)
            continue;
        y += headerHeight;
        if (otherRow < row)
            y += categoryHeight(*it);
    }
    category.position = QPoint(0, y);
    return *category.position;
}

int CategorizedListViewPrivate::categoryHeight(Category& category)
{
    if (category.height)
        return *category.height;

    int body = 0;
    const int first = category.firstIndex.row();
    if (first >= 0 && !category.items.isEmpty()) {
        // Copy what is needed from the first item before asking for the last one, as that call may
        // recompute items. The item's y already contains the top offset, so it is subtracted here
        // and the offset is added once below.
        const Item* firstItem = ensureItem(category, first);
        const int firstTop = firstItem ? firstItem->y : 0;
        const Item* lastItem = ensureItem(category, first + category.items.size() - 1);
        if (lastItem)
            body = lastItem->y + lastItem->height - firstTop;
    }
    category.height = painter->topOffset() + body + painter->bottomOffset();
    return *category.height;
}

// Places one item below its predecessor, whose rectangle must be current unless item sizes are
// uniform. ensureItem() guarantees this by computing in ascending order.
void CategorizedListViewPrivate::computeItemRect(Category& category, int item)
{
    Item& entry = category.items[item];
    const int first = category.firstIndex.row();
    const QModelIndex index = entry.index.isValid() ? QModelIndex(entry.index) : indexForRow(first + item);
    const int rowHeight = view.sizeHintForIndex(index).height();
    const int top = painter->topOffset();

    int y = 0;
    // Uniform rows need no predecessor: item 3 with a height of 16 and no top offset starts at 48.
    if (view.uniformItemSizes()) {
        y = item * rowHeight + top;
    } else if (item == 0) {
        y = top + view.spacing();
    } else {
        const Item& previous = category.items[item - 1];
        // With y 2, height 16 and spacing 2 the previous row ends at 17 and this one starts at 20.
        const int previousBottom = previous.y + previous.height - 1;
        y = previousBottom + view.spacing() + 1;
    }
    entry.x = 0;
    entry.y = y;
    entry.width = view.viewport()->width();
    entry.height = rowHeight;
}

// Moves the dirty mark on only if the computed row is the marked one, so an earlier stale row is
// never skipped. After the last row the mark becomes invalid, which means that nothing is stale.
void CategorizedListViewPrivate::advanceDirtyIndex(Category& category, int computedRow)
{
    if (!category.dirtyIndex.isValid() || category.dirtyIndex.row() != computedRow)
        return;
    const int last = category.firstIndex.row() + category.items.size() - 1;
    category.dirtyIndex
        = computedRow < last ? QPersistentModelIndex(indexForRow(computedRow + 1)) : QPersistentModelIndex();
}

const CategorizedListViewPrivate::Item* CategorizedListViewPrivate::ensureItem(Category& category, int row)
{
    const int first = category.firstIndex.row();
    const int target = row - first;
    if (first < 0 || target < 0 || target >= category.items.size())
        return nullptr;

    const int dirtyRow = category.dirtyIndex.isValid() ? category.dirtyIndex.row() : -1;
    // An item can lack a rectangle without lying behind the dirty row, for example right after it
    // was inserted, so both conditions count.
    const bool stale = (dirtyRow >= 0 && row >= dirtyRow) || !category.items[target].isComputed();
    if (!stale)
        return &category.items[target];

    // Each rectangle depends on its predecessor: walk forward from the first stale one.
    int start = target;
    // In a category starting at row 10 with dirty row 12, a request for row 13 computes items 2
    // and 3 and leaves row 14 dirty if it exists.
    if (dirtyRow >= 0 && dirtyRow <= row)
        start = std::max(0, dirtyRow - first);
    while (start > 0 && !category.items[start - 1].isComputed())
        --start;
    for (int item = start; item <= target; ++item) {
        computeItemRect(category, item);
        advanceDirtyIndex(category, first + item);
    }
    return &category.items[target];
}

QRect CategorizedListViewPrivate::visualRect(const QModelIndex& index)
{
    // An index of another model, such as the proxy's source, would have a row number with a
    // different meaning here.
    if (!proxy || !index.isValid() || index.model() != proxy || index.parent() != rootIndex())
        return QRect();
    auto it = categories.find(categoryName(index));
    if (it == categories.end())
        return QRect();
    Category& category = *it;
    const Item* item = ensureItem(category, index.row());
    if (!item)
        return QRect();
    const QPoint position = categoryPosition(category);
    QRect rect(item->x, position.y() + item->y, item->width, item->height);
    rect.translate(-view.horizontalOffset(), -view.verticalOffset());
    return rect;
}

// Two binary searches, which work only while rectangles are ordered by row. Take rows at y 20 to
// 35, 36 to 51, 52 to 67 and 68 to 83: an area from 40 to 60 yields rows 1 and 2.
std::pair<QModelIndex, QModelIndex> CategorizedListViewPrivate::visibleIndexes(const QRect& rect)
{
    const QRect area = rect.normalized();
    const int rows = rowCount();
    if (rows == 0)
        return {};

    // Row rectangles grow downward with the row number (the proxy keeps categories together).
    int low = 0;
    int high = rows;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (visualRect(indexForRow(middle)).bottom() > area.top())
            high = middle;
        else
            low = middle + 1;
    }
    const int first = low;

    // Starting at -1 leaves a value for "no row starts above the bottom edge".
    low = -1;
    high = rows - 1;
    while (low < high) {
        // Rounds up, because low = middle would otherwise repeat forever once low and high are
        // neighbours.
        const int middle = high - (high - low) / 2;
        if (visualRect(indexForRow(middle)).top() <= area.bottom())
            low = middle;
        else
            high = middle - 1;
    }
    const int last = low;

    // An area inside a header band lies between rows, so first ends up behind last and the result
    // is a pair of invalid indexes.
    if (first >= rows || last < 0 || first > last)
        return {};
    return { indexForRow(first), indexForRow(last) };
}

QModelIndex CategorizedListViewPrivate::indexAt(const QPoint& point)
{
    const auto [first, last] = visibleIndexes(view.viewport()->rect());
    if (!first.isValid() || !last.isValid())
        return QModelIndex();
    // Points on a header or in the spacing between rows lie in no rectangle and give an invalid
    // index.
    for (int row = first.row(); row <= last.row(); ++row) {
        const QModelIndex index = indexForRow(row);
        if (visualRect(index).contains(point))
            return index;
    }
    return QModelIndex();
}

// Covers only categories that begin at or after the row. If row 7 changes in a category starting
// at 5, the next one at 10 is cleared, but the caller must reset the height of the category at 5.
void CategorizedListViewPrivate::clearGeometryFrom(int row)
{
    for (auto it = categories.begin(); it != categories.end(); ++it) {
        if (it->firstIndex.row() >= row) {
            it->position.reset();
            it->height.reset();
        }
    }
}

void CategorizedListViewPrivate::resetAllGeometry()
{
    for (auto it = categories.begin(); it != categories.end(); ++it) {
        // Marks the rows as stale without touching their rectangles; they are recomputed on the
        // next request.
        it->dirtyIndex = it->firstIndex;
        it->position.reset();
        it->height.reset();
    }
}

// Compares the category an index is filed under with the name the model reports now. A row filed
// third under "A" that now says "B" gives old name "A", new name "B" and position 2. An unchanged
// row and an unknown index both give no value. The search walks through the item lists, so its
// cost grows with the number of rows.
std::optional<CategorizedListViewPrivate::CategoryChangeParams> CategorizedListViewPrivate::categoryChange(
    const QModelIndex& index) const
{
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        const QList<Item>& items = it->items;
        for (int position = 0; position < items.size(); ++position) {
            if (items[position].index != index)
                continue;
            const QString name = categoryName(index);
            if (it.key() == name)
                return std::nullopt;
            return CategoryChangeParams { it.key(), name, position };
        }
    }
    return std::nullopt;
}

void CategorizedListViewPrivate::removeChangedItem(const CategoryChangeParams& change, int row, bool forDataChange)
{
    auto it = categories.find(change.oldName);
    if (it == categories.end() || change.position < 0 || change.position >= it->items.size())
        return;
    Category& old = *it;
    old.items.removeAt(change.position);
    clearGeometryFrom(row);
    if (old.items.isEmpty()) {
        // The reference old is dead after this, hence the return.
        categories.erase(it);
        return;
    }
    // The next item takes over as first row, and everything below it moves up.
    if (change.position == 0) {
        old.firstIndex = old.items.first().index;
        old.dirtyIndex = old.firstIndex;
    } else {
        old.dirtyIndex = old.items[change.position - 1].index;
    }
    if (forDataChange) {
        old.position.reset();
        old.height.reset();
    }
}

void CategorizedListViewPrivate::buildCategories()
{
    // rowsInserted() only adds items, so keeping the old ones would file rows twice.
    categories.clear();
    const int rows = rowCount();
    if (rows > 0)
        rowsInserted(0, rows - 1);
    view.viewport()->update();
}

void CategorizedListViewPrivate::rowsInserted(int start, int end)
{
    for (int row = start; row <= end; ++row) {
        const QModelIndex index = indexForRow(row);
        // Creates the category if the name is new; its first index is then invalid and is set just
        // below.
        Category& category = categories[categoryName(index)];
        if (!category.firstIndex.isValid() || row < category.firstIndex.row())
            category.firstIndex = index;
        Item item;
        item.index = index;
        // The first index is updated beforehand so that the offset fits. If rows 0 and 1 are
        // inserted in front of a category that now starts at row 2, row 0 becomes the first row at
        // position 0 and row 1 goes to position 1. The clamp keeps the position within the list.
        const int position = std::clamp(row - category.firstIndex.row(), 0, static_cast<int>(category.items.size()));
        category.items.insert(position, item);
        if (!category.dirtyIndex.isValid() || row < category.dirtyIndex.row())
            category.dirtyIndex = index;
        // clearGeometryFrom() misses this category when it starts above the row, so its own values
        // are dropped separately.
        category.position.reset();
        category.height.reset();
        clearGeometryFrom(row);
    }
    view.viewport()->update();
}

void CategorizedListViewPrivate::rowsAboutToBeRemoved(int start, int end)
{
    if (start == 0 && end == rowCount() - 1) {
        categories.clear();
        view.viewport()->update();
        return;
    }

    QHash<QString, int> removedPerCategory;
    QSet<QString> emptied;
    QString lastName;
    bool removedAny = false;
    for (int row = start; row <= end; ++row) {
        const QModelIndex index = indexForRow(row);
        // The row's name may already differ from the category it is filed under; it must leave the
        // old one, as a lookup by the new name would not find it.
        if (const auto change = categoryChange(index)) {
            removeChangedItem(*change, row, false);
            lastName = change->oldName;
            removedAny = true;
            continue;
        }
        const QString name = categoryName(index);
        auto it = categories.find(name);
        if (it == categories.end())
            continue;
        Category& category = *it;
        int& removed = removedPerCategory[name];
        // Row numbers stay as they are until the model has removed the rows, while the item list
        // shrinks at once. In a category starting at row 10, removing rows 11 and 12 gives
        // position 1 both times: 11 - 10 - 0 and 12 - 10 - 1.
        int position = row - category.firstIndex.row() - removed;
        if (position < 0 || position >= category.items.size() || category.items[position].index != index) {
            // The computed position does not hold this row, so look for it by its index.
            position = -1;
            for (int i = 0; i < category.items.size(); ++i) {
                if (category.items[i].index == index) {
                    position = i;
                    break;
                }
            }
        }
        if (position >= 0) {
            category.items.removeAt(position);
            ++removed;
        }
        if (category.items.isEmpty())
            emptied.insert(name);
        category.position.reset();
        category.height.reset();
        clearGeometryFrom(row);
        lastName = name;
        removedAny = true;
    }

    if (removedAny) {
        // With contiguous categories only the last one touched can lose its first row and still
        // keep others. Removing rows 3 to 6 from a category on rows 5 to 9 makes row 7 the first,
        // still in the numbering before the removal.
        auto it = categories.find(lastName);
        if (it != categories.end() && !it->items.isEmpty()) {
            const int first = it->firstIndex.row();
            if (start <= first && first <= end)
                it->firstIndex = indexForRow(end + 1);
            it->dirtyIndex = it->firstIndex;
        }
    }
    for (const QString& name : qAsConst(emptied)) {
        auto it = categories.find(name);
        if (it != categories.end() && it->items.isEmpty())
            categories.erase(it);
    }
    view.viewport()->update();
}

void CategorizedListViewPrivate::dataChanged(int first, int last)
{
    QString previousName;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexForRow(row);
        // A renamed row is taken out of its old category and filed under the new name before its
        // geometry is looked at.
        if (const auto change = categoryChange(index)) {
            removeChangedItem(*change, row, true);
            Category& joined = categories[change->newName];
            const int joinedFirst = joined.firstIndex.isValid() ? joined.firstIndex.row() : row;
            const int position = std::clamp(row - joinedFirst, 0, static_cast<int>(joined.items.size()));
            Item item;
            item.index = index;
            joined.items.insert(position, item);
            if (!joined.firstIndex.isValid() || row < joined.firstIndex.row())
                joined.firstIndex = index;
        }

        const QString name = categoryName(index);
        auto it = categories.find(name);
        if (it == categories.end())
            continue;
        Category& category = *it;
        // Once per run of equal names is enough: visualRect() at the end of each pass moves the
        // mark on to the next row, so the following rows of the run are recomputed too.
        if (row == first || name != previousName) {
            // Never move the dirty row forward: rows before it would count as up to date.
            if (!category.dirtyIndex.isValid() || row < category.dirtyIndex.row())
                category.dirtyIndex = index;
        }
        // The row may have changed its height, and with it the height of its category.
        category.height.reset();
        clearGeometryFrom(row);
        previousName = name;
        // Called for its effect on the cache, not for the result.
        visualRect(index);
    }
    view.viewport()->update();
}

void CategorizedListViewPrivate::dump() const
{
    auto rowText = [](const QPersistentModelIndex& index) {
        // An invalid dirty index in the output means that the category has no stale rows.
        return index.isValid() ? QString::number(index.row()) : QStringLiteral("(invalid)");
    };
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        qDebug().noquote() << it.key() << "firstIndex:" << rowText(it->firstIndex)
                           << "dirtyIndex:" << rowText(it->dirtyIndex);
        QStringList rows;
        for (const Item& item : it->items)
            rows.append(rowText(item.index));
        qDebug().noquote() << "  rows:" << rows.join(QLatin1Char(' '));
    }
}

} // namespace LibItemViews
