/*
 * Implements the in-memory tree of files and directories: naming, access rights, modification
 * times and child lists. The full name decides whether an entry counts as shared, virtual or
 * special. Directories lock their own child list for each operation, and walks such as
 * allChildrenOf() and clone() iterate over snapshots, so no list lock is held while they descend.
 * Names have a separate lock common to all entries.
 */
#include "Storage/StorageBase.h"

#include "Storage/ServerSpecialAndVirtualEntries.h"
#include "Utils/DateUtils.h"

#include <xmlParser/xmlParser.h>

#include <QMutex>
#include <QMutexLocker>

using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::DomainType;
using Kestrune::Environment::ObjectState;

namespace Kestrune::Storage {

// StorageBase ---------------------------------------------------------------

StorageBase::StorageBase(const QString& directory, const QString& name, QSharedPointer<StorageBase> parent)
    : m_fullName(directory.isEmpty() ? name : directory + QLatin1Char('/') + name)
    , m_name(directory.isEmpty() ? shortFileName(name) : name)
    , m_parent(std::move(parent))
    , m_objectState(m_fullName.isEmpty() ? Kestrune::Environment::osSynced : Kestrune::Environment::osNone)
{
}

// Takes each field as given: the short name is not derived from the full name, so the caller must
// pass two that agree.
StorageBase::StorageBase(int iid, const QString& fullName, const QString& name, const QString& accessPwd,
    const ACLData& acl, const QSharedPointer<StorageBase>& parent, ObjectState state)
    : m_iid(iid)
    , m_fullName(fullName)
    , m_name(name)
    , m_accessPwd(accessPwd)
    , m_acl(acl)
    , m_parent(parent)
    , m_objectState(state)
{
}

StorageBase::~StorageBase() = default;

namespace {

QMutex& namesLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

QString StorageBase::name() const
{
    QMutexLocker locker(&namesLock());
    return m_name;
}

void StorageBase::setName(const QString& name)
{
    QString replaced = name;
    {
        QMutexLocker locker(&namesLock());
        // Swapping leaves the old text in the local copy, which is released after the lock is
        // gone, so the lock shared by all entries is held only for the exchange.
        m_name.swap(replaced);
    }
}

bool StorageBase::isShared() const
{
    return m_fullName.startsWith(QLatin1Char('~'));
}

bool StorageBase::isVirtual() const
{
    return ServerSpecialAndVirtualEntries::instance()->isVirtual(m_fullName);
}

bool StorageBase::isSpecial() const
{
    return ServerSpecialAndVirtualEntries::instance()->isSpecial(m_fullName);
}

QString StorageBase::parentDirName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "a/b/c.txt" gives "a/b"; "c.txt" gives a null string, which the constructor treats as no
    // directory, so the full name can be put together again from both parts.
    return slash < 0 ? QString() : path.left(slash);
}

QString StorageBase::shortFileName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Relies on the virtual isDir(), which is pure in this class, so it must not be called from a
// StorageBase constructor or destructor.
DomainType StorageBase::domainType() const
{
    return isDir() ? DomainType::Folder : DomainType::File;
}

void StorageBase::parseAcl(const QString& serverXml)
{
    if (serverXml.isEmpty()) {
        return;
    }
    // The old rights are dropped before parsing, so from here on a text that cannot be parsed ends
    // with no rights rather than the previous ones.
    m_acl.clear();
    const QByteArray text = serverXml.toUtf8();
    XMLNode root = XMLNode::parseString(text.constData());
    if (root.isEmpty()) {
        return;
    }
    const DomainType type = domainType();
    const int count = root.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode child = root.getChildNode(i);
        if (qstrcmp(child.getName(), "subKey") != 0) {
            continue;
        }
        ACLRecord record(type);
        record.fromQString(QString::fromUtf8(child.getText()));
        m_acl.addData(QString::fromUtf8(child.getAttribute("key")), record);
    }
}

QString StorageBase::serializeAcl() const
{
    if (m_acl.isEmpty()) {
        return QString();
    }
    return m_acl.toXml(false);
}

void StorageBase::deserializeAcl(const QString& text)
{
    m_acl.fromXml(domainType(), text);
}

