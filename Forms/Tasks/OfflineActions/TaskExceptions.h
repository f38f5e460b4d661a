#pragma once

// The failures of the task module's asynchronous operations. Each one can be stored in a
// QFuture and thrown again with its exact class, so callers catch them by type after they
// passed through a future or a promise chain.

#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/XimssOperationException.h"
#include <LibCore/QPromise.h>

#include <QException>

class Transaction;

namespace TasksUi {

/// A task asked for by list and message UID, or by object UID, is not stored locally.
class ObjectNotFound : public QException
{
public:
    void raise() const override { throw *this; }
    ObjectNotFound* clone() const override { return new ObjectNotFound(*this); }
};

/// The server's copy of a task did not come back in time after the server took the change.
class TaskNotArrived : public QException
{
public:
    void raise() const override { throw *this; }
    TaskNotArrived* clone() const override { return new TaskNotArrived(*this); }
};

} // namespace TasksUi

// One class per request and server answer that the task module treats apart; all keep the
// error record in their base.
#define MAERLUNE_TYPED_XIMSS_FAILURE(Name)                                                                             \
    class Name : public ::Exceptions::XimssOperationException                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        using XimssOperationException::XimssOperationException;                                                        \
        void raise() const override { throw *this; }                                                                   \
        Name* clone() const override { return new Name(*this); }                                                       \
    };

namespace Exceptions {
namespace CalendarCancel {
MAERLUNE_TYPED_XIMSS_FAILURE(IllegalParameter)
}
namespace CalendarClose {
MAERLUNE_TYPED_XIMSS_FAILURE(CalendarIsNotOpen)
}
namespace CalendarOpen {
MAERLUNE_TYPED_XIMSS_FAILURE(CalendarIsOpen)
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxDoesNotExist)
} // namespace CalendarOpen
namespace MailboxCreate {
MAERLUNE_TYPED_XIMSS_FAILURE(IllegalMailboxName)
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxExists)
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxLimit)
} // namespace MailboxCreate
namespace MailboxRemove {
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxIsInUse)
}
namespace MailboxRename {
MAERLUNE_TYPED_XIMSS_FAILURE(IllegalMailboxName)
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxExists)
MAERLUNE_TYPED_XIMSS_FAILURE(MailboxIsInUse)
} // namespace MailboxRename
} // namespace Exceptions

#undef MAERLUNE_TYPED_XIMSS_FAILURE

namespace TasksUi {

/// Records on @p promise the typed failure that matches the request name and the response
/// text of @p error (both compared whole, letter case ignored), or a plain
/// XimssOperationException when none matches. Does not finish the promise; the first
/// recorded failure stays.
void SetPromiseException(LibCore::QPromise<void>& promise, const TransactionErrorInfo& error);
/// The same for a finished transaction.
void SetPromiseException(LibCore::QPromise<void>& promise, Transaction* transaction);

/// The failure SetPromiseException records, as an exception object (for callers that hold a
/// QFutureInterface of their own).
void ReportXimssFailure(QFutureInterfaceBase& future, const TransactionErrorInfo& error);

} // namespace TasksUi
