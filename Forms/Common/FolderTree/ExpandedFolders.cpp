/*
 * Keeps and edits a map from account to a set of full folder names, and streams that map so it can
 * be stored. Lookups leave the map as it is, while insertion creates an account's entry on demand.
 * Removal decides what lies below a folder by name prefix alone, without a tree.
 */
#include "FolderTree/ExpandedFolders.h"

QSet<QString> ExpandedFolders::folders(const QString& peer) const
{
    return m_folders.value(peer);
}

QSet<QString> ExpandedFolders::keys() const
{
    const QList<QString> peers = m_folders.keys();
    return QSet<QString>(peers.cbegin(), peers.cend());
}

void ExpandedFolders::insert(const QString& peer, const QString& folder)
{
    m_folders[peer].insert(folder);
}

void ExpandedFolders::replace(const QString& peer, const QString& oldName, const QString& newName)
{
    auto found = m_folders.find(peer);
    if (found == m_folders.end() || !found->contains(oldName)) {
        return;
    }
    found->remove(oldName);
    found->insert(newName);
}

bool ExpandedFolders::isSameOrBelow(const QString& name, const QString& folder)
{
    if (name == folder) {
        return true;
    }
    // An empty folder name covers only itself; without this return the prefix would be "/" and
    // match each name that begins with a slash.
    if (folder.isEmpty()) {
        return false;
    }
    // A folder whose name already ends with the separator (the storage root "/")
    // is its own prefix.
    const QString prefix = folder.endsWith(separator()) ? folder : folder + separator();
    return name.startsWith(prefix);
}

void ExpandedFolders::remove(const QString& peer, const QString& folder)
{
    // The set is edited as a copy, so the insert at the end is what makes the removal take effect.
    QSet<QString> names = m_folders.value(peer);
    if (names.isEmpty()) {
        m_folders.remove(peer);
        return;
    }
    for (auto it = names.begin(); it != names.end();) {
        if (isSameOrBelow(*it, folder)) {
            it = names.erase(it);
        } else {
            ++it;
        }
    }
    m_folders.insert(peer, names);
}

QDataStream& operator<<(QDataStream& stream, const ExpandedFolders& folders)
{
    return stream << folders.folderMap();
}

QDataStream& operator>>(QDataStream& stream, ExpandedFolders& folders)
{
    ExpandedFolders::FolderMap map;
    stream >> map;
    folders.setFolderMap(map);
    return stream;
}
