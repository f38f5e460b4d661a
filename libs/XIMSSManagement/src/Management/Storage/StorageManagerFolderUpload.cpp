// The upload of a whole local folder: its directories made as new storage directories and
// its files uploaded into them, parents before their content.

#include "Storage/LocalFolderScan.h"
#include "Storage/StorageManager.h"

#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <QHash>

using Kestrune::Storage::LocalFolderEntry;
using Kestrune::Storage::LocalFolderScan;
using Kestrune::Storage::StorageFileDir;

QSharedPointer<StorageFileDir> StorageManager::uploadFolder(
    const QString& localPath, QSharedPointer<StorageFileDir> folder, const QString& remoteName)
{
    // Each step takes the lock itself: an upload starts once it is let go, and the folders
    // and uploads go in order on this thread all the same.
    checkThread();
    const Kestrune::Logger log = Kestrune::LoggerRegistry::instance()->defaultLogger();
    const LocalFolderScan scan = LocalFolderScan::of(localPath);
    const QString name = remoteName.isEmpty() ? scan.name : remoteName;
    if (!folder || !m_agent || !scan.valid || !LocalFolderScan::isStorableName(name)) {
        return {};
    }
    // The storage manager reads everything before the last "/" as the parent's path and
    // needs one also for a directory at the top.
    const auto pathIn = [](const QSharedPointer<StorageFileDir>& parent, const QString& child) -> QString {
        return parent->fullName() + QLatin1Char('/') + child;
    };
    const QSharedPointer<StorageFileDir> top = createFileDir(pathIn(folder, name), folder);
    if (!top) {
        KLOG_WARNING(log, "A file is in the way of the uploaded folder {}.", name);
        return {};
    }
    QHash<QString, QSharedPointer<StorageFileDir>> made { { QString(), top } };
    for (const LocalFolderEntry& entry : scan.entries) {
        const int slash = entry.relativePath.lastIndexOf(QLatin1Char('/'));
        const QSharedPointer<StorageFileDir> parent
            = made.value(slash < 0 ? QString() : entry.relativePath.left(slash));
        if (!parent) {
            continue; // its folder could not be made
        }
        const QString entryName = entry.relativePath.mid(slash + 1);
        if (entry.isDir) {
            if (const auto dir = createFileDir(pathIn(parent, entryName), parent)) {
                made.insert(entry.relativePath, dir);
            } else {
                KLOG_WARNING(log, "A file is in the way of the uploaded folder {}.", entry.relativePath);
            }
        } else {
            uploadFile(entry.localPath, parent, entryName);
        }
    }
    return top;
}
