// The first connection of an account with 200 chats, one of them holding 100,000 messages on
// the server (the test server in a child process): the chat bridge's list synchronisation and
// missed-history synchronisation into a new chat database, until the bridge reports Remote and
// every synchroniser has ended. Beside it, in the same run and in interleaved rounds, the
// floors: the same "getHistory" requests through the chat core alone (ranges of 100 ids, one
// after the other, as the missed-message job asks them), and the SQLite C API inserting the
// same rows into a table of the same columns in one transaction. Prints the medians, the ratio
// to the floors' sum (goal: 2) and the peak resident memory (goal: under 300 MB).
// Usage: bench_chatbridge_sync [rounds] [messages]

#include "../BenchProcess.h"
#include "../BenchStats.h"
#include "ChatBenchAccount.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/MetaTypes.h"
#include "Database/SqliteCipherDriver.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

using Kestrune::Environment::XIMSSAgent;

namespace {

constexpr int Chats = 200;

QByteArray fixture(int messages)
{
    QJsonArray chats;
    chats.append(
        QJsonObject { { QStringLiteral("users"), QJsonArray { QStringLiteral("load"), QStringLiteral("bob") } },
            { QStringLiteral("generate"), messages } });
    for (int i = 1; i < Chats; ++i) {
        chats.append(QJsonObject { { QStringLiteral("group"), QStringLiteral("g%1").arg(i) },
            { QStringLiteral("subject"), QStringLiteral("Group %1").arg(i) },
            { QStringLiteral("owner"), QStringLiteral("bob") },
            { QStringLiteral("members"), QJsonObject { { QStringLiteral("load"), QStringLiteral("member") } } },
            { QStringLiteral("messages"),
                QJsonArray { QJsonObject { { QStringLiteral("from"), QStringLiteral("bob") },
                    { QStringLiteral("body"), QStringLiteral("Hello group %1").arg(i) } } } } });
    }
    const QJsonObject root { { QStringLiteral("server"),
                                 QJsonObject { { QStringLiteral("domain"), QStringLiteral("example.test") },
                                     { QStringLiteral("messengerTaskName"), QStringLiteral("messenger") },
                                     { QStringLiteral("chatService"),
                                         QJsonObject { { QStringLiteral("version"), QStringLiteral("v1.0.5") } } } } },
        { QStringLiteral("accounts"),
            QJsonArray { QJsonObject { { QStringLiteral("login"), QStringLiteral("load") },
                             { QStringLiteral("password"), QStringLiteral("load-password") } },
                QJsonObject { { QStringLiteral("login"), QStringLiteral("bob") },
                    { QStringLiteral("password"), QStringLiteral("bob-password") } } } },
        { QStringLiteral("chats"), chats } };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

using ChatBench::ms;
using Client = ChatBench::Account;

/// The bridge's first connection into a new database: from the sign-in until Remote and every
/// synchroniser ended. The number of messages stored is checked by the caller.
double bridgeRound(quint16 port, int round, qint64* stored)
{
    Client client(port, QStringLiteral("bridge%1").arg(round));
    QTemporaryDir dbDir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("chat%1").arg(round));
    db.setDatabaseName(dbDir.filePath(QStringLiteral("load_messenger_v2.db")));
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    double elapsed = -1;
    {
        ChatManagerBridge bridge(client.chat, db, &pool);
        QElapsedTimer timer;
        timer.start();
        if (client.signIn()) {
            const bool done = waitInEventLoop(
                [&]() {
                    if (!bridge.syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote)
                        || bridge.chatModel()->rowCount() < Chats) {
                        return false;
                    }
                    for (ChatItem* item : bridge.chatModel()->chatItems()) {
                        if (bridge.runningSyncs(item->chatName()) > 0) {
                            return false;
                        }
                    }
                    return true;
                },
                600000);
            pool.waitForDone();
            elapsed = done ? ms(timer) : -1;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pool.waitForDone();
    sqlite3* handle = nullptr;
    if (sqlite3_open(db.databaseName().toUtf8().constData(), &handle) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(handle, "SELECT count() FROM Message;", -1, &count, nullptr);
        *stored = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
    }
    sqlite3_close(handle);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("chat%1").arg(round));
    return elapsed;
}

/// Runs the event loop until @p future is finished (or @p timeoutMs passed): woken by the
/// future itself, as the bridge's promise chain is, not by a poll (a poll of 5 ms cost each of
/// the thousand pages up to 5 ms that the bridge does not wait, and made the floor the slower).
template <typename T>
bool waitForFuture(const QFuture<T>& future, int timeoutMs)
{
    if (future.isFinished()) {
        return true;
    }
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) {
        loop.exec();
    }
    return future.isFinished();
}

