/*
 * Builds a directory record whose folder name stays empty until setFolderName is called.
 */
#include "Types/Contacts/DirectoryPeer.h"

DirectoryPeer::DirectoryPeer(const QString& recName, const QString& peer, const QString& displayName)
    : UniquePeer(peer, displayName)
    , m_recName(recName)
{
}
