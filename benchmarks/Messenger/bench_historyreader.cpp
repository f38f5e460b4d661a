// A dialog's history file of 100,000 records read by the messenger's HistoryReader, backwards
// in blocks of 10,240 bytes from the file's end, into the HistoryHotes table of the account's
// "messenger" database, over the in-process test server (the agent's real transport). Beside
// it, in the same run and in interleaved rounds, the floors of that work:
//
//   read floor:   the same blocks read by plain "fileRead" posts on a session of its own, one
//                 after the other, on one kept-alive socket with low delay (PlainHttp);
//   insert floor: the same rows inserted with the SQLite C API, one prepared statement in one
//                 transaction, newest first as the reader stores them, into a table made by
//                 the HistoryHotes table's own preparation (its columns, its indexes and the
//                 trigger that negates a peer's newest identifier): every row written keeps
//                 what the client's row keeps. The same insert into a bare table without
//                 indexes or trigger is printed beside it for reference.
//
// It prints the medians of the rounds and the ratio client / (read floor + insert floor),
// whose goal is 3 or less. bench_historyreader [records] [rounds]

#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../PlainHttpClient.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/DialogsManager.h"
#include "Chat/HistoryReader.h"
#include "MessengerBench.h"

#include <XimssTestServer/MessengerHistory.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString Peer = QStringLiteral("bob@example.test");
const QString Path = QStringLiteral("private/IM/bob@example.test.log");

QByteArray historyFile(int records)
{
    QByteArray file;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-100);
    for (int i = 0; i < records; ++i) {
        file += XimssTest::historyRecord(start.addSecs(i * 60), i % 2 == 0, QStringLiteral("Bob <bob@example.test>"),
            QStringLiteral("message number %1 of the long history").arg(i));
    }
    return file;
}

double clientRound(Kestrune::Environment::XIMSSAgent* agent, DialogsManager* dialogs)
{
    QSqlQuery clear(dialogs->dbEngine());
    clear.exec(QStringLiteral("DELETE FROM HistoryHotes"));
    auto dialog = QSharedPointer<Kestrune::Messenger::Dialog>::create(ChatType::Chat, Peer, QString());
    HistoryReader reader(agent, dialogs->dbEngine(), dialog);
    QEventLoop loop;
    QObject::connect(&reader, &HistoryReader::finishedHistoryReading, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &HistoryReader::error, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    reader.update();
    loop.exec();
    return timer.elapsed();
}

double readFloorRound(PlainHttp& sync, qint64 size)
{
    QElapsedTimer timer;
    timer.start();
    int id = 1;
    for (qint64 end = size; end > 0;) {
        const qint64 start = std::max<qint64>(0, end - HistoryReader::BlockSize);
        const QByteArray body = "<fileRead id=\"" + QByteArray::number(id++) + "\" fileName=\"" + Path.toUtf8()
            + "\" position=\"" + QByteArray::number(start) + "\" limit=\"" + QByteArray::number(end - start) + "\"/>";
        QByteArray answer;
        if (sync.post(body, &answer) < 0 || !answer.contains("fileData")) {
            std::fprintf(stderr, "the read floor's block at %lld failed\n", static_cast<long long>(start));
            return -1;
        }
        end = start;
    }
    return timer.elapsed();
}

/// Makes @p file's table "HistoryHotes" as the client's own table is made (columns, indexes,
/// trigger), through the table's preparation on a connection of its own.
bool prepareFloorTable(const QString& file)
{
    bool prepared = false;
    {
        QSqlDatabase floor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("insertFloor"));
        floor.setDatabaseName(file);
        if (floor.open()) {
            HistoryNotesDbProvider table(floor);
            prepared = table.prepare();
        }
        floor.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("insertFloor"));
    return prepared;
}

