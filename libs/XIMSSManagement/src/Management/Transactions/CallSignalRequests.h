#pragma once

// Binding the connection for real-time signals, and the call log read from
// the server's billing data.

#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Calls/SDPObject.h"

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerCallSignalMessages(InMessageStorage& storage);

/// "signalBind" (High): binds the connection for signals, presence and
/// instant messages, optionally announcing the local session description.
class tran_SignalBind : public Transaction
{
public:
    /// Written whole: "id", "deviceName" (also when empty), "presence"="yes",
    /// "readIM"="1", "mode"="kill" only with the kill flag, then the session
    /// description only when it is valid.
    class OutMsg_SignalBind : public OutMessageBase
    {
    public:
        OutMsg_SignalBind(const QString& deviceName, bool kill, const SDPObject& sdp = SDPObject());
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QString m_deviceName;
        bool m_kill;
        SDPObject m_sdp;
    };

    tran_SignalBind(const QString& deviceName, bool kill, QObject* receiver, FinishCallback finish);
    tran_SignalBind(
        const QString& deviceName, bool kill, const SDPObject& sdp, QObject* receiver, FinishCallback finish);

    SDPObject localSdp() const { return m_localSdp; }

private:
    SDPObject m_localSdp;
};

/// "signalUnbind": the element with "id" only.
class OutMsg_SignalUnbind : public OutMessageBase
{
public:
    OutMsg_SignalUnbind();
};

/// "balance" asking for the call log: the children "subKey" with "key" = "op"
/// ("calllog"), "timeFrom" (only with a valid start time), "timeTill" and
/// "limit", in this order; times as "yyyyMMddThhmmss" in their own time spec.
class OutMsg_BalanceCallLog : public OutMessageBase
{
public:
    /// The calls up to @p end; no "timeFrom".
    OutMsg_BalanceCallLog(const QDateTime& end, int limit);
    OutMsg_BalanceCallLog(const QDateTime& start, const QDateTime& end, int limit);
    void applyToXML(XMLNode element) const override;

private:
    QDateTime m_start;
    QDateTime m_end;
    int m_limit;
};

/// "balanceData": the call log. Data type 9 once a call log was read; the
/// calls handled by a server application are left out.
class InMsg_BalanceData : public InMessageBase
{
public:
    /// The most entries for which room is made ahead of reading: the announced
    /// count comes from the server and must not size an allocation unchecked.
    static constexpr int MaxReservedCalls = 1024;

    explicit InMsg_BalanceData(const QString& id);
    /// An "amount" of 0 stops the reading at once (data type 0, no calls).
    void fillFrom(XMLNode element) override;

    int dataType() const { return m_dataType; }
    QList<QSharedPointer<CallHistoryEntry>> calls() const { return m_calls; }

private:
    int m_dataType = 0;
    QList<QSharedPointer<CallHistoryEntry>> m_calls;
};
