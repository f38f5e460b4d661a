#pragma once

// The call-control requests of the server's call control and the call-log request. Every
// call-control request is of priority High; the call-log request of Normal. The requests
// check nothing: what they are given is written as it stands.

#include "Transactions/CallSignalRequests.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Calls/SDPObject.h"
#include "Types/Contacts/Peer.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

/// The common writer of the call requests: the element with "id" and the request's
/// attributes in order, then its session description, its text or its text children.
/// An element without children is written in the short form.
class CallRequestMessage : public OutMessageBase
{
public:
    /// When the session description is written: only a valid one, or any that is not
    /// null (the description's writer then refuses an invalid one with its warning).
    enum class SdpRule { WhenValid, UnlessNull };

    void applyToXML(const QString& name, const QString& id, QString& out) const override;

protected:
    explicit CallRequestMessage(const QString& name);
    /// Appends an attribute; one that may be left out is skipped when @p value is empty.
    void addAttribute(const QString& name, const QString& value, bool skipWhenEmpty = false);
    void setSdp(const SDPObject& sdp, SdpRule rule = SdpRule::WhenValid);
    void setText(const QString& text) { m_text = text; }
    /// One text element @p name per non-empty entry of @p texts, in order.
    void setTextChildren(const QString& name, const QStringList& texts);

private:
    QVector<QPair<QString, QString>> m_attributes;
    SDPObject m_sdp;
    SdpRule m_sdpRule = SdpRule::WhenValid;
    QString m_text;
    QString m_childName;
    QStringList m_children;
};

/// "callStart": "callLeg", "peer", "peerName" (when not empty), the description when valid.
class tran_CallStart : public Transaction
{
public:
    class OutMsg_CallStart : public CallRequestMessage
    {
    public:
        OutMsg_CallStart(const QString& callLeg, const QString& peer, const QString& peerName, const SDPObject& sdp);
    };

    tran_CallStart(
        const QString& callLeg, const QString& peer, const SDPObject& sdp, QObject* receiver, FinishCallback finish);
    /// From a contact (which must be set): its address and display name.
    tran_CallStart(const QString& callLeg, const QSharedPointer<Peer>& peer, const SDPObject& sdp, QObject* receiver,
        FinishCallback finish);

    QString callLeg() const { return m_callLeg; }
    SDPObject sdp() const { return m_sdp; }
    /// The contact; null unless built from one.
    QSharedPointer<Peer> peer() const { return m_peer; }
    /// The address given as text; empty when built from a contact.
    QString uri() const { return m_uri; }

private:
    QString m_callLeg;
    SDPObject m_sdp;
    QSharedPointer<Peer> m_peer;
    QString m_uri;
};

/// "callProvision": "callLeg", the description when valid.
class tran_CallProvision : public Transaction
{
public:
    class OutMsg_CallProvision : public CallRequestMessage
    {
    public:
        OutMsg_CallProvision(const QString& callLeg, const SDPObject& sdp);
    };

    tran_CallProvision(const QString& callLeg, QObject* receiver, FinishCallback finish);
    tran_CallProvision(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish);
};

/// "callAccept": "callLeg", the description when valid.
class tran_CallAccept : public Transaction
{
public:
    class OutMsg_CallAccept : public CallRequestMessage
    {
    public:
        OutMsg_CallAccept(const QString& callLeg, const SDPObject& sdp);
    };

    tran_CallAccept(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish);
    tran_CallAccept(const QString& callLeg, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }

private:
    QString m_callLeg;
};

/// "callReject": "callLeg", "signalCode" (603 Decline unless given).
class tran_CallReject : public Transaction
{
public:
    class OutMsg_CallReject : public CallRequestMessage
    {
    public:
        OutMsg_CallReject(const QString& callLeg, SDP::SIPCode code);
    };

    tran_CallReject(const QString& callLeg, SDP::SIPCode code, QObject* receiver, FinishCallback finish);
    tran_CallReject(const QString& callLeg, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }
    SDP::SIPCode code() const { return m_code; }

private:
    QString m_callLeg;
    SDP::SIPCode m_code;
};

/// "callKill": "callLeg".
class tran_CallKill : public Transaction
{
public:
    class OutMsg_CallKill : public CallRequestMessage
    {
    public:
        explicit OutMsg_CallKill(const QString& callLeg);
    };

    tran_CallKill(const QString& callLeg, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }

private:
    QString m_callLeg;
};

/// "callUpdate": "callLeg", "tag" (when not empty), the description when valid.
class tran_CallUpdate : public Transaction
{
public:
    class OutMsg_CallUpdate : public CallRequestMessage
    {
    public:
        OutMsg_CallUpdate(const QString& callLeg, const QString& tag, const SDPObject& sdp);
    };

