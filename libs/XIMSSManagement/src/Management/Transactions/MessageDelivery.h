#pragma once

// How the catalogue's transactions hand the messages of their request to
// their callers' callbacks.

#include "Transactions/InMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>

namespace MessageDelivery {

/// Calls @p callback with @p message when the message is a @p Message, the
/// callback is set and the transaction's receiver was given and still exists;
/// otherwise the message is dropped. Returns the typed message (null for
/// another class), delivered or not, for what the transaction collects itself.
template <typename Message, typename Callback>
QSharedPointer<Message> deliver(
    const Transaction& transaction, const QSharedPointer<InMessageBase>& message, const Callback& callback)
{
    QSharedPointer<Message> typed = message.template dynamicCast<Message>();
    if (typed && callback && transaction.checkFinishReceiver()) {
        callback(typed);
    }
    return typed;
}

} // namespace MessageDelivery
