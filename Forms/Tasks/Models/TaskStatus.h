#pragma once

// The status the task views show for a task. A task has no status of its own: it follows
// the assignee's reply when somebody other than the organiser is assigned, otherwise the
// completion. Names, colours and glyphs of the statuses, the way back to a reply, and
// whether the user may set the status directly.

#include "Tasks/Task.h"

#include <LibFontAwesome/Glyph.h>

#include <QColor>
#include <QCoreApplication>
#include <QMetaType>
#include <QString>

class TaskStatus
{
    Q_DECLARE_TR_FUNCTIONS(TaskStatus)

public:
    enum Status { New = 0, Accepted = 1, Tentative = 2, Declined = 3, InProcess = 4, Completed = 5 };

    static Status GetStatusForTask(const Tasks::Task& task);
    /// The reply that tells the organiser of @p status.
    static Kestrune::Calendars::Partstat GetPartstatFromStatus(Status status);
    static QColor StatusColor(Status status);
    static LibFontAwesome::Glyph StatusGlyph(Status status);
    static QString StatusToString(Status status);
    /// The user organises the task and nobody else is assigned to it.
    static bool CanChangeStatus(const Tasks::Task& task);
};

Q_DECLARE_METATYPE(TaskStatus::Status)
Q_DECLARE_METATYPE(Tasks::Priority)
