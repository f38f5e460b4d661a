#pragma once

// A contact of a server address book (a vCard message in an address-book folder).

#include "Types/Contacts/ExtendedPeer.h"

class AddressPeer : public ExtendedPeer
{
    Q_GADGET
    Q_PROPERTY(QString _folderName MEMBER _folderName)

public:
    explicit AddressPeer(const QString& peer = QString(), const QString& displayName = QString());
    /// A copy of @p card (the copy rules of ExtendedPeer) with no folder.
    explicit AddressPeer(const ExtendedPeer& card);

    /// Full name of the address-book folder that holds the contact.
    QString folderName() const { return _folderName; }
    void setFolderName(const QString& name) { _folderName = name; }

    /// An address-book contact, or a group when the item's "E-To" is "GROUP", built from one
    /// item of a folder listing (its "E-To", "Subject" and "SIZE" children). The state is
    /// left at 0 for the caller to set.
    static QSharedPointer<UniquePeer> fromFolderReportItem(const QString& folderFullName, const XMLNode& item, int uid);

private:
    QString _folderName;
};

Q_DECLARE_METATYPE(QSharedPointer<AddressPeer>)
