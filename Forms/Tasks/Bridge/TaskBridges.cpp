/*
 * Keeps one task bridge for each agent that has a task manager, following the agent manager's
 * added and removed signals. Each entry ties an agent to its bridge and a private thread pool.
 * Changes in a bridge's task list lead to a new overdue total across the entries.
 */
#include "Forms/Tasks/Bridge/TaskBridges.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Tasks/TaskManager.h"

#include <QPointer>
#include <QThreadPool>

namespace TasksUi {

struct TaskBridges::Entry
{
    // Turns null when the agent is deleted elsewhere, so test it before use.
    QPointer<Kestrune::Environment::XIMSSAgent> agent;
    QThreadPool pool;
    std::unique_ptr<TaskManagerBridge> bridge;

    ~Entry()
    {
        // The bridge was given a pointer to the pool, so it goes first; then the running jobs are
        // awaited.
        bridge.reset();
        pool.waitForDone();
    }
};

// Signals emitted while the existing agents are added reach no listener yet, so the creator has to
// query the bridges itself.
TaskBridges::TaskBridges(QObject* parent)
    : QObject(parent)
{
    AgentManager* agents = AgentManager::instance();
    for (Kestrune::Environment::XIMSSAgent* agent : agents->getAgents()) {
        addAgent(agent);
    }
    connect(agents, &AgentManager::agentAdded, this, &TaskBridges::addAgent);
    connect(agents, &AgentManager::agentRemoved, this, &TaskBridges::removeAgent);
}

TaskBridges::~TaskBridges() = default;

TaskManagerBridge* TaskBridges::bridge(const QString& peer) const
{
    for (const auto& entry : m_entries) {
        if (entry->agent && entry->agent->peer().compare(peer, Qt::CaseInsensitive) == 0) {
            return entry->bridge.get();
        }
    }
    return nullptr;
}

TaskManagerBridge* TaskBridges::firstBridge() const
{
    // First means earliest added among those still present.
    return m_entries.empty() ? nullptr : m_entries.front()->bridge.get();
}

void TaskBridges::addAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    auto* manager = agent ? agent->getPlugin<Tasks::TaskManager>() : nullptr;
    if (!manager) {
        return;
    }
    for (const auto& entry : m_entries) {
        // An agent announced twice keeps its one bridge.
        if (entry->agent == agent) {
            return;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->agent = agent;
    entry->pool.setMaxThreadCount(1);
    // A negative timeout keeps the idle thread alive; otherwise a later job could run on a new
    // thread, away from its table connections.
    entry->pool.setExpiryTimeout(-1);
    entry->bridge = std::make_unique<TaskManagerBridge>(manager, &entry->pool);
    connect(entry->bridge.get(), &TaskManagerBridge::taskListUpdate, this, &TaskBridges::reportOverdue);
    m_entries.push_back(std::move(entry));
    Q_EMIT bridgesChanged();
}

void TaskBridges::removeAgent(const QString& peer)
{
    // The agent may be gone already; its bridge goes with it.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const auto& agent = (*it)->agent;
        if (!agent || agent->peer().compare(peer, Qt::CaseInsensitive) == 0) {
            // Emitted before the erase, while the pointer is still valid. Slots must not add or
            // remove entries, as the loop's iterator is live.
            Q_EMIT bridgeAboutToBeRemoved((*it)->bridge.get());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    Q_EMIT bridgesChanged();
    reportOverdue();
}

// Recounts from zero, so a removed account drops out of the total.
void TaskBridges::reportOverdue()
{
    qint64 count = 0;
    for (const auto& entry : m_entries) {
        count += entry->bridge->overdueCount();
    }
    Q_EMIT overdueCountChanged(count);
}

} // namespace TasksUi
