#pragma once

// Stand-in of the storage entries, reduced to what the attachment strip stores and shares
// (folder, name, size and the access password of a shared entry) and to the folders with
// their entries that the storage picker lists and searches. The file-storage subsystem
// replaces it.

#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Kestrune::Storage {

class StorageBase
{
public:
    /// An entry by its full path: the folder is what comes before the last "/".
    explicit StorageBase(const QString& fullName = QString())
        : m_folder(fullName.section(QLatin1Char('/'), 0, -2))
        , m_name(fullName.section(QLatin1Char('/'), -1))
    {
    }
    StorageBase(const QString& folder, const QString& name)
        : m_folder(folder)
        , m_name(name)
    {
    }
    virtual ~StorageBase() = default;

    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    /// The entry's path in the storage: the folder, "/" and the name.
    QString fullName() const { return m_folder.isEmpty() ? m_name : m_folder + QLatin1Char('/') + m_name; }
    /// Whether the entry is a folder (StorageDir).
    virtual bool isDir() const { return false; }
    QString accessPwd() const { return m_accessPwd; }
    void setAccessPwd(const QString& password) { m_accessPwd = password; }

private:
    QString m_folder;
    QString m_name;
    QString m_accessPwd;
};

class StorageFile : public StorageBase
{
public:
    StorageFile(const QString& folder, const QString& name, QSharedPointer<StorageBase> parent, qint64 size,
        const QDateTime& modified, const QDateTime& localModified)
        : StorageBase(folder, name)
        , m_parent(parent)
        , m_size(size)
        , m_modified(modified)
        , m_localModified(localModified)
    {
    }

    qint64 size() const { return m_size; }
    QDateTime timeModified() const { return m_modified; }
    QDateTime localTimeModified() const { return m_localModified; }

private:
    QSharedPointer<StorageBase> m_parent;
    qint64 m_size = 0;
    QDateTime m_modified;
    QDateTime m_localModified;
};

/// A folder of the storage with its entries. Entries are added while the tree is built and
/// only read afterwards (also by a search on a worker thread).
class StorageDir : public StorageBase
{
public:
    using StorageBase::StorageBase;

    bool isDir() const override { return true; }
    QVector<QSharedPointer<StorageBase>> entries() const { return m_entries; }
    void addEntry(QSharedPointer<StorageBase> entry) { m_entries.append(entry); }

private:
    QVector<QSharedPointer<StorageBase>> m_entries;
};

} // namespace Kestrune::Storage