/// The same history requests through the core alone: every chat's newest 100 ids, then the big
/// chat's ranges of 100 down to its first message, one after the other. Keeps the messages for
/// the insertion floor.
double coreRound(quint16 port, int round, std::vector<ChatV2::Message>& messages)
{
    Client client(port, QStringLiteral("core%1").arg(round));
    QElapsedTimer timer;
    timer.start();
    if (!client.signIn()) {
        return -1;
    }
    const QFuture<QList<ChatV2::ChatListEvent::Data>> list = client.chat->listChats();
    if (!waitForFuture(list, 60000) || list.resultCount() == 0) {
        return -1;
    }
    messages.clear();
    std::vector<QFuture<QList<ChatV2::Message>>> small;
    ChatV2::ChatListEvent::Data big;
    for (const ChatV2::ChatListEvent::Data& data : list.result()) {
        if (data.lastMessage.id > 100) {
            big = data;
            continue;
        }
        small.push_back(client.chat->getHistory(data.chat.chatName(), data.lastMessage.id, 0, 100));
    }
    for (qint64 till = big.lastMessage.id; till > 0; till -= 100) {
        const QFuture<QList<ChatV2::Message>> page = client.chat->getHistory(big.chat.chatName(), till, 0, 100);
        if (!waitForFuture(page, 60000) || page.resultCount() == 0) {
            return -1;
        }
        for (const ChatV2::Message& message : page.result()) {
            messages.push_back(message);
        }
    }
    for (const auto& future : small) {
        if (!waitForFuture(future, 60000)) {
            return -1;
        }
        for (const ChatV2::Message& message : future.result()) {
            messages.push_back(message);
        }
    }
    return ms(timer);
}

/// The SQLite C API inserting the same rows (the message columns the bridge stores) in one
/// transaction into a new file.
double sqliteRound(const std::vector<ChatV2::Message>& messages)
{
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open(dir.filePath(QStringLiteral("floor.db")).toUtf8().constData(), &db) != SQLITE_OK) {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db,
        "CREATE TABLE Message (Id INTEGER, ChatName TEXT, UserName TEXT, RealName TEXT, Date TEXT, EditDate TEXT, "
        "ReplyId INTEGER, Body TEXT, IsPinned INTEGER, IsDeleted INTEGER, PRIMARY KEY (ChatName, Id));"
        "BEGIN;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT OR REPLACE INTO Message VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);", -1, &insert, nullptr);
    for (const ChatV2::Message& message : messages) {
        const QByteArray chat = message.chatName.toUtf8();
        const QByteArray user = message.sender.userName().toUtf8();
        const QByteArray real = message.sender.realName().toUtf8();
        const QByteArray date = message.date.toString(Qt::ISODateWithMs).toUtf8();
        const QByteArray body = message.body.toUtf8();
        sqlite3_bind_int64(insert, 1, message.id);
        sqlite3_bind_text(insert, 2, chat.constData(), chat.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, user.constData(), user.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, real.constData(), real.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, date.constData(), date.size(), SQLITE_TRANSIENT);
        sqlite3_bind_null(insert, 6);
        sqlite3_bind_int64(insert, 7, message.replyId);
        sqlite3_bind_text(insert, 8, body.constData(), body.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 9, message.pinned ? 1 : 0);
        sqlite3_bind_int(insert, 10, message.deleted ? 1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    const double elapsed = ms(timer);
    sqlite3_close(db);
    return elapsed;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int history = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;
    quint16 port = 0;
    const pid_t server = ChatBench::startChatServer(fixture(history), &port);
    if (server < 0) {
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    ChatV2::registerMetaTypes();
    ChatViewModels::registerMetaTypes();
    ChatV2::ChatManager::registerPlugin();
    AgentManager::instance()->init(home.filePath(QStringLiteral("agents")), false);
    resetPeak();
    std::vector<double> bridge, core, insert;
    long peakKiB = 0;
    for (int r = 0; r < rounds; ++r) {
        double b = -1, c = -1, s = -1;
        qint64 stored = 0;
        std::vector<ChatV2::Message> messages;
        if (r % 2 == 0) {
            resetPeak();
            b = bridgeRound(port, r, &stored);
            peakKiB = std::max(peakKiB, statusKiB("VmHWM:"));
            c = coreRound(port, r, messages);
            s = sqliteRound(messages);
        } else {
            c = coreRound(port, r, messages);
            s = sqliteRound(messages);
            resetPeak();
            b = bridgeRound(port, r, &stored);
            peakKiB = std::max(peakKiB, statusKiB("VmHWM:"));
        }
        std::printf(
            "round %d: bridge %.0f ms (%lld messages stored); floors: core %.0f ms, sqlite %.0f ms (%zu rows)\n", r + 1,
            b, static_cast<long long>(stored), c, s, messages.size());
        std::fflush(stdout);
        bridge.push_back(b);
        core.push_back(c);
        insert.push_back(s);
    }
    const double b = median(bridge), c = median(core), s = median(insert);
    std::printf("median of %d rounds (load %s):\n", rounds, loadAverage().c_str());
    std::printf("  first connection, %d chats, %d messages in one: %.0f ms; floors %.0f + %.0f = %.0f ms; ratio %.2f "
                "(goal 2)\n",
        Chats, history, b, c, s, c + s, b / (c + s));
    std::printf("  peak resident memory during the bridge's rounds: %.0f MB (goal under 300 MB)\n", peakKiB / 1024.0);
    kill(server, SIGTERM);
    return 0;
}
