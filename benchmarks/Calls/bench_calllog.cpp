// A call log of 10,000 records into the call history table and its model through the client's
// own code: the server's "calllog" answer read record by record with CallHistoryEntry::fromXml,
// the records stored through CallHistoryDbProvider in one insert (as the calls plug-in stores
// an answer) in the client's database driver, and the records handed to CallHistoryModel,
// whose every row is then read once. Beside it, in the same run and in interleaved rounds, the
// floors of that work:
//
//   parse floor:  the same answer read with QXmlStreamReader, each record's fields taken out
//                 into a plain struct;
//   insert floor: those fields inserted with the SQLite C API into a table of the same
//                 columns, one prepared statement in one transaction.
//
// It prints the medians of the rounds and the ratio
//
//     client (parse + table + model) / (parse floor + insert floor)
//
// whose goal is 3 or less. Run it from an optimised build: bench_calllog [records] [rounds]

#include "../BenchStats.h"
#include "Agent/Modules/Calls/CallHistoryDbProvider.h"
#include "Calls/CallHistoryModel.h"
#include "Database/SqliteCipherDriver.h"
#include "Types/Calls/CallHistoryEntry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sqlite3.h>

#include <cstdio>

namespace {

// The quoted T is a literal, and no zone is written. callLog() formats UTC times with this pattern
// and plainParse() reads the digits back as local time, so both must keep using the same string:
// noon on 31 January 2026 travels as 20260131T120000.
const QString DateFormat = QStringLiteral("yyyyMMdd'T'HHmmss");

/// The "calllog" subKey of a balance answer with @p count records a minute apart, a third of
/// them missed, as the test server writes them.
QByteArray callLog(int count)
{
    QByteArray xml = "<subKey key=\"calllog\">";
    const QDateTime end(QDate(2026, 1, 31), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        // Oldest record first, the last one starting a minute before the end. With 10,000 records,
        // record 0 starts 10,000 minutes earlier, at 13:20 on 24 January.
        const QDateTime started = end.addSecs(-60 * (count - i));
        const bool missed = i % 3 == 0;
        xml += "<subValue><subKey key=\"Call-ID\">call-" + QByteArray::number(i) + "</subKey>";
        xml += "<subKey key=\"To\">peer" + QByteArray::number(i % 50) + "@example.test</subKey>";
        xml += "<subKey key=\"RealName\">Peer " + QByteArray::number(i % 50) + "</subKey>";
        // A missed call is always incoming; the others alternate by parity. Records 0 to 5 give
        // inp, inp, out, inp, out, inp, so a third of a long log is outgoing.
        xml += QByteArray("<subKey key=\"direction\">") + (missed || i % 2 ? "inp" : "out") + "</subKey>";
        if (missed) {
            xml += "<subKey key=\"dialogError\">487 Request Terminated</subKey>";
        }
        xml += "<subKey key=\"started\"><date>" + started.toString(DateFormat).toLatin1() + "</date></subKey>";
        // A missed call carries no connected key at all, so a parser must cope with a record whose
        // time is absent.
        if (!missed) {
            xml += "<subKey key=\"connected\"><date>" + started.addSecs(5).toString(DateFormat).toLatin1()
                + "</date></subKey>";
        }
        xml += "<subKey key=\"disconnected\"><date>" + started.addSecs(40).toString(DateFormat).toLatin1()
            + "</date></subKey></subValue>";
    }
    return xml + "</subKey>";
}

struct PlainRecord
{
    QString callId, to, realName, direction, dialogError;
    QDateTime started, connected, disconnected;
};

// Works as nested cursors: the outer loop stops on each subValue, the inner one on each subKey
// until the subValue closes. Each branch must therefore leave the reader on the end tag of its
// subKey, or the inner loop would end early and the following keys would be lost. Malformed XML
// just ends the loops; main() notices it by the number of records.
QVector<PlainRecord> plainParse(const QByteArray& xml)
{
    QVector<PlainRecord> records;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement(); // the calllog key
    while (reader.readNextStartElement()) {
        PlainRecord record;
        while (reader.readNextStartElement()) {
            const QStringRef key = reader.attributes().value(QLatin1String("key"));
            if (key == QLatin1String("started") || key == QLatin1String("connected")
                || key == QLatin1String("disconnected")) {
                // A time sits one level deeper, in a date element, so the reader steps into it
                // first.
                reader.readNextStartElement();
                const QDateTime time = QDateTime::fromString(reader.readElementText(), DateFormat);
                // Reading the text stops at the end of the date element; this moves on to the end
                // of the enclosing subKey.
                reader.skipCurrentElement();
                (key == QLatin1String("started")            ? record.started
                        : key == QLatin1String("connected") ? record.connected
                                                            : record.disconnected)
                    = time;
            } else {
                // Read before the key is compared, so that a key not listed below is consumed too
                // and the loop can go on.
                const QString text = reader.readElementText();
                if (key == QLatin1String("Call-ID")) {
                    record.callId = text;
                } else if (key == QLatin1String("To")) {
                    record.to = text;
                } else if (key == QLatin1String("RealName")) {
                    record.realName = text;
                } else if (key == QLatin1String("direction")) {
                    record.direction = text;
                } else if (key == QLatin1String("dialogError")) {
                    record.dialogError = text;
                }
            }
        }
        records.append(record);
    }
    return records;
}

// Needs a path without a CallHistory table, since CREATE TABLE fails on an existing one; main()
// passes a new file name each round. The ok flag gates every later step, so after a failure
// nothing is committed, yet the statement and the connection are still released.
bool plainInsert(const QString& path, const QVector<PlainRecord>& records)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db,
                  "CREATE TABLE CallHistory (IID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CallId TEXT NOT NULL, "
                  "\"To\" TEXT NOT NULL, RealName TEXT NOT NULL, Connected TEXT NOT NULL, Disconnected TEXT NOT NULL, "
                  "Started TEXT NOT NULL, DialogError TEXT NOT NULL, CallType INTEGER, Unseen INTEGER)",
                  nullptr, nullptr, nullptr)
            == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Stays null if an earlier step failed, which sqlite3_finalize() accepts.
    sqlite3_stmt* insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
               "INSERT INTO CallHistory (CallId, \"To\", RealName, Connected, Disconnected, Started, DialogError, "
               "CallType, Unseen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               -1, &insert, nullptr)
            == SQLITE_OK;
    for (int i = 0; ok && i < records.size(); ++i) {
        const PlainRecord& record = records.at(i);
        // The order must follow the first seven columns of the INSERT, where Connected and
        // Disconnected come before Started.
        const QByteArray fields[] = { record.callId.toUtf8(), record.to.toUtf8(), record.realName.toUtf8(),
            record.connected.toString(Qt::ISODate).toUtf8(), record.disconnected.toString(Qt::ISODate).toUtf8(),
            record.started.toString(Qt::ISODate).toUtf8(), record.dialogError.toUtf8() };
        for (int f = 0; f < 7; ++f) {
            // Parameters count from 1. A missed call's connected time becomes an empty byte array,
            // whose constData() is still a valid pointer, so empty text is bound rather than NULL
            // and the NOT NULL column accepts it. SQLite takes its own copy because the bindings
            // outlast this iteration's array.
            sqlite3_bind_text(insert, f + 1, fields[f].constData(), fields[f].size(), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(insert, 8, record.direction == QLatin1String("inp") ? 1 : 0);
        sqlite3_bind_int(insert, 9, record.dialogError.isEmpty() ? 0 : 1);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    // Must come before the close, which refuses while a statement is still open.
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Times in milliseconds for one client pass. rows stays 0 unless the insert succeeded and the
// model returned some text, so main() can tell a failed pass from a fast one.
struct ClientTimes
{
    double parse = 0, table = 0, model = 0;
    int rows = 0;
};

// The entries parsed in the first stage feed both the table and the model, so the three timings
// cover one set of records.
ClientTimes client(const QByteArray& xml, const QString& path, int round)
{
    ClientTimes times;
    QElapsedTimer clock;
    clock.start();
    QList<QSharedPointer<CallHistoryEntry>> entries;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        // The reader stands on the start of a subValue here; the loop counts on fromXml()
        // consuming that element to its end.
        entries.append(CallHistoryEntry::fromXml(reader));
    }
    times.parse = clock.nsecsElapsed() / 1e6;

    // The table time also covers registering the driver, opening, preparing and closing, just as
    // the insert floor includes opening its file and creating its table.
    clock.restart();
    {
        SqliteCipherDriver::registerDriver();
        // Connection names are global to the process, hence the round number.
        const QString name = QStringLiteral("bench-calls-%1").arg(round);
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), name);
        db.setDatabaseName(path);
        if (db.open()) {
            CallHistoryDbProvider table(db);
            if (table.prepare() && table.insert(CallHistoryDbProvider::Vector(entries.cbegin(), entries.cend()))) {
                times.rows = entries.size();
            }
        }
        db.close();
        // removeDatabase() expects no live handle on the connection. The provider is already gone
        // with its block, and this assignment drops the last handle held here.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    times.table = clock.nsecsElapsed() / 1e6;

    clock.restart();
    CallHistoryModel model;
    model.setCallHistoryList(entries);
    // Summing the text lengths gives the reads a visible result; a total of 0 marks the pass as
    // failed below.
    qint64 touched = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            touched += model.data(model.index(row, column), Qt::DisplayRole).toString().size();
        }
    }
    times.model = clock.nsecsElapsed() / 1e6;
    if (touched == 0) {
        times.rows = 0;
    }
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so a mistyped argument runs a
    // single record.
    const int count = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10000;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
    QTemporaryDir dir;
    const QByteArray xml = callLog(count);
    std::printf("call log of %d records (%lld bytes), %d round(s), load %s\n", count,
        static_cast<long long>(xml.size()), rounds, loadAverage().c_str());
    std::vector<double> parses, tables, models, totals, floorParses, floorInserts, floors;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved: the client's pass, then the floors', in every round.
        const ClientTimes ours = client(xml, dir.filePath(QStringLiteral("client%1.db").arg(round)), round);
        if (ours.rows != count) {
            std::fprintf(stderr, "the client stored %d of %d records\n", ours.rows, count);
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        const QVector<PlainRecord> records = plainParse(xml);
        const double floorParse = clock.nsecsElapsed() / 1e6;
        clock.restart();
        // The count is checked first, so a short parse never reaches the insert.
        if (records.size() != count || !plainInsert(dir.filePath(QStringLiteral("floor%1.db").arg(round)), records)) {
            std::fprintf(stderr, "the floors handled %d of %d records\n", int(records.size()), count);
            return 1;
        }
        const double floorInsert = clock.nsecsElapsed() / 1e6;
        parses.push_back(ours.parse);
        tables.push_back(ours.table);
        models.push_back(ours.model);
        totals.push_back(ours.parse + ours.table + ours.model);
        floorParses.push_back(floorParse);
        floorInserts.push_back(floorInsert);
        floors.push_back(floorParse + floorInsert);
        std::printf("round %d: client %7.1f ms (parse %6.1f, table %6.1f, model %6.1f) | floors %7.1f ms (parse %6.1f, "
                    "insert %6.1f)\n",
            round + 1, totals.back(), ours.parse, ours.table, ours.model, floors.back(), floorParse, floorInsert);
    }
    // Medians are taken over each round's totals, so the printed parts need not add up: parses of
    // 1, 2, 3 with tables of 9, 1, 2 total 10, 3, 5, whose median is 5, while the parts' medians
    // are 2 and 2.
    const double ratio = median(totals) / median(floors);
    std::printf("median: client %.1f ms (parse %.1f, table %.1f, model %.1f), floors %.1f ms (parse %.1f, insert "
                "%.1f); ratio %.2f (goal 3 or less); load %s\n",
        median(totals), median(parses), median(tables), median(models), median(floors), median(floorParses),
        median(floorInserts), ratio, loadAverage().c_str());
    // A ratio above the goal is only printed; the exit code reports whether both sides handled all
    // the records.
    return 0;
}
