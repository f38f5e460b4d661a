#pragma once

// The day in which the task module tells today from later days: the application's zone.
//
// Threads: any.

#include <QDateTime>
#include <QTimeZone>

namespace TasksUi {

/// The application's zone (the system's when the application names none or an unknown one).
QTimeZone TaskApplicationZone();
/// The deadline of a task created "for today" at @p now: the last second of the current day
/// in @p zone.
QDateTime TaskEndOfToday(const QDateTime& now, const QTimeZone& zone);

} // namespace TasksUi
