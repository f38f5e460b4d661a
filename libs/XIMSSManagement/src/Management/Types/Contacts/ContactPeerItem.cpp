/*
 * Turns a stored contact record into a list row and, on request, into child rows. The constructor
 * copies the shared columns out of the record and finds the book kind by trying the record classes
 * in turn; setPeerObject later builds the children. The card columns, organization and phone, are
 * not copied but read from the attached record at each call, so they stay empty while no record
 * with a card is attached.
 */
#include "Types/Contacts/ContactPeerItem.h"

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/RosterPeer.h"

BasePeerItem::~BasePeerItem() = default;

ChildEntryPeerItem::ChildEntryPeerItem(
    Kind kind, const QString& displayName, const QString& value, int emailType, ContactPeerItem* parent)
    : m_kind(kind)
    , m_displayName(displayName)
    , m_value(value)
    , m_emailType(emailType)
    , m_isEmail(kind == EmailAddress)
    , m_parent(parent)
{
}

ContactPeerItem::ContactPeerItem(const QSharedPointer<Peer>& record)
    : m_record(record)
{
    // A null record leaves the defaults: empty texts, row id -1 and kind Unknown.
    if (!record) {
        return;
    }
    m_peerName = record->getPeer();
    m_displayName = record->getDisplayName();
    // May be null for a record of no book, so it is used only after one of the casts below has
    // matched.
    const auto stored = record.dynamicCast<UniquePeer>();
    if (const auto contact = record.dynamicCast<AddressPeer>()) {
        m_type = PeerType::AddressBook;
        m_folderName = contact->folderName();
    } else if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        m_type = PeerType::AddressBookGroup;
        m_folderName = group->folderName();
    } else if (record.dynamicCast<RosterPeer>()) {
        m_type = PeerType::Roster;
        m_folderName = QStringLiteral("Roster");
    } else if (const auto entry = record.dynamicCast<DomainPeer>()) {
        m_type = PeerType::Domain;
        m_folderName = entry->folderName();
    } else if (const auto directory = record.dynamicCast<DirectoryPeer>()) {
        m_type = PeerType::Directory;
        m_folderName = directory->folderName();
    } else {
        // Leaves before the row id is read, because a record that matched no class need not be a
        // UniquePeer. Address and name are already set by then.
        return;
    }
    m_iid = stored->iid();
}

// Only the record and the child rows change here; address, name, folder and kind keep their
// values. A null record fails both casts and adds no rows.
void ContactPeerItem::setPeerObject(const QSharedPointer<Peer>& record)
{
    m_record = record;
    if (const auto card = record.dynamicCast<ExtendedPeer>()) {
        const QVector<ExtendedEMail> emails = card->getEmailsList();
        // A lone address equal to the record's own would just repeat the row. With own address A,
        // the list [A] gives no child, [B] gives one and [A, B] gives two.
        if (emails.size() == 1 && emails.first().getValue() == card->getPeer()) {
            return;
        }
        for (const ExtendedEMail& email : emails) {
            m_children.append(QSharedPointer<ChildEntryPeerItem>::create(
                ChildEntryPeerItem::EmailAddress, m_displayName, email.getValue(), int(email.getType()), this));
        }
    } else if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        // Null members are skipped, so a group can show fewer rows than it has entries.
        for (const QSharedPointer<Peer>& member : qAsConst(*group)) {
            if (member) {
                m_children.append(QSharedPointer<ChildEntryPeerItem>::create(
                    ChildEntryPeerItem::GroupMember, member->getDisplayName(), member->getPeer(), 0, this));
            }
        }
    }
}

QString ContactPeerItem::organization() const
{
    const auto card = m_record.dynamicCast<ExtendedPeer>();
    return card ? card->getOrganization() : QString();
}

QString ContactPeerItem::phone() const
{
    const auto card = m_record.dynamicCast<ExtendedPeer>();
    if (!card) {
        return QString();
    }
    const QVector<ExtendedPhone> phones = card->getPhoneList();
    // The order of the card's list decides which number is shown.
    return phones.isEmpty() ? QString() : phones.first().getValue();
}

QString ContactPeerItem::toQString() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a display name is not
    // replaced by the address.
    return m_displayName.isEmpty() ? m_peerName : QStringLiteral("%1 <%2>").arg(m_displayName, m_peerName);
}

bool ContactPeerItem::operator==(const ContactPeerItem& other) const
{
    return m_displayName == other.m_displayName && m_peerName == other.m_peerName && m_folderName == other.m_folderName;
}
