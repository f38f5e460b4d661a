#pragma once

// A watch on the writes of a table's rows that change nothing: a row written again with every
// value it holds already. The database notes each such write (table and rowid) in a table of
// the test's own, "TestUnchangedWrites", through a trigger that compares every column of the
// row before and after the write. Real changes are not noted: a test checks them on the rows.

#include <QString>
#include <QStringList>

#include <functional>

namespace RowWrites {

/// Runs one statement on the database and gives its rows as text (columns joined by "|");
/// an error gives its text as a row, or nothing.
using Run = std::function<QStringList(const QString& sql)>;

/// Puts the watch on @p table; true when its trigger is in place.
inline bool watchUnchanged(const Run& run, const QString& table)
{
    const QStringList columns = run(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    if (columns.isEmpty()) {
        return false;
    }
    QStringList same;
    for (const QString& column : columns) {
        same << QStringLiteral("old.\"%1\" IS new.\"%1\"").arg(column);
    }
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS TestUnchangedWrites (TableName TEXT, RowId INTEGER)"));
    run(QStringLiteral("CREATE TRIGGER \"TestUnchanged_%1\" AFTER UPDATE ON \"%1\" WHEN %2 BEGIN INSERT INTO "
                       "TestUnchangedWrites VALUES ('%1', new.rowid); END")
            .arg(table, same.join(QStringLiteral(" AND "))));
    return run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = "
                              "'TestUnchanged_%1'")
                   .arg(table))
        == QStringList { QStringLiteral("1") };
}

/// The rows written without a change since the watch began, as "table|rowid", in order.
inline QStringList unchanged(const Run& run)
{
    return run(QStringLiteral("SELECT TableName, RowId FROM TestUnchangedWrites ORDER BY rowid"));
}

} // namespace RowWrites
