/*
 * Runs a job on the thread of the connection's driver and silently drops an invalid connection or
 * empty job.
 */
#include "Agent/Connection/AccountsDbWriter.h"

#include "Transactions/OwnThread.h"

#include <QSqlDriver>

namespace AccountsDbWriter {

void post(const QSqlDatabase& db, std::function<void(const QSqlDatabase&)> job)
{
    if (!db.isValid() || !job) {
        return;
    }
    onOwnThread(db.driver(), [db, job = std::move(job)]() { job(db); });
}

} // namespace AccountsDbWriter
