#pragma once

// The days on which each row of an event list is shown, for the day proxies of the calendar
// views that all filter that one list: a month view asks each of its 42 days about every row.

#include <QDate>
#include <QObject>
#include <QVector>

class QAbstractItemModel;

/// Keeps, for each row of @p model (a flat model of event items, read through
/// EventModel::ItemRole), the first and last day its event is shown on, worked out when a row
/// is first asked about and forgotten when the row changes, moves or goes. Lives on the
/// model's thread; connect it to the model before the proxies that ask it, so that it hears
/// of a change first.
class EventDaySpans : public QObject
{
    Q_OBJECT

public:
    explicit EventDaySpans(QAbstractItemModel* model, QObject* parent = nullptr);

    /// Whether the event of @p row is shown on @p day; false for a row without an event.
    bool covers(int row, const QDate& day) const;

private:
    struct Span
    {
        qint64 first = Unknown;
        qint64 last = Unknown;
    };
    static constexpr qint64 Unknown = -1;
    static constexpr qint64 NoEvent = -2;

    void forget(int first, int last);

    QAbstractItemModel* m_model = nullptr;
    mutable QVector<Span> m_spans;
};