    tran_CallUpdate(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish);
    tran_CallUpdate(
        const QString& callLeg, const QString& tag, const SDPObject& sdp, QObject* receiver, FinishCallback finish);
    tran_CallUpdate(const QString& callLeg, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }
    SDPObject sdp() const { return m_sdp; }

private:
    QString m_callLeg;
    SDPObject m_sdp;
};

/// "callUpdateAccept": "callLeg", the description unless it is null.
class tran_CallUpdateAccept : public Transaction
{
public:
    class OutMsg_CallUpdateAccept : public CallRequestMessage
    {
    public:
        OutMsg_CallUpdateAccept(const QString& callLeg, const SDPObject& sdp);
    };

    tran_CallUpdateAccept(const QString& callLeg, const SDPObject& sdp, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }
    SDPObject sdp() const { return m_sdp; }

private:
    QString m_callLeg;
    SDPObject m_sdp;
};

/// "callUpdateReject": "callLeg", "signalCode" (488 NotAcceptableHere unless given).
class tran_CallUpdateReject : public Transaction
{
public:
    class OutMsg_CallUpdateReject : public CallRequestMessage
    {
    public:
        OutMsg_CallUpdateReject(const QString& callLeg, SDP::SIPCode code);
    };

    tran_CallUpdateReject(const QString& callLeg, SDP::SIPCode code, QObject* receiver, FinishCallback finish);
    tran_CallUpdateReject(const QString& callLeg, QObject* receiver, FinishCallback finish);

    QString callLeg() const { return m_callLeg; }
    SDP::SIPCode code() const { return m_code; }

private:
    QString m_callLeg;
    SDP::SIPCode m_code;
};

/// "callTransfer": "callLeg", "peer", "otherLeg".
class tran_CallTransfer : public Transaction
{
public:
    class OutMsg_CallTransfer : public CallRequestMessage
    {
    public:
        OutMsg_CallTransfer(const QString& callLeg, const QString& peer, const QString& otherLeg);
    };

    tran_CallTransfer(
        const QString& callLeg, const QString& peer, const QString& otherLeg, QObject* receiver, FinishCallback finish);
};

/// "callRedirect": "callLeg", "fork"="yes" when forking, one "To" per non-empty address.
class tran_CallRedirect : public Transaction
{
public:
    class OutMsg_CallRedirect : public CallRequestMessage
    {
    public:
        OutMsg_CallRedirect(const QString& callLeg, bool fork, const QList<QString>& addresses);
    };

    tran_CallRedirect(
        const QString& callLeg, bool fork, const QList<QString>& addresses, QObject* receiver, FinishCallback finish);
    tran_CallRedirect(
        const QString& callLeg, const QList<QString>& addresses, QObject* receiver, FinishCallback finish);
};

/// "callSendDTMF": "callLeg", the code in decimal as the text.
class tran_CallSendDTMF : public Transaction
{
public:
    class OutMsg_CallSendDTMF : public CallRequestMessage
    {
    public:
        OutMsg_CallSendDTMF(const QString& callLeg, SDP::DTMFCode code);
    };

    tran_CallSendDTMF(const QString& callLeg, SDP::DTMFCode code, QObject* receiver, FinishCallback finish);
};

/// "makeCall": "peer", "callerParams" (also when empty).
class tran_MakeCall : public Transaction
{
public:
    class OutMsg_MakeCall : public CallRequestMessage
    {
    public:
        OutMsg_MakeCall(const QString& peer, const QString& callerParams);
    };

    tran_MakeCall(const QString& peer, const QString& callerParams, QObject* receiver, FinishCallback finish);
    tran_MakeCall(const QString& peer, QObject* receiver, FinishCallback finish);
};

/// The call log ("balance" with "op" = "calllog"), Normal priority. Each "balanceData" that
/// the server sends before its response replaces what an earlier one left; the finish
/// callback reads dataType() (9 for call-log data) and calls().
class tran_BalanceCallLog : public Transaction
{
public:
    using DataCallback = std::function<void(QSharedPointer<InMsg_BalanceData>)>;

    tran_BalanceCallLog(const QDateTime& timeTill, int limit, QObject* receiver, FinishCallback finish);
    tran_BalanceCallLog(
        const QDateTime& timeFrom, const QDateTime& timeTill, int limit, QObject* receiver, FinishCallback finish);
    tran_BalanceCallLog(
        const QDateTime& timeTill, int limit, DataCallback data, QObject* receiver, FinishCallback finish);
    tran_BalanceCallLog(const QDateTime& timeFrom, const QDateTime& timeTill, int limit, DataCallback data,
        QObject* receiver, FinishCallback finish);

    int dataType() const { return m_dataType; }
    QList<QSharedPointer<CallHistoryEntry>> calls() const { return m_calls; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    DataCallback m_data;
    int m_dataType = 0;
    QList<QSharedPointer<CallHistoryEntry>> m_calls;
};
