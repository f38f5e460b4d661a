#include "Agent/Connection/AccountsDbWriter.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QThread>

namespace AccountsDbWriter {

void post(const QSqlDatabase& db, std::function<void(const QSqlDatabase&)> job)
{
    if (!db.isValid() || !job) {
        return;
    }
    QSqlDriver* driver = db.driver();
    if (driver->thread() == QThread::currentThread()) {
        job(db);
        return;
    }
    QMetaObject::invokeMethod(
        driver, [db, job = std::move(job)]() { job(db); }, Qt::QueuedConnection);
}

} // namespace AccountsDbWriter
