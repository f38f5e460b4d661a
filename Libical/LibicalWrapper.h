#pragma once

// Calendar events read from iCalendar text (RFC 5545, an .ics file) with libical.
//
// The text is parsed and walked once, at construction; the wrapper keeps what it recognises
// of every VEVENT that is a direct child of the top-level component and builds new event
// records on request. It writes nothing and talks to no server. Unrecognised components,
// properties and parameters are logged at debug level and skipped.
//
// Times: a UTC time is read as UTC; a time with a TZID is read in the zone that a VTIMEZONE
// of the same text defines under that id, else in the zone of that IANA or Windows name,
// else (and a floating time always) in the application's zone; a DATE is midnight UTC.
// Every result is expressed in the application's zone. An event whose DTSTART names a zone by
// a name the platform knows (directly, or through the VTIMEZONE's location or an id that ends
// in such a name) keeps that zone, as an event read from the server does: it recurs on that
// zone's clock and its EXDATEs count on that zone's days.
//
// Threads: construction and the accessors run on the caller's thread; a big file is read
// off the GUI thread through IcsFileReader.

#include "Calendar/CalendarEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

struct icalcomponent_impl;

class LibicalWrapper
{
public:
    /// Parses and reads the NUL-terminated UTF-8 text.
    explicit LibicalWrapper(const char* text);
    explicit LibicalWrapper(const QString& text);
    /// Reads the bytes up to the first NUL byte.
    explicit LibicalWrapper(const QByteArray& bytes);
    ~LibicalWrapper();

    LibicalWrapper(const LibicalWrapper&) = delete;
    LibicalWrapper& operator=(const LibicalWrapper&) = delete;

    /// True when the parser returned a top-level component.
    bool isValid() const;
    /// A new record of the text's first event; null when the wrapper is not valid or the
    /// text holds no VEVENT.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event() const;
    /// Told how many of the text's VEVENTs are done, of how many; false stops the work.
    using Progress = std::function<bool(int done, int total)>;
    /// A new record of every event of the text, in text order. A VEVENT with a RECURRENCE-ID
    /// whose UID names a series of the same text is a changed occurrence of that series (one
    /// of its exceptions), not an event of its own. Time linear in the number of VEVENTs;
    /// @p progress is told now and then, and an empty list comes back when it stops the work.
    QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>> events(const Progress& progress = {}) const;
    /// How many VEVENTs the text holds (changed occurrences among them).
    int eventCount() const;

    /// What one VEVENT gave.
    struct Fields
    {
        QString uid;
        QString location;
        QString summary;
        QString description;
        QDateTime dateStamp;
        QDateTime start;
        QDateTime end;
        QDateTime recurrenceId;
        /// The zone the start keeps (see CalendarEvent::timeZoneId()); empty for none.
        QString zoneId;
        Kestrune::Calendars::AttendeeCollection attendees;
        Kestrune::Calendars::Alarm alarm { QString(), QString(), -1 };
        /// Busy unless TRANSP says TRANSPARENT (RFC 5545's default is OPAQUE); the
        /// X-MICROSOFT-CDO-BUSYSTATUS value, when given, is the more precise one and wins.
        Kestrune::Calendars::BusyStatus::Type busyStatus = Kestrune::Calendars::BusyStatus::BUSY;
        bool busyStatusGiven = false;
        Kestrune::Calendars::RecurrencyRule rule;
        QVector<QDate> removedDates;
        Kestrune::Mail::Address organizer;
        Kestrune::Calendars::Priority priority = Kestrune::Calendars::PriorityNone;
        bool startIsDate = false;
        bool endIsDate = false;
        bool recurrent = false;
        Kestrune::Mail::MimeCollection attachments;
    };

private:
    void vEventProcess(icalcomponent_impl* component);
    void vEventPropertiesProcess(icalcomponent_impl* component, Fields& fields);
    void vEventComponentsProcess(icalcomponent_impl* component, Fields& fields);
    void vAlarmProcess(icalcomponent_impl* component, Fields& fields);
    QSharedPointer<Kestrune::Calendars::CalendarEvent> build(const Fields& fields) const;

    icalcomponent_impl* m_root = nullptr;
    Kestrune::Calendars::Method m_method = Kestrune::Calendars::PUBLISH;
    QVector<Fields> m_events;
};
