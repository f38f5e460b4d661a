#pragma once

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QLatin1String>
#include <QString>

/// Calls @p write once with the parts of a transaction's log form as its arguments, in order:
/// the request's display name (printableName()), " (", the request id, ", ", the priority's text
/// and ")"; a transaction without a request has an empty name and id. For writers that size
/// their text once for all the parts. Returns what @p write returns.
template <typename Write>
decltype(auto) withTransactionLogForm(const Transaction& transaction, Write&& write)
{
    const OutMessageBase* request = transaction.outMessage();
    return write(request ? request->printableName() : QString(), QLatin1String(" ("),
        request ? request->id() : QString(), QLatin1String(", "), Transaction::priorityText(transaction.priority()),
        QLatin1String(")"));
}

/// Hands the parts of a transaction's log form (see withTransactionLogForm()) to @p sink one at
/// a time. Transaction::toQString() joins them into a QString. @p sink takes a QString or a
/// QLatin1String.
template <typename Sink>
void writeTransactionLogForm(const Transaction& transaction, Sink&& sink)
{
    withTransactionLogForm(transaction, [&sink](const auto&... parts) { (sink(parts), ...); });
}
