#pragma once

// The plan of the mail rule crash-consistency runs, known to the harness and to the driver:
// alice's server holds Seeded rules "R00".."R35" (priority 5, mail with the rule's name in its
// subject filed into Junk); the driver caches them, then makes these changes offline, in order:
//
//   steps  0..9   add the rule "New NN" (priority 5)
//   steps 10..17  rename R00..R07 to "Renamed NN"
//   steps 18..25  remove R08..R15
//   steps 26..33  R16..R23 get the highest priority (10)
//   steps 34..39  rename R24..R26 to "Passing NN", then remove it (a chain of two)
//   steps 40..45  rename R27..R29 to "First NN", then to "Second NN" (a chain of two)
//   steps 46..54  add "Made N" (N 0..2), rename it to "Named N", give it the highest priority
//                 (a chain of three)
//   steps 55..60  remove R30..R32, then add a new rule of that name with priority 7 (filing into
//                 INBOX; a chain of two)
//
// R33..R35 are left alone. In the end the server holds each rule once, as the plan says.

#include <QString>
#include <QStringList>

namespace RuleCrashPlan {

constexpr int Seeded = 36;
constexpr int Steps = 61;
/// The first seeded rule no step acts on.
constexpr int LeftAlone = 33;

enum class Kind {
    Add,
    Rename,
    Remove,
    Priority,
    ChainRename,
    ChainRemove,
    FirstRename,
    SecondRename,
    MadeAdd,
    MadeRename,
    MadePriority,
    RebornRemove,
    RebornAdd
};

inline Kind kindOf(int step)
{
    if (step < 34) {
        return step < 10 ? Kind::Add : step < 18 ? Kind::Rename : step < 26 ? Kind::Remove : Kind::Priority;
    }
    if (step < 40) {
        return (step - 34) % 2 == 0 ? Kind::ChainRename : Kind::ChainRemove;
    }
    if (step < 46) {
        return (step - 40) % 2 == 0 ? Kind::FirstRename : Kind::SecondRename;
    }
    if (step < 55) {
        const int at = (step - 46) % 3;
        return at == 0 ? Kind::MadeAdd : at == 1 ? Kind::MadeRename : Kind::MadePriority;
    }
    return (step - 55) % 2 == 0 ? Kind::RebornRemove : Kind::RebornAdd;
}

inline QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QString seedName(int n)
{
    return QStringLiteral("R") + two(n);
}

/// The seeded rule a step acts on (all but Add and the Made chain).
inline int seededOf(int step)
{
    if (step < 34) {
        return step - 10;
    }
    if (step < 40) {
        return 24 + (step - 34) / 2;
    }
    if (step < 46) {
        return 27 + (step - 40) / 2;
    }
    return 30 + (step - 55) / 2;
}

/// The rule of a step of the Made chain: "Made N", renamed to "Named N".
inline int madeOf(int step)
{
    return (step - 46) / 3;
}

/// The rules the server must hold in the end, as "name priority", sorted.
inline QStringList expectedRules()
{
    QStringList rules;
    for (int step = 0; step < Steps; ++step) {
        switch (kindOf(step)) {
        case Kind::Add:
            rules << QStringLiteral("New %1 5").arg(two(step));
            break;
        case Kind::Rename:
            rules << QStringLiteral("Renamed %1 5").arg(two(seededOf(step)));
            break;
        case Kind::Priority:
            rules << seedName(seededOf(step)) + QStringLiteral(" 10");
            break;
        case Kind::SecondRename:
            rules << QStringLiteral("Second %1 5").arg(two(seededOf(step)));
            break;
        case Kind::MadePriority:
            rules << QStringLiteral("Named %1 10").arg(madeOf(step));
            break;
        case Kind::RebornAdd:
            rules << seedName(seededOf(step)) + QStringLiteral(" 7");
            break;
        default:
            break;
        }
    }
    for (int n = LeftAlone; n < Seeded; ++n) {
        rules << seedName(n) + QStringLiteral(" 5");
    }
    rules.sort();
    return rules;
}

} // namespace RuleCrashPlan
