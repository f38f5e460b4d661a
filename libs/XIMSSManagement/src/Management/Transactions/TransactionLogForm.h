#pragma once

#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QLatin1String>
#include <QString>

/// Hands the parts of a transaction's log form to @p sink, in order: the request's display name
/// (printableName()), " (", the request id, ", ", the priority's text and ")"; a transaction
/// without a request has an empty name and id. Transaction::toQString() joins them into a
/// QString, and the log lines that name a transaction write them straight into their text.
/// @p sink takes a QString or a QLatin1String.
template <typename Sink>
void writeTransactionLogForm(const Transaction& transaction, Sink&& sink)
{
    const OutMessageBase* request = transaction.outMessage();
    sink(request ? request->printableName() : QString());
    sink(QLatin1String(" ("));
    sink(request ? request->id() : QString());
    sink(QLatin1String(", "));
    sink(Transaction::priorityText(transaction.priority()));
    sink(QLatin1String(")"));
}
