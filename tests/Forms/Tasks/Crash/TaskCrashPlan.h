#pragma once

// The plan of the task crash-consistency test, known to the harness and to the driver: alice's
// list "Tasks" starts with Seeded tasks ("t00".."t69"; t00..t44 organised by alice, t45..t69 by
// bob with alice assigned), "Work" empty; the driver queues one hundred actions, one per step
// below, in plan order (their uuids sort in it too):
//
//   steps   0..29   publish a new task "New NN" into "Tasks"
//   steps  30..44   edit t00..t14: the subject becomes "Edited NN"
//   steps  45..59   cancel t15..t29
//   steps  60..74   move t30..t44 to "Work" (the copy is a new object, named after the move)
//   steps  75..87   decline t45..t57
//   steps  88..99   accept t58..t69 as done
//   steps 100..109  edit the new tasks of steps 0..9 before they went out: "New NN, edited"
//
// Each seeded task gets at most one action, so the end state does not depend on the order in
// which a run after a kill takes them up; the edits of new tasks go after the tasks' own
// publishes, in the order the user made them.

#include <QString>

namespace TaskCrashPlan {

inline const QString List = QStringLiteral("Tasks");
inline const QString Target = QStringLiteral("Work");
constexpr int Seeded = 70;
/// Seeded tasks from this one on are bob's, assigned to alice.
constexpr int FirstOfBob = 45;
constexpr int Actions = 110;
/// The first edit of a new task.
constexpr int FirstEditOfNew = 100;

enum class Kind { Publish, Edit, Cancel, Move, Decline, Accept, EditNew };

inline Kind kindOf(int step)
{
    return step < 30            ? Kind::Publish
        : step < 45             ? Kind::Edit
        : step < 60             ? Kind::Cancel
        : step < 75             ? Kind::Move
        : step < 88             ? Kind::Decline
        : step < FirstEditOfNew ? Kind::Accept
                                : Kind::EditNew;
}

/// Whether the new task of publish step @p step is edited again by a later step.
inline bool editedAgain(int step)
{
    return step < Actions - FirstEditOfNew;
}

/// The publish step whose new task step @p step (an EditNew) edits.
inline int newOf(int step)
{
    return step - FirstEditOfNew;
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

/// The seeded task that step @p step acts on (steps 30..99).
inline int seededOf(int step)
{
    return step - 30;
}

/// The action's uuid; they sort in plan order, the order the driver makes the actions in.
inline QString uuidOf(int step)
{
    return QStringLiteral("crash-%1").arg(step, 3, 10, QLatin1Char('0'));
}

} // namespace TaskCrashPlan
