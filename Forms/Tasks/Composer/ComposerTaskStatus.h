#pragma once

// The status of a task as the composer shows and sets it. A task has no status field: it is
// derived from the assignee's participation status when somebody other than the organiser
// holds the task, otherwise from the completion. Static operations only; GUI thread for the
// colours (they are read from the theme).
//
// The task views keep their own copy of this table; the composer's lives here until the two
// share one.

#include "Tasks/Task.h"
#include "Types/Calendar/Attendee.h"

#include <LibFontAwesome/Glyph.h>

#include <QColor>
#include <QCoreApplication>
#include <QString>

namespace TasksUi::Composer {

class TaskStatus
{
    Q_DECLARE_TR_FUNCTIONS(TaskStatus)

public:
    enum Status { New = 0, Accepted = 1, Tentative = 2, Declined = 3, InProcess = 4, Completed = 5 };

    static Status GetStatusForTask(const Tasks::Task& task);
    static Kestrune::Calendars::Partstat GetPartstatFromStatus(Status status);
    static QColor StatusColor(Status status);
    static LibFontAwesome::Glyph StatusGlyph(Status status);
    /// The translated name; empty (after a failed assertion) for a value outside the enumeration.
    static QString StatusToString(Status status);
    /// Whether the user sets the status directly: an organised task that nobody else holds.
    static bool CanChangeStatus(const Tasks::Task& task);
};

} // namespace TasksUi::Composer
