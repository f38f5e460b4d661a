/*
 * Binds variants to SQLite statements and runs one writing statement repeatedly, once per
 * parameter list. The first exec() takes the statement from the cache or compiles it, and
 * m_statement then keeps it until the destructor gives it back. Each run binds all parameters,
 * steps to the end and resets, because SQLite refuses to bind to a statement that was stepped and
 * not reset. bind() and canBind() also serve NativeSelect, so a change to the kinds they handle
 * affects reads as well. Date-times go through a hand-written formatter that falls back to Qt for
 * unusual values.
 */
#include "NativeWrite.h"

#include "SqliteCipherDriver.h"
#include "StatementCache.h"

#include <algorithm>
#include <cstdlib>

#include <sqlite3.h>

namespace {

/// Writes @p value with @p width digits (leading zeros) at @p out; the end of what it wrote.
char* putDigits(char* out, int value, int width)
{
    // Digits are filled from the right, so 7 with width 2 gives "07". A value with more digits
    // than the width would lose its leading ones, and no terminating zero is written.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

int NativeWrite::bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // Qt's driver binds a null variant (a null string or an invalid date-time among them) as NULL.
    if (value.isNull()) {
        return sqlite3_bind_null(statement, index);
    }
    // The type must match exactly before constData() is cast below, since the cast itself checks
    // nothing.
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        // An empty but non-null array still has a non-null data pointer, so it is stored as a
        // zero-length blob and not as NULL.
        return sqlite3_bind_blob(statement, index, bytes->constData(), bytes->size(), SQLITE_STATIC);
    }
    case QMetaType::QDateTime: {
        const QByteArray text = NativeWrite::isoDateWithMs(*static_cast<const QDateTime*>(value.constData()));
        // The text is a local that ends with this block, so SQLite has to take its own copy.
        return sqlite3_bind_text(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // The variant holds the string for as long as the statement runs.
        const auto* text = static_cast<const QString*>(value.constData());
        // The length is in bytes, not characters: "abc" passes 6.
        return sqlite3_bind_text16(statement, index, text->utf16(), text->size() * int(sizeof(QChar)), SQLITE_STATIC);
    }
    // Kinds that canBind() refuses end up here as their text form; the temporary string again
    // needs a copy.
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), text.size() * int(sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

NativeWrite::NativeWrite(const QSqlDatabase& database, const QString& sql)
    : m_sql(sql.toUtf8())
{
    m_handle = database.isOpen() ? SqliteCipherDriver::sqliteHandle(database.driver()) : nullptr;
    if (m_handle) {
        m_cache = StatementCache::of(database);
    }
}

NativeWrite::~NativeWrite()
{
    if (m_cache) {
        m_cache->give(m_sql, m_statement);
    } else {
        sqlite3_finalize(m_statement);
    }
}

// Keep this list in step with the cases of bind(): a kind added here alone would be written as its
// toString() text. Null is accepted for every type because bind() tests for it first.
bool NativeWrite::canBind(const QVariant& value)
{
    if (value.isNull()) {
        return true;
    }
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

bool NativeWrite::canBind(const QVector<QVariant>& values)
{
    return std::all_of(values.cbegin(), values.cend(), [](const QVariant& value) { return canBind(value); });
}

bool NativeWrite::exec(const QVector<QVariant>& params)
{
    m_error = QSqlError();
    if (!m_handle) {
        m_error = QSqlError(QStringLiteral("Unable to execute statement"), QString(), QSqlError::StatementError);
        return false;
    }
    if (!m_statement && m_cache) {
        m_statement = m_cache->take(m_sql);
    }
    if (!m_statement) {
        const int rc = sqlite3_prepare_v2(m_handle, m_sql.constData(), m_sql.size(), &m_statement, nullptr);
        // Blank SQL or a lone comment compiles without an error but yields no statement. That
        // counts as a failure here, whereas NativeSelect::exec() takes it as a result without
        // rows.
        if (rc != SQLITE_OK || !m_statement) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            setError(QStringLiteral("Unable to execute statement"), QSqlError::StatementError, rc);
            return false;
        }
    }
    // The statement is kept on a mismatch, so wasPrepared() is true and the next call can run with
    // a correct list.
    if (sqlite3_bind_parameter_count(m_statement) != params.size()) {
        m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const int rc = bind(m_statement, i + 1, params.at(i));
        if (rc != SQLITE_OK) {
            setError(QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, rc);
            // Values bound so far may point into the caller's list, so the bindings are cleared
            // before returning.
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
            return false;
        }
    }
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        // A writing statement gives no rows; one that does has run all the same.
        while (rc == SQLITE_ROW) {
            rc = sqlite3_step(m_statement);
        }
    }
    if (rc != SQLITE_DONE) {
        // The message belongs to the step: read it before the reset.
        const int code = rc == SQLITE_ERROR ? sqlite3_reset(m_statement) : rc;
        setError(QStringLiteral("Unable to fetch row"), QSqlError::ConnectionError, code);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return false;
    }
    // The bound strings belong to the caller's list: the next run binds every parameter
    // again before it steps, and nothing reads them in between.
    sqlite3_reset(m_statement);
    return true;
}

QVariant NativeWrite::lastInsertId() const
{
    // SQLite keeps this id per connection, not per statement: an UPDATE leaves the id of an
    // earlier INSERT in place, and another insert on the connection replaces it. Read it straight
    // after exec().
    const qint64 id = m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
    return id ? QVariant(id) : QVariant();
}

QByteArray NativeWrite::isoDateWithMs(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        return dateTime.toString(Qt::ISODateWithMs).toUtf8();
    }
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const Qt::TimeSpec spec = dateTime.timeSpec();
    // Only these two kinds write a numeric offset; for the others it stays 0 and plays no part in
    // the range check.
    const int offset = spec == Qt::OffsetFromUTC || spec == Qt::TimeZone ? dateTime.offsetFromUtc() : 0;
    // The limits keep the fixed widths true: four digits for the year and two for the hours of the
    // offset.
    if (date.year() < 1 || date.year() > 9999 || std::abs(offset) >= 100 * 3600 || !time.isValid()) {
        // Qt's own form for what the short path does not cover.
        return dateTime.toString(Qt::ISODateWithMs).toUtf8();
    }
    // The longest result, such as 2024-03-07T09:05:04.030+05:30, takes 29 characters.
    char text[32];
    char* out = putDigits(text, date.year(), 4);
    *out++ = '-';
    out = putDigits(out, date.month(), 2);
    *out++ = '-';
    out = putDigits(out, date.day(), 2);
    *out++ = 'T';
    out = putDigits(out, time.hour(), 2);
    *out++ = ':';
    out = putDigits(out, time.minute(), 2);
    *out++ = ':';
    out = putDigits(out, time.second(), 2);
    *out++ = '.';
    out = putDigits(out, time.msec(), 3);
    switch (spec) {
    case Qt::UTC:
        *out++ = 'Z';
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        *out++ = offset >= 0 ? '+' : '-';
        // The sign is already written, so the parts come from the absolute value: -12600 seconds
        // gives 3 hours and 210 % 60 = 30 minutes, hence "-03:30".
        out = putDigits(out, std::abs(offset) / 3600, 2);
        *out++ = ':';
        out = putDigits(out, (std::abs(offset) / 60) % 60, 2);
        break;
    // Local time carries no suffix and ends with the milliseconds.
    default:
        break;
    }
    return QByteArray(text, int(out - text));
}

void NativeWrite::setError(const QString& text, QSqlError::ErrorType type, int code)
{
    // The code comes from the caller but the message from the connection, so no other SQLite call
    // should come in between. The mask keeps the primary code: 1555 becomes 19.
    m_error = QSqlError(text, QString::fromUtf8(sqlite3_errmsg(m_handle)), type, QString::number(code & 0xff));
}
