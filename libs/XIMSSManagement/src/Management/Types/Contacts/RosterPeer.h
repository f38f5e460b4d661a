#pragma once

// A member of the account's instant-messaging roster.

#include "Types/Contacts/ExtendedPeer.h"

// The presence enumeration belongs to the messages; records keep its value as an int.
namespace XIMSS {
enum class PeerStatus : int;
}

class RosterPeer : public ExtendedPeer
{
    Q_GADGET
    Q_PROPERTY(QString _group MEMBER _group)
    Q_PROPERTY(QString _statusMessage MEMBER _statusMessage)

public:
    /// Subscription states as the roster delivers them; NotReceived until one arrives.
    enum Subscription { Ask = 0, To = 1, From = 2, Both = 3, NoSubscription = 4, Remove = 5, NotReceived = 6 };

    explicit RosterPeer(
        const QString& peer = QString(), const QString& displayName = QString(), const QString& group = QString());

    /// The person-card reader, then: a display name that is empty or the address becomes
    /// "Given Family" when the card's "N" has both; "X-PHOTO-HASH" gives the photo hash.
    void fillVCard(XMLNode vCard) override;

    QString getGroup() const { return _group; }
    /// An empty text or the current group changes nothing.
    void setGroup(const QString& group);
    /// The status text the contact sent, or the word of its presence when it sent none.
    QString getStatusMessage() const;
    /// An empty text or the current text changes nothing.
    void setStatusMessage(const QString& message);

    XIMSS::PeerStatus getStatus() const;
    void setStatus(XIMSS::PeerStatus status);
    /// The presence to restore when a lost connection comes back.
    XIMSS::PeerStatus getStoredStatus() const;
    void setStoredStatus(XIMSS::PeerStatus status);
    int getSubStatus() const { return m_subscription; }
    void setSubStatus(int subscription) { m_subscription = subscription; }
    QString getAvatarHash() const { return m_photoHash; }
    void setAvatarHash(const QString& hash) { m_photoHash = hash; }
    /// True once a card has been read into the record.
    bool hasVCard() const { return m_hasVCard; }

    /// The untranslated word of a presence value ("Offline" … "Mobile"); "n/a" otherwise.
    static QString statusWord(int status);

private:
    QString _group;
    QString m_photoHash;
    QString _statusMessage;
    int m_status = 0;
    int m_storedStatus = 0;
    int m_subscription = NotReceived;
    bool m_hasVCard = false;
};

Q_DECLARE_METATYPE(QSharedPointer<RosterPeer>)
