#pragma once

// The plan of the task crash-consistency test, known to the harness and to the driver: alice's
// list "Tasks" starts with Seeded tasks ("t00".."t75"; t00..t44 and t70..t75 organised by alice,
// t45..t69 by bob with alice assigned), "Work" empty; the driver queues one hundred and thirty
// actions, one per step below, in plan order (their uuids sort in it too):
//
//   steps   0..29   publish a new task "New NN" into "Tasks"
//   steps  30..44   edit t00..t14: the subject becomes "Edited NN"
//   steps  45..59   cancel t15..t29
//   steps  60..74   move t30..t44 to "Work" (the copy is a new object, named after the move)
//   steps  75..87   decline t45..t57
//   steps  88..99   accept t58..t69 as done
//
// and then chains, each change made on the task as the list shows it after the one before
// (not yet on the server):
//
//   steps 100..109  edit the new tasks of steps 0..9: "New NN, edited"           (make, edit)
//   steps 110..113  delete the new tasks of steps 10..13                          (make, delete)
//   steps 114..115  edit the new tasks of steps 14..15: "New NN, edited"
//   steps 116..117  move them to "Work"                                          (make, edit, move)
//   steps 118..123  edit t70..t75: "Edited NN"
//   steps 124..126  delete t70..t72                                              (edit, delete)
//   steps 127..129  move t73..t75 to "Work"                                      (edit, move)
//
// Each seeded task gets one action or one chain, so the end state does not depend on the
// order in which a run after a kill takes unrelated tasks up; the changes of one task go in
// the order the user made them.

#include <QString>

namespace TaskCrashPlan {

inline const QString List = QStringLiteral("Tasks");
inline const QString Target = QStringLiteral("Work");
constexpr int Seeded = 76;
/// Seeded tasks from this one on are bob's, assigned to alice, up to FirstOfChains.
constexpr int FirstOfBob = 45;
/// Seeded tasks from this one on are alice's again, changed by chains.
constexpr int FirstOfChains = 70;
constexpr int Actions = 130;
/// The first edit of a new task.
constexpr int FirstEditOfNew = 100;

enum class Kind { Publish, Edit, Cancel, Move, Decline, Accept, EditNew, RemoveNew, MoveNew, RemoveEdited, MoveEdited };

inline Kind kindOf(int step)
{
    return step < 30            ? Kind::Publish
        : step < 45             ? Kind::Edit
        : step < 60             ? Kind::Cancel
        : step < 75             ? Kind::Move
        : step < 88             ? Kind::Decline
        : step < FirstEditOfNew ? Kind::Accept
        : step < 110            ? Kind::EditNew
        : step < 114            ? Kind::RemoveNew
        : step < 116            ? Kind::EditNew
        : step < 118            ? Kind::MoveNew
        : step < 124            ? Kind::Edit
        : step < 127            ? Kind::RemoveEdited
                                : Kind::MoveEdited;
}

/// The publish step whose new task step @p step (an EditNew, RemoveNew or MoveNew) changes.
inline int newOf(int step)
{
    return kindOf(step) == Kind::MoveNew ? step - 102 : step - FirstEditOfNew;
}

/// What became of the new task of publish step @p step.
enum class Fate { Kept, Edited, Removed, EditedAndMoved };

inline Fate fateOf(int step)
{
    return step < 10 ? Fate::Edited : step < 14 ? Fate::Removed : step < 16 ? Fate::EditedAndMoved : Fate::Kept;
}

/// The move step that moved the new task of publish step @p step (Fate::EditedAndMoved).
inline int moveOf(int step)
{
    return step + 102;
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

/// The seeded task that step @p step acts on (steps 30..99 and 118..129).
inline int seededOf(int step)
{
    return step < 118 ? step - 30
        : step < 124  ? FirstOfChains + step - 118
        : step < 127  ? FirstOfChains + step - 124
                      : FirstOfChains + 3 + step - 127;
}

/// Whether seeded task @p n is bob's.
inline bool ofBob(int n)
{
    return n >= FirstOfBob && n < FirstOfChains;
}

/// The action's uuid; they sort in plan order, the order the driver makes the actions in.
inline QString uuidOf(int step)
{
    return QStringLiteral("crash-%1").arg(step, 3, 10, QLatin1Char('0'));
}

} // namespace TaskCrashPlan
