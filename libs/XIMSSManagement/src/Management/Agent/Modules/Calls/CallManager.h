#pragma once

#include "Agent/IBasePlugin.h"
#include "Database/NotificationError.h"
#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Calls/SDPObject.h"
#include "Types/Contacts/Peer.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QStringList>

#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class CallHistoryDbProvider;
class DBErrorInfo;
class QTcpSocket;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The calls plug-in of one account: when the account connects it finds the local address
/// its media use, binds the session for call signalling with everything the client can take
/// in a call, and brings the call history ("CallHistory" of the "calls" database) up to date
/// from the server's call log; it sends the call-control requests of the call window's
/// sessions and turns the server's call events into signals.
///
/// Threads: the plug-in lives on the thread that created it (the agent's), which alone uses
/// its database. The call-control operations may be called from any thread; call events
/// arrive on the account's worker and their signals are emitted there; completions move to
/// the plug-in's thread. No signal is emitted while the plug-in's lock is held, and the
/// address probe runs without it (asynchronously, on the plug-in's thread). Connect the
/// signals queued or automatic.
///
/// A calls database that does not open disables calls for the account: error() tells why,
/// the session is not bound for calls, and every call operation reports the same error.
class CallManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    /// The record limit of every call-log request.
    static constexpr int CallHistoryCount = 50;
    /// How long the address probe waits for the server.
    static constexpr int AddressProbeTimeoutMs = 10000;
    /// How long a call whose update the server answered with an unknown leg (the other side
    /// ended it meanwhile) waits for the server's end message, which carries the other side's
    /// reason, before it is ended here as a hang-up of the other side.
    static constexpr int GoneLegGraceMs = 2000;
    /// How many of the latest ended legs are remembered (see GoneLegGraceMs).
    static constexpr int EndedLegsKept = 32;

    explicit CallManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~CallManager() override;

    void initialize() override { }
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    AgentModules::Module module() const override { return AgentModules::Module::Calls; }
    QSqlDatabase moduleDatabase() const override { return getDbEngine(); }

    /// The account whose calls these are.
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    /// The local media address; null until the account is connected (and after).
    QHostAddress address() const;
    QSqlDatabase getDbEngine() const;
    /// False when the calls database did not open: the account has no calls.
    bool isEnabled() const;
    /// The stored call history, oldest first (on the plug-in's thread).
    QList<QSharedPointer<CallHistoryEntry>> storedHistory() const;
    /// The name the call log gives @p address (the server's name for the person, as the
    /// history lists it), from the latest call with one; empty when none is known. Any thread.
    QString nameInHistory(const QString& address) const;
    /// The connected span in seconds that the call log gives the call @p callId (its
    /// "connected" to its "disconnected"), for calls whose record came in this session;
    /// nullopt while none came or for a call that never connected. Any thread.
    std::optional<qint64> connectedSecondsOf(const QString& callId) const;

    void callStart(const QString& callLeg, const QSharedPointer<Peer>& peer, const SDPObject& sdp);
    void callKill(const QString& callLeg);
    void sendDTMF(const QString& callLeg, SDP::DTMFCode code);
    void callAccept(const QString& callLeg, const SDPObject& sdp);
    void callReject(const QString& callLeg);
    void callReject(const QString& callLeg, SDP::SIPCode code);
    void callUpdate(const QString& callLeg, const SDPObject& sdp);
    void callUpdateAccept(const QString& callLeg, const SDPObject& sdp);
    void callUpdateReject(const QString& callLeg, SDP::SIPCode code);

public Q_SLOTS:
    /// Marks a missed call seen and writes its row.
    void updateCallHistoryEntiryUnseen(const QSharedPointer<CallHistoryEntry>& entry);

