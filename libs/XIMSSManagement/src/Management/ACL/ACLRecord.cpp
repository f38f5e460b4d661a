/*
 * Compares and merges the rights of one grantee and works out the presets that suit its kind of
 * object. update() folds a change into the stored rights, while difference() picks the change
 * between two records. The presets depend on m_type alone, so a record without a type gets no
 * rights from them. Mode names are converted through Qt's meta-object data, so the enum keys are
 * also the text form.
 */
#include "ACL/ACLRecord.h"

#include <QMetaEnum>

namespace Kestrune::Environment {

namespace {
// The eight lowest bits, 1 + 2 + 4 + 8 + 16 + 32 + 64 + 128 = 255; Publish, Delegate and
// CallControl stay out.
constexpr ACLTypes MailRights = ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Seen | ACLType::Write
    | ACLType::Delete | ACLType::Insert | ACLType::Create | ACLType::Admin;

bool isMailKind(DomainType type)
{
    return type == DomainType::Mail || type == DomainType::Contacts || type == DomainType::Calendar;
}
} // namespace

ACLRecord::ACLRecord(DomainType type, Mode mode, ACLTypes acl)
    : m_type(type)
    , m_mode(mode)
    , m_acl(acl)
{
}

ACLRecord::ACLRecord(DomainType type)
    : m_type(type)
{
}

ACLRecord::ACLRecord(ACLTypes acl)
    : m_acl(acl)
{
}

ACLRecord::ACLRecord(DomainType type, ACLTypes acl)
    : m_type(type)
    , m_acl(acl)
{
}

bool ACLRecord::isNull() const
{
    return m_type == DomainType::NoType && m_mode == null && !m_acl;
}

void ACLRecord::update(const ACLRecord& other)
{
    switch (other.mode()) {
    case null:
        m_acl = other.acl();
        break;
    case add:
    case sub:
        m_acl |= other.acl();
        break;
    case clear:
        m_acl = ACLTypes();
        break;
    }
    // An untyped change keeps the type known so far; overwriting it with NoType would leave the
    // record without presets.
    if (other.hasType()) {
        m_type = other.type();
    }
}

bool ACLRecord::equal(const ACLRecord& other) const
{
    return m_type == other.m_type && m_mode == other.m_mode && m_acl == other.m_acl;
}

ACLRecord ACLRecord::difference(const ACLRecord& first, const ACLRecord& second)
{
    return first == second ? ACLRecord() : second;
}

QString ACLRecord::toQString() const
{
    return Kestrune::Environment::toQString(m_acl);
}

void ACLRecord::fromQString(const QString& letters)
{
    m_acl = Kestrune::Environment::fromQString(letters);
}

QString ACLRecord::toQString(Mode mode)
{
    // valueToKey() gives a null pointer for a value without a key, which fromLatin1() turns into
    // an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<Mode>().valueToKey(mode));
}

void ACLRecord::fromQString(const QString& key, Mode& mode)
{
    const QMetaEnum modes = QMetaEnum::fromType<Mode>();
    const QByteArray wanted = key.toUtf8();
    // The match is exact and case-sensitive, so "add" is found and "Add" is not.
    for (int i = 0; i < modes.keyCount(); ++i) {
        if (wanted == modes.key(i)) {
            mode = static_cast<Mode>(modes.value(i));
            return;
        }
    }
    // hasMode() is true for this value, yet update() finds no case for it and leaves the rights
    // alone.
    mode = static_cast<Mode>(-1);
}

ACLTypes ACLRecord::customACL() const
{
    switch (m_type) {
    case DomainType::File:
        return ACLTypes(ACLType::Read) | ACLType::Write | ACLType::Admin;
    case DomainType::Folder:
        return ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Write | ACLType::Delete | ACLType::Admin;
    case DomainType::Mail:
    case DomainType::Contacts:
    case DomainType::Calendar:
        return MailRights;
    default:
        return {};
    }
}

ACLTypes ACLRecord::visibleACL() const
{
    const int type = int(m_type);
    // Relies on the five kinds being numbered 1 to 5 without a gap; a kind added after Calendar
    // gets nothing until the bound moves.
    if (type >= int(DomainType::File) && type <= int(DomainType::Calendar)) {
        return ACLTypes(ACLType::Read) | ACLType::Write | ACLType::Admin;
    }
    return {};
}

ACLTypes ACLRecord::defaultReadACL() const
{
    if (m_type == DomainType::File) {
        return ACLType::Read;
    }
    if (m_type == DomainType::Folder || isMailKind(m_type)) {
        return ACLTypes(ACLType::Lookup) | ACLType::Read;
    }
    return {};
}

ACLTypes ACLRecord::defaultWriteACL() const
{
    if (m_type == DomainType::File) {
        return ACLTypes(ACLType::Read) | ACLType::Write;
    }
    if (m_type == DomainType::Folder) {
        return ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Write | ACLType::Delete;
    }
    if (isMailKind(m_type)) {
        // 255 without Admin (32) leaves 223.
        return MailRights & ~ACLTypes(ACLType::Admin);
    }
    return {};
}

ACLTypes ACLRecord::defaultAdminACL() const
{
    if (m_type == DomainType::File || m_type == DomainType::Folder) {
        // For a file this is 192 + 32 = 224, for a folder 209 + 32 = 241.
        return defaultWriteACL() | ACLType::Admin;
    }
    if (isMailKind(m_type)) {
        return MailRights;
    }
    return {};
}

ACLTypes ACLRecord::defaultACL(ACLType right) const
{
    switch (right) {
    case ACLType::Read:
        return defaultReadACL();
    case ACLType::Write:
        return defaultWriteACL();
    case ACLType::Admin:
        return defaultAdminACL();
    default:
        return {};
    }
}

} // namespace Kestrune::Environment
