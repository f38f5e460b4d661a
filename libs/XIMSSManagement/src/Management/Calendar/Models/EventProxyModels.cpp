/*
 * Narrows and orders the rows for the list, day and month proxies on top of the shared day and
 * text filter. The list proxy asks an optional predicate before that filter, while the day proxy
 * splits what the filter let through by its display condition. The sorts fetch both items through
 * sourceItem(), and a pair with a missing item compares as equal.
 */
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
    // Without a predicate only the base filter decides. The item and its event are checked first,
    // so the predicate is not called for a row lacking either.
    if (m_accepts) {
        const CalendarEventItem* item = sourceItem(sourceModel()->index(sourceRow, 0, sourceParent));
        if (!item || !item->hasEvent() || !m_accepts(*item)) {
            return false;
        }
    }
    return EventProxyModelBase::filterAcceptsRow(sourceRow, sourceParent);
}

// Earlier days come first, then all-day events before timed ones within a day. For A on 9 March
// and B on 10 March, lessThan(B, A) finds A's start smaller and returns true, which puts A first.
bool EventListProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = sourceItem(left);
    const CalendarEventItem* r = sourceItem(right);
    if (!l || !r) {
        return false;
    }
    // The days and starts are kept with the items; the events are only read for a tie.
    if (l->shownFirstDay() != r->shownFirstDay()) {
        return r->startMsecs() < l->startMsecs();
    }
    if (!l->hasEvent() || !r->hasEvent()) {
        return false;
    }
    const bool leftAllDay = l->isAllDay();
    const bool rightAllDay = r->isAllDay();
    if (leftAllDay != rightAllDay) {
        return !leftAllDay;
    }
    if (leftAllDay) {
        // This QString comparison is case-sensitive and goes by character code, so "Zoo" is listed
        // before "apple".
        return r->eventFields()->summary() < l->eventFields()->summary();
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
    // The base filter has already refused rows without an item or event, so the item is used here
    // without a null check. Keep that call first.
    const CalendarEventItem* item = sourceItem(sourceModel()->index(sourceRow, 0, sourceParent));
    const bool allDay = item->isAllDay();
    switch (m_condition) {
    case AllDay:
        // Timed events with a duration above one day are grouped with the all-day ones. The Period
        // test is the exact opposite, so an event passes under one of the two conditions and not
        // under both.
        return allDay || item->durationInDays() > 1;
    case Period:
        return !allDay && item->durationInDays() <= 1;
    }
    return true;
}

bool EventDayProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = sourceItem(left);
    const CalendarEventItem* r = sourceItem(right);
    if (!l || !r || !l->hasEvent() || !r->hasEvent()) {
        return false;
    }
    switch (m_condition) {
    case AllDay: {
        const qint64 ld = l->durationInDays();
        const qint64 rd = r->durationInDays();
        if (ld != rd) {
            // Longer events come first: with B at 1 day and A at 3, lessThan(B, A) is 1 < 3, so A
            // precedes B.
            return ld < rd;
        }
        if (l->isAllDay() != r->isAllDay()) {
            return !l->isAllDay();
        }
        if (l->startMsecs() == r->startMsecs()) {
            // Equal starts are settled by iid, so two such events still get a definite order.
            return l->eventFields()->iid() < r->eventFields()->iid();
        }
        return r->startMsecs() < l->startMsecs();
    }
    case Period:
        // In the order the events were first stored; the view places them by their times.
        return r->eventFields()->iid() < l->eventFields()->iid();
    }
    return false;
}

EventMonthProxyModel::EventMonthProxyModel(QObject* parent)
    : EventProxyModelBase(parent)
{
}

bool EventMonthProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CalendarEventItem* l = sourceItem(left);
    const CalendarEventItem* r = sourceItem(right);
    if (!l || !r || !l->hasEvent() || !r->hasEvent()) {
        return false;
    }
    const qint64 ld = l->durationInDays();
    const qint64 rd = r->durationInDays();
    if (ld != rd) {
        return ld < rd;
    }
    // Reached only for equal durations, so a timed event of three days still precedes an all-day
    // event of one day. Events that also share the all-day state and the start compare as equal.
    if (l->isAllDay() != r->isAllDay()) {
        return !l->isAllDay();
    }
    return r->startMsecs() < l->startMsecs();
}
