#pragma once

// What an upload of a whole local folder takes from the disk: the folder's sub-folders and
// regular files, parents before their content, each with its path inside the folder.
//
// Symbolic links to folders are never followed (a link back up the tree would never end);
// a link to a file counts with the file's bytes only when that file lies inside the chosen
// folder, so nothing outside it leaves the machine. Devices, pipes and sockets are left out
// (reading a pipe would wait for ever). Hidden entries count like any other. A name the
// storage cannot hold ("\" in it) is left out with everything below it.

#include <QString>
#include <QVector>

namespace Kestrune::Storage {

struct LocalFolderEntry
{
    QString relativePath; ///< inside the chosen folder, "/" between names
    QString localPath; ///< the absolute path to read (a link's target for a linked file)
    bool isDir = false;
    qint64 size = 0;
};

struct LocalFolderScan
{
    /// Walks @p folder (a link to a folder is taken as that folder); not valid when it is no
    /// folder or its name cannot be stored.
    static LocalFolderScan of(const QString& folder);

    /// Whether @p name can be the name of a storage entry.
    static bool isStorableName(const QString& name);

    bool valid = false;
    QString name; ///< the chosen folder's own name
    QVector<LocalFolderEntry> entries;
    qint64 bytes = 0; ///< the sum of the files' sizes
    int files = 0;
};

} // namespace Kestrune::Storage
