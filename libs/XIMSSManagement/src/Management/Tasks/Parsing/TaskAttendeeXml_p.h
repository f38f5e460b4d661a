#pragma once

// The "attendee" element of a VTODO in both directions: attributes "CN", "PARTSTAT",
// "ROLE", "RSVP" and the address as "MAILTO:" text.

#include "Types/Calendar/Attendee.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace Tasks::internal {

/// Reads the "attendee" element the reader stands on, up to its end tag. An unknown
/// "PARTSTAT" or "ROLE" keeps the default; "RSVP" is true only for "true". Nothing when the
/// reader is not on an "attendee" element or the element is malformed.
std::optional<Kestrune::Calendars::Attendee> readAttendee(QXmlStreamReader& reader);
void writeAttendee(QXmlStreamWriter& writer, const Kestrune::Calendars::Attendee& attendee);

QString partstatToString(Kestrune::Calendars::Partstat partstat);
QString roleToString(Kestrune::Calendars::Role role);

} // namespace Tasks::internal
