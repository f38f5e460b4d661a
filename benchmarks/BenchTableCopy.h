#pragma once

// The insert floor of the sync benchmarks: the rows a real sync stored, read back from its
// table with the SQLite C API, then inserted into an empty table of the same schema in
// transactions of a given size.

#include "Database/DatabaseUtils.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

/// The rows of one table as SQLite values, with the table's CREATE statement and an insert of
/// the same columns.
struct TableRows
{
    QByteArray createSql;
    QByteArray insertSql;
    int columns = 0;
    std::vector<sqlite3_value*> values;

    TableRows() = default;
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;
    ~TableRows()
    {
        for (sqlite3_value* value : values) {
            sqlite3_value_free(value);
        }
    }
    size_t count() const { return columns ? values.size() / size_t(columns) : 0; }
};

/// Reads every row of @p table in @p path, ordered by "IID"; false when the file or the table
/// cannot be read.
inline bool readTableRows(const QString& path, const char* table, TableRows& rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* schema = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &schema, nullptr);
    sqlite3_bind_text(schema, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(schema) == SQLITE_ROW) {
        rows.createSql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
    }
    sqlite3_finalize(schema);
    sqlite3_stmt* select = nullptr;
    const QByteArray selectSql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY IID";
    if (sqlite3_prepare_v2(db, selectSql.constData(), -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    rows.columns = sqlite3_column_count(select);
    QByteArray names;
    QByteArray marks;
    for (int i = 0; i < rows.columns; ++i) {
        names += QByteArray(i ? "," : "") + '"' + sqlite3_column_name(select, i) + '"';
        marks += i ? ",?" : "?";
    }
    rows.insertSql = QByteArray("INSERT INTO \"") + table + "\" (" + names + ") VALUES (" + marks + ")";
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int i = 0; i < rows.columns; ++i) {
            rows.values.push_back(sqlite3_value_dup(sqlite3_column_value(select, i)));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return true;
}

/// Makes in @p path the empty table (its indexes included) of the client's own definition that
/// @p Provider declares; false when it cannot.
template <typename Provider>
bool makeClientTable(const QString& path)
{
    const QString connection = QStringLiteral("bench-floor-table");
    bool made = false;
    {
        QSqlDatabase floor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        floor.setDatabaseName(path);
        made = floor.open() && Provider(floor).prepare();
        floor.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return made;
}

/// Inserts @p rows into @p path with the client's connection settings, @p batch rows to a
/// transaction. With @p createTable the table is made first from the read CREATE statement
/// (otherwise the file already holds it). Only the inserts are timed: @p elapsedMs gets their
/// time in milliseconds. False when a statement fails.
inline bool insertTableRows(
    const QString& path, const TableRows& rows, size_t batch, bool createTable, double* elapsedMs = nullptr)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    QFile settings(AppUtils::Database::settingsScriptPath());
    const QByteArray pragmas = settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
    bool ok = !createTable || sqlite3_exec(db, rows.createSql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, rows.insertSql.constData(), -1, &insert, nullptr) == SQLITE_OK;
    const size_t count = rows.count();
    for (size_t row = 0; ok && row < count; row += batch) {
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (size_t r = row; ok && r < std::min(count, row + batch); ++r) {
            for (int c = 0; c < rows.columns; ++c) {
                sqlite3_bind_value(insert, c + 1, rows.values[r * size_t(rows.columns) + size_t(c)]);
            }
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (elapsedMs) {
        *elapsedMs = timer.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}
