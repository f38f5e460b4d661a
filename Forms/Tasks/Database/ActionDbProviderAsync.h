#pragma once

// A pending-action table reached from the GUI thread: every access runs as a job on the
// task module's pool (one thread that never expires) and comes back as a QFuture. The table
// provider and its connection are made by the first job and used only on that thread.
//
// The jobs hold the table through shared state, so a job still queued when this object goes
// away finds its table alive; the table itself is released by a last job on the pool thread,
// where its connection belongs.

#include "Database/DatabaseUtils.h"
#include "Database/OfflineChangeReplay.h"
#include "Forms/Tasks/Database/ActionDbProviders.h"
#include "Forms/Tasks/Database/PoolJob.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QThreadPool>

#include <memory>

namespace TasksUi {

template <typename Provider, typename Payload>
class ActionDbProviderAsync
{
public:
    /// Queues the job that opens this thread's connection and creates the table when it is
    /// missing, and returns at once. With a null @p pool nothing ever runs.
    ActionDbProviderAsync(const QSqlDatabase& database, QThreadPool* pool)
        : m_pool(pool)
        , m_state(std::make_shared<State>())
    {
        RunOnPool(m_pool, [state = m_state, database]() {
            state->provider = std::make_unique<Provider>(AppUtils::Database::CloneForCurrentThread(database));
            state->provider->prepare();
        });
    }

    ~ActionDbProviderAsync()
    {
        RunOnPool(m_pool, [state = m_state]() { state->provider.reset(); });
    }

    ActionDbProviderAsync(const ActionDbProviderAsync&) = delete;
    ActionDbProviderAsync& operator=(const ActionDbProviderAsync&) = delete;

    /// Finishes once every job queued before it has ended (the pool has one thread), and
    /// carries nothing: for a caller that only waits for the writes it asked for.
    QFuture<void> drained() const
    {
        return RunOnPool(m_pool, []() {});
    }

    /// Every stored payload, in table order; empty when the read failed.
    QFuture<QList<Payload>> select() const
    {
        return RunOnPool(m_pool, [state = m_state]() {
            QList<Payload> payloads;
            if (state->provider) {
                for (const auto& row : state->provider->select()) {
                    payloads.append(*row);
                }
            }
            return payloads;
        });
    }

    /// Writes the payload's row, replacing the row of the same UUID, in one transaction; true
    /// when written. The action's change is already shown in the views (it is applied when the
    /// action is made), so the journal's kill point (OfflineJournal::passKillPoint) falls
    /// between that change and its row.
    QFuture<bool> upsert(const Payload& payload)
    {
        return RunOnPool(m_pool, [state = m_state, payload]() {
            if (!state->provider) {
                return false;
            }
            return OfflineJournal::commitTogether(state->provider->database(), [&]() {
                OfflineJournal::passKillPoint();
                return state->provider->replace(QSharedPointer<Payload>::create(payload));
            });
        });
    }

    /// Deletes the row of the payload's UUID; true when the statement ran, also when no row
    /// matched.
    QFuture<bool> remove(const Payload& payload)
    {
        return RunOnPool(m_pool, [state = m_state, payload]() {
            return state->provider && state->provider->remove(QSharedPointer<Payload>::create(payload));
        });
    }

private:
    struct State
    {
        std::unique_ptr<Provider> provider;
    };

    QThreadPool* m_pool;
    std::shared_ptr<State> m_state;
};

using AcceptActionDbProviderAsync = ActionDbProviderAsync<AcceptActionDbProvider, AcceptActionPayload>;
using CancelActionDbProviderAsync = ActionDbProviderAsync<CancelActionDbProvider, CancelActionPayload>;
using DeclineActionDbProviderAsync = ActionDbProviderAsync<DeclineActionDbProvider, DeclineActionPayload>;
using MoveActionDbProviderAsync = ActionDbProviderAsync<MoveActionDbProvider, MoveActionPayload>;
using PublishActionDbProviderAsync = ActionDbProviderAsync<PublishActionDbProvider, PublishActionPayload>;

} // namespace TasksUi
