#pragma once

// The base of the calendar views' proxies: text search and an optional day.

#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QSortFilterProxyModel>
#include <QVariantMap>

class CalendarEventItem;
class EventDaySpans;

/// Filters the rows of an event model (read through its item role): with a day set, only
/// events shown on that day; with a search text, only events whose summary, description or
/// attendees (as the flags choose; all three without flags) hold it, in any case.
class EventProxyModelBase : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum CalendarFindFlag {
        FindSummary = 1,
        FindDescription = 2,
        FindAttendees = 4,
    };
    Q_DECLARE_FLAGS(CalendarFindFlags, CalendarFindFlag)

    explicit EventProxyModelBase(QObject* parent = nullptr);

    void setSearchText(const QString& text, CalendarFindFlags flags);
    QString searchText() const { return m_searchText; }
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    /// The days of the source's rows, kept for all the day proxies of one source; with it the
    /// day is checked without reading the rows' events. Set it before the source.
    void setDaySpans(const EventDaySpans* spans) { m_spans = spans; }

    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE int count() const;
    /// The first row whose event starts on or after @p date's day; else the last row.
    Q_INVOKABLE int findIndex(const QDateTime& date) const;

    /// The item of a row of this proxy; null for a row without one.
    CalendarEventItem* itemAt(int row) const;
    /// The item behind a source index.
    static CalendarEventItem* itemOf(const QModelIndex& sourceIndex);

    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    /// itemOf() for an index of this proxy's source, without a look at its model's type when
    /// the source is an event model itself (the sorts ask for two items per comparison).
    CalendarEventItem* sourceItem(const QModelIndex& sourceIndex) const
    {
        return m_sourceIsEventModel && sourceIndex.model() == sourceModel()
            ? static_cast<CalendarEventItem*>(sourceIndex.internalPointer())
            : itemOf(sourceIndex);
    }

private:
    QString m_searchText;
    CalendarFindFlags m_flags;
    QDate m_date;
    const EventDaySpans* m_spans = nullptr;
    bool m_sourceIsEventModel = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EventProxyModelBase::CalendarFindFlags)
