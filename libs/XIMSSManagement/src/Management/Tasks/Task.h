#pragma once

// One to-do of a task list, as every part of the task module carries it: parsed from a
// task list's folder message, stored in the account's "tasks" database, handed to the
// views and written back as an iCalendar VTODO. A plain copyable value: the code that fills
// or reads a field owns the rules about it.

#include "Types/Calendar/Attendee.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <optional>

namespace Tasks {

/// The iCalendar priority values the views know; a task may carry any other integer the
/// server sent, and it is kept and written back as it came.
enum class Priority : int { High = 1, Normal = 5, Low = 9 };

/// The organiser of a task.
struct User
{
    /// The mail address, without "MAILTO:".
    QString userName;
    /// The display name; empty when there is none or it equals the address.
    QString realName;
};

/// One attachment of a task's message on the server.
struct File
{
    /// The file name; never empty in a parsed task.
    QString name;
    /// The MIME part id inside the task's message, used to download it.
    QString partId;
    /// The estimated size in bytes.
    qint64 size = 0;
};

/// One task. (mailbox, uid) names one stored version of one object, (mailbox, origUid) the
/// object across versions, taskUid the task itself across lists and invitations. Every
/// date-time is UTC; a null one means "not set".
struct Task
{
    /// Full name of the task list; empty in a freshly parsed task.
    QString mailbox;
    /// The object's UID in the opened view of its list.
    quint32 uid = 0;
    /// The object's UID that stays across versions.
    quint32 origUid = 0;
    /// The iCalendar UID.
    QString taskUid;
    std::optional<quint32> sequence;
    QDateTime createdAt;
    QDateTime dtStamp;
    /// When work on the task starts.
    QDateTime startAt;
    /// The deadline.
    QDateTime endAt;
    QDateTime lastModified;
    /// The account's own user organises the task (and may change or cancel it).
    bool isOrganizer = false;
    User organizer;
    /// The assignees, in document order.
    QVector<Kestrune::Calendars::Attendee> participants;
    QString subject;
    QString description;
    /// Percent complete: 100 done, 0 or absent not started, anything between in progress.
    /// Not clamped.
    std::optional<quint8> completed;
    std::optional<Priority> priority;
    QList<File> files;
};

/// The three states the views derive from the percent complete.
enum class Progress { NotStarted, InProgress, Done };

inline Progress progressOf(const Task& task)
{
    if (!task.completed || *task.completed == 0) {
        return Progress::NotStarted;
    }
    return *task.completed == 100 ? Progress::Done : Progress::InProgress;
}

} // namespace Tasks

Q_DECLARE_METATYPE(Tasks::Task)
