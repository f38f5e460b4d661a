#pragma once

#include "Agent/AgentManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSharedPointer>
#include <functional>

/// Asks a server for password-recovery instructions before any login, trying one port after
/// another the way the connection layer looks for a server: every TLS candidate before any
/// plain one, and once a TLS candidate answered at all (a certificate it does not accept, a
/// handshake met with plain HTTP, any reply), no plain candidate is tried, so the request
/// never goes out in the clear after the server was seen on TLS.
class RecoveryProbe
{
public:
    using Attempt = QPair<int, bool>; ///< port, TLS

    /// The outcome of one attempt and whether anything answered on its port.
    struct AttemptResult
    {
        AgentManager::RecoveryError result = AgentManager::UnknownError;
        bool answered = false;
    };
    /// One request on the port and TLS flag set in the record.
    using Request = std::function<AttemptResult(QSharedPointer<XIMSSConnectionInfo>)>;

    /// The attempts for a host text: its port with TLS then without, or the connection
    /// layer's default list, TLS candidates first.
    static QList<Attempt> attemptsFor(const QString& hostText);
    /// Runs the attempts in order until a definite answer; the last result counts.
    static AgentManager::RecoveryError run(
        QSharedPointer<XIMSSConnectionInfo> info, const QList<Attempt>& attempts, const Request& request);
    /// One "recoverPassword" request on the record's port, waited for in a local event loop.
    static AttemptResult sendRequest(QSharedPointer<XIMSSConnectionInfo> info);
};
