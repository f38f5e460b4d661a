#pragma once

#include "Calendar/CalendarEvent.h"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QTimer>
#include <QVector>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Reminds the user of calendar events from the desktop client: it keeps the events whose
/// reminder moment is the nearest one ahead, runs one timer to that moment and hands them
/// over together when it expires; with nothing ahead it looks again every hour. At start it
/// also reports the events whose reminder has passed but which have not ended.
///
/// The calendars manager owns it while the preference "CalendarAlarmMaerlune" is on. It
/// lives on the manager's thread and uses the manager's database connection.
class EventAlarmController : public QObject
{
    Q_OBJECT

public:
    using EventPointer = QSharedPointer<Kestrune::Calendars::CalendarEvent>;
    using Clock = std::function<QDateTime()>;

    /// One hour: the re-check when no reminder is ahead.
    static constexpr int IdleInterval = 3600000;
    /// The longest single wait; a reminder further ahead is reached in several waits.
    static constexpr int LongestWait = 24 * 3600000;

    EventAlarmController(Kestrune::Environment::XIMSSAgent* agent, QSqlDatabase db, QObject* parent = nullptr);
    ~EventAlarmController() override;

    /// Replaces the clock (the local time; planning reads it to the minute, waits to the
    /// millisecond); for tests.
    void setClock(Clock clock);

    void start();
    void stop();
    void notifyAboutCurrentEvents();
    void findNextEvent();
    /// Offers one event (or occurrence); true when it starts a new, earlier reminder moment.
    bool checkEventRestartTimer(const EventPointer& event);
    void updateUncommingEvents(const EventPointer& event);
    /// True when the event's reminder moment has passed and its end has not.
    bool checkCurrentEvent(const EventPointer& event) const;

    QVector<EventPointer> pendingEvents() const { return m_pending; }
    bool isWaiting() const { return m_timer.isActive(); }
    int waitInterval() const { return m_timer.interval(); }
    Qt::TimerType waitTimerType() const { return m_timer.timerType(); }

Q_SIGNALS:
    void notifyUpcommingEvent(const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);

public Q_SLOTS:
    void onCalendarEventAdded(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void onCalendarEventUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void onCalendarEventRemoved(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void timeout();

private:
    QDateTime now() const;
    /// From now to a month ahead, or to the pending moment when that is earlier.
    QPair<QDateTime, QDateTime> searchWindow() const;
    QVector<EventPointer> occurrences(const EventPointer& master, const QDateTime& from, const QDateTime& to) const;
    void waitFor(const QDateTime& moment);

    QTimer m_timer;
    QSqlDatabase m_database;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QVector<EventPointer> m_pending;
    Clock m_clock;
};
