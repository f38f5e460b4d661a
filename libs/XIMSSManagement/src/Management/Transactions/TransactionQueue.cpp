/*
 * Lets one transaction at a time through to m_start. Enqueueing and finishing both end in
 * startNext(), which does nothing while m_current is set, so the line moves on when the owner
 * reports the current transaction finished.
 */
#include "Transactions/TransactionQueue.h"

#include <LibAssertion/Assert.h>

TransactionQueue::TransactionQueue(Starter start)
    : m_start(std::move(start))
{
}

void TransactionQueue::enqueueTransaction(Transaction* transaction)
{
    LibAssertion::Assert(static_cast<bool>(m_start), "_agent", LIBASSERTION_LOCATION);
    m_waiting.append(transaction);
    startNext();
}

void TransactionQueue::startNext()
{
    LibAssertion::Assert(static_cast<bool>(m_start), "_agent", LIBASSERTION_LOCATION);
    if (m_current != nullptr || m_waiting.isEmpty() || !m_start) {
        return;
    }
    // Set before the call, so that a starter which finishes the transaction at once finds it as
    // the current one in finishTransaction().
    m_current = m_waiting.takeFirst();
    m_start(m_current);
}

void TransactionQueue::finishTransaction(Transaction* transaction)
{
    LibAssertion::Assert(static_cast<bool>(m_start), "_agent", LIBASSERTION_LOCATION);
    // A late report for a transaction forgotten by clear() does not match and leaves the newer
    // current one in place.
    if (transaction == m_current) {
        m_current = nullptr;
    }
    startNext();
}

void TransactionQueue::clear()
{
    m_waiting.clear();
    m_current = nullptr;
}
