#pragma once

// The plan of the storage crash-consistency runs, known to the harness and to the driver:
// alice's server holds the seeded files "seed/S00.txt".."seed/S17.txt" (text "seed NN") and
// the folders "dir00".."dir03" (each with "inner.txt"); the driver lists them, then makes these
// changes offline, in order:
//
//   steps  0..3   make the folder "New NN"
//   steps  4..7   upload "up NN.txt" (text "upload NN") to the top
//   steps  8..11  rename seed/S00..S03.txt to "seed/Renamed NN.txt"
//   steps 12..15  remove seed/S04..S07.txt
//   steps 16..21  rename seed/S08..S10.txt to "seed/Passing NN.txt", then remove it (a chain)
//   steps 22..25  rename the folders dir00..dir03 to "moved NN"
//   steps 26..27  make the folder "Box", then upload "inside.txt" (text "inside") into it
//   step  28      copy seed/S11.txt into "New 00" (made at step 0, listed by nothing else)
//
// then chains of two changes of one entry, the second made on the entry the first made or
// changed, before either went out:
//
//   steps 29..32  upload "late NN.txt" (text "late NN"), then rename it to "late NN renamed.txt"
//   steps 33..34  upload "gone 33.txt", then remove it (nothing reaches the server)
//   steps 35..36  rename seed/S12.txt to "seed/Twice 12 a.txt", then to "seed/Twice 12 b.txt"
//   steps 37..38  make the folder "Fresh 37", then rename it to "Fresh 37 renamed"
//   steps 39..40  copy seed/S13.txt into "New 01", then rename the copy to "New 01/Copy 13.txt"
//   steps 41..42  copy seed/S14.txt into "New 02", then move the copy into "Box"
//   steps 43..44  copy seed/S15.txt into "New 03", then remove the copy
//
// seed/S11 and S13..S17.txt are left alone (S11 and S13..S15 are copied). In the end the server
// holds each entry once, as planned.

#include <QString>
#include <QStringList>

