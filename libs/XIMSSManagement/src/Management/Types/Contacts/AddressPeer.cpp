/*
 * Creates contacts and turns an item of a folder report into either a contact or a group, returned
 * through their common base UniquePeer.
 */
#include "Types/Contacts/AddressPeer.h"

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Xml/XmlNodeUtils.h"

AddressPeer::AddressPeer(const QString& peer, const QString& displayName)
    : ExtendedPeer(peer, displayName)
{
}

// The folder name is not taken from the card; it starts empty until setFolderName() is called.
AddressPeer::AddressPeer(const ExtendedPeer& card)
    : ExtendedPeer(card)
{
}

QSharedPointer<UniquePeer> AddressPeer::fromFolderReportItem(
    const QString& folderFullName, const XMLNode& item, int uid)
{
    const XMLNode to = item.getChildNode("E-To");
    const XMLNode subject = item.getChildNode("Subject");
    const XMLNode size = item.getChildNode("SIZE");
    const QString address = XmlNodeUtils::text(to);
    const QString name = XmlNodeUtils::text(subject);

    QSharedPointer<UniquePeer> record;
    // The exact, case-sensitive text GROUP in E-To marks a group. It also becomes the group's
    // address until fillVCard() reads a UID.
    if (address == QLatin1String("GROUP")) {
        const auto group = QSharedPointer<AddressGroupPeer>::create(address, name);
        // Set before the pointer is converted to UniquePeer, while the concrete type is still
        // known.
        group->setFolderName(folderFullName);
        record = group;
    } else {
        const auto contact = QSharedPointer<AddressPeer>::create(address, name);
        contact->setFolderName(folderFullName);
        record = contact;
    }
    record->setUID(uid);
    if (!to.isEmpty()) {
        record->setPeer(address);
    }
    if (!subject.isEmpty()) {
        record->setDisplayName(name);
    }
    if (!size.isEmpty()) {
        bool ok = false;
        const int bytes = XmlNodeUtils::text(size).toInt(&ok);
        // Text that is no number or does not fit an int counts as 0: "1024" gives 1024, "12k"
        // gives 0.
        record->setSize(ok ? bytes : 0);
    }
    return record;
}
