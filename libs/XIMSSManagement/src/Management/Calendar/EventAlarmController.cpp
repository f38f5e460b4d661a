#include "Calendar/EventAlarmController.h"

#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Utils/DateUtils.h"

#include <QtGlobal>

using Kestrune::Calendars::CalendarEvent;

EventAlarmController::EventAlarmController(Kestrune::Environment::XIMSSAgent* agent, QSqlDatabase db, QObject* parent)
    : QObject(parent)
    , m_database(db)
    , m_agent(agent)
    , m_clock(&QDateTime::currentDateTime)
{
    // A coarse timer may run out 5 % of its wait late: a reminder planned half an hour ahead
    // came a minute and a half after its time.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EventAlarmController::timeout);
}

EventAlarmController::~EventAlarmController()
{
    stop();
}

void EventAlarmController::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QDateTime EventAlarmController::now() const
{
    return AppUtils::Date::withoutSeconds(m_clock());
}

void EventAlarmController::start()
{
    m_timer.stop();
    findNextEvent();
    if (m_pending.isEmpty()) {
        m_timer.start(IdleInterval);
        return;
    }
    const EventPointer& first = m_pending.first();
    qInfo("Waiting for the alarm at %s: %s", qPrintable(first->alarmDateTime().toString(Qt::ISODate)),
        qPrintable(first->summary()));
    waitFor(first->alarmDateTime());
}

void EventAlarmController::stop()
{
    m_timer.stop();
    m_pending.clear();
}

void EventAlarmController::waitFor(const QDateTime& moment)
{
    // Planning is by the minute, but the wait is measured from the clock itself: from the
    // minute's start the timer would run out as many seconds late as the minute had gone.
    const qint64 distance = qMax<qint64>(0, m_clock().msecsTo(moment));
    m_timer.stop();
    m_timer.start(int(qMin<qint64>(distance, LongestWait)));
}

QPair<QDateTime, QDateTime> EventAlarmController::searchWindow() const
{
    const QDateTime begin = now();
    QDateTime end = begin.addMonths(1);
    if (!m_pending.isEmpty()) {
        end = m_pending.first()->alarmDateTime();
    }
    return { begin, end };
}

QVector<EventAlarmController::EventPointer> EventAlarmController::occurrences(
    const EventPointer& master, const QDateTime& from, const QDateTime& to) const
{
    return Kestrune::Calendars::ExpandOccurrences(master, from.date(), to.date());
}

void EventAlarmController::findNextEvent()
{
    m_pending.clear();
    CalendarEventDbProvider events(m_database);
    // Planning looks past the current minute: what is due in it is being announced now.
    const QDateTime current = now();
    m_pending = events.selectUpcommingEvents(current.addMSecs(1));
    const auto window = searchWindow();
    for (const EventPointer& master : events.selectRecurrentEventsInRange(window.first, window.second)) {
        for (const EventPointer& occurrence : occurrences(master, window.first, window.second)) {
            if (occurrence->alarmDateTime() > current) {
                checkEventRestartTimer(occurrence);
            }
        }
    }
}

bool EventAlarmController::checkEventRestartTimer(const EventPointer& event)
{
    const QDateTime moment = event ? event->alarmDateTime() : QDateTime();
    const QDateTime current = now();
    if (!moment.isValid() || moment < current) {
        return false;
    }
    if (m_pending.isEmpty()) {
        m_pending.append(event);
        return true;
    }
    const QDateTime pendingMoment = m_pending.first()->alarmDateTime();
    if (moment == pendingMoment) {
        const int iid = event->iid();
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                            [iid](const EventPointer& pending) { return pending->iid() == iid; }),
            m_pending.end());
        m_pending.append(event);
        return false;
    }
    if (moment < pendingMoment && moment > current) {
        m_pending.clear();
        m_pending.append(event);
        return true;
    }
    return false;
}

void EventAlarmController::updateUncommingEvents(const EventPointer& event)
{
    if (!event || !event->alarmDateTime().isValid()) {
        return;
    }
    const auto window = searchWindow();
    bool restart = false;
    if (event->isRecurrent()) {
        for (const EventPointer& occurrence : occurrences(event, window.first, window.second)) {
            restart = checkEventRestartTimer(occurrence) || restart;
        }
    } else {
        restart = checkEventRestartTimer(event);
    }
    if (restart && !m_pending.isEmpty()) {
        waitFor(m_pending.first()->alarmDateTime());
    }
}

bool EventAlarmController::checkCurrentEvent(const EventPointer& event) const
{
    if (!event) {
        return false;
    }
    const QDateTime moment = event->alarmDateTime();
    const QDateTime current = now();
    return moment.isValid() && moment < current && event->dateEnd() > current;
}

void EventAlarmController::notifyAboutCurrentEvents()
{
    CalendarEventDbProvider events(m_database);
    const QDateTime begin = now();
    QVector<EventPointer> current = events.selectCurrentEvents(begin);
    const QDateTime end = begin.addMonths(1);
    for (const EventPointer& master : events.selectRecurrentEventsInRange(begin, end)) {
        for (const EventPointer& occurrence : occurrences(master, begin, end)) {
            if (checkCurrentEvent(occurrence)) {
                current.append(occurrence);
            }
        }
    }
    Q_EMIT notifyUpcommingEvent(current);
}

namespace {

/// Whether the reminders plan @p event: a stored event of the user's own calendars. A copy
/// that is not stored (an invitation answered from its mail, whose calendar copy comes from
/// the server as an event of its own) is not one.
bool isPlanned(const QSharedPointer<CalendarEvent>& event)
{
    return event && !event->isShared() && event->iid() > 0;
}

} // namespace

void EventAlarmController::onCalendarEventAdded(QSharedPointer<CalendarEvent> event)
{
    if (!isPlanned(event)) {
        return;
    }
    if (checkCurrentEvent(event)) {
        Q_EMIT notifyUpcommingEvent({ event });
        return;
    }
    updateUncommingEvents(event);
}

void EventAlarmController::onCalendarEventUpdated(QSharedPointer<CalendarEvent> event)
{
    if (!isPlanned(event)) {
        return;
    }
    updateUncommingEvents(event);
}

void EventAlarmController::onCalendarEventRemoved(QSharedPointer<CalendarEvent> event)
{
    if (!event || event->isShared() || m_pending.isEmpty()) {
        return;
    }
    const int iid = event->iid();
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [iid](const EventPointer& pending) { return pending->iid() == iid; }),
        m_pending.end());
    if (m_pending.isEmpty()) {
        start();
    }
}

void EventAlarmController::timeout()
{
    // A reminder further ahead than one wait: wait again, announce nothing yet.
    if (!m_pending.isEmpty() && now() < m_pending.first()->alarmDateTime()) {
        waitFor(m_pending.first()->alarmDateTime());
        return;
    }
    const QVector<EventPointer> due = m_pending;
    Q_EMIT notifyUpcommingEvent(due);
    start();
}
