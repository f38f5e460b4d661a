/*
 * Pins a test process to two different time zones and turns calendar events into text that can be
 * compared. The zones have to be set before a test builds or reads events whose times depend on
 * them. A typical check parses XML into an event, then compares its field dump, or the XML written
 * back from it, with an expected string. Times in the dump pass through one UTC formatter, so the
 * dump itself does not depend on either zone.
 */
#pragma once

// Shared helpers of the calendar tests: the zones they run in, and an event flattened to
// one line per field so that one QCOMPARE checks a whole event.

#include "Calendar/CalendarEvent.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <time.h>

namespace CalendarTestSupport {

/// The system zone and the application's zone of every calendar test differ, so that a
/// time taken in the wrong one shows.
inline constexpr const char* SystemZone = "America/New_York";
inline constexpr const char* ApplicationZone = "Europe/Moscow";

// Can be called again before each test: the settings store is installed once per process, while
// both zones are set anew on every call, which undoes a change made by an earlier test.
inline void useTestZones()
{
    // Static, and declared before the installer that uses its path, so the folder outlives the
    // call and the ini file stays usable for the rest of the process.
    static QTemporaryDir settingsDir;
    static const bool installed = [] {
        ApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        return true;
    }();
    Q_UNUSED(installed)
    qputenv("TZ", SystemZone);
    // Makes the C library take up the TZ value just written.
    tzset();
    ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray(ApplicationZone));
}

inline QTimeZone applicationZone()
{
    return QTimeZone(ApplicationZone);
}

// An invalid time gives "-", so an unset field still shows. For example, 12:00 on 5 March 2024 in
// Moscow (UTC+3) gives 2024-03-05T09:00:00Z.
inline QString utcText(const QDateTime& dt)
{
    return dt.isValid() ? dt.toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

// Attendees and removed dates keep the event's own order, so a reordering counts as a difference.
// Flags print as 0 or 1.
inline QString dump(const Kestrune::Calendars::CalendarEvent& event)
{
    using namespace Kestrune::Calendars;
    QStringList lines;
    lines << QStringLiteral("method %1 uid %2").arg(MethodToString(event.method()), event.eventUid());
    lines << QStringLiteral("allDay %1 start %2 end %3 endReal %4")
                 .arg(event.isAllDay())
                 .arg(utcText(event.dateStart()), utcText(event.dateEnd()), utcText(event.dateEndReal()));
    lines << QStringLiteral("created %1 modified %2 stamp %3")
                 .arg(utcText(event.dateCreated()), utcText(event.dateModified()), event.dateStamp());
    lines << QStringLiteral("busy %1 priority %2 sequence %3 private %4")
                 .arg(BusyStatus::toString(event.busyStatus()))
                 .arg(int(event.priority()))
                 .arg(event.sequence())
                 .arg(event.isPrivate());
    lines << QStringLiteral("summary [%1] location [%2] category [%3]")
                 .arg(event.summary(), event.location(), event.category());
    lines << QStringLiteral("description [%1] comment [%2]").arg(event.description(), event.comment());
    lines << QStringLiteral("organizer %1 <%2> flag %3")
                 .arg(event.organizer().getRealName(), event.organizer().getPeer())
                 .arg(event.isOrganizer());
    for (const Attendee& attendee : event.attendees()) {
        lines << QStringLiteral("attendee %1 <%2> %3 %4 rsvp %5")
                     .arg(attendee.getAddress().getRealName(), attendee.getAddress().getPeer(),
                         RoleToString(attendee.getRole()), PartstatToString(attendee.getPartstat()))
                     .arg(attendee.rsvp());
    }
    const Alarm alarm = event.alarm();
    lines << QStringLiteral("alarm %1 %2 %3").arg(alarm.getAction(), alarm.getDescription()).arg(alarm.trigger());
    // A single event gets no rule line at all, so losing or gaining a recurrence changes the
    // number of lines.
    if (event.isRecurrent()) {
        XMLNode top = XMLNode::createXMLTopNode("top");
        event.recurrenceRule().applyToXML(top);
        lines << QStringLiteral("rule ") + XmlNodeUtils::toXmlString(top.getChildNode(0), false);
    }
    lines << QStringLiteral("recurrenceId %1").arg(utcText(event.recurrenceId()));
    QStringList removed;
    for (const QDate& date : event.removedExceptions()) {
        removed << date.toString(Qt::ISODate);
    }
    lines << QStringLiteral("removed %1").arg(removed.join(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

/// The event's XML iCalendar element as an unformatted text.
inline QString iCalendarText(const Kestrune::Calendars::CalendarEvent& event)
{
    // The top node is only a parent to write into; its first child is what gets returned.
    XMLNode top = XMLNode::createXMLTopNode("top");
    event.applyToICalendarXML(top);
    return XmlNodeUtils::toXmlString(top.getChildNode(0), false);
}

/// A fresh event read from @p xml; @p ok tells whether the reader found an event.
inline QSharedPointer<Kestrune::Calendars::CalendarEvent> readEvent(const QString& xml, bool* ok = nullptr)
{
    auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
    // The returned pointer is never null, even when nothing was found, so only the flag reveals a
    // failed read.
    const bool found = event->fromICalendarXML(XMLNode::parseString(xml.toUtf8().constData()));
    if (ok) {
        *ok = found;
    }
    return event;
}

} // namespace CalendarTestSupport