namespace StorageCrashPlan {

constexpr int SeededFiles = 18;
constexpr int SeededFolders = 4;
constexpr int Steps = 45;
/// The seeded file that the chain of two renames renames.
constexpr int TwiceRenamed = 12;
/// The seeded file step 28 copies, and the folder it copies it into.
constexpr int CopiedFile = 11;
constexpr int CopyFolderStep = 0;

enum class Kind {
    MakeFolder,
    Upload,
    Rename,
    Remove,
    ChainRename,
    ChainRemove,
    RenameFolder,
    MakeBox,
    UploadIntoBox,
    Copy,
    UploadThenRenamed,
    RenameUploaded,
    UploadThenRemoved,
    RemoveUploaded,
    RenameFirst,
    RenameAgain,
    MakeThenRenamed,
    RenameMade,
    CopyThenRenamed,
    RenameCopy,
    CopyThenMoved,
    MoveCopy,
    CopyThenRemoved,
    RemoveCopy
};

inline Kind kindOf(int step)
{
    return step < 4  ? Kind::MakeFolder
        : step < 8   ? Kind::Upload
        : step < 12  ? Kind::Rename
        : step < 16  ? Kind::Remove
        : step < 22  ? ((step - 16) % 2 == 0 ? Kind::ChainRename : Kind::ChainRemove)
        : step < 26  ? Kind::RenameFolder
        : step == 26 ? Kind::MakeBox
        : step == 27 ? Kind::UploadIntoBox
        : step == 28 ? Kind::Copy
        : step < 33  ? ((step - 29) % 2 == 0 ? Kind::UploadThenRenamed : Kind::RenameUploaded)
        : step == 33 ? Kind::UploadThenRemoved
        : step == 34 ? Kind::RemoveUploaded
        : step == 35 ? Kind::RenameFirst
        : step == 36 ? Kind::RenameAgain
        : step == 37 ? Kind::MakeThenRenamed
        : step == 38 ? Kind::RenameMade
        : step == 39 ? Kind::CopyThenRenamed
        : step == 40 ? Kind::RenameCopy
        : step == 41 ? Kind::CopyThenMoved
        : step == 42 ? Kind::MoveCopy
        : step == 43 ? Kind::CopyThenRemoved
                     : Kind::RemoveCopy;
}

/// The step that made or first changed the entry that the second step @p step of a chain
/// changes.
inline int firstOf(int step)
{
    return step - 1;
}

inline QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QString seedFile(int n)
{
    return QStringLiteral("seed/S%1.txt").arg(two(n));
}

inline QString seedFolder(int n)
{
    return QStringLiteral("dir") + two(n);
}

/// The seeded file or folder number a step acts on.
inline int seededOf(int step)
{
    switch (kindOf(step)) {
    case Kind::Rename:
        return step - 8;
    case Kind::Remove:
        return step - 8;
    case Kind::ChainRename:
    case Kind::ChainRemove:
        return 8 + (step - 16) / 2;
    case Kind::RenameFolder:
        return step - 22;
    case Kind::Copy:
        return CopiedFile;
    case Kind::RenameFirst:
    case Kind::RenameAgain:
        return TwiceRenamed;
    case Kind::CopyThenRenamed:
    case Kind::CopyThenMoved:
    case Kind::CopyThenRemoved:
        return 13 + (step - 39) / 2;
    default:
        return -1;
    }
}

inline QString madeFolder(int step)
{
    return QStringLiteral("New ") + two(step);
}

/// Where step 28 copies its file.
inline QString copyName()
{
    return madeFolder(CopyFolderStep) + QLatin1Char('/') + QStringLiteral("S%1.txt").arg(two(CopiedFile));
}

inline QString uploadName(int step)
{
    return QStringLiteral("up %1.txt").arg(two(step));
}

inline QByteArray uploadText(int step)
{
    return QStringLiteral("upload %1").arg(two(step)).toUtf8();
}

/// The name and text of a chain's upload (steps 29..34).
inline QString lateName(int step)
{
    return (step < 33 ? QStringLiteral("late %1.txt") : QStringLiteral("gone %1.txt")).arg(two(step));
}
inline QByteArray lateText(int step)
{
    return QStringLiteral("late %1").arg(two(step)).toUtf8();
}
inline QString lateRenamed(int step)
{
    return QStringLiteral("late %1 renamed.txt").arg(two(step));
}

/// The names of the chain of two renames.
inline QString twiceName(int step)
{
    return QStringLiteral("seed/Twice %1 %2.txt").arg(two(TwiceRenamed), step == 35 ? QStringLiteral("a") : "b");
}

inline QString freshFolder(int step)
{
    return QStringLiteral("Fresh %1").arg(two(step));
}

/// The folder a chain's copy (steps 39, 41, 43) goes into: "New 01".."New 03" (made at steps
/// 1..3), and the copy's path there.
inline QString chainCopyFolder(int step)
{
    return madeFolder(1 + (step - 39) / 2);
}
inline QString chainCopyName(int step)
{
    return chainCopyFolder(step) + QStringLiteral("/S%1.txt").arg(two(seededOf(step)));
}
/// Where the second step of a copy's chain puts the copy (the rename, the move into "Box").
inline QString chainCopyRenamed(int step)
{
    return QStringLiteral("%1/Copy %2.txt").arg(chainCopyFolder(step), two(seededOf(step)));
}
inline QString chainCopyMoved(int step)
{
    return QStringLiteral("Box/S%1.txt").arg(two(seededOf(step)));
}

/// What the server must hold in the end below the plan's names, as "path=contents" for files
/// and "path/" for folders, sorted.
inline QStringList expectedEntries()
{
    QStringList entries;
    entries << QStringLiteral("seed/");
    for (int step = 0; step < Steps; ++step) {
        switch (kindOf(step)) {
        case Kind::MakeFolder:
            entries << madeFolder(step) + QLatin1Char('/');
            break;
        case Kind::Upload:
            entries << uploadName(step) + QLatin1Char('=') + QString::fromUtf8(uploadText(step));
            break;
        case Kind::Rename:
            entries << QStringLiteral("seed/Renamed %1.txt=seed %1").arg(two(seededOf(step)));
            break;
        case Kind::RenameFolder:
            entries << QStringLiteral("moved %1/").arg(two(seededOf(step)))
                    << QStringLiteral("moved %1/inner.txt=inner %1").arg(two(seededOf(step)));
            break;
        case Kind::MakeBox:
            entries << QStringLiteral("Box/");
            break;
        case Kind::UploadIntoBox:
            entries << QStringLiteral("Box/inside.txt=inside");
            break;
        case Kind::Copy:
            entries << copyName() + QStringLiteral("=seed ") + two(CopiedFile);
            break;
        case Kind::RenameUploaded:
            entries << lateRenamed(firstOf(step)) + QLatin1Char('=') + QString::fromUtf8(lateText(firstOf(step)));
            break;
        case Kind::RenameAgain:
            entries << twiceName(step) + QStringLiteral("=seed ") + two(TwiceRenamed);
            break;
        case Kind::RenameMade:
            entries << freshFolder(firstOf(step)) + QStringLiteral(" renamed/");
            break;
        case Kind::RenameCopy:
            entries << chainCopyRenamed(firstOf(step)) + QStringLiteral("=seed ") + two(seededOf(firstOf(step)));
            break;
        case Kind::MoveCopy:
            entries << chainCopyMoved(firstOf(step)) + QStringLiteral("=seed ") + two(seededOf(firstOf(step)));
            break;
        default:
            break;
        }
    }
    for (int n = 11; n < SeededFiles; ++n) {
        if (n != TwiceRenamed) {
            entries << seedFile(n) + QStringLiteral("=seed ") + two(n);
        }
    }
    entries.sort();
    return entries;
}

} // namespace StorageCrashPlan
