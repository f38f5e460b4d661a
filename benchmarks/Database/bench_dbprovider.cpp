// Inserts and reads back 100,000 mail-header rows through the table template, and
// the same through the plain SQLite C API (one transaction, one prepared
// statement: the floor, which binds text as the layer does, UTF-16 without a copy, and
// writes dates with the layer's own formatter, so that only the layer's own work is
// compared), in several interleaved rounds on fresh files, and prints
// the best and the median of each side and the ratios layer/plain of the medians
// (the figure to compare) and of the bests, and the read's ratio against its goal. A single
// noisy round moves neither.
//
//     bench_dbprovider [rows] [rounds]

#include "Database/DatabaseUtils.h"
#include "Database/DbProvider.h"
#include "Database/NativeWrite.h"
#include "Database/SqliteCipherDriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

/// A mail header as the message list keeps it.
class Header
{
public:
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }
    QString mailbox() const { return m_mailbox; }
    void setMailbox(const QString& mailbox) { m_mailbox = mailbox; }
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    QString from() const { return m_from; }
    void setFrom(const QString& from) { m_from = from; }
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    bool seen() const { return m_seen; }
    void setSeen(bool seen) { m_seen = seen; }
    QString preview() const { return m_preview; }
    void setPreview(const QString& preview) { m_preview = preview; }

private:
    // Stays -1 until an insert has run; runPlain writes the new row's key back here, and the check
    // in runLayer relies on the layer's insert having done so too.
    int m_id = -1;
    qint64 m_uid = 0;
    QString m_mailbox;
    QString m_subject;
    QString m_from;
    QDateTime m_date;
    int m_size = 0;
    int m_flags = 0;
    bool m_seen = false;
    QString m_preview;
};

// Maps each column to a setter and getter pair of Header. Names, order and constraints mirror the
// CREATE TABLE in runPlain, so a column added or changed here must change there too, or the two
// sides no longer do the same work.
class HeaderDbProvider : public DbProvider<Header>
{
public:
    explicit HeaderDbProvider(const QSqlDatabase& db)
        : DbProvider<Header>(QStringLiteral("Headers"), db)
    {
        using C = DbProviderData;
        mapFieldM(C(QStringLiteral("ID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &Header::setId, &Header::id);
        mapFieldM(C(QStringLiteral("UID"), C::NotNull), &Header::setUid, &Header::uid);
        mapFieldM(C(QStringLiteral("Mailbox"), C::NotNull), &Header::setMailbox, &Header::mailbox);
        mapFieldM(C(QStringLiteral("Subject"), C::NotNull), &Header::setSubject, &Header::subject);
        mapFieldM(C(QStringLiteral("Sender"), C::NotNull), &Header::setFrom, &Header::from);
        // Date and Preview carry no NotNull, matching the two nullable columns of the plain table.
        mapFieldM(C(QStringLiteral("Date")), &Header::setDate, &Header::date);
        mapFieldM(C(QStringLiteral("Size"), C::NotNull, 0), &Header::setSize, &Header::size);
        mapFieldM(C(QStringLiteral("Flags"), C::NotNull, 0), &Header::setFlags, &Header::flags);
        mapFieldM(C(QStringLiteral("Seen"), C::NotNull, false), &Header::setSeen, &Header::seen);
        mapFieldM(C(QStringLiteral("Preview")), &Header::setPreview, &Header::preview);
    }
};

// Every value depends only on the row index, so both sides and all rounds store identical data.
// Each call creates new objects, because inserting writes ids into them.
QVector<QSharedPointer<Header>> makeHeaders(int count)
{
    QVector<QSharedPointer<Header>> headers;
    headers.reserve(count);
    // Row i is dated i minutes after this UTC start: row 60 falls on 09:00 the same day, and row
    // 99,999 on 10 March at 18:39. UTC keeps the local time zone and its clock changes out of the
    // data.
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        auto header = QSharedPointer<Header>::create();
        header->setUid(100000 + i);
        header->setMailbox(QStringLiteral("INBOX"));
        header->setSubject(QStringLiteral("Quarterly report, part %1").arg(i));
        // One arg() call fills both %1 markers. Senders repeat after 500 rows, so rows 1 and 501
        // both come from Colleague 1.
        header->setFrom(QStringLiteral("Colleague %1 <colleague%1@example.com>").arg(i % 500));
        header->setDate(start.addSecs(i * 60));
        header->setSize(2000 + i % 10000);
        header->setFlags(i % 8);
        header->setSeen(i % 3 == 0);
        header->setPreview(QStringLiteral("Hello, please find attached the figures for this quarter; "
                                          "the summary is on page %1.")
                               .arg(i % 40));
        headers.append(header);
    }
    return headers;
}

// What one run of one side yields. All fields keep their zeros when the database cannot be opened.
struct Timing
{
    qint64 insertNs = 0;
    qint64 readNs = 0;
    int rowsRead = 0;
};

Timing runLayer(const QString& path, const QVector<QSharedPointer<Header>>& headers)
{
    Timing timing;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), "bench");
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return timing;
        }
        AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), db);
        HeaderDbProvider table(db);
        table.prepare();
        QElapsedTimer timer;
        timer.start();
        if (!table.insert(headers)) {
            std::fprintf(stderr, "layer insert failed\n");
        }
        timing.insertNs = timer.nsecsElapsed();
        // Stopping the insert clock first and restarting here keeps the failure message out of
        // both figures.
        timer.restart();
        const auto rows = table.select();
        timing.readNs = timer.nsecsElapsed();
        timing.rowsRead = rows.size();
        // A spot check after timing has ended: the row count, then id and date of the last row.
        // The count is compared first. A mismatch is only reported, and the timings are still
        // returned.
        if (rows.size() != headers.size() || rows.last()->id() != headers.last()->id()
            || rows.last()->date() != headers.last()->date()) {
            std::fprintf(stderr, "layer read back wrong rows\n");
        }
    }
    // Qt wants no QSqlDatabase copy or query of a connection alive when it is removed, hence the
    // inner scope that destroys db, table and rows first. Removal frees the name "bench" for the
    // next round.
    QSqlDatabase::removeDatabase("bench");
    return timing;
}

