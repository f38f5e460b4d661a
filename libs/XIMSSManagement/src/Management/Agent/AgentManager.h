#pragma once

// Stand-in of the process-wide owner of the accounts' agents until the accounts
// area provides it: it only knows which agent is current.

#include <QObject>
#include <QPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The process-wide owner of the agents and of the current account.
class AgentManager : public QObject
{
    Q_OBJECT

public:
    static AgentManager* instance();

    /// The current account's agent; null when no account is current.
    Kestrune::Environment::XIMSSAgent* getCurrentAgent() const;
    void setCurrentAgent(Kestrune::Environment::XIMSSAgent* agent);

private:
    AgentManager() = default;

    QPointer<Kestrune::Environment::XIMSSAgent> m_current;
};
