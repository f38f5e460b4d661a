#pragma once

// An account's agent for tests that reach into the requests it starts (to withdraw one while
// its answer is held, say).

#include "Agent/XIMSSAgent.h"
#include "Transactions/Transaction.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

#include <functional>

namespace AgentTest {

/// The account's agent, handing each request it starts to a test's hook first (on the thread
/// that starts it; the hook must not keep a request past its answer).
class HookedAgent : public Kestrune::Environment::XIMSSAgent
{
public:
    using XIMSSAgent::XIMSSAgent;
    /// The agent's threads end before the hook goes: the worker may be calling it.
    ~HookedAgent() override { endThreads(); }
    void startTransaction(Transaction* transaction) override
    {
        if (beforeStart) {
            beforeStart(transaction);
        }
        XIMSSAgent::startTransaction(transaction);
    }
    /// Set before the agent signs in.
    std::function<void(Transaction*)> beforeStart;
};

/// Holds on to the requests named @p name that @p agent starts from now on, so that a test can
/// withdraw one while the server keeps its answer back (a hold fault). Lives no longer than the
/// agent's hook is set: its destructor clears the hook.
class StartedRequests
{
public:
    StartedRequests(HookedAgent& agent, const QString& name)
        : m_agent(agent)
    {
        m_agent.beforeStart = [this, name](Transaction* transaction) {
            if (transaction->outMessageName() == name) {
                QMutexLocker locker(&m_lock);
                m_started << transaction;
            }
        };
    }
    ~StartedRequests() { m_agent.beforeStart = nullptr; }
    StartedRequests(const StartedRequests&) = delete;
    StartedRequests& operator=(const StartedRequests&) = delete;

    /// How many have started.
    int count() const
    {
        QMutexLocker locker(&m_lock);
        return m_started.size();
    }
    /// Withdraws the first one (its answer must still be held, so that it is alive).
    void cancelFirst()
    {
        QMutexLocker locker(&m_lock);
        if (!m_started.isEmpty()) {
            m_started.first()->cancel();
        }
    }

private:
    HookedAgent& m_agent;
    mutable QMutex m_lock;
    QList<Transaction*> m_started;
};

} // namespace AgentTest