// Copies the column at once, since SQLite's pointer holds only until the next step or finalize. A
// NULL column arrives as a null pointer with 0 bytes and becomes a null QString.
QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(statement, column)), sqlite3_column_bytes(statement, column));
}

/// @p text stays alive until the statement has run: bound without a copy.
void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    // SQLite takes the length in bytes, not characters: "INBOX" has 5 UTF-16 units and is passed
    // as 10.
    sqlite3_bind_text16(statement, index, text.utf16(), text.size() * int(sizeof(QChar)), SQLITE_STATIC);
}

Timing runPlain(const QString& path, const QVector<QSharedPointer<Header>>& headers)
{
    Timing timing;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return timing;
    }
    // Runs outside the timed part and before BEGIN, because SQLite cannot switch to WAL inside a
    // transaction. A negative cache_size counts KiB, so -32000 is about 32 MB whatever the page
    // size.
    sqlite3_exec(db,
        "PRAGMA cache_size = -32000; PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL; "
        "PRAGMA temp_store = MEMORY; PRAGMA foreign_keys = ON;"
        "CREATE TABLE Headers (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, UID INTEGER NOT NULL, Mailbox TEXT "
        "NOT NULL, Subject TEXT NOT NULL, Sender TEXT NOT NULL, Date DATETIME, Size INTEGER NOT NULL DEFAULT 0, "
        "Flags INTEGER NOT NULL DEFAULT 0, Seen INTEGER NOT NULL DEFAULT 0, Preview TEXT);",
        nullptr, nullptr, nullptr);

    QElapsedTimer timer;
    timer.start();
    // Without an explicit transaction each INSERT would commit on its own, and the commits would
    // dominate the figure.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // ID is left out so that SQLite assigns it. Preparing the statement counts towards the insert
    // time.
    sqlite3_prepare_v2(db,
        "INSERT INTO Headers (UID, Mailbox, Subject, Sender, Date, Size, Flags, Seen, Preview) VALUES "
        "(?,?,?,?,?,?,?,?,?)",
        -1, &insert, nullptr);
    for (const auto& header : headers) {
        // These locals must outlive sqlite3_step: the binds below keep bare pointers into them, so
        // passing a getter's temporary straight to bindText would leave a dangling pointer.
        const QString mailbox = header->mailbox();
        const QString subject = header->subject();
        const QString from = header->from();
        const QString preview = header->preview();
        const QByteArray date = NativeWrite::isoDateWithMs(header->date());
        // Parameters are numbered from 1, whereas the result columns read further down are
        // numbered from 0.
        sqlite3_bind_int64(insert, 1, header->uid());
        bindText(insert, 2, mailbox);
        bindText(insert, 3, subject);
        bindText(insert, 4, from);
        sqlite3_bind_text(insert, 5, date.constData(), date.size(), SQLITE_STATIC);
        sqlite3_bind_int(insert, 6, header->size());
        sqlite3_bind_int(insert, 7, header->flags());
        sqlite3_bind_int(insert, 8, header->seen() ? 1 : 0);
        bindText(insert, 9, preview);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::fprintf(stderr, "plain insert failed: %s\n", sqlite3_errmsg(db));
        }
        header->setId(static_cast<int>(sqlite3_last_insert_rowid(db)));
        // A statement must be reset before it can be bound again. Reset keeps the old bindings, so
        // all nine are replaced for every row before the next step.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The commit lies inside the measured time, as writing the transaction out is part of the
    // insert's cost.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    timing.insertNs = timer.nsecsElapsed();

    timer.restart();
    QVector<QSharedPointer<Header>> rows;
    sqlite3_stmt* select = nullptr;
    // The explicit column list fixes the indexes 0 to 9 used in the loop; reordering it means
    // renumbering them.
    sqlite3_prepare_v2(db, "SELECT ID, UID, Mailbox, Subject, Sender, Date, Size, Flags, Seen, Preview FROM Headers",
        -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        auto header = QSharedPointer<Header>::create();
        header->setId(sqlite3_column_int(select, 0));
        header->setUid(sqlite3_column_int64(select, 1));
        header->setMailbox(columnText(select, 2));
        header->setSubject(columnText(select, 3));
        header->setFrom(columnText(select, 4));
        // Dates are stored as ISO text with milliseconds, so parsing them back is part of the
        // measured read.
        header->setDate(QDateTime::fromString(columnText(select, 5), Qt::ISODateWithMs));
        header->setSize(sqlite3_column_int(select, 6));
        header->setFlags(sqlite3_column_int(select, 7));
        header->setSeen(sqlite3_column_int(select, 8) != 0);
        header->setPreview(columnText(select, 9));
        rows.append(header);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(select);
    timing.readNs = timer.nsecsElapsed();
    timing.rowsRead = rows.size();
    sqlite3_close(db);
    return timing;
}

