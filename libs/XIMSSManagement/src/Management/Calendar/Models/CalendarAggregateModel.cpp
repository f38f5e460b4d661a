/*
 * Stands between the calendar views and an event model as a chain of proxies: the source feeds the
 * list proxy, which filters by calendar and search text, and the list feeds the day proxies, made
 * on first request and kept by date. A request from a view names a day and a row; the day picks
 * the proxy, the proxy gives the item, and a signal carries the item out. Time changes take the
 * same path but pass through changeEventTimes(), which sets the zone, drops changes without effect
 * and refreshes the proxy after the signal.
 */
#include "Calendar/Models/CalendarAggregateModel.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/EventDayProxyModel.h"
#include "Calendar/Models/EventDaySpans.h"
#include "Calendar/Models/EventListProxyModel.h"
#include "Calendar/Models/EventModel.h"
#include "Calendar/Models/EventMonthProxyModel.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QLocale>

namespace {

// The views receive the per-day proxies and the items by these types.
const int RegisteredProxyType = qRegisterMetaType<EventProxyModelBase*>("EventProxyModelBase*");

/// A time handed back by a view, in the application's zone; an all-day date at 00:00 UTC,
/// the form all-day events keep.
QDateTime fromView(const QDateTime& qmlDate, bool allDay)
{
    // Only the date counts for an all-day event: 5 March 14:20 becomes 5 March 00:00 UTC, with no
    // zone conversion that could shift the day.
    if (allDay) {
        return QDateTime(qmlDate.date(), QTime(0, 0), Qt::UTC);
    }
    return AppUtils::Date::ConvertFromQmlDate(qmlDate);
}

/// The moment of the wall-clock @p minute (1440 is the next midnight) of @p day in the
/// application's zone.
QDateTime wallClock(const QDate& day, int minute)
{
    // UTC only carries the fields: it has no skipped hour of its own.
    return AppUtils::Date::ConvertFromQmlDate(QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(minute) * 60));
}

/// @p moment in the kind of zone of @p like (the event's own zone, UTC or a fixed offset).
QDateTime inZoneOf(const QDateTime& moment, const QDateTime& like)
{
    // Only the representation changes, not the moment: 12:00 UTC with a fixed offset of +03:00
    // becomes 15:00+03:00.
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        // An invalid zone could not express the moment, so it is then handed back as it came.
        return like.timeZone().isValid() ? moment.toTimeZone(like.timeZone()) : moment;
    case Qt::UTC:
        return moment.toUTC();
    case Qt::OffsetFromUTC:
        return moment.toOffsetFromUtc(like.offsetFromUtc());
    case Qt::LocalTime:
        return moment.toLocalTime();
    }
    return moment;
}

} // namespace

CalendarAggregateModel::CalendarAggregateModel(QObject* parent)
    : QObject(parent)
    , m_listProxy(new EventListProxyModel(this))
{
    // The registration runs when the constant is initialised; naming it here keeps the compiler
    // from reporting it as unused.
    Q_UNUSED(RegisteredProxyType)
    // The list itself keeps the ticked calendars: one proxy less between the rows and the
    // sorts that read them.
    m_listProxy->setItemFilter(
        [this](const CalendarEventItem& item) { return m_visible.contains(item.eventFields()->calendarName()); });
    // The filter above reads m_visible at each call, and that set starts empty, so the list shows
    // no events until setVisibleCalendars() names some calendars.
    m_listProxy->sort(0, Qt::DescendingOrder);
    // Made before any day proxy, so that it hears of the list's changes before them.
    m_daySpans = new EventDaySpans(m_listProxy, this);
}

CalendarAggregateModel::~CalendarAggregateModel()
{
    // Users go before what they use: the day proxies read the day spans and the list, and the day
    // spans read the list. Leaving this to QObject's child cleanup would be too late, as that runs
    // after the members are destroyed, and the list's filter reads m_visible.
    clearModels();
    delete m_daySpans;
    m_daySpans = nullptr;
    delete m_listProxy;
    m_listProxy = nullptr;
}

