#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class StatementCache;
struct sqlite3_stmt;

/// A read-only statement run straight on the SQLite handle of a connection opened with
/// the layer's driver, for reads of many rows: it skips the per-row copies of Qt's
/// SQLite result (UTF-16 conversion and the row cache) and hands out each column as
/// Qt's driver would (integers as qlonglong, reals as double, text as QString, blobs as
/// QByteArray, NULL as a null string variant).
///
/// Only parameters of the plain kinds (null, bool, int, unsigned int, 64-bit integer,
/// double, string, byte array) are bound here, exactly as Qt's driver binds them;
/// isAvailable() is false for any other kind, and for a connection of another driver,
/// and the caller takes the QSqlQuery path instead. Use it on the connection's thread.
/// The statement comes from the connection's StatementCache and goes back to it when the
/// rows are read or the select ends.
class NativeSelect
{
public:
    /// How SQLite holds a column of the current row.
    enum class Storage { Integer, Real, Text, Blob, Null };

    NativeSelect(const QSqlDatabase& database, const QString& sql, const QList<QVariant>& params);
    ~NativeSelect();

    NativeSelect(const NativeSelect&) = delete;
    NativeSelect& operator=(const NativeSelect&) = delete;

    /// Whether this path serves the statement (see the class comment).
    bool isAvailable() const { return m_available; }
    /// Prepares and binds; false with error() set when the statement does not prepare.
    bool exec();
    /// Whether exec() got as far as a prepared statement (a later failure is the binding's).
    bool isPrepared() const { return m_prepared; }
    /// Steps to the next row; false at the end or on an error (see error()).
    bool next();
    /// The value of column @p column of the current row.
    QVariant value(int column) const;
    /// Column @p column of the current row as the UTF-8 bytes SQLite holds, not copied: valid
    /// until the next step or the end of the select. A null array for NULL or no such column.
    /// For matching rows against keys without a string made per row.
    QByteArray textBytes(int column) const;
    /// Column @p column as text (what value() would give, without the variant).
    QString text(int column) const;
    /// Column @p column as a 64-bit integer (SQLite's own conversion of other kinds; 0 for NULL).
    qint64 integer(int column) const;
    /// How column @p column of the current row is held; Null for no such column too. Lets a
    /// reader take text() or integer() where value() would give just that, without the variant.
    Storage storage(int column) const;
    /// The position of the result column named @p name (compared as Qt's records do:
    /// without case, quotes or a table qualifier); -1 when there is none. Ask it after the
    /// first next(): before, a kept statement may still show the columns of an older schema.
    int indexOf(const QString& name);

    /// The failure of exec() or next(); no error when there was none.
    QSqlError error() const { return m_error; }

private:
    void setError(const QString& text, QSqlError::ErrorType type);
    /// Hands the statement back to the cache (or finalizes it).
    void release(bool reusable);
    void readColumns();
    void readColumnNames();

    struct sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
    QByteArray m_text;
    std::shared_ptr<StatementCache> m_cache;
    QList<QVariant> m_params;
    /// The result's column names, made by the first indexOf().
    QStringList m_columns;
    int m_columnCount = 0;
    /// Where indexOf() looks first.
    int m_nextGuess = 0;
    QSqlError m_error;
    bool m_available = false;
    bool m_prepared = false;
    bool m_columnsRead = false;
    bool m_namesRead = false;
};
