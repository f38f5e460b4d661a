#pragma once

// Stand-in of the calendar event, reduced to what a reminder shows: the alarm, the start,
// the end and the title; the calendar core replaces it.

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace Kestrune::Calendars {

/// An event's alarm: the trigger in seconds before the start; negative when the alarm is off.
class Alarm
{
    Q_DECLARE_TR_FUNCTIONS(Alarm)

public:
    explicit Alarm(qint64 trigger = -1)
        : m_trigger(trigger)
    {
    }
    qint64 trigger() const { return m_trigger; }

    /// A span of seconds in its largest whole unit; "Disabled" for a negative span.
    static QString toLocaleString(qint64 seconds)
    {
        if (seconds < 0) {
            return tr("Disabled");
        }
        if (seconds >= 86400) {
            return tr("%n day(s)", "", int(seconds / 86400));
        }
        if (seconds >= 3600) {
            return tr("%n hour(s)", "", int(seconds / 3600));
        }
        if (seconds >= 60) {
            return tr("%n min", "", int(seconds / 60));
        }
        return tr("%n sec", "", int(seconds));
    }

private:
    qint64 m_trigger;
};

class CalendarEvent
{
public:
    CalendarEvent(const QString& summary, const QDateTime& start, const QDateTime& end, const Alarm& alarm)
        : m_summary(summary)
        , m_start(start)
        , m_end(end)
        , m_alarm(alarm)
    {
    }
    Alarm alarm() const { return m_alarm; }
    QDateTime dateStart() const { return m_start; }
    QDateTime dateEnd() const { return m_end; }
    QString summary() const { return m_summary; }

private:
    QString m_summary;
    QDateTime m_start;
    QDateTime m_end;
    Alarm m_alarm;
};

} // namespace Kestrune::Calendars