void CalendarAggregateModel::setSourceModel(EventModel* model)
{
    // The day proxies go first, so none of them has to follow the list through the change of
    // source. The selection is dropped too, since it points to an item of the former model.
    clearModels();
    m_selected = nullptr;
    m_source = model;
    m_listProxy->setSourceModel(model);
}

void CalendarAggregateModel::setVisibleCalendars(const QSet<QString>& calendars)
{
    // The new set must be in place before refilter(), because the list's filter looks names up in
    // m_visible itself.
    m_visible = calendars;
    m_listProxy->refilter();
}

void CalendarAggregateModel::setSearchText(const QString& text, EventProxyModelBase::CalendarFindFlags flags)
{
    m_listProxy->setSearchText(text, flags);
}

bool CalendarAggregateModel::isEventItemValid(const CalendarEventItem* item)
{
    return item && item->hasEvent();
}

void CalendarAggregateModel::clearModels()
{
    // The loop runs over pointers to the maps, so clear() empties the members and not copies.
    // Without it proxyFor() would find and return deleted proxies. Deleting a proxy also takes it
    // off this object's list of children, so it is not deleted twice.
    for (auto* map : { &m_monthProxies, &m_allDayProxies, &m_periodProxies }) {
        qDeleteAll(*map);
        map->clear();
    }
}

void CalendarAggregateModel::expandSourceModel(ExpansionDirection direction)
{
    if (!m_source) {
        return;
    }
    // The flag tells the source whether to grow towards earlier dates (Left) or not. The signal
    // comes afterwards, so it carries the range as the source has it after the update.
    m_source->updateEventsViewRange(direction == Left);
    Q_EMIT viewRangeUpdated(viewRangeBegin(), viewRangeEnd());
}

EventProxyModelBase* CalendarAggregateModel::proxyFor(Kind kind, const QDate& date)
{
    QMap<QDate, EventProxyModelBase*>& map
        = kind == Kind::Month ? m_monthProxies : (kind == Kind::AllDay ? m_allDayProxies : m_periodProxies);
    // value() gives null for a missing day without adding an entry, so a day gets a map entry only
    // together with its finished proxy.
    if (EventProxyModelBase* proxy = map.value(date)) {
        return proxy;
    }
    EventProxyModelBase* proxy = nullptr;
    switch (kind) {
    case Kind::Month:
        proxy = new EventMonthProxyModel(this);
        break;
    case Kind::AllDay:
        proxy = new EventDayProxyModel(EventDayProxyModel::AllDay, this);
        break;
    case Kind::Period:
        proxy = new EventDayProxyModel(EventDayProxyModel::Period, this);
        break;
    }
    // The day first: the proxy's first pass over the list then keeps only the day's rows,
    // and sorts only those.
    proxy->setDate(date);
    proxy->setDaySpans(m_daySpans);
    // The proxy reads from the list, not from the event model, so the ticked calendars and the
    // search text apply to the day views without being passed to them.
    proxy->setSourceModel(m_listProxy);
    proxy->sort(0, Qt::DescendingOrder);
    map.insert(date, proxy);
    return proxy;
}

EventProxyModelBase* CalendarAggregateModel::proxyForQml(Kind kind, const QDateTime& qmlDate)
{
    // The views name a day by a local time whose date is the day shown.
    return proxyFor(kind, qmlDate.date());
}

// Asking again for the same day returns the same proxy until clearModels() runs. As the proxies
// have a parent, the QML engine does not take ownership of them when they are returned.
EventProxyModelBase* CalendarAggregateModel::mountViewEvents(const QDateTime& dateTime)
{
    return proxyFor(Kind::Month, dateTime.date());
}

EventProxyModelBase* CalendarAggregateModel::weekViewAllDayEvents(const QDateTime& dateTime)
{
    return proxyFor(Kind::AllDay, dateTime.date());
}

