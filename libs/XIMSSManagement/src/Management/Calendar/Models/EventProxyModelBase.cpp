/*
 * Filters an event model's rows and finds the event item behind an index. The setters store a
 * condition and then invalidate the filter, which sends the source rows through filterAcceptsRow()
 * again: first the day, then the search text. Items are reached through itemOf(), which steps down
 * through stacked proxies, or through the shortcut flag that setSourceModel() keeps up to date.
 */
#include "Calendar/Models/EventProxyModelBase.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/EventDaySpans.h"
#include "Calendar/Models/EventModel.h"

EventProxyModelBase::EventProxyModelBase(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void EventProxyModelBase::setSearchText(const QString& text, CalendarFindFlags flags)
{
    m_searchText = text;
    m_flags = flags;
    invalidateFilter();
}

// An invalid date turns the day filter off, since filterAcceptsRow() tests the day only while
// m_date is valid.
void EventProxyModelBase::setDate(const QDate& date)
{
    m_date = date;
    invalidateFilter();
}

CalendarEventItem* EventProxyModelBase::itemOf(const QModelIndex& sourceIndex)
{
    // An index of the event model itself carries its item (the sorts ask for it often); one
    // of a proxy of these is mapped down to it rather than asked for its data.
    if (!sourceIndex.isValid()) {
        return nullptr;
    }
    const QAbstractItemModel* model = sourceIndex.model();
    // The exact type is compared, because an internal pointer is known to be an item only in
    // EventModel's own indexes. An index of a class derived from EventModel takes the role lookup
    // at the end.
    if (model->metaObject() == &EventModel::staticMetaObject) {
        return static_cast<CalendarEventItem*>(sourceIndex.internalPointer());
    }
    if (const auto* proxy = qobject_cast<const EventProxyModelBase*>(model)) {
        return itemOf(proxy->mapToSource(sourceIndex));
    }
    return sourceIndex.data(EventModel::ItemRole).value<CalendarEventItem*>();
}

void EventProxyModelBase::setSourceModel(QAbstractItemModel* model)
{
    // Set before the base call, as attaching the source can already filter or sort through
    // sourceItem(), which reads this flag. A null model clears it.
    m_sourceIsEventModel = model && model->metaObject() == &EventModel::staticMetaObject;
    QSortFilterProxyModel::setSourceModel(model);
}

CalendarEventItem* EventProxyModelBase::itemAt(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    return itemOf(index(row, 0));
}

bool EventProxyModelBase::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The spans are keyed by top-level source row, hence the test for an invalid parent. They can
    // only reject a row here; one they cover still goes through the checks below.
    if (m_spans && m_date.isValid() && !sourceParent.isValid() && !m_spans->covers(sourceRow, m_date)) {
        return false;
    }
    const CalendarEventItem* item = sourceItem(sourceModel()->index(sourceRow, 0, sourceParent));
    if (!item || !item->hasEvent()) {
        return false;
    }
    if (m_date.isValid()) {
        const QDate first = item->shownFirstDay();
        // An item whose last day lies before its first is treated as shown on its first day only.
        const QDate last = std::max(first, item->shownLastDay());
        if (m_date < first || m_date > last) {
            return false;
        }
    }
    if (m_searchText.isEmpty()) {
        return true;
    }
    // The texts are the series' own: an occurrence's event need not be made for them.
    const auto* event = item->eventFields();
    const CalendarFindFlags flags
        = m_flags ? m_flags : CalendarFindFlags(FindSummary | FindDescription | FindAttendees);
    if (flags.testFlag(FindSummary) && event->summary().contains(m_searchText, Qt::CaseInsensitive)) {
        return true;
    }
    if (flags.testFlag(FindDescription) && event->description().contains(m_searchText, Qt::CaseInsensitive)) {
        return true;
    }
    if (flags.testFlag(FindAttendees)) {
        // The peers are searched as one comma-joined string, so a text such as "ann,bob" matches
        // two neighbouring attendees.
        QStringList peers;
        for (const auto& attendee : event->attendees()) {
            peers << attendee.getAddress().getPeer();
        }
        if (peers.join(QLatin1Char(',')).contains(m_searchText, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The role names come from the source, while the values are read from column 0 of this proxy's
// row. A row out of range still gives every role name as a key, each with an invalid value.
QVariantMap EventProxyModelBase::get(int row) const
{
    QVariantMap values;
    if (!sourceModel()) {
        return values;
    }
    const QHash<int, QByteArray> names = sourceModel()->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        values.insert(QString::fromUtf8(it.value().constData()), index(row, 0).data(it.key()));
    }
    return values;
}

int EventProxyModelBase::count() const
{
    return rowCount();
}

// Scans in the proxy's current order and ignores the time of day. An empty proxy gives -1, which
// itemAt() answers with null.
int EventProxyModelBase::findIndex(const QDateTime& date) const
{
    const QDate day = date.date();
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        const CalendarEventItem* item = itemAt(row);
        if (item && item->hasEvent() && item->shownFirstDay() >= day) {
            return row;
        }
    }
    return rows - 1;
}
