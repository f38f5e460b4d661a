#pragma once

// A record of one of the server's dataset address books (a directory book).

#include "Types/Contacts/UniquePeer.h"

class DirectoryPeer : public UniquePeer
{
public:
    explicit DirectoryPeer(
        const QString& recName = QString(), const QString& peer = QString(), const QString& displayName = QString());

    /// Name of the record in the server dataset.
    QString recName() const { return m_recName; }
    void setRecName(const QString& name) { m_recName = name; }
    /// The directory book that holds the record.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }

private:
    QString m_recName;
    QString m_folderName;
};

Q_DECLARE_METATYPE(QSharedPointer<DirectoryPeer>)
