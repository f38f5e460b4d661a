#pragma once

// What the contacts tests share: a look into a contacts database file, and running a
// command to its end.

#include "Agent/AbstractCommand.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace ContactsTest {

/// Reads @p file through a connection of the test's own, while the client may be writing it:
/// every row as its values joined by "|", or the SQL error's text.
inline QStringList peekRows(const QString& file, const QString& sql)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(file);
        // The client writes while the test reads: wait for its lock instead of reading nothing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                values << query.lastError().text();
            }
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.record().count(); ++i) {
                    row << query.value(i).toString();
                }
                values << row.join(QLatin1Char('|'));
            }
            if (query.isActive() && query.lastError().isValid()) {
                values << query.lastError().text();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return values;
}

/// Runs @p command and waits until it has finished; false when it did not (or is null).
inline bool runToEnd(AbstractCommand* command)
{
    if (!command) {
        return false;
    }
    QSignalSpy finished(command, &AbstractCommand::finished);
    command->exec();
    return finished.count() > 0 || finished.wait(10000);
}

} // namespace ContactsTest
