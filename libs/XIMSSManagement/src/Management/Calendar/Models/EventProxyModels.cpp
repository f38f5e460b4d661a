#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/EventDayProxyModel.h"
#include "Calendar/Models/EventListProxyModel.h"
#include "Calendar/Models/EventMonthProxyModel.h"

// The orders below are written for a descending sort: A comes before B when lessThan(B, A).

EventListProxyModel::EventListProxyModel(QObject* parent)
    : EventProxyModelBase(parent)
{
}

bool EventListProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_accepts) {
        const CalendarEventItem* item = itemOf(sourceModel()->index(sourceRow, 0, sourceParent));
        if (!item || !item->event() || !m_accepts(*item)) {
            return false;
        }
    }
    return EventProxyModelBase::filterAcceptsRow(sourceRow, sourceParent);
}

bool EventListProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = itemOf(left);
    const CalendarEventItem* r = itemOf(right);
    if (!l || !r) {
        return false;
    }
    // The days and starts are kept with the items; the events are only read for a tie.
    if (l->shownFirstDay() != r->shownFirstDay()) {
        return r->startMsecs() < l->startMsecs();
    }
    const auto le = l->event();
    const auto re = r->event();
    if (!le || !re) {
        return false;
    }
    const bool leftAllDay = le->isAllDay();
    const bool rightAllDay = re->isAllDay();
    if (leftAllDay != rightAllDay) {
        return !leftAllDay;
    }
    if (leftAllDay) {
        return re->summary() < le->summary();
    }
    return r->startMsecs() < l->startMsecs();
}

EventDayProxyModel::EventDayProxyModel(DisplayCondition condition, QObject* parent)
    : EventProxyModelBase(parent)
    , m_condition(condition)
{
}

bool EventDayProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const bool base = EventProxyModelBase::filterAcceptsRow(sourceRow, sourceParent);
    if (!base) {
        return false;
    }
    const CalendarEventItem* item = itemOf(sourceModel()->index(sourceRow, 0, sourceParent));
    const bool allDay = item->event()->isAllDay();
    switch (m_condition) {
    case AllDay:
        return allDay || item->durationInDays() > 1;
    case Period:
        return !allDay && item->durationInDays() <= 1;
    }
    return true;
}

bool EventDayProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = itemOf(left);
    const CalendarEventItem* r = itemOf(right);
    if (!l || !r || !l->event() || !r->event()) {
        return false;
    }
    const auto& le = *l->event();
    const auto& re = *r->event();
    switch (m_condition) {
    case AllDay: {
        const qint64 ld = l->durationInDays();
        const qint64 rd = r->durationInDays();
        if (ld != rd) {
            return ld < rd;
        }
        if (le.isAllDay() != re.isAllDay()) {
            return !le.isAllDay();
        }
        if (l->startMsecs() == r->startMsecs()) {
            return le.iid() < re.iid();
        }
        return r->startMsecs() < l->startMsecs();
    }
    case Period:
        // In the order the events were first stored; the view places them by their times.
        return re.iid() < le.iid();
    }
    return false;
}

EventMonthProxyModel::EventMonthProxyModel(QObject* parent)
    : EventProxyModelBase(parent)
{
}

bool EventMonthProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = itemOf(left);
    const CalendarEventItem* r = itemOf(right);
    if (!l || !r || !l->event() || !r->event()) {
        return false;
    }
    const qint64 ld = l->durationInDays();
    const qint64 rd = r->durationInDays();
    if (ld != rd) {
        return ld < rd;
    }
    const auto& le = *l->event();
    const auto& re = *r->event();
    if (le.isAllDay() != re.isAllDay()) {
        return !le.isAllDay();
    }
    return r->startMsecs() < l->startMsecs();
}
