#pragma once

// Stand-in of the address-book contact (see Types/Contacts/ExtendedPeer.h).

#include "Types/Contacts/ExtendedPeer.h"

/// A contact of a server address book.
class AddressPeer : public ExtendedPeer
{
public:
    using ExtendedPeer::ExtendedPeer;

    /// The full name of the address book the contact belongs to.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }

private:
    QString m_folderName;
};
