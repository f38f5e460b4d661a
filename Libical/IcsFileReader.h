#pragma once

// The events of an iCalendar file, read off the caller's thread: the file is loaded, parsed
// by LibicalWrapper and its events built on a thread of the global pool, so a file of tens of
// thousands of events never holds up the GUI.
//
// The future's progress range is the file's VEVENT count once it is parsed (0..0 before, a
// busy indicator), its value the VEVENTs done; cancelling it stops the work at the next step,
// and a cancelled future has no result.

#include "Calendar/CalendarEvent.h"

#include <QFuture>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace IcsFileReader {

/// A file larger than this is refused unread.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

struct Result
{
    QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>> events;
    /// Why nothing was read (the file cannot be opened, is too large, or is no iCalendar
    /// text); empty when it was.
    QString error;
};

/// Starts reading the file @p path.
QFuture<Result> read(const QString& path);

} // namespace IcsFileReader
