/*
 * Keeps the journal of queued changes consistent while they are replayed: which rows may run
 * again, in what order, and how an outcome is booked. The booking functions return false at the
 * first failed step and undo nothing themselves; run as the steps of commitTogether(), that false
 * rolls back the work already done in the transaction.
 */
#include "OfflineChangeReplay.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

OfflineChangeCommand::~OfflineChangeCommand() = default;

namespace OfflineJournal {

namespace {

std::function<void()>& killPoint()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setKillPoint(std::function<void()> hook)
{
    killPoint() = std::move(hook);
}

void passKillPoint()
{
    if (const auto& hook = killPoint()) {
        hook();
    }
}

bool isReplayable(const OfflineChange& change)
{
    const TransactionErrorInfo stored = change.errorInfo();
    // A row with any other stored error is not replayable until that error is replaced.
    return stored.isEmpty() || stored.isBreakNetworkError();
}

void sortInUserOrder(QVector<QSharedPointer<OfflineChange>>& rows)
{
    // Ascending row ids give the order; null pointers count as -1, so ids 7, null, 3 become null,
    // 3, 7. Equal ids keep their order.
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto& left, const auto& right) { return (left ? left->id() : -1) < (right ? right->id() : -1); });
}

bool commitTogether(QSqlDatabase database, const std::function<bool()>& steps, QSqlError* commitError)
{
    if (!database.isValid() || !database.isOpen()) {
        // Without an open connection the steps run with no transaction around them.
        return steps();
    }
    if (!database.transaction()) {
        // BEGIN fails inside a transaction of the caller: the steps join it, behind a savepoint
        // that undoes them alone when they fail.
        QSqlQuery control(database);
        if (!control.exec(QStringLiteral("SAVEPOINT OfflineJournalSteps;"))) {
            return steps();
        }
        const bool done = steps();
        if (!done) {
            control.exec(QStringLiteral("ROLLBACK TO OfflineJournalSteps;"));
        }
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the release is needed
        // after a failure too. After success the changes still depend on the caller's own commit.
        control.exec(QStringLiteral("RELEASE OfflineJournalSteps;"));
        return done;
    }
    if (!steps()) {
        database.rollback();
        return false;
    }
    if (!database.commit()) {
        // The error is saved first because the rollback may replace lastError(). It is handed out
        // only for a failed commit, not for failed steps.
        const QSqlError failure = database.lastError();
        database.rollback();
        if (commitError) {
            *commitError = failure;
        }
        return false;
    }
    return true;
}

bool bookSuccess(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change,
    const std::function<bool()>& markSynced)
{
    // Both statements stay prepared on the connection: a replay books hundreds of rows.
    if (!journal.removeById(change->id())) {
        return false;
    }
    const qint64 left = journal.countOf(change->iid());
    if (journal.isError() || left < 0) {
        return false;
    }
    // The count follows the removal, so it covers only the object's other rows. With two rows
    // queued, the first booking finds 1 left and skips markSynced(); the second finds 0 and
    // returns its result.
    return left != 0 || markSynced();
}

bool bookSuccess(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change,
    const std::function<bool()>& markSynced, qint64 othersLeft)
{
    if (!journal.removeById(change->id())) {
        return false;
    }
    // The caller supplies the count, which must leave out the row removed here, or the object is
    // never marked.
    return othersLeft != 0 || markSynced();
}

bool bookRefusal(
    OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change, const TransactionErrorInfo& info)
{
    // The shared object takes the error before the write, so it keeps it even if the update fails.
    change->setErrorInfo(info);
    return journal.update(change);
}

bool dropRow(OfflineChangesDbProvider& journal, const QSharedPointer<OfflineChange>& change)
{
    return journal.removeById(change->id());
}

void logUnbuildable(const OfflineChange& change)
{
    // The parameters may hold what the user wrote: they stay out of the log.
    KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(),
        "The queued change '{}' (journal row {}) cannot be rebuilt; it stays in the journal.", change.command(),
        change.id());
}

} // namespace OfflineJournal
