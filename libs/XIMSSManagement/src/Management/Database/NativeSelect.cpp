/*
 * Runs one SQL statement directly through the SQLite C API and converts the columns of the current
 * row on demand. The constructor settles whether the connection and parameters suit this path,
 * exec() takes a statement from the cache or compiles one and binds to it, next() steps it, and
 * the column readers look at the row it stands on. They all share m_statement, which is null
 * before exec() and again once next() has met the end or an error; the readers then give null or
 * zero results. Bound strings and blobs point into m_params, so that list must stay unchanged
 * while the statement is in use.
 */
#include "NativeSelect.h"

#include "NativeWrite.h"
#include "SqliteCipherDriver.h"
#include "StatementCache.h"

#include <QByteArray>

#include <algorithm>

#include <sqlite3.h>

namespace {

/// Whether Qt's SQLite driver binds @p value as this class does: date-times are left to it.
bool isPlainParameter(const QVariant& value)
{
    // A null date-time still passes, since it is bound as a plain NULL whatever its type.
    return NativeWrite::canBind(value) && (value.isNull() || value.userType() != QMetaType::QDateTime);
}

/// A result column's name as Qt's records give it: without quotes and table qualifier.
QString columnName(sqlite3_stmt* statement, int column)
{
    // The quotes go first, so that "m"."Name" becomes m.Name and the cut after the last dot leaves
    // Name.
    QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
    name.remove(QLatin1Char('"'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

} // namespace

NativeSelect::NativeSelect(const QSqlDatabase& database, const QString& sql, const QList<QVariant>& params)
    : m_sql(sql)
    , m_params(params)
{
    m_handle = database.isOpen() ? SqliteCipherDriver::sqliteHandle(database.driver()) : nullptr;
    // One unsuitable parameter rules out the whole select, and no cache is then fetched.
    m_available = m_handle != nullptr && std::all_of(params.cbegin(), params.cend(), isPlainParameter);
    if (m_available) {
        m_cache = StatementCache::of(database);
    }
}

NativeSelect::~NativeSelect()
{
    release(!m_error.isValid());
}

// Clearing m_statement makes a second call harmless and turns the column readers off. Bytes handed
// out by textBytes() must not be used after this.
void NativeSelect::release(bool reusable)
{
    if (m_statement == nullptr) {
        return;
    }
    if (m_cache) {
        m_cache->give(m_text, m_statement, reusable);
    } else {
        sqlite3_finalize(m_statement);
    }
    m_statement = nullptr;
}

bool NativeSelect::exec()
{
    m_error = QSqlError();
    if (!m_available) {
        setError(QStringLiteral("Unable to execute statement"), QSqlError::StatementError);
        return false;
    }
    // A statement left from an earlier run goes back before m_text changes, because m_text is the
    // key it is given back under.
    release(true);
    m_columns.clear();
    m_columnCount = 0;
    m_nextGuess = 0;
    m_columnsRead = false;
    m_namesRead = false;
    m_text = m_sql.toUtf8();
    m_statement = m_cache ? m_cache->take(m_text) : nullptr;
    // The null last argument drops SQLite's pointer to the remaining text: only the first
    // statement in m_sql is compiled and run.
    if (m_statement == nullptr
        && sqlite3_prepare_v2(m_handle, m_text.constData(), m_text.size(), &m_statement, nullptr) != SQLITE_OK) {
        setError(QStringLiteral("Unable to execute statement"), QSqlError::StatementError);
        return false;
    }
    m_prepared = true;
    if (m_statement == nullptr) {
        // Only white space or a comment: no statement, no rows.
        return true;
    }
    // SQLite itself reports no error for a wrong count and would read unbound parameters as NULL,
    // so the check is made here with a message of its own.
    if (sqlite3_bind_parameter_count(m_statement) != m_params.size()) {
        m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < m_params.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (NativeWrite::bind(m_statement, i + 1, m_params.at(i)) != SQLITE_OK) {
            setError(QStringLiteral("Unable to bind parameters"), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

// Until this has run m_columnCount is 0, so the column readers treat every position as missing.
void NativeSelect::readColumns()
{
    // Read with the first row: a kept statement that SQLite compiled again for a changed
    // schema has its new columns only from its first step on. The names are made only when
    // asked for (indexOf()).
    m_columnCount = sqlite3_column_count(m_statement);
    m_columnsRead = true;
}

void NativeSelect::readColumnNames()
{
    m_columns.clear();
    m_columns.reserve(m_columnCount);
    for (int column = 0; column < m_columnCount; ++column) {
        m_columns.append(columnName(m_statement, column));
    }
    m_namesRead = true;
}

bool NativeSelect::next()
{
    if (m_statement == nullptr) {
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        if (!m_columnsRead) {
            readColumns();
        }
        return true;
    }
    // The message is read before the release, as later calls on the connection may replace it.
    if (rc != SQLITE_DONE) {
        setError(QStringLiteral("Unable to fetch row"), QSqlError::ConnectionError);
    }
    // The statement is given up at once, not in the destructor, so a further next() returns false
    // without starting the query again.
    release(rc == SQLITE_DONE);
    return false;
}

// A missing column gives an invalid variant, while a NULL in an existing column gives a valid
// variant that is null.
QVariant NativeSelect::value(int column) const
{
    if (m_statement == nullptr || column < 0 || column >= m_columnCount) {
        return QVariant();
    }
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
            sqlite3_column_bytes(m_statement, column)));
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column)));
    }
}

QByteArray NativeSelect::textBytes(int column) const
{
    if (m_statement == nullptr || column < 0 || column >= m_columnCount) {
        return QByteArray();
    }
    // The text is asked for before its length: sqlite3_column_text() may convert the value, and
    // the byte count then refers to the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QByteArray::fromRawData(text, sqlite3_column_bytes(m_statement, column)) : QByteArray();
}

QString NativeSelect::text(int column) const
{
    if (m_statement == nullptr || column < 0 || column >= m_columnCount) {
        return QString();
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

qint64 NativeSelect::integer(int column) const
{
    if (m_statement == nullptr || column < 0 || column >= m_columnCount) {
        return 0;
    }
    return sqlite3_column_int64(m_statement, column);
}

// Ask this before text() or textBytes() on the same column: once SQLite has converted a value, the
// type it reports is undefined.
NativeSelect::Storage NativeSelect::storage(int column) const
{
    if (m_statement == nullptr || column < 0 || column >= m_columnCount) {
        return Storage::Null;
    }
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_BLOB:
        return Storage::Blob;
    case SQLITE_NULL:
        return Storage::Null;
    default:
        return Storage::Text;
    }
}

int NativeSelect::indexOf(const QString& name)
{
    if (!m_columnsRead && m_statement != nullptr) {
        readColumns();
    }
    if (!m_namesRead && m_columnsRead && m_statement != nullptr) {
        readColumnNames();
    }
    // Callers mostly ask for the columns in their order: the one after the last found first.
    const int count = int(m_columns.size());
    // The search starts at the guess and wraps round. With columns id, name, size and a guess of
    // 2, looking for id compares positions 2 and 0; finding size sets the guess to 3, which the
    // remainder turns into 0. A miss compares every name and leaves the guess alone. Names not
    // read before the rows ended can no longer be read, and the result is then -1.
    for (int i = 0; i < count; ++i) {
        const int column = (m_nextGuess + i) % count;
        if (m_columns.at(column).compare(name, Qt::CaseInsensitive) == 0) {
            m_nextGuess = column + 1;
            return column;
        }
    }
    return -1;
}

void NativeSelect::setError(const QString& text, QSqlError::ErrorType type)
{
    // This reads the connection's latest error, so it has to follow the failed call directly. The
    // mask reduces an extended code to its primary one: 517 becomes 5.
    const int code = sqlite3_extended_errcode(m_handle);
    m_error = QSqlError(text, QString::fromUtf8(sqlite3_errmsg(m_handle)), type, QString::number(code & 0xff));
}
