/*
 * Derives a bar's look from its busy status on demand: only the two times and the status are
 * stored, so the colours are looked up again at each call.
 */
#include "Calendar/Gantt/GanttModelItem.h"

namespace Kestrune::Calendars {

GanttModelItem::GanttModelItem(const QDateTime& start, const QDateTime& end, BusyStatus::Type busyStatus)
    : m_start(start)
    , m_end(end)
    , m_busyStatus(busyStatus)
{
}

QColor GanttModelItem::color() const
{
    return BusyStatus::color(m_busyStatus);
}

QColor GanttModelItem::borderColor() const
{
    return BusyStatus::borderColor(m_busyStatus);
}

int GanttModelItem::priorityFromBusyStatus(BusyStatus::Type busyStatus)
{
    // There is no default label, so a compiler can warn when a status is added; FREE and unlisted
    // values both end at 0.
    switch (busyStatus) {
    case BusyStatus::BUSY:
        return 3;
    case BusyStatus::TENTATIVE:
    case BusyStatus::BUSY_TENTATIVE:
        return 2;
    case BusyStatus::UNAVAILABLE:
    case BusyStatus::OOF:
    case BusyStatus::BUSY_UNAVAILABLE:
        return 1;
    case BusyStatus::FREE:
        break;
    }
    return 0;
}

} // namespace Kestrune::Calendars
