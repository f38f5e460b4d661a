#pragma once

// Presence, roster and instant-message errors: the incoming "presence",
// "rosterItem", "iqRead" and "errorIM", and the requests that publish the
// user's presence, list and change the roster and ask a peer for its vCard.

#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/Transaction.h"
#include "Types/Contacts/Peer.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerPresenceMessages(InMessageStorage& storage);

/// "presence": the status of a contact, or a participant of a group chat.
class InMsg_Presence : public InMessageBase
{
public:
    explicit InMsg_Presence(const QString& id);
    void fillFrom(XMLNode element) override;

    QString peer() const { return m_peer; }
    QString peerName() const { return m_peerName; }
    QString statusMessage() const { return m_statusMessage; }
    QString avatarHash() const { return m_avatarHash; }
    QString clientId() const { return m_clientId; }
    QString xmppJid() const { return m_xmppJid; }
    /// 0 none, 1 "member", 2 "owner".
    int xmppAffiliation() const { return m_xmppAffiliation; }
    /// 0 none, 1 "participant", 2 "moderator".
    int xmppRole() const { return m_xmppRole; }
    QString type() const { return m_type; }
    QString errorType() const { return m_errorType; }
    XIMSS::PeerStatus status() const { return m_status; }
    bool isSubscribe() const { return m_subscribe; }
    bool isXmppPresence() const { return !m_xmppJid.isEmpty(); }

    /// Empty, "unavailable" and unknown words give Offline; "subscribe" gives Null.
    static XIMSS::PeerStatus ResolveStatus(const QString& word);

private:
    QString m_peer;
    QString m_peerName;
    QString m_statusMessage;
    QString m_avatarHash;
    QString m_clientId;
    QString m_xmppJid;
    int m_xmppAffiliation = 0;
    int m_xmppRole = 0;
    QString m_type;
    QString m_errorType;
    XIMSS::PeerStatus m_status = XIMSS::PeerStatus::Offline;
    bool m_subscribe = false;
};

/// "rosterItem": one roster entry.
class InMsg_RosterItem : public InMessageBase
{
public:
    /// 0 ask=subscribe pending, 1 to, 2 from, 3 both, 4 none, 5 remove (deleted), 6 unknown.
    enum Subscription { Ask = 0, To = 1, From = 2, Both = 3, NoSubscription = 4, Remove = 5, Unknown = 6 };

    explicit InMsg_RosterItem(const QString& id);
    void fillFrom(XMLNode element) override;

    int subscription() const { return m_subscription; }
    QString peer() const { return m_peer; }
    QString peerName() const { return m_peerName; }
    QString group() const { return m_group; }
    bool getAsk() const { return m_ask; }

private:
    int m_subscription = Unknown;
    QString m_peer;
    QString m_peerName;
    QString m_group;
    bool m_ask = false;
};

/// "iqRead": the answer to a vCard query; its id is the "iqid" attribute.
class InMsg_IqRead : public InMessageBase
{
public:
    explicit InMsg_IqRead(const QString& id);
    void fillFrom(XMLNode element) override;
    /// It comes on the long poll, which can be read before or after the response to its
    /// "iqSend": either way it goes to the modules.
    bool isForModulesOnly() const override { return true; }

    QString peer() const { return m_peer; }
    QString type() const { return m_type; }
    XMLNode rawXml() const { return m_rawXml; }
    /// The first "vCard" child; the empty node when there is none.
    XMLNode vCard() const;
    bool hasVCard() const;
    /// vCard/PHOTO/BINVAL as bytes, still Base64-encoded; empty without them.
    QByteArray avatar() const;
    bool hasAvatar() const { return !avatar().isEmpty(); }

private:
    QString m_peer;
    QString m_type;
    XMLNode m_rawXml;
};

/// "errorIM": a failed instant message.
class InMsg_ErrorIm : public InMessageBase
{
public:
    explicit InMsg_ErrorIm(const QString& id);
    void fillFrom(XMLNode element) override;

