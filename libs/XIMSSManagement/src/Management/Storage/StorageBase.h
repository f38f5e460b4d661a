#pragma once

// The entries of the file storage: one file or one directory of the account's storage on
// the server, or of another user's storage the account subscribed to. Always handled
// through QSharedPointer.
//
// Paths: a full name joins names with "/" and has no leading "/"; the storage root has the
// empty full name; entries of another user's storage begin with "~" and that account.
// Names compare case-sensitively.
//
// Ownership: a directory holds its children and every child holds its parent, so a tree
// is a cycle of shared pointers; whoever owns a tree breaks it (clearing the child lists)
// before letting it go.
//
// Threads: the owner of a tree (the storage manager) changes its entries under its own lock,
// the entries of its local tree on its own thread only. What a search reads on another
// thread without that lock is guarded here: each directory's child list by the directory's
// own mutex, and every entry's name by one lock of all names.

#include "ACL/ACLData.h"
#include "Types/Agent/ObjectState.h"

#include <QDateTime>
#include <QMetaType>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Kestrune::Storage {

class StorageBase
{
public:
    /// An entry in @p directory named @p name (with an empty directory, @p name is the
    /// full name and the short name is its last component). A root (empty full name) is
    /// in step with the server; any other new entry has the state 0.
    StorageBase(const QString& directory, const QString& name, QSharedPointer<StorageBase> parent);
    StorageBase(int iid, const QString& fullName, const QString& name, const QString& accessPwd,
        const Kestrune::Environment::ACLData& acl, const QSharedPointer<StorageBase>& parent,
        Kestrune::Environment::ObjectState state);
    StorageBase(const StorageBase&) = default;
    StorageBase& operator=(const StorageBase&) = delete;
    virtual ~StorageBase();

    virtual bool isFile() const = 0;
    virtual bool isDir() const = 0;

    int iid() const { return m_iid; }
    void setIid(int iid) { m_iid = iid; }
    const QString& fullName() const { return m_fullName; }
    /// Changes this entry only: neither the children's full names nor the parent's list.
    void setFullName(const QString& fullName) { m_fullName = fullName; }
    /// The short name. A search reads it on a thread of the pool while the storage manager
    /// renames the entry on its own: both go through one lock of all entries' names (a leaf
    /// lock, held for the copy only).
    QString name() const;
    void setName(const QString& name);
    /// The password of the entry's shared link; never logged.
    QString accessPwd() const { return m_accessPwd; }
    void setAccessPwd(const QString& password) { m_accessPwd = password; }
    const Kestrune::Environment::ACLData& acl() const { return m_acl; }
    void setAcl(const Kestrune::Environment::ACLData& acl) { m_acl = acl; }
    void clearAcl() { m_acl.clear(); }
    Kestrune::Environment::ObjectState objectState() const { return m_objectState; }
    void setObjectState(Kestrune::Environment::ObjectState state) { m_objectState = state; }
    QSharedPointer<StorageBase> parent() const { return m_parent; }
    void setParent(const QSharedPointer<StorageBase>& parent) { m_parent = parent; }

    /// The entry lies in another user's storage (its full name begins with "~").
    bool isShared() const;
    /// The server generates the entry (see ServerSpecialAndVirtualEntries).
    bool isVirtual() const;
    /// The entry is one of the server's private working folders or lies in one.
    bool isSpecial() const;

    /// What comes before the last "/" of @p path; a null string without "/".
    static QString parentDirName(const QString& path);
    /// What comes after the last "/" of @p path; the whole path without "/".
    static QString shortFileName(const QString& path);

    /// Replaces the rights by those of the server's "ACL" element (one "subKey" per
    /// grantee: attribute "key", rights letters as text). An empty text keeps the list;
    /// text that is not XML leaves it empty.
    void parseAcl(const QString& serverXml);
    /// The stored form of the rights ("ACLNote"); a null string for no rights.
    QString serializeAcl() const;
    /// Reads the stored form; an empty text keeps the list.
    void deserializeAcl(const QString& text);

    /// A copy of the shape of this entry (and, for a directory, everything below it) under
    /// @p parent: full names and names only; sizes, times, rights, passwords, row ids and
    /// states are those of a new entry.
    virtual QSharedPointer<StorageBase> clone(QSharedPointer<StorageBase> parent) const = 0;

protected:
    Kestrune::Environment::DomainType domainType() const;

private:
    int m_iid = 0;
    QString m_fullName;
    QString m_name;
    QString m_accessPwd;
    Kestrune::Environment::ACLData m_acl;
    QSharedPointer<StorageBase> m_parent;
    Kestrune::Environment::ObjectState m_objectState = Kestrune::Environment::osNone;
};

class StorageFile : public StorageBase
{
public:
    /// The times are kept as given (no zone conversion).
    explicit StorageFile(const QString& directory = QString(), const QString& name = QString(),
        QSharedPointer<StorageBase> parent = {}, qint64 size = 0, const QDateTime& timeModified = QDateTime(),
        const QDateTime& localTimeModified = QDateTime());
    StorageFile(const StorageFile& other) = default;

    bool isFile() const override { return true; }
    bool isDir() const override { return false; }

    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    QDateTime timeModified() const { return m_timeModified; }
    /// Stores the moment in the configured time zone.
    void setTimeModified(const QDateTime& time);
    /// A second modification time that the storage only keeps and hands back.
    QDateTime localTimeModified() const { return m_localTimeModified; }
    /// Stores the moment in the configured time zone.
    void setLocalTimeModified(const QDateTime& time);

    QSharedPointer<StorageBase> clone(QSharedPointer<StorageBase> parent) const override;

private:
    qint64 m_size = 0;
    QDateTime m_timeModified;
    QDateTime m_localTimeModified;
};

/// A directory with its children. Every operation on the child list holds the directory's
/// own mutex; getChildren() hands out a snapshot to iterate without it.
class StorageFileDir : public StorageBase
{
public:
    explicit StorageFileDir(
        const QString& directory = QString(), const QString& name = QString(), QSharedPointer<StorageBase> parent = {});
    /// Copies the entry's own fields; children are never copied.
    StorageFileDir(const StorageFileDir& other);

    bool isFile() const override { return false; }
    bool isDir() const override { return true; }

    bool hasChildren() const;
    /// A snapshot of the child list. It is const so that iterating it (also in a range-for over
    /// the call) never copies the list: a non-const QVector shared with the directory would
    /// detach at its first begin().
    const QVector<QSharedPointer<StorageBase>> getChildren() const;
    /// Appends @p child; its parent is the caller's to set. Duplicates are not refused:
    /// names unique within a directory are the caller's duty.
    void addChild(QSharedPointer<StorageBase> child);
    /// Removes the first child of exactly that full name; nothing when there is none.
    void removeChild(const QString& fullName);
    /// Removes the child at a valid @p index.
    void removeChild(int index);
    void clearChildren();

    /// Every entry below @p dir (not @p dir itself), each directory after all of its own
    /// descendants, so rows can be deleted bottom-up.
    static QVector<QSharedPointer<StorageBase>> allChildrenOf(QSharedPointer<StorageFileDir> dir);

    QSharedPointer<StorageBase> clone(QSharedPointer<StorageBase> parent) const override;

private:
    mutable QRecursiveMutex m_mutex;
    QVector<QSharedPointer<StorageBase>> m_children;
};

} // namespace Kestrune::Storage

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Storage::StorageBase>)
Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Storage::StorageFileDir>)
