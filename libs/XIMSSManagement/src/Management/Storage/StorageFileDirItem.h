#pragma once

// One node of the storage tree model: an entry of the storage (file or directory), or a
// path item that stands for a directory on the way to an entry that has not been added
// itself (no entry, always a directory, its full name the escaped path such as
// "/Documents"). The model owns every item; an item does not own its children.

#include "Storage/StorageBase.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class StorageFileDirItem
{
public:
    explicit StorageFileDirItem(QSharedPointer<Kestrune::Storage::StorageBase> entry);

    /// Takes full name, name and kind from @p entry, and for a file also its size and
    /// modification time; a null @p entry changes nothing.
    void initFrom(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Refreshes the item from its own entry after the entry changed.
    void updateData() { initFrom(m_storage); }

    bool isDir() const { return m_isDir; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    void setIsDir(bool isDir) { m_isDir = isDir; }
    QDateTime timeModified() const { return m_timeModified; }
    QString fullName() const { return m_fullName; }
    void setFullName(const QString& fullName) { m_fullName = fullName; }
    QSharedPointer<Kestrune::Storage::StorageBase> storageBase() const { return m_storage; }
    StorageFileDirItem* parent() const { return m_parent; }
    void setParent(StorageFileDirItem* parent) { m_parent = parent; }
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    bool hasChildren() const { return !m_children.isEmpty(); }
    const QVector<StorageFileDirItem*>& children() const { return m_children; }
    QVector<StorageFileDirItem*>& children() { return m_children; }

    /// Whether @p path is this item or lies below it.
    bool isNestedPath(const QString& path) const;
    /// Whether the item belongs to another user's storage (its full name starts with "~").
    bool isSubscription() const;
    /// Another user's item, or an entry with a non-empty access-rights list.
    bool isSharedOrSubscribed() const;
    /// The full name has no "/": the storage root or a top-level item such as "~bob".
    bool isRootItem() const;

    /// Both directories or both files, with equal full names.
    bool equal(const StorageFileDirItem& other) const;
    bool operator==(const StorageFileDirItem& other) const { return equal(other); }
    bool operator!=(const StorageFileDirItem& other) const { return !equal(other); }

    /// Every item below @p item, each once.
    static QVector<StorageFileDirItem*> allChildrenOf(const StorageFileDirItem* item);
    /// The item's own size when it is a file, plus the sizes of all files below it.
    static qint64 calculateTotalSize(const StorageFileDirItem* item);

private:
    bool m_isDir = true;
    QString m_name;
    QDateTime m_timeModified;
    QSharedPointer<Kestrune::Storage::StorageBase> m_storage;
    StorageFileDirItem* m_parent = nullptr;
    QVector<StorageFileDirItem*> m_children;
    QString m_fullName;
    qint64 m_size = 0;
};

Q_DECLARE_METATYPE(StorageFileDirItem*)
