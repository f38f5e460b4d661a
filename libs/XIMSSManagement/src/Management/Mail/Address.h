#pragma once

#include <QString>

namespace Kestrune::Mail {

/// One mailbox address with an optional display name. Holds what it is given;
/// nothing checks that the address is well formed.
class Address
{
public:
    Address() = default;
    /// Stores both strings unchanged.
    Address(const QString& userName, const QString& realName);

    /// The bare address, the form sent to the server.
    QString getPeer() const { return m_userName; }
    QString getRealName() const { return m_realName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    void setRealName(const QString& realName) { m_realName = realName; }

    /// "%1 <%2>" (display name, address) when a display name is set and differs
    /// from the address (a null string when the address is then empty); otherwise the address.
    QString toString() const;
    /// The display name when it is not empty, else the address.
    QString realNameOrPeer() const;
    /// True when both strings are empty.
    bool isNull() const;
    /// True when the display name, trimmed, is not empty.
    bool isRealNameSet() const;
    /// Both strings equal, case-sensitively and untrimmed.
    bool equal(const Address& other) const;
    bool operator==(const Address& other) const { return equal(other); }
    bool operator!=(const Address& other) const { return !equal(other); }
    /// Makes both strings null.
    void clear();

private:
    QString m_userName;
    QString m_realName;
};

} // namespace Kestrune::Mail
