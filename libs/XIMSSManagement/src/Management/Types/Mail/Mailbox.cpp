#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>
#include <QHash>
#include <QMutexLocker>

using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::ObjectState;

namespace Kestrune::Mail {

Mailbox::Mailbox() = default;

Mailbox::Mailbox(const QString& fullName)
    : m_fullName(fullName)
{
}

Mailbox::~Mailbox() = default;

Mailbox::Mailbox(const Mailbox& other)
{
    QMutexLocker locker(&other.m_lock);
    deepCopy(other);
}

Mailbox& Mailbox::operator=(const Mailbox& other)
{
    if (this == &other) {
        return *this;
    }
    const Mailbox* first = this < &other ? this : &other;
    const Mailbox* second = this < &other ? &other : this;
    QMutexLocker firstLocker(&first->m_lock);
    QMutexLocker secondLocker(&second->m_lock);
    deepCopy(other);
    return *this;
}

void Mailbox::deepCopy(const Mailbox& other)
{
    m_fullName = other.m_fullName;
    m_sharedRights = other.m_sharedRights;
    m_acl = other.m_acl;
    m_iid = other.m_iid;
    m_uidNext = other.m_uidNext;
    m_uidValidity = other.m_uidValidity;
    m_uidNextServer = other.m_uidNextServer;
    m_unseen = other.m_unseen;
    m_messages = other.m_messages;
    m_loadingIndex = other.m_loadingIndex;
    m_syncId = other.m_syncId;
    m_state = other.m_state;
    m_objectState = other.m_objectState;
}

#define MAILBOX_GETTER(Type, getter, member)                                                                           \
    Type Mailbox::getter() const                                                                                       \
    {                                                                                                                  \
        QMutexLocker locker(&m_lock);                                                                                  \
        return member;                                                                                                 \
    }
#define MAILBOX_SETTER(Type, setter, member)                                                                           \
    void Mailbox::setter(Type value)                                                                                   \
    {                                                                                                                  \
        QMutexLocker locker(&m_lock);                                                                                  \
        member = value;                                                                                                \
    }

MAILBOX_GETTER(QString, fullName, m_fullName)
MAILBOX_SETTER(const QString&, setFullName, m_fullName)
MAILBOX_GETTER(int, getIID, m_iid)
MAILBOX_SETTER(int, setIID, m_iid)
MAILBOX_GETTER(int, getMessages, m_messages)
MAILBOX_SETTER(int, setMessages, m_messages)
MAILBOX_GETTER(int, getUnseen, m_unseen)
MAILBOX_GETTER(int, getUidValidity, m_uidValidity)
MAILBOX_SETTER(int, setUidValidity, m_uidValidity)
MAILBOX_GETTER(int, getUidNext, m_uidNext)
MAILBOX_SETTER(int, setUidNext, m_uidNext)
MAILBOX_GETTER(int, getUidNextServer, m_uidNextServer)
MAILBOX_SETTER(int, setUidNextServer, m_uidNextServer)
MAILBOX_GETTER(int, getLoadingIndex, m_loadingIndex)
MAILBOX_SETTER(int, setLoadingIndex, m_loadingIndex)
MAILBOX_GETTER(Mailbox::State, getState, m_state)
MAILBOX_SETTER(State, setState, m_state)
MAILBOX_GETTER(ObjectState, getObjectState, m_objectState)
MAILBOX_SETTER(const ObjectState&, setObjectState, m_objectState)
MAILBOX_SETTER(ACLTypes, setSharedRights, m_sharedRights)
MAILBOX_SETTER(const ACLData&, setACL, m_acl)

#undef MAILBOX_GETTER
#undef MAILBOX_SETTER

void Mailbox::setUnseen(int unseen)
{
    QMutexLocker locker(&m_lock);
    m_unseen = qMax(0, unseen);
}

void Mailbox::increaseUnseen()
{
    QMutexLocker locker(&m_lock);
    ++m_unseen;
}

void Mailbox::decreaseUnseen()
{
    QMutexLocker locker(&m_lock);
    m_unseen = qMax(0, m_unseen - 1);
}

const ACLData& Mailbox::getAcl() const
{
    QMutexLocker locker(&m_lock);
    return m_acl;
}

void Mailbox::updateACL(const ACLData& acl)
{
    QMutexLocker locker(&m_lock);
    m_acl.update(acl);
}

QString Mailbox::serializeACL() const
{
    QMutexLocker locker(&m_lock);
    return m_acl.toXml(false);
}

void Mailbox::deserializeACL(const QString& xml)
{
    ACLData acl;
    acl.fromXml(Kestrune::Environment::DomainType::Mail, xml);
    QMutexLocker locker(&m_lock);
    m_acl = acl;
}

ACLTypes Mailbox::sharedRights() const
{
    QMutexLocker locker(&m_lock);
    if (m_fullName.startsWith(QLatin1Char('~'))) {
        return m_sharedRights;
    }
    return ACLTypes(ACLType::Lookup) | ACLType::Seen | ACLType::Insert | ACLType::Create | ACLType::Delete
        | ACLType::Admin | ACLType::Read | ACLType::Write;
}

bool Mailbox::hasSharedRights() const
{
    QMutexLocker locker(&m_lock);
    return m_sharedRights != ACLTypes();
}

QString Mailbox::serializeSharedRights() const
{
    QMutexLocker locker(&m_lock);
    return Kestrune::Environment::toQString(m_sharedRights);
}

void Mailbox::deserializeSharedRights(const QString& letters)
{
    const ACLTypes rights = Kestrune::Environment::fromQString(letters);
    QMutexLocker locker(&m_lock);
    m_sharedRights = rights;
}

bool Mailbox::isShared() const
{
    QMutexLocker locker(&m_lock);
    return m_fullName.startsWith(QLatin1Char('~'));
}

bool Mailbox::isOpened() const
{
    QMutexLocker locker(&m_lock);
    return m_state == Opened || m_state == Loading || m_state == Loaded;
}

QString Mailbox::toString(State state)
{
    switch (state) {
    case TryClose:
        return QStringLiteral("TryClose");
    case Closed:
        return QStringLiteral("Closed");
    case TryOpen:
        return QStringLiteral("TryOpen");
    case Opened:
        return QStringLiteral("Opened");
    case Loading:
        return QStringLiteral("Loading");
    case Loaded:
        return QStringLiteral("Loaded");
    case Error:
        return QStringLiteral("Error");
    }
    return QStringLiteral("Unknown State");
}

QString Mailbox::fetchViewName(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "Current name is empty!");
    QString prefix = name;
    prefix.replace(QLatin1Char(' '), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('-'));
    // One pass over the pattern, so a "%2" inside the name stays as it is.
    return QStringLiteral("%1-%2-VIEW").arg(prefix, QString::number(qHash(name, 0U)));
}

QString Mailbox::getFetchViewName() const
{
    QMutexLocker locker(&m_lock);
    return fetchViewName(m_fullName);
}

} // namespace Kestrune::Mail
