/*
 * Formats, tests and compares a bare address with an optional display name, as plain string work
 * without parsing.
 */
#include "Mail/Address.h"

namespace Kestrune::Mail {

Address::Address(const QString& userName, const QString& realName)
    : m_userName(userName)
    , m_realName(realName)
{
}

QString Address::toString() const
{
    // A name equal to the address is left out, so "a@b" named "a@b" shows as "a@b", not "a@b
    // <a@b>".
    if (!m_realName.isEmpty() && m_realName != m_userName) {
        return m_userName.isEmpty() ? QString() : QStringLiteral("%1 <%2>").arg(m_realName, m_userName);
    }
    return m_userName;
}

QString Address::realNameOrPeer() const
{
    return m_realName.isEmpty() ? m_userName : m_realName;
}

bool Address::isNull() const
{
    return m_userName.isEmpty() && m_realName.isEmpty();
}

bool Address::isRealNameSet() const
{
    // A name of blanks counts as unset here, though realNameOrPeer() would return it.
    return !m_realName.trimmed().isEmpty();
}

bool Address::equal(const Address& other) const
{
    return m_userName == other.m_userName && m_realName == other.m_realName;
}

void Address::clear()
{
    m_userName = QString();
    m_realName = QString();
}

} // namespace Kestrune::Mail