Q_SIGNALS:
    void callAccepted(const QString& callLeg);
    void callConnected(const QString& callLeg, const QString& peer, const SDPObject& sdp);
    /// The call leg ended: the server's text and code (200 "Call killed" when it gave none, or
    /// when this side hung up); an empty leg with 503 when the account lost its connection.
    /// An update of a call (sent, accepted or refused) that the server answers with an unknown
    /// leg ends the call too: the server's end message gives the reason, or, when none came
    /// within GoneLegGraceMs, 200 "Call killed".
    void callDisconnected(const QString& callLeg, const QString& errorText, const SDP::SIPCode& signalCode);
    void callProvisioned(const QString& callLeg, const SDPObject& sdp);
    void callIncoming(const QString& callLeg, const QString& peer, const QString& displayName, const SDPObject& sdp);
    void callUpdateRequest(const QString& callLeg, const SDPObject& sdp);
    void callUpdated(const QString& callLeg, const SDPObject& sdp);
    /// The server named the peer of a call leg ("peerName" of its connection or update
    /// message), before the leg's own event; never with an empty name.
    void callPeerNamed(const QString& callLeg, const QString& peerName);
    /// The server's id of the call of a leg ("callId" of its ring or connection message,
    /// which the call log's "Call-ID" gives too), after the leg's own event.
    void callIdentified(const QString& callLeg, const QString& callId);
    void error(const NotificationError& error);
    void callHistoryReceived(const QList<QSharedPointer<CallHistoryEntry>>& list);

private:
    struct Finished;

    void openDatabase();
    void bind(const QHostAddress& address);
    void startTransaction(Transaction* transaction);
    /// The completion of a call-control request: its outcome moves to the plug-in's thread.
    std::function<void(Transaction*)> completion();
    /// The completion of a call-log request, likewise.
    std::function<void(Transaction*)> callLogCompletion();
    /// Sends a call-control request unless calls are disabled (then error()).
    void startCallRequest(Transaction* transaction);
    void onOperationFinished(const Finished& finished);
    /// An update of @p callLeg was answered with an unknown leg: the call ended on the server.
    void endGoneLeg(const QString& callLeg);
    /// Remembers that the call of @p callLeg ended; false when it was known to have ended.
    bool noteEnded(const QString& callLeg);
    bool hasEnded(const QString& callLeg) const;
    void onBalanceLogFinished(const Finished& finished, int dataType, QList<QSharedPointer<CallHistoryEntry>> calls);
    /// Reads the latest calls of the call log; those not stored yet are stored and announced.
    /// The server's log lists a call once it has ended, and its time window goes by start
    /// times: a call that began before a stored one may have ended after it (a held call), so
    /// the request names no start and what is known is told by the calls' ids.
    void refreshCallHistory();
    /// Asks for the newest CallHistoryCount records up to now and @p slackSecs beyond.
    void fetchCallHistory(int slackSecs = 0);
    void insertCallEntries(const QList<QSharedPointer<CallHistoryEntry>>& entries);
    /// Keeps the names of @p entries (oldest first) for nameInHistory().
    void noteHistoryNames(const QList<QSharedPointer<CallHistoryEntry>>& entries);
    /// Keeps the connected spans of @p entries for connectedSecondsOf().
    void noteConnectedSpans(const QList<QSharedPointer<CallHistoryEntry>>& entries);
    QTimeZone accountTimeZone() const;
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& error) const;
    static QString transactionToTrSting(const Transaction* transaction);

    Kestrune::Environment::XIMSSAgent* const m_agent;
    mutable QMutex m_mutex;
    QSqlDatabase m_database;
    std::unique_ptr<CallHistoryDbProvider> m_history;
    bool m_enabled = false;
    NotificationError m_disabledError;
    QHostAddress m_address;
    QPointer<QTcpSocket> m_probe;
    /// The latest legs whose end was announced, newest last (under the lock).
    QStringList m_endedLegs;
    /// The call log's names by lower-case address, of the latest call with one (under the lock).
    QHash<QString, QString> m_historyNames;
    /// connectedSecondsOf() of the latest records that came in (under the lock).
    QHash<QString, qint64> m_connectedSeconds;
};