// StorageFile ---------------------------------------------------------------

StorageFile::StorageFile(const QString& directory, const QString& name, QSharedPointer<StorageBase> parent, qint64 size,
    const QDateTime& timeModified, const QDateTime& localTimeModified)
    : StorageBase(directory, name, std::move(parent))
    , m_size(size)
    , m_timeModified(timeModified)
    , m_localTimeModified(localTimeModified)
{
}

void StorageFile::setTimeModified(const QDateTime& time)
{
    // An invalid time means none is known; it is stored unconverted, so it stays invalid for
    // callers that test isValid().
    m_timeModified = time.isValid() ? AppUtils::Date::ConvertToLocalTimeZone(time) : time;
}

void StorageFile::setLocalTimeModified(const QDateTime& time)
{
    m_localTimeModified = time.isValid() ? AppUtils::Date::ConvertToLocalTimeZone(time) : time;
}

QSharedPointer<StorageBase> StorageFile::clone(QSharedPointer<StorageBase> parent) const
{
    // Splitting the full name and letting the constructor join it again derives the short name
    // from the full name, even where setName() had made the two differ.
    return QSharedPointer<StorageFile>::create(parentDirName(fullName()), shortFileName(fullName()), parent);
}

// StorageFileDir ------------------------------------------------------------

StorageFileDir::StorageFileDir(const QString& directory, const QString& name, QSharedPointer<StorageBase> parent)
    : StorageBase(directory, name, std::move(parent))
{
}

// Written out because the mutex cannot be copied. The copy points to the same parent as the
// original, but that parent's child list does not gain it.
StorageFileDir::StorageFileDir(const StorageFileDir& other)
    : StorageBase(other)
{
}

bool StorageFileDir::hasChildren() const
{
    QMutexLocker locker(&m_mutex);
    return !m_children.isEmpty();
}

// Entries are shared with the directory, only the list is separate: a later addChild() or
// removeChild() does not show in a snapshot, while a change to an entry does.
const QVector<QSharedPointer<StorageBase>> StorageFileDir::getChildren() const
{
    QMutexLocker locker(&m_mutex);
    return m_children;
}

void StorageFileDir::addChild(QSharedPointer<StorageBase> child)
{
    QMutexLocker locker(&m_mutex);
    m_children.append(std::move(child));
}

void StorageFileDir::removeChild(const QString& fullName)
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_children.size(); ++i) {
        if (m_children.at(i) && m_children.at(i)->fullName() == fullName) {
            m_children.removeAt(i);
            return;
        }
    }
}

// The index counts in the list as it is once the lock is taken; one found in an earlier snapshot
// holds only if nothing was added or removed since.
void StorageFileDir::removeChild(int index)
{
    QMutexLocker locker(&m_mutex);
    m_children.removeAt(index);
}

void StorageFileDir::clearChildren()
{
    QMutexLocker locker(&m_mutex);
    m_children.clear();
}

// For a directory holding "a" (with "a/x" in it) and "b", the result is "a/x", "a", "b": the
// recursive call adds what lies below a child before the child itself is appended.
QVector<QSharedPointer<StorageBase>> StorageFileDir::allChildrenOf(QSharedPointer<StorageFileDir> dir)
{
    QVector<QSharedPointer<StorageBase>> all;
    if (!dir) {
        return all;
    }
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        const auto childDir = child.dynamicCast<StorageFileDir>();
        if (childDir && childDir->hasChildren()) {
            all += allChildrenOf(childDir);
        }
        all.append(child);
    }
    return all;
}

QSharedPointer<StorageBase> StorageFileDir::clone(QSharedPointer<StorageBase> parent) const
{
    auto copy = QSharedPointer<StorageFileDir>::create(parentDirName(fullName()), shortFileName(fullName()), parent);
    for (const QSharedPointer<StorageBase>& child : getChildren()) {
        if (child) {
            // The new directory becomes the parent of its cloned children, so the copy is a cycle
            // of shared pointers as well, and its owner has to clear the child lists to release
            // it.
            copy->addChild(child->clone(copy));
        }
    }
    return copy;
}

} // namespace Kestrune::Storage