EventProxyModelBase* CalendarAggregateModel::weekViewPeriodEvents(const QDateTime& dateTime)
{
    return proxyFor(Kind::Period, dateTime.date());
}

EventProxyModelBase* CalendarAggregateModel::listView()
{
    return m_listProxy;
}

void CalendarAggregateModel::setViewRange(const QDate& date)
{
    if (m_source) {
        m_source->setEventsViewRange(date);
    }
    // Sent without a source as well, then with two null dates; expandSourceModel() stays silent in
    // that case.
    Q_EMIT viewRangeUpdated(viewRangeBegin(), viewRangeEnd());
}

void CalendarAggregateModel::updateViewRange(bool appendLeft)
{
    expandSourceModel(appendLeft ? Left : Right);
}

QString CalendarAggregateModel::viewRange() const
{
    // Months on their own take the standalone form ("Январь 2027", not the genitive "января").
    const QLocale locale = QLocale::system();
    // Both titles go into one arg() call, which replaces the markers in a single pass, so text in
    // the first title cannot be taken for a marker.
    return QStringLiteral("%1 - %2").arg(
        AppUtils::Date::monthTitle(locale, viewRangeBegin()), AppUtils::Date::monthTitle(locale, viewRangeEnd()));
}

QDate CalendarAggregateModel::viewRangeBegin() const
{
    return m_source ? m_source->viewRange().begin() : QDate();
}

QDate CalendarAggregateModel::viewRangeEnd() const
{
    return m_source ? m_source->viewRange().end() : QDate();
}

CalendarEventItem* CalendarAggregateModel::itemAt(EventProxyModelBase* proxy, int row) const
{
    return proxy ? proxy->itemAt(row) : nullptr;
}

void CalendarAggregateModel::emitFromQmlList(EventProxyModelBase* proxy, int row, Signal signal)
{
    // An item can exist without an event; such a row is dropped silently, so receivers of these
    // signals get an item that had its event when the signal was sent.
    CalendarEventItem* item = itemAt(proxy, row);
    if (isEventItemValid(item)) {
        Q_EMIT(this->*signal)(item);
    }
}

void CalendarAggregateModel::selectFrom(EventProxyModelBase* proxy, int row)
{
    // A negative row means that nothing is selected. No signal is sent; the item is read later
    // through selectedEventItem().
    m_selected = row < 0 ? nullptr : itemAt(proxy, row);
}

CalendarEventItem* CalendarAggregateModel::changeableItem(EventProxyModelBase* proxy, int row) const
{
    CalendarEventItem* item = itemAt(proxy, row);
    if (!item) {
        qWarning() << "Failed to find Event for row" << row;
        return nullptr;
    }
    // The callers use item->event() straight away to read its times, so an item without one must
    // stop here.
    if (!item->event()) {
        qWarning() << "Invalid pointer to Event object!";
        return nullptr;
    }
    return item;
}

void CalendarAggregateModel::changeEventTimes(
    EventProxyModelBase* proxy, CalendarEventItem* item, bool allDay, QDateTime begin, QDateTime end)
{
    // Taken before the signal, so that forgetShownDays() below gets this same event whatever the
    // receivers do to the item.
    const auto event = item->event();
    if (!allDay) {
        // Both ends take the zone of the present start, even if the event's end was kept in
        // another. All-day times skip this, because another zone could move their 00:00 UTC to a
        // different date.
        begin = inZoneOf(begin, event->dateStart());
        end = inZoneOf(end, event->dateStart());
    }
    // QDateTime compares moments, so a change of zone alone does not count as a change. The
    // all-day flag is compared too: switching it is a change even when both times stay the same.
    if (!begin.isValid() || !end.isValid()
        || (begin == event->dateStart() && end == event->dateEnd() && allDay == event->isAllDay())) {
        return;
    }
    Q_EMIT eventDateChange(item, allDay, begin, end);
    // The page may have moved the event in place.
    if (m_source) {
        // The remembered days must go before the proxy is invalidated, or its new pass could still
        // place the event by its old days.
        m_source->forgetShownDays(event);
    }
    proxy->invalidate();
}

