#include "LibCore/DatabaseTransaction.h"

#include <QDebug>
#include <QSqlError>

#include <exception>

namespace LibCore {

DatabaseTransaction::DatabaseTransaction(const QSqlDatabase& database)
    : _database(database)
    , _uncaughtExceptions(std::uncaught_exceptions())
{
    if (!_database.isOpen()) {
        qWarning() << "Database is not open!";
        return;
    }
    if (!_database.transaction()) {
        qWarning() << "Failed to start transaction!" << _database.lastError().text();
        return;
    }
    _started = true;
    _shouldCommit = true;
}

DatabaseTransaction::~DatabaseTransaction()
{
    if (!_started) {
        return;
    }
    const bool unwinding = std::uncaught_exceptions() > _uncaughtExceptions;
    if (unwinding && _shouldCommit) {
        qWarning() << "Transaction scope left by an exception; rolling back.";
    }
    finish(_shouldCommit && !unwinding);
}

bool DatabaseTransaction::end()
{
    if (!_started) {
        return false;
    }
    return finish(_shouldCommit);
}

bool DatabaseTransaction::finish(bool commit)
{
    _started = false;
    if (commit) {
        if (_database.commit()) {
            return true;
        }
        qWarning() << "Failed to commit transaction!" << _database.lastError().text();
    }
    if (!_database.rollback()) {
        qWarning() << "Failed to roll back transaction!" << _database.lastError().text();
    }
    return false;
}

} // namespace LibCore