    QString peer() const { return m_peer; }
    QString errorText() const { return m_errorText; }
    QString signalCode() const { return m_signalCode; }
    QString sendId() const { return m_sendId; }
    /// "Peer: '…'; Error text: '…'; Signal code: '…'; SendId: '…'".
    QString toQString() const;

private:
    QString m_peer;
    QString m_errorText;
    QString m_signalCode;
    QString m_sendId;
};

/// "presenceSet": publishes the user's status (and status message).
class tran_SetPresence : public Transaction
{
public:
    enum Type { StatusOnly = 1, StatusWithMessage = 2 };

    class OutMsg_SetPresence : public OutMessageBase
    {
    public:
        OutMsg_SetPresence(XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type);
        void applyToXML(XMLNode element) const override;

    private:
        XIMSS::PeerStatus m_status;
        bool m_isMobile;
        QString m_statusMessage;
        Type m_type;
    };
    /// Normal priority.
    tran_SetPresence(XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type);
    /// High priority.
    tran_SetPresence(XIMSS::PeerStatus status, bool isMobile, const QString& statusMessage, Type type,
        QObject* receiver, FinishCallback finish);

    Type getType() const { return m_type; }
    XIMSS::PeerStatus getStatus() const { return m_status; }
    QString getStatusMessage() const { return m_statusMessage; }

    /// The published word: offline ... away for 0 to 7; otherwise "mobile" or "online".
    static QString presenceWord(XIMSS::PeerStatus status, bool isMobile);

private:
    Type m_type;
    XIMSS::PeerStatus m_status;
    QString m_statusMessage;
};

/// "rosterList" (Normal): passes each "rosterItem" and "presence" to its
/// callback while the receiver exists.
class tran_RosterList : public Transaction
{
public:
    using RosterItemCallback = std::function<void(QSharedPointer<InMsg_RosterItem>)>;
    using PresenceCallback = std::function<void(QSharedPointer<InMsg_Presence>)>;

    class OutMsg_RosterList : public OutMessageBase
    {
    public:
        OutMsg_RosterList();
    };
    tran_RosterList(RosterItemCallback rosterItem, PresenceCallback presence, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    RosterItemCallback m_rosterItem;
    PresenceCallback m_presence;
};

/// "rosterSet" (High): changes one roster entry.
class tran_RosterSet : public Transaction
{
public:
    enum Subscription {
        Update = 0,
        Remove = 1,
        Subscribed = 2,
        Unsubscribed = 3,
        Subscribe = 4,
        SubBoth = 5,
        Unsubscribe = 6
    };

    /// "peer"; "name" (address-book contacts only) when not empty; "subscription"
    /// (none for a value outside 0-6); a child "group" when the group is not empty.
    class OutMsg_RosterSet : public OutMessageBase
    {
    public:
        OutMsg_RosterSet(const QString& peer, const QString& peerName, Subscription subscription, const QString& group);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_peer;
        QString m_peerName;
        Subscription m_subscription;
        QString m_group;
    };
    tran_RosterSet(QSharedPointer<Peer> peer, Subscription subscription, const QString& group, QObject* receiver,
        FinishCallback finish);

    /// The wire word of a value from 0 to 6; a null string otherwise.
    static QString subscriptionWord(Subscription subscription);
};

/// "iqSend" (Normal): asks a peer for its vCard; the answer arrives as an
/// "iqRead" whose "iqid" is this request's id, read by the account's modules.
class tran_IqGetVCard : public Transaction
{
public:
    class OutMsg_IqGetVCard : public OutMessageBase
    {
    public:
        explicit OutMsg_IqGetVCard(const QString& peer);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_peer;
    };
    explicit tran_IqGetVCard(const QString& peer);
    tran_IqGetVCard(const QString& peer, QObject* receiver, FinishCallback finish);

    QString peer() const { return m_peer; }

private:
    QString m_peer;
};
