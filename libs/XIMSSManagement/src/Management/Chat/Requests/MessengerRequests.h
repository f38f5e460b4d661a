#pragma once

// The requests of the first-generation messenger that carry "sendIM" (a message, a typing
// state, a room subject, the withdrawal of a room invitation), the kick of a room member and
// the destruction of a room ("iqSend" with XEP-0045 admin and owner queries).

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QString>
#include <functional>

/// The typing state sent to a partner; any other value is written as "paused".
enum class ImState : qint32 { Composing = 0, Paused = 1, Active = 2, Gone = 3 };

namespace MucNamespaces {
extern const char Admin[]; ///< "http://jabber.org/protocol/muc#admin"
extern const char Owner[]; ///< "http://jabber.org/protocol/muc#owner"
extern const char User[]; ///< "http://jabber.org/protocol/muc#user"
} // namespace MucNamespaces

/// "sendIM" (High) of one message: "peer", "type" ("groupchat" or "chat") and "body".
class tran_SendIM : public Transaction
{
public:
    class OutMsg_SendIM : public OutMessageBase
    {
    public:
        OutMsg_SendIM(const QString& peer, const QString& text, bool groupChat);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_peer;
        QString m_text;
        bool m_groupChat;
    };

    tran_SendIM(const QString& peer, const QString& text, bool groupChat, QObject* receiver,
        std::function<void(Transaction*)> callback);
};

/// Withdraws the invitation of a user who never joined: a room message "#cmd: decline" and
/// the address in double quotes.
class tran_KickNotMember : public tran_SendIM
{
public:
    tran_KickNotMember(
        const QString& room, const QString& address, QObject* receiver, std::function<void(Transaction*)> callback);
};

/// "sendIM" of a typing state: "peer", "type" = "groupchat" only for a room, and one empty
/// child named after the state.
class tran_SendIMState : public Transaction
{
public:
    class OutMsg_SendIMState : public OutMessageBase
    {
    public:
        OutMsg_SendIMState(const QString& peer, ImState state, bool groupChat);
        void applyToXML(XMLNode element) const override;
        static const char* stateElement(ImState state);

    private:
        QString m_peer;
        ImState m_state;
        bool m_groupChat;
    };

    tran_SendIMState(const QString& peer, ImState state, bool groupChat);
};

/// "sendIM" of a room subject: "peer", "type" = "groupchat" and "subject".
class tran_SetChatSubject : public Transaction
{
public:
    class OutMsg_SetChatGroup : public OutMessageBase
    {
    public:
        OutMsg_SetChatGroup(const QString& peer, const QString& subject);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_peer;
        QString m_subject;
    };

    tran_SetChatSubject(
        const QString& peer, const QString& subject, QObject* receiver, std::function<void(Transaction*)> callback);
};

/// "iqSend" (High) taking a member's membership away: an admin query with the member's
/// nickname and affiliation "none".
class tran_KickMember : public Transaction
{
public:
    class OutMsg_KickMember : public OutMessageBase
    {
    public:
        OutMsg_KickMember(const QString& peer, const QString& nick);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QString m_peer;
        QString m_nick;
    };

    tran_KickMember(const QString& room, const QString& nick);
};

/// "iqSend" (High) destroying a room the user owns: an owner query with "destroy".
class tran_RemoveServerChats : public Transaction
{
public:
    class OutMsg_RemoveServerChats : public OutMessageBase
    {
    public:
        explicit OutMsg_RemoveServerChats(const QString& peer);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QString m_peer;
    };

    tran_RemoveServerChats(const QString& peer, QObject* receiver, FinishCallback callback);
    QString peer() const { return m_peer; }

private:
    QString m_peer;
};
