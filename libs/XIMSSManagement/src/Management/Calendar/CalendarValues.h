#pragma once

// The small value enumerations of calendar objects and their iCalendar texts: the iTIP
// method, the three-level priority and the days of the week. (The attendee's role and
// participation status live beside the attendee in Types/Calendar/Attendee.h.)
// Every function is reentrant.

#include <QMetaType>
#include <QString>
#include <QStringView>

namespace Kestrune::Calendars {

/// The iTIP method of a calendar object.
enum Method { PUBLISH = 0, REQUEST = 1, REPLY = 2, CANCEL = 3, COUNTER = 4 };

/// The priority of an event: the iCalendar scale reduced to three levels.
enum Priority { PriorityNone = 0, PriorityHigh = 1, PriorityNormal = 5, PriorityLow = 9 };

/// A day of the week as iCalendar rules count them: Sunday 0 to Saturday 6; 7 is no day.
enum WeekDay { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6, NoDay = 7 };

/// "PUBLISH" … "COUNTER"; a null string for a value outside the enumeration.
QString MethodToString(Method method);
/// The method named by the text, letter case ignored; PUBLISH for any other text.
Method MethodFromString(QStringView text);

/// The priority as a decimal number ("0", "1", "5", "9").
QString PriorityToString(Priority priority);
/// An iCalendar PRIORITY: 1–4 high, 5 normal, 6–9 low, other numbers none; a text that is
/// not a number is read as a CUA code (A1–B1 high, B2 normal, B3–C3 low, exact case).
Priority PriorityFromRfc5545(QStringView text);
/// The priority word of a mail message: "High" gives high, "Low" low (letter case
/// ignored), anything else normal.
Priority PriorityFromEmailHeader(QStringView text);

/// The two-letter iCalendar code of a day ("SU" … "SA"); empty for NoDay.
QString WeekDayCode(WeekDay day);
/// The day of an exact upper-case two-letter code; NoDay for anything else.
WeekDay WeekDayFromCode(QStringView code);
/// The day's number in Qt's week (Monday 1 … Sunday 7); 0 for NoDay.
int WeekDayToQt(WeekDay day);
/// The day of a Qt day number (Monday 1 … Sunday 7).
WeekDay WeekDayFromQt(int qtDay);

} // namespace Kestrune::Calendars

Q_DECLARE_METATYPE(Kestrune::Calendars::Method)
