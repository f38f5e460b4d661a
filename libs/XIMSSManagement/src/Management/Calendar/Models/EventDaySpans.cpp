/*
 * Answers whether a row's event is shown on a given day from a table with one entry per row.
 * covers() fills an entry on the first question about its row, and later questions cost two
 * comparisons. The model's signals keep the table in step: changed rows are reset singly, while a
 * reset, move or new layout drops it whole.
 */
#include "Calendar/Models/EventDaySpans.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/EventProxyModelBase.h"

#include <QAbstractItemModel>

#include <algorithm>

EventDaySpans::EventDaySpans(QAbstractItemModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    const auto clear = [this]() { m_spans.clear(); };
    connect(model, &QAbstractItemModel::modelReset, this, clear);
    connect(model, &QAbstractItemModel::layoutChanged, this, clear);
    connect(model, &QAbstractItemModel::rowsMoved, this, clear);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (parent.isValid()) {
            return;
        }
        if (first > m_spans.size()) {
            m_spans.clear();
            return;
        }
        m_spans.insert(first, last - first + 1, Span());
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (parent.isValid()) {
            return;
        }
        // A removal that reaches past the table's end shows that the two no longer match, so it is
        // dropped: with 5 entries, removing rows 3 to 6 clears it.
        if (last >= m_spans.size()) {
            m_spans.clear();
            return;
        }
        m_spans.remove(first, last - first + 1);
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            // An invalid index names no rows, so any of them may have changed.
            if (!topLeft.isValid() || topLeft.parent().isValid()) {
                m_spans.clear();
                return;
            }
            forget(topLeft.row(), bottomRight.row());
        });
}

void EventDaySpans::forget(int first, int last)
{
    // Rows outside the table are skipped: with 3 entries, a change of rows 1 to 5 resets only 1
    // and 2.
    for (int row = std::max(0, first); row <= last && row < m_spans.size(); ++row) {
        m_spans[row] = Span();
    }
}

bool EventDaySpans::covers(int row, const QDate& day) const
{
    if (row < 0 || !day.isValid()) {
        return false;
    }
    // The table follows the list's inserts and removals; it is only sized anew after it was
    // dropped (asking the list's row count for every row of every day costs a lookup each).
    if (m_spans.isEmpty()) {
        m_spans.resize(m_model->rowCount());
    }
    if (row >= m_spans.size()) {
        return false;
    }
    Span& span = m_spans[row];
    if (span.first == Unknown) {
        const CalendarEventItem* item = EventProxyModelBase::itemOf(m_model->index(row, 0));
        if (!item || !item->hasEvent()) {
            // NoEvent is remembered too, so an empty row is not looked up again until it changes.
            span.first = NoEvent;
        } else {
            const QDate first = item->shownFirstDay();
            span.first = first.isValid() ? first.toJulianDay() : NoEvent;
            // A missing last day counts as 0, and the larger value wins: first day 2460311 without
            // a last day gives 2460311 to 2460311, a single day. A last day before the first ends
            // the same way.
            span.last = std::max(span.first, item->shownLastDay().isValid() ? item->shownLastDay().toJulianDay() : 0);
        }
    }
    if (span.first == NoEvent) {
        return false;
    }
    const qint64 julian = day.toJulianDay();
    // Both ends count: an event from the 10th to the 12th covers three days.
    return span.first <= julian && julian <= span.last;
}
