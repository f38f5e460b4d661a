#pragma once

#include "Types/Agent/XIMSSX2Auth.h"

#include <QObject>
#include <QString>

#include <atomic>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace XIMSS {

/// Drives one two-factor login on an account's agent: starts the chosen method, submits the
/// code the user typed (five attempts), relays the server's asynchronous confirmation and
/// ends the half-open session when the user gives up. Its completions run on the agent's
/// background worker; its signals reach forms on other threads queued.
class X2AuthManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxSecretAttempts = 5;

    X2AuthManager(Kestrune::Environment::XIMSSAgent* agent, const X2Auth& x2Auth, QObject* parent);

    X2Auth x2Auth() const { return _x2Auth; }
    /// The attempts left.
    int secretEnterCount() const { return m_attemptsLeft.load(); }

    /// Asks the server to start the method @p type with its destination at @p addressIndex.
    void startAuth(const QString& type, int addressIndex);
    /// Submits a code.
    void sendSecret(const QString& secret);
    /// Ends the session that waits for the second factor.
    void resetSession();

    /// The completion of every request this manager starts.
    void onInternalTransactionFinished(Transaction* transaction);

Q_SIGNALS:
    void authorized();
    void needSecret(const QString& type, int addressIndex);
    void incorrectSecret(int attemptsRemaining);
    void serverError(const QString& errorText);

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    const X2Auth _x2Auth;
    std::atomic_int m_attemptsLeft { MaxSecretAttempts };
};

} // namespace XIMSS