/// The rows of @p history inserted into @p file's "HistoryHotes" (when @p realTable, the table
/// that prepareFloorTable() made; else a bare table of the same columns), newest first.
double insertFloorRound(const QString& file, const QByteArray& history, bool realTable)
{
    QList<QByteArray> lines = history.split('\n');
    std::reverse(lines.begin(), lines.end());
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // The settings of the client's own connection (its cache, journal and syncing).
    sqlite3_exec(db,
        "PRAGMA cache_size = -32000; PRAGMA synchronous = NORMAL; PRAGMA journal_mode = WAL; PRAGMA temp_store = "
        "MEMORY",
        nullptr, nullptr, nullptr);
    if (realTable) {
        sqlite3_exec(db, "DELETE FROM HistoryHotes; DELETE FROM sqlite_sequence", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db,
            "DROP TABLE IF EXISTS HistoryHotes; CREATE TABLE HistoryHotes (IID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Peer TEXT, DateTime TEXT, Text TEXT, Sender TEXT, Direction INTEGER, SyncHistory INTEGER, ObjectState "
            "INTEGER)",
            nullptr, nullptr, nullptr);
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
        "INSERT INTO HistoryHotes (Peer, DateTime, Text, Sender, Direction, SyncHistory, ObjectState) VALUES "
        "(?,?,?,?,?,1,5)",
        -1, &statement, nullptr);
    const QByteArray peer = Peer.toUtf8();
    for (const QByteArray& line : qAsConst(lines)) {
        const QList<QByteArray> parts = line.trimmed().split('\t');
        if (parts.size() < 4) {
            continue;
        }
        sqlite3_bind_text(statement, 1, peer.constData(), peer.size(), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, parts.at(0).constData(), parts.at(0).size(), SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, parts.at(3).constData(), parts.at(3).size(), SQLITE_STATIC);
        sqlite3_bind_text(statement, 4, parts.at(2).constData(), parts.at(2).size(), SQLITE_STATIC);
        sqlite3_bind_int(statement, 5, parts.at(1) == ">" ? 1 : 0);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::fprintf(stderr, "the insert floor failed: %s\n", sqlite3_errmsg(db));
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double elapsed = timer.elapsed();
    sqlite3_close(db);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir home;
    DialogsManager::registerPlugin();
    XimssTest::XimssTestServer server;
    if (!benchStartLoadServer(server)) {
        return 1;
    }
    const QByteArray history = historyFile(records);
    server.withState([&](XimssTest::ServerState& state) {
        state.findAccount(QStringLiteral("load"))
            ->files.insert(Path, XimssTest::StoredFile(history, QDateTime::currentDateTimeUtc()));
    });
    QNetworkAccessManager manager;
    BenchMessengerSession signedIn;
    if (!benchSignInMessenger(home.path(), server.port(), manager, signedIn)) {
        return 1;
    }
    const auto& agent = signedIn.agent;
    DialogsManager* dialogs = signedIn.dialogs;
    const QByteArray session = signedIn.rawSession;
    // One kept-alive socket with low delay: Qt's own posts wait for the server's delayed
    // acknowledgement of their headers (about 40 ms a block), which no client needs to pay.
    PlainHttp sync(server.port(), "/Session/" + session + "/sync");
    const QString floorFile = home.filePath(QStringLiteral("floor.db"));
    if (!prepareFloorTable(floorFile)) {
        std::fprintf(stderr, "the insert floor's table was not made\n");
        return 1;
    }
    std::vector<double> client, read, insert, bare;
    for (int round = 0; round < rounds; ++round) {
        client.push_back(clientRound(agent.get(), dialogs));
        read.push_back(readFloorRound(sync, history.size()));
        insert.push_back(insertFloorRound(floorFile, history, true));
        bare.push_back(insertFloorRound(home.filePath(QStringLiteral("bare.db")), history, false));
    }
    HistoryNotesDbProvider notes(dialogs->dbEngine());
    const double c = median(client), r = median(read), i = median(insert), b = median(bare);
    std::printf("history of %d records (%lld bytes), %d rounds, load %s\n", records,
        static_cast<long long>(history.size()), rounds, loadAverage().c_str());
    std::printf("  notes stored: %lld\n", static_cast<long long>(notes.selectCount()));
    std::printf("  client (history reader into HistoryHotes): %.0f ms\n", c);
    std::printf("  read floor (plain fileRead posts):         %.0f ms\n", r);
    std::printf("  insert floor (SQLite C API, the table's own indexes and trigger): %.0f ms\n", i);
    std::printf("  ratio client / (read + insert): %.2f (goal 3 or less)\n", c / (r + i));
    std::printf(
        "  for reference: the insert into a bare table (no index, no trigger): %.0f ms, ratio %.2f\n", b, c / (r + b));
    return 0;
}
