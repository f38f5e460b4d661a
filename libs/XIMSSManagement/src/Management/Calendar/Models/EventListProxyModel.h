#pragma once

#include "Calendar/Models/EventProxyModelBase.h"

/// The agenda list: by start day, the day's all-day events first (by summary), then its
/// timed events by time. Used sorted on column 0 in descending order.
class EventListProxyModel : public EventProxyModelBase
{
    Q_OBJECT

public:
    explicit EventListProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
