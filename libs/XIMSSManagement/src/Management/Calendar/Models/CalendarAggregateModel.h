#pragma once

// The one object through which the calendar views reach the events of the current account.

#include "Calendar/Models/EventProxyModelBase.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>

class CalendarEventItem;
class EventModel;
class EventDaySpans;
class EventListProxyModel;

/// Wraps an account's event model for the views: the sorted agenda list, which keeps the
/// ticked calendars and applies the search text and, on demand, one proxy per
/// shown day for the month grid, the all-day strip and the timed area. It turns the views'
/// row-based requests into signals carrying the item; it changes no event itself.
///
/// Dates from the views are wall-clock times of the application's zone shown as local times;
/// they are turned back with AppUtils::Date::ConvertFromQmlDate before anyone sees them. The
/// views move and resize timed events by wall-clock minutes of a day instead (see
/// EventModel's "beginMinute"), which every wall-clock time of the application's zone has
/// whatever the system's zone. A changed event's times are handed on in the zone its start
/// was in. GUI thread only.
class CalendarAggregateModel : public QObject
{
    Q_OBJECT

public:
    enum ExpansionDirection { Left = 0, Right = 1 };
    Q_ENUM(ExpansionDirection)

    explicit CalendarAggregateModel(QObject* parent = nullptr);
    ~CalendarAggregateModel() override;

    /// Drops every per-day proxy; the views must ask for theirs again.
    void setSourceModel(EventModel* model);
    EventModel* sourceModel() const { return m_source; }
    void setVisibleCalendars(const QSet<QString>& calendars);
    QSet<QString> visibleCalendars() const { return m_visible; }
    void setSearchText(const QString& text, EventProxyModelBase::CalendarFindFlags flags);
    CalendarEventItem* selectedEventItem() const { return m_selected; }
    static bool isEventItemValid(const CalendarEventItem* item);
    void clearModels();
    void expandSourceModel(ExpansionDirection direction);

    Q_INVOKABLE EventProxyModelBase* mountViewEvents(const QDateTime& dateTime);
    Q_INVOKABLE EventProxyModelBase* weekViewAllDayEvents(const QDateTime& dateTime);
    Q_INVOKABLE EventProxyModelBase* weekViewPeriodEvents(const QDateTime& dateTime);
    Q_INVOKABLE EventProxyModelBase* listView();
    Q_INVOKABLE void setViewRange(const QDate& date);
    Q_INVOKABLE void updateViewRange(bool appendLeft);
    Q_INVOKABLE QString viewRange() const;
    Q_INVOKABLE QDate viewRangeBegin() const;
    Q_INVOKABLE QDate viewRangeEnd() const;
    Q_INVOKABLE void updateAllDayEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
        const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd);
    Q_INVOKABLE void updatePeriodEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
        const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd);
    Q_INVOKABLE void updateMounthEventDateTime(const QDateTime& qmlDateModel, int proxyRow, bool isAllDay,
        const QDateTime& qmlDateBegin, const QDateTime& qmlDateEnd);
    /// Moves the timed event of a row of the day @p qmlDateModel's time grid so that it starts
    /// at @p minute (wall clock, application's zone) of the day @p qmlDay, keeping its length.
    Q_INVOKABLE void movePeriodEvent(const QDateTime& qmlDateModel, int proxyRow, const QDateTime& qmlDay, int minute);
    /// Gives that event the wall-clock minutes @p beginMinute and @p endMinute of its first
    /// shown day (1440 is the next midnight).
    Q_INVOKABLE void resizePeriodEvent(const QDateTime& qmlDateModel, int proxyRow, int beginMinute, int endMinute);
    /// Moves the event of a row of a month cell by @p days days, at the same wall-clock times.
    Q_INVOKABLE void moveMounthEvent(const QDateTime& qmlDateModel, int proxyRow, int days);

Q_SIGNALS:
    void viewRangeUpdated(const QDate& start, const QDate& end);
    void showCalendarEvent(CalendarEventItem* item);
    void editCalendarEvent(CalendarEventItem* item);
    void deleteCalendarEvent(CalendarEventItem* item);
    void copyCalendarEvent(CalendarEventItem* item);
    void emailAllCalendarEvent(CalendarEventItem* item);
    void taskCalendarEvent(CalendarEventItem* item);
    void acceptCalendarEvent(CalendarEventItem* item);
    void tentativeCalendarEvent(CalendarEventItem* item);
    void declineCalendarEvent(CalendarEventItem* item);
    /// A drag or resize gave the item new times, in the application's zone.
    void eventDateChange(CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end);

public Q_SLOTS:
    void copyFromQmlList(int row);
    void copyFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void copyFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void copyFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void editFromQmlList(int row);
    void editFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void editFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void editFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void acceptFromQmlList(int row);
    void acceptFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void acceptFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void acceptFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void tentativeFromQmlList(int row);
    void tentativeFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void tentativeFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void tentativeFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void rejectFromQmlList(int row);
    void rejectFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void rejectFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void rejectFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void deleteFromQmlList(int row);
    void deleteFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void deleteFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void deleteFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void emailAllFromQmlList(int row);
    void emailAllFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void emailAllFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void emailAllFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void taskFromQmlList(int row);
    void taskFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void taskFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void taskFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void receiveFromQmlList(int row);
    void receiveFromMounthQmlList(const QDateTime& qmlDateModel, int row);
    void receiveFromAllDayQmlList(const QDateTime& qmlDateModel, int row);
    void receiveFromPeriodQmlList(const QDateTime& qmlDateModel, int row);
    void receiveFromQmlListLastSelectedItem(int row);
    void receiveFromMounthQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row);
    void receiveFromAllDayQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row);
    void receiveFromPeriodQmlListLastSelectedItem(const QDateTime& qmlDateModel, int row);

private:
    enum class Kind { Month, AllDay, Period };
    using Signal = void (CalendarAggregateModel::*)(CalendarEventItem*);

    EventProxyModelBase* proxyFor(Kind kind, const QDate& date);
    EventProxyModelBase* proxyForQml(Kind kind, const QDateTime& qmlDate);
    CalendarEventItem* itemAt(EventProxyModelBase* proxy, int row) const;
    void emitFromQmlList(EventProxyModelBase* proxy, int row, Signal signal);
    void selectFrom(EventProxyModelBase* proxy, int row);
    void updateEventDateTime(
        EventProxyModelBase* proxy, int row, bool allDay, const QDateTime& qmlBegin, const QDateTime& qmlEnd);
    /// The item of @p row with its event, or null (logged).
    CalendarEventItem* changeableItem(EventProxyModelBase* proxy, int row) const;
    /// Hands on new times (moments) of @p item unless they are its present ones.
    void changeEventTimes(
        EventProxyModelBase* proxy, CalendarEventItem* item, bool allDay, QDateTime begin, QDateTime end);

    EventModel* m_source = nullptr;
    EventListProxyModel* m_listProxy = nullptr;
    EventDaySpans* m_daySpans = nullptr;
    QMap<QDate, EventProxyModelBase*> m_monthProxies;
    QMap<QDate, EventProxyModelBase*> m_allDayProxies;
    QMap<QDate, EventProxyModelBase*> m_periodProxies;
    CalendarEventItem* m_selected = nullptr;
    QSet<QString> m_visible;
};
