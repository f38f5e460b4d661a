/*
 * Four transactions for multichats are declared here, each with a nested message class that holds
 * the request data and serialises it in applyToXML. A caller supplies the data and callbacks to
 * the transaction's constructor, which creates the message and passes it to the base class. Where
 * a callback needs to know what was asked, the transaction keeps the room or status and offers it
 * through an accessor.
 */
#pragma once

// The requests of the multichats manager: the room list of a conference server (XEP-0030
// disco#items in "iqSend"), the user's presence in a room ("presenceSet"), the removal of the
// user's membership (XEP-0045 muc#admin in "iqSend") and a mediated invitation ("sendIM").

#include "Chat/Multichat.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>
#include <functional>

// Takes two callbacks: one for the end of the transaction and one for each query reply, which
// carries the actual room list.
class tran_GetServerChats : public Transaction
{
public:
    using DiscoveryCallback = std::function<void(QSharedPointer<InMsg_IqRead>)>;
    class OutMsg_GetServerChats : public OutMessageBase
    {
    public:
        explicit OutMsg_GetServerChats(const QString& server);
        // Fills an element that already exists, unlike the text overload used by the leave
        // message.
        void applyToXML(XMLNode element) const override;

    private:
        QString m_server;
    };
    tran_GetServerChats(
        const QString& server, QObject* receiver, FinishCallback callback, DiscoveryCallback onDiscovery);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    // May be empty, in which case replies are dropped.
    DiscoveryCallback m_onDiscovery;
};

// Sets the user's status in one room; Offline means leaving the room's presence, not its
// membership.
class tran_SetChatStatus : public Transaction
{
public:
    class OutMsg_SetChatPresence : public OutMessageBase
    {
    public:
        OutMsg_SetChatPresence(const QString& room, XIMSS::PeerStatus status, const QString& clientId);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_room;
        XIMSS::PeerStatus m_status;
        // Sent as "clientID" with each status, Offline included.
        QString m_clientId;
    };
    tran_SetChatStatus(QSharedPointer<Kestrune::Messenger::Multichat> room, XIMSS::PeerStatus status,
        const QString& clientId, QObject* receiver, std::function<void(Transaction*)> callback);

    XIMSS::PeerStatus status() const { return m_status; }
    // Null if the transaction was created with a null room, so check it before use.
    QSharedPointer<Kestrune::Messenger::Multichat> room() const { return m_room; }

private:
    XIMSS::PeerStatus m_status;
    QSharedPointer<Kestrune::Messenger::Multichat> m_room;
};

// Gives up the user's own membership by setting the affiliation to "none".
class tran_LeaveChatgroup : public Transaction
{
public:
    class OutMsg_LeaveChatgroup : public OutMessageBase
    {
    public:
        OutMsg_LeaveChatgroup(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& clientId);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        // Held as an object because its name is read only when the XML is written.
        QSharedPointer<Kestrune::Messenger::Multichat> m_room;
        QString m_clientId;
    };
    tran_LeaveChatgroup(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& clientId, QObject* receiver,
        std::function<void(Transaction*)> callback);
    QSharedPointer<Kestrune::Messenger::Multichat> room() const { return m_room; }

private:
    QSharedPointer<Kestrune::Messenger::Multichat> m_room;
};

// Keeps neither room nor peer and has no accessors, so a callback that needs them must capture
// them itself.
class tran_InviteToChat : public Transaction
{
public:
    class OutMsg_SendIM : public OutMessageBase
    {
    public:
        OutMsg_SendIM(const QString& room, const QString& invitee);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_room;
        QString m_invitee;
    };
    tran_InviteToChat(QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Peer> peer, QObject* receiver,
        std::function<void(Transaction*)> callback);
};