/// The goal of reading the rows back: layer/plain of the medians.
constexpr double ReadGoal = 1.2;

double ms(qint64 ns)
{
    return ns / 1e6;
}

struct Summary
{
    double best = 0;
    double median = 0;
};

// Sorts its own copy, so the caller keeps round order. Five samples give the one at index 2 as
// median; four give the mean of indexes 1 and 2. Needs at least one sample.
Summary summarise(QVector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const int n = ns.size();
    const double median = n % 2 ? ms(ns[n / 2]) : (ms(ns[n / 2 - 1]) + ms(ns[n / 2])) / 2;
    return { ms(ns.first()), median };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    // Text that is not a number converts to 0 and is raised to 1 here, which guarantees summarise
    // a sample.
    const int rounds = std::max(1, argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5);
    QTemporaryDir dir;

    // The sides take turns, and the side that goes first alternates, so that neither profits
    // from a warmer cache or a quieter moment.
    QVector<qint64> layerInsert, layerRead, layerTotal, plainInsert, plainRead, plainTotal;
    int layerRows = 0;
    int plainRows = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString suffix = QString::number(round) + QStringLiteral(".db");
        Timing plain;
        Timing layer;
        // Even rounds start with the plain side, odd ones with the layer. The headers are built as
        // call arguments, before either function starts its clock.
        if (round % 2 == 0) {
            plain = runPlain(dir.filePath(QStringLiteral("plain") + suffix), makeHeaders(count));
            layer = runLayer(dir.filePath(QStringLiteral("layer") + suffix), makeHeaders(count));
        } else {
            layer = runLayer(dir.filePath(QStringLiteral("layer") + suffix), makeHeaders(count));
            plain = runPlain(dir.filePath(QStringLiteral("plain") + suffix), makeHeaders(count));
        }
        QFile::remove(dir.filePath(QStringLiteral("plain") + suffix));
        QFile::remove(dir.filePath(QStringLiteral("layer") + suffix));
        layerInsert << layer.insertNs;
        layerRead << layer.readNs;
        // Totals are summed per round, so their median need not equal the sum of the two medians:
        // inserts 1, 2, 9 with reads 9, 1, 2 total 10, 3, 11, median 10, not 2 + 2.
        layerTotal << layer.insertNs + layer.readNs;
        plainInsert << plain.insertNs;
        plainRead << plain.readNs;
        plainTotal << plain.insertNs + plain.readNs;
        layerRows = layer.rowsRead;
        plainRows = plain.rowsRead;
    }

    std::printf(
        "rows: %d (read back: layer %d, plain %d), %d interleaved rounds\n", count, layerRows, plainRows, rounds);
    std::printf("floor: the plain SQLite C API, measured in the same rounds\n");
    std::printf("%-8s %12s %12s %12s %12s %10s %10s\n", "", "layer best", "layer med", "plain best", "plain med",
        "ratio med", "ratio best");
    // A ratio above 1 means the layer is slower: 30 ms against 25 ms prints 1.20.
    const auto row = [](const char* name, const QVector<qint64>& layer, const QVector<qint64>& plain) {
        const Summary l = summarise(layer);
        const Summary p = summarise(plain);
        std::printf("%-8s %12.1f %12.1f %12.1f %12.1f %10.2f %10.2f\n", name, l.best, l.median, p.best, p.median,
            l.median / p.median, l.best / p.best);
    };
    row("insert", layerInsert, plainInsert);
    row("read", layerRead, plainRead);
    row("total", layerTotal, plainTotal);
    std::printf("(times in ms; the ratio to compare is layer/plain of the medians)\n");
    const double readRatio = summarise(layerRead).median / summarise(plainRead).median;
    // The verdict uses the unrounded ratio, so 1.204 prints as 1.20 and still counts as MISSED. It
    // does not affect the exit code.
    std::printf("read back, goal <= %.1f: %.2f, %s\n", ReadGoal, readRatio, readRatio <= ReadGoal ? "met" : "MISSED");
    return 0;
}
