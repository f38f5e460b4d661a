// The call history page with 10,000 records of the call log: the time from making the page
// until its table holds every row and has painted (goal: under 300 ms), and the time of one
// search keystroke until the filtered table has painted (goal: under 50 ms). Beside them, in
// the same run and in interleaved rounds, the floor: the SQLite C API reading the same rows
// (every column of every row) from a plain database file of the same table. Then the
// file-transfer window with 2,000 stored transfers: made and shown (goal: under 300 ms), beside
// the SQLite C API reading the same rows of the accounts database's "FileHistory"; the window
// makes its newest rows with it and the older ones from the event loop, so the time until the
// last row and the longest event-loop turn meanwhile are printed as well.
// Run it from an optimised build: bench_historypage [records] [rounds]

#include "../BenchStats.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallHistoryDbProvider.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/FileTransfer/FileHistoryInfo.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/History/HistoryWidget.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Calls/ClientCodecs.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using Kestrune::Environment::XIMSSAgent;

namespace {

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QList<QSharedPointer<CallHistoryEntry>> records(int count)
{
    QList<QSharedPointer<CallHistoryEntry>> list;
    const QDateTime end(QDate(2026, 12, 30), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        auto entry = QSharedPointer<CallHistoryEntry>::create();
        const QDateTime started = end.addSecs(-60 * (count - i));
        entry->setCallId(QStringLiteral("call-%1").arg(i));
        entry->setTo(QStringLiteral("peer%1@example.test").arg(i % 50));
        entry->setRealname(QStringLiteral("Peer %1").arg(i % 50));
        entry->setStarted(started);
        const bool missed = i % 3 == 0;
        entry->setCallType(missed ? CallHistoryEntry::Missed
                : i % 2           ? CallHistoryEntry::Incoming
                                  : CallHistoryEntry::Outgoing);
        if (!missed) {
            entry->setConnected(started.addSecs(5));
            entry->setDisconnected(started.addSecs(65));
        }
        list.append(entry);
    }
    return list;
}

bool writePlainCopy(const QString& path, const QList<QSharedPointer<CallHistoryEntry>>& list)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db,
                  "CREATE TABLE CallHistory (IID INTEGER PRIMARY KEY AUTOINCREMENT, CallId TEXT, \"To\" TEXT, "
                  "RealName TEXT, Connected DATETIME, Disconnected DATETIME, Started DATETIME, DialogError TEXT, "
                  "CallType INTEGER, Unseen INTEGER); BEGIN",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
               "INSERT INTO CallHistory (CallId, \"To\", RealName, Connected, Disconnected, Started, DialogError, "
               "CallType, Unseen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               -1, &insert, nullptr)
            == SQLITE_OK;
    for (const auto& entry : list) {
        if (!ok)
            break;
        const QByteArray fields[] = { entry->callId().toUtf8(), entry->to().toUtf8(), entry->realName().toUtf8(),
            entry->connected().toString(Qt::ISODate).toUtf8(), entry->disconnected().toString(Qt::ISODate).toUtf8(),
            entry->started().toString(Qt::ISODate).toUtf8(), entry->dialogError().toUtf8() };
        for (int f = 0; f < 7; ++f)
            sqlite3_bind_text(insert, f + 1, fields[f].constData(), fields[f].size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 8, int(entry->callType()));
        sqlite3_bind_int(insert, 9, 0);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// The floor: every column of every row read with the SQLite C API.
double readFloor(const QString& path, int expected, const char* sql = "SELECT * FROM CallHistory")
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    int rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(select); ++c)
            bytes += std::size_t(sqlite3_column_bytes(select, c)) + (sqlite3_column_text(select, c) ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (rows != expected || bytes == 0)
        std::printf("floor read %d rows of %d\n", rows, expected);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    QTemporaryDir home;
    auto settings = QSharedPointer<QSettings>::create(home.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
    GuiApplicationSettings::instance()->installApplicationSettings(settings);
    XimssTest::XimssTestServer server;
    const QByteArray fixture = R"({ "server": { "domain": "example.test" },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice" } ] })";
    if (!server.loadFixtureJson(fixture) || !server.listen()
        || !AgentManager::instance()->init(home.filePath(QStringLiteral("data")), false))
        return 1;
    ClientCodecs::registerOnce();
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(
        QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
    info->setSSL(false);
    info->setUserName(QStringLiteral("alice@example.test"));
    XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
    agent->prepareState();
    if (!waitFor([&] { return agent->state() == XIMSSAgent::Authorized; }, 10000))
        return 2;
    AgentManager::instance()->setCurrentAgentPeer(agent->peer());
    CallManager* calls = agent->getPlugin<CallManager>();
    waitFor([] { return false; }, 500); // the plug-in's own first call-log read
    const auto list = records(count);
    CallHistoryDbProvider::Vector vector(list.begin(), list.end());
    if (!CallHistoryDbProvider(calls->getDbEngine()).insert(vector))
        return 3;
    const QString plain = home.filePath(QStringLiteral("plain.db"));
    if (!writePlainCopy(plain, list))
        return 4;
    const int expected = int(CallHistoryDbProvider(calls->getDbEngine()).selectAll().size());

    std::vector<double> shown, keystroke, floor;
    for (int round = 0; round < rounds; ++round) {
        floor.push_back(readFloor(plain, expected));
        QElapsedTimer timer;
        timer.start();
        auto* page = new HistoryWidget;
        page->resize(1100, 700);
        page->show();
        if (!waitFor([&] { return page->table()->model()->rowCount() == expected; }, 20000)) {
            std::printf("the page showed %d rows of %d\n", page->table()->model()->rowCount(), expected);
            return 5;
        }
        page->repaint();
        shown.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        page->searchWidget()->getLineEdit()->setText(QStringLiteral("peer7"));
        page->repaint();
        keystroke.push_back(timer.nsecsElapsed() / 1e9);
        delete page;
        QCoreApplication::processEvents();
    }
    std::printf(
        "bench_historypage: %d records, %d interleaved rounds, load %s\n", expected, rounds, loadAverage().c_str());
    reportBesideFloor("history page shown (goal < 300 ms)", shown, floor, 0);
    reportBesideFloor("one search keystroke (goal < 50 ms)", keystroke, floor, 0);

    // The transfer window with 2,000 stored transfers.
    {
        QVector<QSharedPointer<FileHistoryInfo>> transfers;
        for (int i = 0; i < 2000; ++i) {
            transfers.append(QSharedPointer<FileHistoryInfo>::create(
                QStringLiteral("/home/alice/Downloads/file-%1.pdf").arg(i), QStringLiteral("files/file-%1.pdf").arg(i),
                i % 2 ? Download : Upload, Completed, 1000, 1000, QDateTime::currentDateTime()));
        }
        if (!FileHistoryInfoStorage().add(transfers))
            return 6;
    }
    const QString accounts = AgentManager::instance()->dbEngine().databaseName();
    std::vector<double> opened, filled, stalls, transferFloor;
    for (int round = 0; round < rounds; ++round) {
        transferFloor.push_back(readFloor(accounts, 2000, "SELECT * FROM FileHistory"));
        QElapsedTimer timer;
        timer.start();
        FileTransferHistoryWidget* window = FileTransferHistoryWidget::instance();
        window->show();
        window->repaint();
        opened.push_back(timer.nsecsElapsed() / 1e9);
        // The older rows follow from the event loop: until the last, and the longest turn of it.
        qint64 longest = 0;
        QElapsedTimer turn;
        while (window->isLoading()) {
            turn.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, turn.nsecsElapsed());
        }
        window->repaint();
        filled.push_back(timer.nsecsElapsed() / 1e9);
        stalls.push_back(longest / 1e9);
        if (window->rows().size() != 2000)
            std::printf("the window made %d rows of 2000\n", int(window->rows().size()));
        // The next round reads the history again; nothing is left running to be written as stopped.
        delete window;
        QCoreApplication::processEvents();
    }
    reportBesideFloor("transfer window, 2,000 rows (goal < 300 ms)", opened, transferFloor, 0);
    reportBesideFloor("  until every row is made", filled, transferFloor, 0);
    reportBesideFloor("  its longest event-loop turn meanwhile", stalls, transferFloor, 0);
    return 0;
}
