#pragma once

// The short date texts of the chat forms: list rows, message information, member lists.

#include <QDateTime>
#include <QString>

#include <functional>

namespace Utils {

/// The clock the date texts compare with: the system's, unless replaced (tests fix it;
/// an empty function restores the system's).
void setCurrentDateTimeSource(std::function<QDateTime()> source);
QDateTime currentDateTime();

/// Today: "HH:mm"; yesterday: "Yesterday"; with @p weekDay this year's dates of the current
/// ISO week: the short day name; this year: "dd.MM" (@p numeric) or "d MMMM"; older:
/// "d.M.yyyy" or "d MMMM yyyy". Dates compare in the zone of @p time.
QString DateToString(const QDateTime& time, bool weekDay, bool numeric);
/// "Today, HH:mm", "Yesterday, HH:mm", else "dd MMMM yyyy, HH:mm".
QString DateToStringAlwaysTime(const QDateTime& time);
/// The last-seen text of a user; empty for an invalid time or 1 January 2000.
QString DateToLastOnlineString(const QDateTime& time);

} // namespace Utils
