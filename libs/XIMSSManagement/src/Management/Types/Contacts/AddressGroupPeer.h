#pragma once

// A contact group of an address book. The group is itself the list of its members (each a
// plain Peer: member address and name); its address is the group's identifier, the UID of
// its "vCardGroup" card.

#include "Types/Contacts/UniquePeer.h"

#include <QList>

class AddressGroupPeer : public UniquePeer, public QList<QSharedPointer<Peer>>
{
public:
    explicit AddressGroupPeer(const QString& peer = QString(), const QString& displayName = QString());

    /// Reads a "vCardGroup" element; the member list is emptied first, also for an empty node.
    void fillVCard(XMLNode vCardGroup) override;
    /// The group as a "vCardGroup" element.
    XMLNode toVCard() const override;

    QString note() const { return m_note; }
    void setNote(const QString& note) { m_note = note; }
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }

    /// The members in group order. The group is the member list itself: count() is the number
    /// of members, while size() is ambiguous between the list and the message size (UniquePeer).
    QList<QSharedPointer<Peer>> members() const { return *this; }
    void setMembers(const QList<QSharedPointer<Peer>>& members) { QList<QSharedPointer<Peer>>::operator=(members); }

    /// True when some member has a non-empty address.
    bool hasValidEmails() const;

private:
    QString m_note;
    QString m_folderName;
};

Q_DECLARE_METATYPE(QSharedPointer<AddressGroupPeer>)