void CalendarAggregateModel::updateEventDateTime(
    EventProxyModelBase* proxy, int row, bool allDay, const QDateTime& qmlBegin, const QDateTime& qmlEnd)
{
    LIB_ASSERT(qmlBegin.isValid(), "Date must be valid!");
    LIB_ASSERT(qmlEnd.isValid(), "Date must be valid!");
    // Tested again after the assertions, so that invalid dates end here even where an assertion
    // does not stop the program.
    if (!qmlBegin.isValid() || !qmlEnd.isValid()) {
        return;
    }
    if (CalendarEventItem* item = changeableItem(proxy, row)) {
        changeEventTimes(proxy, item, allDay, fromView(qmlBegin, allDay), fromView(qmlEnd, allDay));
    }
}

void CalendarAggregateModel::movePeriodEvent(
    const QDateTime& qmlDateModel, int proxyRow, const QDateTime& qmlDay, int minute)
{
    // The proxy belongs to the day the event was dragged from, as the row counts there; qmlDay is
    // only the target.
    EventProxyModelBase* proxy = proxyForQml(Kind::Period, qmlDateModel);
    CalendarEventItem* item = changeableItem(proxy, proxyRow);
    if (!item || !qmlDay.isValid()) {
        return;
    }
    const auto event = item->event();
    // The length is kept as time, not as wall clock: across a daylight-saving change the
    // moved event lasts as long as before.
    const qint64 length = event->dateStart().msecsTo(event->dateEnd());
    const QDateTime begin = wallClock(qmlDay.date(), minute);
    // An event of 10:00-11:30 is 5400000 ms long; dropped at minute 840 it runs from 14:00 to
    // 15:30.
    changeEventTimes(proxy, item, false, begin, begin.addMSecs(length));
}

void CalendarAggregateModel::resizePeriodEvent(
    const QDateTime& qmlDateModel, int proxyRow, int beginMinute, int endMinute)
{
    EventProxyModelBase* proxy = proxyForQml(Kind::Period, qmlDateModel);
    CalendarEventItem* item = changeableItem(proxy, proxyRow);
    // An empty or reversed span is refused, so a resize cannot give an event a zero or negative
    // length.
    if (!item || endMinute <= beginMinute) {
        return;
    }
    // The minutes count from the item's first shown day, which for an event over several days may
    // differ from the day whose row was dragged. Minutes 540 and 630 give 09:00 to 10:30 of that
    // day.
    const QDate day = item->shownFirstDay();
    changeEventTimes(proxy, item, false, wallClock(day, beginMinute), wallClock(day, endMinute));
}

void CalendarAggregateModel::moveMounthEvent(const QDateTime& qmlDateModel, int proxyRow, int days)
{
    EventProxyModelBase* proxy = proxyForQml(Kind::Month, qmlDateModel);
    CalendarEventItem* item = changeableItem(proxy, proxyRow);
    if (!item || days == 0) {
        return;
    }
    const auto event = item->event();
    if (event->isAllDay()) {
        // All-day events move by whole dates in UTC, which has no daylight-saving change, so both
        // ends stay at midnight.
        changeEventTimes(proxy, item, true, fromView(event->dateStart(), true).addDays(days),
            fromView(event->dateEnd(), true).addDays(days));
        return;
    }
    // The day and the minute are read in the application's zone, not in the event's own, since
    // wallClock() puts them back together in that zone. A start shown at 09:15 is 33300000 ms into
    // the day, so minute 555, and lands on 09:15 of the new day. The end follows from the elapsed
    // length, as in movePeriodEvent().
    const QDateTime shown = AppUtils::Date::ConvertToLocalTimeZone(event->dateStart());
    const QDateTime begin = wallClock(shown.date().addDays(days), shown.time().msecsSinceStartOfDay() / 60000);
    changeEventTimes(proxy, item, false, begin, begin.addMSecs(event->dateStart().msecsTo(event->dateEnd())));
}

