#pragma once

// What the contacts tests share: a look into a contacts database file, and running a
// command to its end.

#include "Agent/AbstractCommand.h"

#include <QMetaType>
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

/// Runs @p command while the session is not there: how often it failed (once: its change
/// waits in the journal); -1 when it did not end.
inline int failuresOffline(AbstractCommand* command)
{
    if (!command) {
        return -1;
    }
    QSignalSpy failed(command, &AbstractCommand::failed);
    return runToEnd(command) ? failed.count() : -1;
}

/// What a book's offline change leaves, for a table of the kill-point tests: the committed
/// rows right after it (record rows, then "journal|..." rows), the request that replays it,
/// and, once it is replayed, the server's side and the committed rows.
struct OfflineChangeCase
{
    QStringList journalled;
    QString request;
    QStringList serverAfter;
    QStringList storedAfter;
};

} // namespace ContactsTest

Q_DECLARE_METATYPE(ContactsTest::OfflineChangeCase)
