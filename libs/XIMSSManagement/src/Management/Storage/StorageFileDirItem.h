#pragma once

// Stand-in of an entry of the storage tree, reduced to what the attachment strip and the
// storage picker read (name, full path in the storage, size, date, folder or file, the
// storage entry); the file-storage subsystem replaces it.

#include "Storage/StorageBase.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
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

    /// The row of a storage model for @p entry.
    explicit StorageFileDirItem(QSharedPointer<Kestrune::Storage::StorageBase> entry)
        : m_fullName(entry ? entry->fullName() : QString())
        , m_isFolder(entry && entry->isDir())
        , m_entry(entry)
    {
        if (const auto file = entry.dynamicCast<Kestrune::Storage::StorageFile>()) {
            m_size = file->size();
            m_modified = file->timeModified();
        }
    }

    QString name() const
    {
        return m_entry ? m_entry->name() : m_fullName.mid(m_fullName.lastIndexOf(QLatin1Char('/')) + 1);
    }
    QString fullName() const { return m_fullName; }
    qint64 size() const { return m_size; }
    bool isFolder() const { return m_isFolder; }
    QDateTime modified() const { return m_modified; }
    QSharedPointer<Kestrune::Storage::StorageBase> storageBase() const { return m_entry; }

private:
    QString m_fullName;
    qint64 m_size = 0;
    bool m_isFolder = false;
    QDateTime m_modified;
    QSharedPointer<Kestrune::Storage::StorageBase> m_entry;
};

Q_DECLARE_METATYPE(StorageFileDirItem*)
