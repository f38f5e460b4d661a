#pragma once

// A child row of a contact list: one e-mail address of a contact with several, or one member
// of a group. Its parent item holds it; the parent pointer does not own.

#include "Types/Contacts/BasePeerItem.h"

#include <QString>

class ContactPeerItem;

class ChildEntryPeerItem : public BasePeerItem
{
public:
    enum Kind { EmailAddress = 0, GroupMember = 1 };

    ChildEntryPeerItem(
        Kind kind, const QString& displayName, const QString& value, int emailType, ContactPeerItem* parent);

    bool isChildEntry() const override { return true; }
    bool isEmailAddressEntry() const override { return m_kind == EmailAddress; }
    bool isGroupEntry() const override { return m_kind == GroupMember; }

    Kind kind() const { return m_kind; }
    QString displayName() const { return m_displayName; }
    /// The e-mail address, or the member's address.
    QString value() const { return m_value; }
    /// The ExtendedEMail type of an e-mail entry; 0 for a member.
    int emailType() const { return m_emailType; }
    ContactPeerItem* parent() const { return m_parent; }

private:
    Kind m_kind;
    QString m_displayName;
    QString m_value;
    int m_emailType;
    bool m_isEmail;
    ContactPeerItem* m_parent;
};
