#pragma once

// Stand-in of the process-wide agent manager, reduced to what the shared widgets
// need: the current agent and the two signals about agents. The accounts
// subsystem provides the full manager (accounts database, one agent per account).

#include "Agent/XIMSSAgent.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>

/// The owner of all account agents and of the current account. GUI thread.
class AgentManager : public QObject
{
    Q_OBJECT

public:
    static AgentManager* instance()
    {
        static AgentManager* manager = new AgentManager;
        return manager;
    }

    /// The current account's agent; null when no account is current.
    Kestrune::Environment::XIMSSAgent* getCurrentAgent() const { return m_agents.value(m_currentPeer).data(); }
    QString getCurrentAgentPeer() const { return m_currentPeer; }

    /// Makes the account with that peer current; nothing when unknown or already current.
    void setCurrentAgentPeer(const QString& peer)
    {
        if (peer == m_currentPeer || !m_agents.contains(peer))
            return;
        m_currentPeer = peer;
        Q_EMIT currentAgentChanged(peer);
    }

    /// Registers an account's agent (the manager does not own it) and emits agentAdded().
    void addAgent(const QString& peer, Kestrune::Environment::XIMSSAgent* agent)
    {
        m_agents.insert(peer, agent);
        Q_EMIT agentAdded(agent);
    }

Q_SIGNALS:
    void agentAdded(Kestrune::Environment::XIMSSAgent* agent);
    void currentAgentChanged(const QString& name);

private:
    AgentManager() = default;

    QMap<QString, QPointer<Kestrune::Environment::XIMSSAgent>> m_agents;
    QString m_currentPeer;
};
