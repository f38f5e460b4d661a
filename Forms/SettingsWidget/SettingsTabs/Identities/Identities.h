#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The sender identities of one account: element 0 the account's own address (from the
/// session), then the "UserFrom" address when set, then the "UserFroms" addresses in stored
/// order; the current index is the identity used by default.
class Identities
{
public:
    explicit Identities(Kestrune::Environment::XIMSSAgent* agent);

    void readIdentities(Kestrune::Environment::XIMSSAgent* agent);

    QVector<Kestrune::Mail::Address> addresses() const { return m_addresses; }
    int size() const { return m_addresses.size(); }
    int currentIndex() const { return m_current; }
    QStringList peers() const;

    void setCurrentAddress(int index);
    void addAddress(const Kestrune::Mail::Address& address);
    void setAddress(int index, const Kestrune::Mail::Address& address);
    void removeAddress(int index);

    /// The current identity when it is not the own address (the "UserFrom" to store), else
    /// a null address (the preference is reset).
    Kestrune::Mail::Address chosenIdentity() const;
    /// Every address after the own one except the current identity, in order: "UserFroms".
    QVector<Kestrune::Mail::Address> furtherIdentities() const;

    /// The stored form of "UserFroms": <UserFroms><subValue>text form</subValue>...</UserFroms>.
    static QString userFromsXml(const QVector<Kestrune::Mail::Address>& addresses);

private:
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QVector<Kestrune::Mail::Address> m_addresses;
    int m_current = -1;
};
