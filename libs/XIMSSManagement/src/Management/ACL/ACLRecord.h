#pragma once

#include "ACL/ACLType.h"
#include "ACL/DomainType.h"

#include <QObject>
#include <QString>

namespace Kestrune::Environment {

/// The rights of one grantee in an access-control list, with the change that
/// the record stands for (its mode) and the kind of object the list protects.
class ACLRecord
{
    Q_GADGET

public:
    /// The change a record stands for; the key names are the XML spellings.
    enum Mode : int {
        null = 0, ///< a plain statement of rights
        add = 1, ///< rights to be granted in addition
        sub = 2, ///< rights to be taken away
        clear = 3, ///< the grantee is to be removed from the list
    };
    Q_ENUM(Mode)

    /// The null record: no type, mode null, no rights.
    ACLRecord() = default;
    ACLRecord(DomainType type, Mode mode, ACLTypes acl);
    explicit ACLRecord(DomainType type);
    explicit ACLRecord(ACLTypes acl);
    ACLRecord(DomainType type, ACLTypes acl);

    DomainType type() const { return m_type; }
    Mode mode() const { return m_mode; }
    ACLTypes acl() const { return m_acl; }
    void setType(DomainType type) { m_type = type; }
    void setMode(Mode mode) { m_mode = mode; }
    void setACL(ACLTypes acl) { m_acl = acl; }
    void addACL(ACLTypes acl) { m_acl |= acl; }

    /// True when type, mode and rights are all 0.
    bool isNull() const;
    bool isAdd() const { return m_mode == add; }
    bool isSub() const { return m_mode == sub; }
    bool isClear() const { return m_mode == clear; }
    bool hasMode() const { return m_mode != null; }
    bool hasType() const { return m_type != DomainType::NoType; }

    /// Merges a change into this record: by @p other's mode, null takes its
    /// rights, add and sub add its rights, clear empties the rights; then the
    /// type of @p other when it has one. This record's mode stays.
    void update(const ACLRecord& other);

    bool equal(const ACLRecord& other) const;
    bool operator==(const ACLRecord& other) const { return equal(other); }
    bool operator!=(const ACLRecord& other) const { return !equal(other); }
    /// The change from @p first to @p second: a null record when they are equal,
    /// otherwise @p second.
    static ACLRecord difference(const ACLRecord& first, const ACLRecord& second);

    /// The rights as letters.
    QString toQString() const;
    /// Sets the rights from letters.
    void fromQString(const QString& letters);

    /// The mode's key ("null", "add", "sub", "clear"); empty for any other value.
    static QString toQString(Mode mode);
    /// The mode of @p key in @p mode; an unknown key gives -1, which is no mode.
    static void fromQString(const QString& key, Mode& mode);

    /// Read, Write and Admin for the five kinds of shared object; nothing otherwise.
    ACLTypes visibleACL() const;
    /// The single rights that can be toggled for the record's kind of object.
    ACLTypes customACL() const;
    /// The "Read", "Write" and "Admin" presets of the record's kind; none for no kind.
    ACLTypes defaultReadACL() const;
    ACLTypes defaultWriteACL() const;
    ACLTypes defaultAdminACL() const;
    /// The preset of Read, Write or Admin; none for any other right.
    ACLTypes defaultACL(ACLType right) const;

private:
    DomainType m_type = DomainType::NoType;
    Mode m_mode = null;
    ACLTypes m_acl;
};

} // namespace Kestrune::Environment
