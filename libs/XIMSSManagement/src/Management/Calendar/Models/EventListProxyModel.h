#pragma once

#include "Calendar/Models/EventProxyModelBase.h"

#include <functional>

/// The agenda list: by start day, the day's all-day events first (by summary), then its
/// timed events by time. Used sorted on column 0 in descending order.
class EventListProxyModel : public EventProxyModelBase
{
    Q_OBJECT

public:
    explicit EventListProxyModel(QObject* parent = nullptr);

    /// Keeps only the items @p accepts takes (every item without it); call refilter() when
    /// its answers change.
    void setItemFilter(std::function<bool(const CalendarEventItem&)> accepts) { m_accepts = std::move(accepts); }
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::function<bool(const CalendarEventItem&)> m_accepts;
};
