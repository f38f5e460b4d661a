#pragma once

// Stand-in of the iCalendar adapter until the import and format adapters provide it: reads the
// first VEVENT of iCalendar text (UID, SUMMARY, LOCATION, DESCRIPTION, DTSTART, DTEND in
// UTC, floating or date form) and nothing else.

#include <QByteArray>
#include <QSharedPointer>

namespace Kestrune::Calendars {
class CalendarEvent;
}

class LibicalWrapper
{
public:
    explicit LibicalWrapper(const QByteArray& bytes);

    /// The event read; null when the text holds none.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event() const { return m_event; }

private:
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
};
