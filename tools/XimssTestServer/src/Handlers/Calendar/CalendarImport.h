#pragma once

// "calendarImport": the events of an uploaded iCalendar text (RFC 5545) stored in a calendar.

#include <QByteArray>
#include <QStringList>

namespace XimssTest {

/// One stored form (the XML iCalendar text the calendar keeps) for each VEVENT of @p text,
/// each with the text's VTIMEZONE blocks and METHOD; empty when the text holds none.
QStringList icalendarEventsXml(const QByteArray& text);

} // namespace XimssTest
