/*
 * Turns a failed server transaction into an exception of a matching class, so that callers can
 * catch it by type. Both SetPromiseException overloads end in ReportXimssFailure, which looks up
 * the request name and response text in a fixed table and stores the exception on the future.
 */
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"

#include <functional>

namespace TasksUi {

namespace {

struct TypedFailure
{
    // Both strings are borrowed, not copied; the table passes string literals, which live as long
    // as the program.
    const char* request;
    const char* text;
    std::function<void(QFutureInterfaceBase&, const TransactionErrorInfo&)> report;
};

// E is fixed here for each row, so the walk over the table needs no knowledge of the classes. E
// must be constructible from a TransactionErrorInfo.
template <typename E>
TypedFailure failure(const char* request, const char* text)
{
    return { request, text,
        [](QFutureInterfaceBase& future, const TransactionErrorInfo& error) { future.reportException(E(error)); } };
}

// Walked top to bottom; the first row whose request and text both match gives the class.
const std::vector<TypedFailure>& typedFailures()
{
    using namespace Exceptions;
    // Built once, on the first call. The request is part of the key because texts repeat: "mailbox
    // is in use" stands for one class under MailboxRemove and another under MailboxRename.
    static const std::vector<TypedFailure> table {
        failure<CalendarCancel::IllegalParameter>("CalendarCancel", "illegal command parameter"),
        failure<CalendarClose::CalendarIsNotOpen>("CalendarClose", "calendar has not been opened"),
        failure<CalendarOpen::CalendarIsOpen>("CalendarOpen", "calendar has already been opened"),
        failure<CalendarOpen::MailboxDoesNotExist>("CalendarOpen", "mailbox does not exist"),
        failure<MailboxCreate::IllegalMailboxName>("MailboxCreate", "illegal mailbox name"),
        failure<MailboxCreate::MailboxExists>("MailboxCreate", "mailbox with this name already exists"),
        failure<MailboxCreate::MailboxLimit>("MailboxCreate", "no more mailboxes can be created in this account"),
        failure<MailboxRemove::MailboxIsInUse>("MailboxRemove", "mailbox is in use"),
        failure<MailboxRename::IllegalMailboxName>("MailboxRename", "illegal mailbox name"),
        failure<MailboxRename::MailboxExists>("MailboxRename", "mailbox with this name already exists"),
        failure<MailboxRename::MailboxIsInUse>("MailboxRename", "mailbox is in use"),
    };
    return table;
}

} // namespace

void ReportXimssFailure(QFutureInterfaceBase& future, const TransactionErrorInfo& error)
{
    const QString name = error.name();
    const QString text = error.responseText();
    for (const TypedFailure& row : typedFailures()) {
        if (name.compare(QLatin1String(row.request), Qt::CaseInsensitive) == 0
            && text.compare(QLatin1String(row.text), Qt::CaseInsensitive) == 0) {
            row.report(future, error);
            return;
        }
    }
    // Reached when no row fits both parts. "Mailbox is in use" from MailboxRename matches its row
    // despite the capital, but the same text from CalendarOpen, or with a full stop added, ends
    // here.
    future.reportException(Exceptions::XimssOperationException(error));
}

void SetPromiseException(LibCore::QPromise<void>& promise, const TransactionErrorInfo& error)
{
    ReportXimssFailure(promise.futureInterface(), error);
}

void SetPromiseException(LibCore::QPromise<void>& promise, Transaction* transaction)
{
    SetPromiseException(promise, TransactionErrorInfo(transaction));
}

} // namespace TasksUi
