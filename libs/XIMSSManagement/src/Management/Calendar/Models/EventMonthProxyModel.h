#pragma once

#include "Calendar/Models/EventProxyModelBase.h"

/// The events of one month-grid cell: longer spans first, all-day before timed, then by
/// start. Used sorted on column 0 in descending order.
class EventMonthProxyModel : public EventProxyModelBase
{
    Q_OBJECT

public:
    explicit EventMonthProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
