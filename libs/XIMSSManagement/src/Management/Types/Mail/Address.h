#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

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
    /// A display name holding a list separator (",", ";", ":"), an angle bracket or a
    /// double quote is written in double quotes (inner quotes escaped), so that the
    /// list parser reads it back whole.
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

    /// The trimmed @p peer with a null display name; an empty peer warns and gives a null address.
    static Address create(const QString& peer);
    /// The trimmed @p peer and the trimmed @p realName (null when @p realName is empty).
    static Address create(const QString& peer, const QString& realName);
    /// Parses one address text ("Name <addr>", "\"Name\" <addr>", "addr (Name)" or a bare
    /// address). A quoted display name may hold any character; comments never stay in the
    /// address, and a comment names the address when there is no other display name.
    static Address createFrom(const QString& text);

private:
    QString m_userName;
    QString m_realName;
};

/// An ordered list of addresses, duplicates allowed.
class AddressCollection : public QVector<Address>
{
public:
    using QVector<Address>::QVector;
    AddressCollection() = default;
    AddressCollection(const QVector<Address>& other)
        : QVector<Address>(other)
    {
    }

    /// The display forms joined with "," (no blank); an empty collection gives a null string.
    QString toString() const;
    /// realNameOrPeer() of every address joined with ", "; null when empty.
    QString toRealNameOrPeer() const;
    QStringList toStringList() const;
    QStringList toRealNameOrPeerList() const;

    /// Parses a list text into @p out. An empty text leaves @p out unchanged;
    /// otherwise @p out is replaced by the addresses found. Entries are separated
    /// by commas outside double quotes and angle brackets; a group
    /// ("Team: a@x, b@y;") contributes its members.
    static void fromQString(const QString& text, AddressCollection& out);
    void fromQString(const QString& text);
    static AddressCollection convertFrom(const QString& text);
    /// One address per non-empty entry, the trimmed entry as both user and display name.
    static AddressCollection convertFrom(const QStringList& addresses);
};

} // namespace Kestrune::Mail
