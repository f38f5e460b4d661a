#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class StatementCache;
struct sqlite3;
struct sqlite3_stmt;

/// A writing statement (an INSERT, REPLACE or UPDATE without result rows) prepared once on
/// the SQLite handle of a connection opened with the layer's driver and run once per row, for
/// batches of many rows: it skips Qt's per-row copies of the parameters and the text form
/// that Qt's driver builds for every date-time through its general formatter.
///
/// The values reach SQLite exactly as Qt's driver binds them: null as NULL, bool and int as
/// integers, unsigned int and 64-bit integers as 64-bit integers, doubles as reals, strings
/// as text, byte arrays as blobs and date-times as the text of
/// QDateTime::toString(Qt::ISODateWithMs). canBind() is false for any other kind, and
/// isAvailable() for a connection of another driver; the caller then takes the QSqlQuery
/// path. Use it on the connection's thread. The statement comes from the connection's
/// StatementCache and goes back to it when the writer ends.
class NativeWrite
{
public:
    NativeWrite(const QSqlDatabase& database, const QString& sql);
    ~NativeWrite();

    NativeWrite(const NativeWrite&) = delete;
    NativeWrite& operator=(const NativeWrite&) = delete;

    /// Whether this path serves the connection.
    bool isAvailable() const { return m_handle != nullptr; }
    /// Whether @p value is bound here as Qt's driver binds it.
    static bool canBind(const QVariant& value);
    static bool canBind(const QVector<QVariant>& values);
    /// Binds @p value (one canBind() takes) to the parameter @p index (from 1) of @p statement
    /// as Qt's driver does; a string is not copied, so the variant must outlive the step. The
    /// SQLite result code.
    static int bind(sqlite3_stmt* statement, int index, const QVariant& value);

    /// Runs the statement once with @p params (prepared at the first run). False with error()
    /// set when it does not prepare, a value does not bind or the step fails; wasPrepared()
    /// then tells which.
    [[nodiscard]] bool exec(const QVector<QVariant>& params);
    bool wasPrepared() const { return m_statement != nullptr; }
    /// The rowid of the last row inserted on the connection, as Qt's driver reports it: null
    /// when it is 0.
    QVariant lastInsertId() const;
    QSqlError error() const { return m_error; }

    /// The text of QDateTime::toString(Qt::ISODateWithMs) for @p dateTime, in UTF-8.
    static QByteArray isoDateWithMs(const QDateTime& dateTime);

private:
    void setError(const QString& text, QSqlError::ErrorType type, int code);

    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QByteArray m_sql;
    std::shared_ptr<StatementCache> m_cache;
    QSqlError m_error;
};
