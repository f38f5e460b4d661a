#pragma once

#include "Calendar/Models/EventProxyModelBase.h"

/// The events of one day of the week and day views: the all-day strip (all-day events and
/// timed events across two or more days) or the timed area (timed events within one day).
/// Used sorted on column 0 in descending order.
class EventDayProxyModel : public EventProxyModelBase
{
    Q_OBJECT

public:
    enum DisplayCondition {
        AllDay = 0,
        Period = 1,
    };
    Q_ENUM(DisplayCondition)

    explicit EventDayProxyModel(DisplayCondition condition, QObject* parent = nullptr);
    DisplayCondition condition() const { return m_condition; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const DisplayCondition m_condition;
};
