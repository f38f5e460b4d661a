#pragma once

// Stand-in of an entry of the storage tree, reduced to what the attachment strip reads
// (name, full path in the storage, size, folder or file); the file-storage subsystem
// replaces it.

#include <QString>

class StorageFileDirItem
{
public:
    StorageFileDirItem(const QString& fullName, qint64 size, bool isFolder = false)
        : m_fullName(fullName)
        , m_size(size)
        , m_isFolder(isFolder)
    {
    }

    QString name() const { return m_fullName.mid(m_fullName.lastIndexOf(QLatin1Char('/')) + 1); }
    QString fullName() const { return m_fullName; }
    qint64 size() const { return m_size; }
    bool isFolder() const { return m_isFolder; }

private:
    QString m_fullName;
    qint64 m_size = 0;
    bool m_isFolder = false;
};
