#pragma once

#include <QList>

#include <functional>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A private first-in, first-out line in front of the account's transaction
/// manager for a reader whose requests depend on each other: one transaction
/// is started, the others wait until the owner reports the current one finished.
///
/// The queue owns no transaction: a started one belongs to the manager, a
/// waiting one stays the caller's. It has no lock; its owner calls it under
/// the owner's own lock.
class TransactionQueue
{
public:
    using Starter = std::function<void(Transaction*)>;

    /// Starts the transactions through @p agent's startTransaction(); the agent
    /// must not be null. (A template so that this header needs no agent: the
    /// call is compiled where the caller has the agent's class.)
    template <typename Agent = Kestrune::Environment::XIMSSAgent>
    explicit TransactionQueue(Agent* agent)
        : TransactionQueue(agent ? Starter([agent](Transaction* t) { agent->startTransaction(t); }) : Starter())
    {
    }
    /// Starts the transactions through @p start; it must be set.
    explicit TransactionQueue(Starter start);

    TransactionQueue(const TransactionQueue&) = delete;
    TransactionQueue& operator=(const TransactionQueue&) = delete;

    /// Appends @p transaction and starts it when nothing is current.
    void enqueueTransaction(Transaction* transaction);
    /// Starts the first waiting transaction when nothing is current.
    void startNext();
    /// Called by the owner from the finish callback (success or failure): clears
    /// the current transaction when it is @p transaction, then starts the next.
    void finishTransaction(Transaction* transaction);
    /// Forgets the waiting and the current transactions without deleting or
    /// completing anything (the owner calls it when the account disconnects).
    void clear();

    Transaction* current() const { return m_current; }
    int waitingCount() const { return m_waiting.size(); }

private:
    QList<Transaction*> m_waiting;
    Transaction* m_current = nullptr;
    Starter m_start;
};
