#pragma once

// The replay of a book's journal of offline changes, shared by the books.

#include "Agent/AbstractCommand.h"
#include "Database/OfflineChange.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QSqlError>
#include <QVector>

#include <functional>

namespace JournalReplay {

/// Replays @p changes in order: a row that keeps an error the server gave (not a network
/// break) is left alone; a row whose record is gone from @p table, or that @p keep does not
/// want, is deleted; for the others @p rebuild makes the command (with the row attached),
/// which runs. Database failures go to @p report; the replay goes on with the next row.
template <typename Table>
void replay(const QVector<QSharedPointer<OfflineChange>>& changes, const Table& table,
    OfflineChangesDbProvider& journal, const std::function<void(const QSqlError&)>& report,
    const std::function<bool(const typename Table::Pointer&)>& keep,
    const std::function<AbstractCommand*(const QSharedPointer<OfflineChange>&, const typename Table::Pointer&)>&
        rebuild)
{
    for (const auto& change : changes) {
        const TransactionErrorInfo stored = change->errorInfo();
        if (!stored.isEmpty() && !stored.isBreakNetworkError()) {
            // A change the server refused is not sent again.
            continue;
        }
        const auto record = table.select(QList<QVariant> { change->iid() });
        if (table.isError()) {
            report(table.lastError());
            continue;
        }
        if (!record || !keep(record)) {
            if (!journal.remove(change)) {
                report(journal.lastError());
            }
            continue;
        }
        if (AbstractCommand* command = rebuild(change, record)) {
            command->exec();
        }
    }
}

} // namespace JournalReplay
