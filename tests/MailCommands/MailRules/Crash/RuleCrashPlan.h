#pragma once

// The plan of the mail rule crash-consistency runs, known to the harness and to the driver:
// alice's server holds Seeded rules "R00".."R29" (priority 5, mail with the rule's name in its
// subject filed into Junk); the driver caches them, then makes these changes offline, in order:
//
//   steps  0..9   add the rule "New NN" (priority 5)
//   steps 10..17  rename R00..R07 to "Renamed NN"
//   steps 18..25  remove R08..R15
//   steps 26..33  R16..R23 get the highest priority (10)
//   steps 34..39  rename R24..R26 to "Passing NN", then remove it (a chain of two)
//
// R27..R29 are left alone. In the end the server holds each rule once, as the plan says.

#include <QString>
#include <QStringList>

namespace RuleCrashPlan {

constexpr int Seeded = 30;
constexpr int Steps = 40;

enum class Kind { Add, Rename, Remove, Priority, ChainRename, ChainRemove };

inline Kind kindOf(int step)
{
    return step < 10           ? Kind::Add
        : step < 18            ? Kind::Rename
        : step < 26            ? Kind::Remove
        : step < 34            ? Kind::Priority
        : (step - 34) % 2 == 0 ? Kind::ChainRename
                               : Kind::ChainRemove;
}

inline QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QString seedName(int n)
{
    return QStringLiteral("R") + two(n);
}

/// The seeded rule a step acts on (all but Add).
inline int seededOf(int step)
{
    return step < 34 ? step - 10 : 24 + (step - 34) / 2;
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
        default:
            break;
        }
    }
    for (int n = 27; n < Seeded; ++n) {
        rules << seedName(n) + QStringLiteral(" 5");
    }
    rules.sort();
    return rules;
}

} // namespace RuleCrashPlan
