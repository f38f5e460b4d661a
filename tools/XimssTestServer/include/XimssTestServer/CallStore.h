#pragma once

#include "XimssTestServer/XmlElement.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <QVector>

#include <memory>

namespace XimssTest {

class MediaRelay;

/// One record of an account's call log, as "balance" with "op" = "calllog" lists it.
struct CallLogRecord
{
    QString callId;
    QString peer; ///< the other side's address ("To")
    QString realName;
    bool incoming = false; ///< "direction" "inp", else "out"
    QDateTime started;
    QDateTime connected; ///< invalid when nobody answered
    QDateTime disconnected;
    QString dialogError; ///< "486 Busy Here" and the like; empty for a call that was answered
    QString dialogApp; ///< the server application that took the call; empty for a person
};

/// One leg of a call: a session and the name its requests give the leg.
struct CallLegRef
{
    QString sessionId;
    QString leg;

    bool operator==(const CallLegRef& other) const { return sessionId == other.sessionId && leg == other.leg; }
};

/// A call between two accounts' sessions, from "callStart" to its end.
struct ServerCall
{
    QString callId;
    QString callerLogin;
    QString calleeLogin;
    CallLegRef caller;
    /// The callee's sessions that ring (callIncoming sent); the first to accept takes the call.
    QVector<CallLegRef> ringing;
    CallLegRef answered; ///< empty until a callee session accepts
    XmlElement offer; ///< the caller's "sdp"
    QDateTime started;
    QDateTime connected;
    /// The leg that sent a "callUpdate" still waiting for its answer; empty when none.
    CallLegRef updateFrom;
    /// When a call that still rings ends with 408; invalid for calls that never ring.
    QDateTime ringsUntil;

    bool isConnected() const { return !answered.sessionId.isEmpty(); }
};

/// The server's call control: the sessions' calls and the accounts' call logs. The fixture
/// peers "echo" (answers with the caller's own media, so its media come back), "busy"
/// (486) and "silent" (rings and never answers) stand for callees without sessions.
struct CallStore
{
    /// The calls under way by call id.
    QMap<QString, ServerCall> calls;
    /// Each account's call log by login, oldest first.
    QMap<QString, QVector<CallLogRecord>> logs;
    int nextCall = 1;
    /// This run's mark in every call id (and so in every callee's leg): a server restarted on
    /// a kept state never hands out a leg of a call of its run before, which a client may
    /// still hold.
    QString runMark = QUuid::createUuid().toString(QUuid::Id128).left(8);
    /// How long a call rings before it ends with 408 (the fixture's "calls" "ringTimeoutMs").
    int ringTimeoutMs = 60000;
    /// When set, the calls between accounts send their media through it (see MediaRelay.h).
    std::shared_ptr<MediaRelay> relay;

    /// The call that the session's leg belongs to, or null.
    ServerCall* findByLeg(const QString& sessionId, const QString& leg);
    /// Fills @p login's call log with @p count generated records (the same for the same
    /// seed), ending at @p end and a minute apart, a third of them missed.
    void generateLog(const QString& login, int count, const QDateTime& end, quint32 seed = 1);
    /// Whether a call rings with a time-out (so that the server's clock has work).
    bool hasRingingCalls() const;
};

} // namespace XimssTest
