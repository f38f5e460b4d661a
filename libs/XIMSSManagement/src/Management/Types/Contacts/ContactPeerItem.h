#pragma once

// A row of the contact lists: the five columns every book shares (address, display name,
// folder, row id, book kind), with the full record attached only when a view needs it.
// Attaching the record builds the child rows (a contact's e-mail addresses, a group's members).

#include "Types/Contacts/BasePeerItem.h"
#include "Types/Contacts/ChildEntryPeerItem.h"
#include "Types/Contacts/Peer.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class ContactPeerItem : public BasePeerItem
{
    Q_GADGET

public:
    /// The book a record lives in; the numbers are the "Type" column of the full-book view.
    enum class PeerType { Roster = 0, Domain = 1, AddressBook = 2, AddressBookGroup = 3, Directory = 4, Unknown = 5 };
    Q_ENUM(PeerType)
    static constexpr PeerType Roster = PeerType::Roster;
    static constexpr PeerType Domain = PeerType::Domain;
    static constexpr PeerType AddressBook = PeerType::AddressBook;
    static constexpr PeerType AddressBookGroup = PeerType::AddressBookGroup;
    static constexpr PeerType Directory = PeerType::Directory;
    static constexpr PeerType Unknown = PeerType::Unknown;

    ContactPeerItem() = default;
    /// An item of @p record: its address, name, book kind, folder and row id (kind Unknown,
    /// row id -1 and no folder for a record of no book). No child rows are built.
    explicit ContactPeerItem(const QSharedPointer<Peer>& record);
    ContactPeerItem(const ContactPeerItem&) = delete;
    ContactPeerItem& operator=(const ContactPeerItem&) = delete;

    bool isChildEntry() const override { return false; }
    bool isEmailAddressEntry() const override { return false; }
    bool isGroupEntry() const override { return false; }

    PeerType type() const { return m_type; }
    void setType(PeerType type) { m_type = type; }
    QString peerName() const { return m_peerName; }
    void setPeerName(const QString& name) { m_peerName = name; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }
    /// The book folder; "Roster" for roster members.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }
    int iid() const { return m_iid; }
    void setIid(int iid) { m_iid = iid; }

    /// The full record; null until loaded.
    QSharedPointer<Peer> peerObject() const { return m_record; }
    /// Attaches the record and appends its child rows: every e-mail address of a card, unless
    /// its only address is the record's own; every member of a group.
    void setPeerObject(const QSharedPointer<Peer>& record);
    const QList<QSharedPointer<ChildEntryPeerItem>>& childEntries() const { return m_children; }

    /// The card's organisation; empty for records without a card.
    QString organization() const;
    /// The card's first phone number; empty when there is none.
    QString phone() const;
    /// "Name <address>", or the address alone when the name is empty.
    QString toQString() const;

    /// Equal display names, addresses and folders; ids, kinds and records are not compared.
    bool operator==(const ContactPeerItem& other) const;
    bool operator!=(const ContactPeerItem& other) const { return !(*this == other); }

private:
    QString m_peerName;
    QString m_displayName;
    QString m_folderName;
    int m_iid = -1;
    PeerType m_type = PeerType::Unknown;
    QSharedPointer<Peer> m_record;
    QList<QSharedPointer<ChildEntryPeerItem>> m_children;
};

Q_DECLARE_METATYPE(QSharedPointer<ContactPeerItem>)
Q_DECLARE_METATYPE(ContactPeerItem*)
