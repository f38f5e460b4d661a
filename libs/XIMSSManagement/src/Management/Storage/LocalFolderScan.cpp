/*
 * Lists a local folder for upload by walking it recursively from its canonical path. of() checks
 * the folder and its name first, and walk() then fills the entries and totals of the one scan
 * passed down through the recursion.
 */
#include "Storage/LocalFolderScan.h"

#include <QDir>
#include <QFileInfo>

namespace Kestrune::Storage {

namespace {

void walk(const QString& root, const QDir& dir, const QString& relative, LocalFolderScan& scan)
{
    const QFileInfoList children = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& child : children) {
        const QString name = child.fileName();
        if (!LocalFolderScan::isStorableName(name)) {
            continue;
        }
        const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        // Links are tested first because isDir() and isFile() look through a link to its target.
        // The "/" added to the root keeps a sibling out: for root "/x/doc", the target "/x/doc2/a"
        // does not match.
        if (child.isSymLink()) {
            const QFileInfo target(child.canonicalFilePath());
            if (!target.exists() || target.isDir() || !target.isFile()
                || !target.absoluteFilePath().startsWith(root + QLatin1Char('/'))) {
                continue;
            }
            scan.entries.append({ path, target.absoluteFilePath(), false, target.size() });
        } else if (child.isDir()) {
            // The folder is added before the walk into it, which puts parents ahead of their
            // content. It then skips the totals, which count files only.
            scan.entries.append({ path, child.absoluteFilePath(), true, 0 });
            walk(root, QDir(child.absoluteFilePath()), path, scan);
            continue;
        } else if (child.isFile()) {
            scan.entries.append({ path, child.absoluteFilePath(), false, child.size() });
        } else {
            continue; // a device, a pipe or a socket
        }
        scan.bytes += scan.entries.constLast().size;
        ++scan.files;
    }
}

} // namespace

LocalFolderScan LocalFolderScan::of(const QString& folder)
{
    LocalFolderScan scan;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        return scan;
    }
    // The canonical path resolves links and "..", so it can be compared with the canonical link
    // targets. The file system root has an empty name and is therefore refused below.
    const QString root = info.canonicalFilePath();
    scan.name = QFileInfo(root).fileName();
    if (root.isEmpty() || !isStorableName(scan.name)) {
        return scan;
    }
    scan.valid = true;
    walk(root, QDir(root), QString(), scan);
    return scan;
}

bool LocalFolderScan::isStorableName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace Kestrune::Storage
