#pragma once

// Stand-in of the items of the contact list models: one contact or group, with child entries
// for the e-mail addresses of a contact and the members of a group. The contact-records
// subsystem replaces it.

#include "Types/Contacts/ExtendedPeer.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

/// One child row: an e-mail address of a contact, or a member of a group.
class ChildEntryPeerItem
{
public:
    ChildEntryPeerItem(
        const QString& name, const QString& peer, bool isEmail, ExtendedEMail::Type emailType = ExtendedEMail::Home)
        : m_name(name)
        , m_peer(peer)
        , m_isEmail(isEmail)
        , m_emailType(emailType)
    {
    }
    QString name() const { return m_name; }
    QString peer() const { return m_peer; }
    bool isEmail() const { return m_isEmail; }
    ExtendedEMail::Type emailType() const { return m_emailType; }

private:
    QString m_name;
    QString m_peer;
    bool m_isEmail;
    ExtendedEMail::Type m_emailType;
};

class ContactPeerItem
{
public:
    enum PeerType { Roster = 0, Domain = 1, AddressBook = 2, AddressBookGroup = 3, Directory = 4, Unknown = 5 };

    ContactPeerItem(QSharedPointer<Peer> peer, PeerType type, const QString& folderName);

    QString peerName() const { return m_peer ? m_peer->getPeer() : QString(); }
    QString displayName() const { return m_peer ? m_peer->getDisplayName() : QString(); }
    QString folderName() const { return m_folderName; }
    int iid() const;
    int type() const { return m_type; }
    QSharedPointer<Peer> peerObject() const { return m_peer; }
    /// The e-mail addresses of a contact with more than one, or the members of a group.
    const QList<ChildEntryPeerItem>& childEntries() const { return m_children; }

private:
    QSharedPointer<Peer> m_peer;
    PeerType m_type;
    QString m_folderName;
    QList<ChildEntryPeerItem> m_children;
};

Q_DECLARE_METATYPE(QSharedPointer<ContactPeerItem>)
