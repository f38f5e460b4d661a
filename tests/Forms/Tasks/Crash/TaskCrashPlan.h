#pragma once

// The plan of the task crash-consistency test, known to the harness and to the driver: alice's
// list "Tasks" starts with Seeded tasks ("t00".."t59"), "Work" empty; the driver queues one
// hundred actions, one per step below, whose uuids sort in plan order:
//
//   steps  0..39  publish a new task "New NN" into "Tasks"
//   steps 40..59  edit t00..t19: the subject becomes "Edited NN"
//   steps 60..79  cancel t20..t39
//   steps 80..99  move t40..t59 to "Work" (the copy is a new object, named after the move)
//
// Each seeded task gets at most one action, so the end state does not depend on the order in
// which a run after a kill takes them up.

#include <QString>

namespace TaskCrashPlan {

inline const QString List = QStringLiteral("Tasks");
inline const QString Target = QStringLiteral("Work");
constexpr int Seeded = 60;
constexpr int Actions = 100;

enum class Kind { Publish, Edit, Cancel, Move };

inline Kind kindOf(int step)
{
    return step < 40 ? Kind::Publish : step < 60 ? Kind::Edit : step < 80 ? Kind::Cancel : Kind::Move;
}

inline QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

/// The iCalendar UID of seeded task @p n.
inline QString seededUid(int n)
{
    return QStringLiteral("t") + two(n);
}

/// The seeded task that step @p step acts on (steps 40..99).
inline int seededOf(int step)
{
    return step - 40;
}

/// The action's uuid; the bridge runs queued actions in uuid order.
inline QString uuidOf(int step)
{
    return QStringLiteral("crash-%1").arg(step, 3, 10, QLatin1Char('0'));
}

} // namespace TaskCrashPlan
