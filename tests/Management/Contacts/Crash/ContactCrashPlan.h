#pragma once

// The plan of the contacts crash-consistency runs, known to the harness and to the driver:
// alice's book "Contacts" starts with Seeded cards "Seed NN" (sNN@example.test); the driver
// queues these changes offline, one per step, in plan order:
//
//   steps  0..19  a new contact "New NN" (nNN@example.test)
//   steps 20..31  edit Seed 00..11: the name becomes "Edited NN"
//   steps 32..41  remove Seed 12..21
//   steps 42..51  Seed 22..26 edited to "Gone NN", then removed (a chain of two)
//   steps 52..59  a new contact "Chain N" (chainN@example.test), then edited to "Chain N edited";
//                 Chain 2 and 3 are edited as the card editor saves (the save command alone)
//   steps 60..63  a new contact "Brief N" (briefN@example.test), then removed: its save never
//                 went out, so neither change reaches the server
//   steps 64..67  Seed 27 and 28 edited to "Once NN", then to "Twice NN" (two saves of a card;
//                 the second waits behind the first, which replaces the card under a new UID)
//   steps 68..71  Seed 29 and 30 removed, then a new contact "Reborn NN" of the same address
//                 made (a chain of two over one address)
//   steps 72..77  a new contact "Short N" (shortN@example.test), edited to "Short N edited",
//                 then removed (a chain of three; nothing of it reaches the server)
//
// Seed 31..33 are left alone. In the end the server holds each card once, as the plan says.

#include <QString>
#include <QStringList>

namespace ContactCrashPlan {

inline const QString Book = QStringLiteral("Contacts");
constexpr int Seeded = 34;
constexpr int Steps = 78;
/// The first seeded card no step acts on.
constexpr int LeftAlone = 31;

enum class Kind {
    New,
    Edit,
    Remove,
    ChainEdit,
    ChainRemove,
    ChainNew,
    ChainNewEdit,
    BriefNew,
    BriefRemove,
    TwiceFirst,
    TwiceSecond,
    RebornRemove,
    RebornNew,
    ShortNew,
    ShortEdit,
    ShortRemove
};

inline Kind kindOf(int step)
{
    if (step < 20) {
        return Kind::New;
    }
    if (step < 32) {
        return Kind::Edit;
    }
    if (step < 42) {
        return Kind::Remove;
    }
    if (step < 52) {
        return (step - 42) % 2 == 0 ? Kind::ChainEdit : Kind::ChainRemove;
    }
    if (step < 60) {
        return (step - 52) % 2 == 0 ? Kind::ChainNew : Kind::ChainNewEdit;
    }
    if (step < 64) {
        return (step - 60) % 2 == 0 ? Kind::BriefNew : Kind::BriefRemove;
    }
    if (step < 68) {
        return (step - 64) % 2 == 0 ? Kind::TwiceFirst : Kind::TwiceSecond;
    }
    if (step < 72) {
        return (step - 68) % 2 == 0 ? Kind::RebornRemove : Kind::RebornNew;
    }
    const int at = (step - 72) % 3;
    return at == 0 ? Kind::ShortNew : at == 1 ? Kind::ShortEdit : Kind::ShortRemove;
}

/// A ChainNewEdit step saved as the card editor saves: the command alone, which writes the
/// card's row itself.
inline bool savedInTheEditor(int step)
{
    return kindOf(step) == Kind::ChainNewEdit && (step - 52) / 2 >= 2;
}

inline QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QString seedName(int n)
{
    return QStringLiteral("Seed ") + two(n);
}
inline QString seedAddress(int n)
{
    return QStringLiteral("s%1@example.test").arg(two(n));
}

/// The seeded card step @p step acts on (Edit, Remove, the first chain and the two edits).
inline int seededOf(int step)
{
    if (step >= 68) {
        return 29 + (step - 68) / 2;
    }
    if (step >= 64) {
        return 27 + (step - 64) / 2;
    }
    return step < 32 ? step - 20 : step < 42 ? step - 20 : 22 + (step - 42) / 2;
}

/// The contact of a New or ChainNew step.
inline QString newName(int step)
{
    return step < 20 ? QStringLiteral("New ") + two(step) : QStringLiteral("Chain %1").arg((step - 52) / 2);
}
inline QString newAddress(int step)
{
    return step < 20 ? QStringLiteral("n%1@example.test").arg(two(step))
                     : QStringLiteral("chain%1@example.test").arg((step - 52) / 2);
}

/// The contact of a BriefNew step, which the step after it removes.
inline QString briefName(int step)
{
    return QStringLiteral("Brief %1").arg((step - 60) / 2);
}
inline QString briefAddress(int step)
{
    return QStringLiteral("brief%1@example.test").arg((step - 60) / 2);
}

/// The contact a RebornNew step makes in place of the seeded card removed before it.
inline QString rebornName(int step)
{
    return QStringLiteral("Reborn ") + two(seededOf(step));
}

/// The contact of the Short chain that @p step acts on.
inline QString shortName(int step)
{
    return QStringLiteral("Short %1").arg((step - 72) / 3);
}
inline QString shortAddress(int step)
{
    return QStringLiteral("short%1@example.test").arg((step - 72) / 3);
}

/// The names the server must hold in the end, sorted.
inline QStringList expectedNames()
{
    QStringList names;
    for (int step = 0; step < Steps; ++step) {
        switch (kindOf(step)) {
        case Kind::New:
            names << newName(step);
            break;
        case Kind::Edit:
            names << QStringLiteral("Edited ") + two(seededOf(step));
            break;
        case Kind::ChainNewEdit:
            names << newName(step - 1) + QStringLiteral(" edited");
            break;
        case Kind::TwiceSecond:
            names << QStringLiteral("Twice ") + two(seededOf(step));
            break;
        case Kind::RebornNew:
            names << rebornName(step);
            break;
        default:
            break;
        }
    }
    for (int n = LeftAlone; n < Seeded; ++n) {
        names << seedName(n);
    }
    names.sort();
    return names;
}

} // namespace ContactCrashPlan
