#pragma once

#include "Calendar/BusyStatus.h"

#include <QColor>
#include <QDateTime>

namespace Kestrune::Calendars {

/// One bar of the attendee schedule chart: a busy period with its colours and stacking order.
class GanttModelItem
{
public:
    GanttModelItem(const QDateTime& start, const QDateTime& end, BusyStatus::Type busyStatus);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    BusyStatus::Type busyStatus() const { return m_busyStatus; }
    /// The status's fill and border colours of the current theme (transparent for FREE).
    QColor color() const;
    QColor borderColor() const;
    /// The bar's stacking order: BUSY 3 over the tentative ones 2 over the unavailable ones 1.
    int priority() const { return priorityFromBusyStatus(m_busyStatus); }

    static int priorityFromBusyStatus(BusyStatus::Type busyStatus);

private:
    QDateTime m_start;
    QDateTime m_end;
    BusyStatus::Type m_busyStatus;
};

} // namespace Kestrune::Calendars