void CalendarAggregateModel::updateAllDayEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
    const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd)
{
    // The view's kind only tells where the row is found. The flag is passed on separately, so a
    // drag out of the all-day strip can turn the event into a timed one.
    updateEventDateTime(proxyForQml(Kind::AllDay, qmlDateModel), proxyRow, isAllDay, qmlDateBegin, qmlDateEnd);
}

void CalendarAggregateModel::updatePeriodEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
    const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd)
{
    updateEventDateTime(proxyForQml(Kind::Period, qmlDateModel), proxyRow, isAllDay, qmlDateBegin, qmlDateEnd);
}

void CalendarAggregateModel::updateMounthEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
    const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd)
{
    updateEventDateTime(proxyForQml(Kind::Month, qmlDateModel), proxyRow, isAllDay, qmlDateBegin, qmlDateEnd);
}

// Defines four slots for an action, one per place a row can come from: the list, a month cell, the
// all-day strip and the time grid. They differ only in the proxy that resolves the row. The header
// must declare the same four names for each action, as moc does not see slots made by this macro.
#define MAERLUNE_AGGREGATE_ACTION(action, signal)                                                                      \
    void CalendarAggregateModel::action##FromQmlList(int row)                                                          \
    {                                                                                                                  \
        emitFromQmlList(m_listProxy, row, &CalendarAggregateModel::signal);                                            \
    }                                                                                                                  \
    void CalendarAggregateModel::action##FromMounthQmlList(const QDateTime& qmlDateModel, int row)                     \
    {                                                                                                                  \
        emitFromQmlList(proxyForQml(Kind::Month, qmlDateModel), row, &CalendarAggregateModel::signal);                 \
    }                                                                                                                  \
    void CalendarAggregateModel::action##FromAllDayQmlList(const QDateTime& qmlDateModel, int row)                     \
    {                                                                                                                  \
        emitFromQmlList(proxyForQml(Kind::AllDay, qmlDateModel), row, &CalendarAggregateModel::signal);                \
    }                                                                                                                  \
    void CalendarAggregateModel::action##FromPeriodQmlList(const QDateTime& qmlDateModel, int row)                     \
    {                                                                                                                  \
        emitFromQmlList(proxyForQml(Kind::Period, qmlDateModel), row, &CalendarAggregateModel::signal);                \
    }

// The slot's name and the signal's may differ: reject sends declineCalendarEvent and receive sends
// showCalendarEvent. A new action needs a line here, its signal and its four slot declarations.
MAERLUNE_AGGREGATE_ACTION(copy, copyCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(edit, editCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(accept, acceptCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(tentative, tentativeCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(reject, declineCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(delete, deleteCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(emailAll, emailAllCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(task, taskCalendarEvent)
MAERLUNE_AGGREGATE_ACTION(receive, showCalendarEvent)

#undef MAERLUNE_AGGREGATE_ACTION

void CalendarAggregateModel::receiveFromQmlListLastSelectedItem(int row)
{
    // Unlike the receive slots above, these only remember the item and do not ask for it to be
    // shown.
    selectFrom(m_listProxy, row);
}

void CalendarAggregateModel::receiveFromMounthQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row)
{
    // A negative row passes no proxy at all, so clearing the selection does not create one for a
    // day that has none yet.
    selectFrom(row < 0 ? nullptr : proxyForQml(Kind::Month, qmlDateModel), row);
}

void CalendarAggregateModel::receiveFromAllDayQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row)
{
    selectFrom(row < 0 ? nullptr : proxyForQml(Kind::AllDay, qmlDateModel), row);
}

void CalendarAggregateModel::receiveFromPeriodQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row)
{
    selectFrom(row < 0 ? nullptr : proxyForQml(Kind::Period, qmlDateModel), row);
}
