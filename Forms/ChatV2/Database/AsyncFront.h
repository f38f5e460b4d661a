#pragma once

// The core of every asynchronous front of the chat database: the worker pool and the state
// that the front's tasks share with it.
//
// The state (the providers of one front) is built by the front's first task on the pool's one
// thread, on that thread's clone of the connection, and used only there. Tasks hold the state
// themselves, never the front, so a task still queued when its front is destroyed finds its
// providers alive; the release is one more task behind every task the front queued, which
// deletes the providers on the worker, where their connection belongs.
//
// Without a pool (or once it is gone) nothing runs: every future is cancelled and finished at
// once.

#include "Database/DatabaseUtils.h"
#include "LibCore/RunOnPool.h"

#include <QFuture>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace ChatDatabase {

template <typename State>
class AsyncFront
{
public:
    /// Queues @p setUp(state, clone): the clone is the worker thread's own connection.
    template <typename SetUp>
    AsyncFront(const QSqlDatabase& database, QThreadPool* pool, SetUp setUp)
        : m_pool(pool)
        , m_state(std::make_shared<State>())
    {
        LibCore::RunOnPool(m_pool, [state = m_state, database, setUp]() mutable {
            setUp(*state, AppUtils::Database::CloneForCurrentThread(database));
        });
    }

    AsyncFront(const AsyncFront&) = delete;
    AsyncFront& operator=(const AsyncFront&) = delete;

    /// Queues @p job(state) and returns the future of its result; the arguments are copied
    /// into the job by the caller's lambda.
    template <typename Job>
    auto run(Job job) const -> QFuture<std::invoke_result_t<Job&, State&>>
    {
        return LibCore::RunOnPool(m_pool, [state = m_state, job]() mutable { return job(*state); });
    }

    /// Queues the release of the providers behind every task queued so far; with
    /// @p cancelRunning the connection's driver is first asked to stop a running statement.
    /// The release runs on the worker itself, so no statement of this front's tasks can be
    /// running then; the fronts of the chat database release without it.
    void release(bool cancelRunning)
    {
        LibCore::RunOnPool(m_pool, [state = m_state, cancelRunning]() {
            if (cancelRunning) {
                const QSqlDatabase database = state->database();
                if (database.isValid() && database.driver()) {
                    database.driver()->cancelQuery();
                }
            }
            state->reset();
        });
    }

    QThreadPool* pool() const { return m_pool; }

private:
    /// A front may outlive the pool (a removed chat's front goes once its last task is answered,
    /// from the event loop): with the pool gone its tasks are cancelled, like without a pool.
    QPointer<QThreadPool> m_pool;
    std::shared_ptr<State> m_state;
};

/// The state of a front over one provider.
template <typename Provider>
struct SingleProvider
{
    std::unique_ptr<Provider> provider;

    QSqlDatabase database() const { return provider ? provider->database() : QSqlDatabase(); }
    void reset() { provider.reset(); }
};

/// A front over one provider built from the worker's connection (and, for the tables of one
/// chat, the chat name) and prepared at once.
template <typename Provider>
class SingleProviderFront
{
public:
    explicit SingleProviderFront(const QSqlDatabase& database, QThreadPool* pool)
        : m_core(database, pool, [](SingleProvider<Provider>& state, const QSqlDatabase& clone) {
            state.provider = std::make_unique<Provider>(clone);
            state.provider->prepare();
        })
    {
    }
    SingleProviderFront(const QSqlDatabase& database, const QString& chatName, QThreadPool* pool)
        : m_core(database, pool, [chatName](SingleProvider<Provider>& state, const QSqlDatabase& clone) {
            state.provider = std::make_unique<Provider>(chatName, clone);
            state.provider->prepare();
        })
    {
    }

    /// Queues @p job(provider); a provider that could not be built gives @p fallback.
    template <typename Job, typename R = std::invoke_result_t<Job&, Provider&>>
    QFuture<R> run(Job job, R fallback = R()) const
    {
        return m_core.run([job, fallback](SingleProvider<Provider>& state) mutable -> R {
            return state.provider ? job(*state.provider) : fallback;
        });
    }

    void release(bool cancelRunning) { m_core.release(cancelRunning); }

private:
    AsyncFront<SingleProvider<Provider>> m_core;
};

} // namespace ChatDatabase
