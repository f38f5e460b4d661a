#include "ACL/ACLRecord.h"

#include <QMetaEnum>

namespace Kestrune::Environment {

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
    if (other.hasType()) {
        m_type = other.type();
    }
}

bool ACLRecord::equal(const ACLRecord& other) const
{
    return m_type == other.m_type && m_mode == other.m_mode && m_acl == other.m_acl;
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
    return QString::fromLatin1(QMetaEnum::fromType<Mode>().valueToKey(mode));
}

void ACLRecord::fromQString(const QString& key, Mode& mode)
{
    const QMetaEnum modes = QMetaEnum::fromType<Mode>();
    const QByteArray wanted = key.toUtf8();
    for (int i = 0; i < modes.keyCount(); ++i) {
        if (wanted == modes.key(i)) {
            mode = static_cast<Mode>(modes.value(i));
            return;
        }
    }
    mode = static_cast<Mode>(-1);
}

} // namespace Kestrune::Environment
