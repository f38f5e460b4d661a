#pragma once

// The task bridges of the signed-in accounts: one per account whose agent holds a task
// manager, made when the account appears and deleted when it goes. Each bridge runs its
// database work on a pool of one thread of its own, so that every table connection stays on
// that thread.
//
// Threads: the GUI thread.

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QThreadPool;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace TasksUi {

class TaskManagerBridge;

class TaskBridges : public QObject
{
    Q_OBJECT

public:
    /// Makes the bridges of the accounts already known and follows the account registry.
    explicit TaskBridges(QObject* parent = nullptr);
    ~TaskBridges() override;

    /// The bridge of the account with that peer address; null when it has none.
    TaskManagerBridge* bridge(const QString& peer) const;
    /// The bridge of the first account that has one; null when none has.
    TaskManagerBridge* firstBridge() const;

Q_SIGNALS:
    /// The overdue tasks of all accounts changed in number.
    void overdueCountChanged(qint64 count);
    /// @p bridge is about to be deleted with its account: whoever shows it lets go now.
    void bridgeAboutToBeRemoved(TasksUi::TaskManagerBridge* bridge);
    /// A bridge was made or deleted.
    void bridgesChanged();

private:
    struct Entry;

    void addAgent(Kestrune::Environment::XIMSSAgent* agent);
    void removeAgent(const QString& peer);
    void reportOverdue();

    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace TasksUi
