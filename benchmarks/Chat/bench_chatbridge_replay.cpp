// 1,000 sends queued offline through the chat bridge and replayed after the connection (the
// test server in a child process): from the sign-in until the queue is empty (every send
// confirmed by the server's echo and its record gone). Beside it, in the same run and in
// interleaved rounds, the floor: a fresh account of its own signs in and makes the same 1,000
// "sendMessage" commands through the chat core until every answer is in. Prints the medians
// and the ratio (goal: 2). Usage: bench_chatbridge_replay [sends] [rounds]

#include "../BenchProcess.h"
#include "../BenchStats.h"
#include "ChatBenchAccount.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/MessageOut.h"
#include "ChatV2/MetaTypes.h"
#include "Database/SqliteCipherDriver.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The login "load", its password and the domain have to match what ChatBench::Account signs in
// with, and Bob below is the login "bob" at the same domain.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger",
                "chatService": { "version": "v1.0.5" } },
    "accounts": [ { "login": "load", "password": "load-password", "realName": "Load" },
                  { "login": "bob", "password": "bob-password", "realName": "Bob" } ],
    "chats": [ { "users": [ "load", "bob" ],
                 "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-02T09:00:00Z" } ] } ]
})";

const QString Bob = QStringLiteral("bob@example.test");

using ChatBench::ms;
using Client = ChatBench::Account;

// Builds the client without signing it in, so that the sends have no session to go out on and stay
// queued until prepareState. Returns milliseconds, or -1 when a wait runs out.
double bridgeRound(quint16 port, int round, int sends)
{
    // The round number keeps connection names apart, as in "bridge2", "core2" and "chat2":
    // addDatabase with a name already in use replaces the earlier connection.
    Client client(port, QStringLiteral("bridge%1").arg(round));
    QTemporaryDir dbDir;
    const QString connection = QStringLiteral("chat%1").arg(round);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), connection);
    db.setDatabaseName(dbDir.filePath(QStringLiteral("load_messenger_v2.db")));
    QThreadPool pool;
    // One worker that never expires keeps the pool's tasks on a single thread, one at a time. Qt
    // ties a QSqlDatabase connection to a thread, so a changing worker would matter.
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    {
        // The chat is known from an earlier run.
        DatabaseService service(db, &pool);
        ChatV2::ChatInfo info;
        info.setChatName(Bob);
        info.setDisplayName(QStringLiteral("Bob"));
        service.onChatAdded(info);
        // Lets the work on the pool end before the service leaves its scope and the bridge starts
        // on the same database.
        pool.waitForDone();
    }
    double elapsed = -1;
    {
        ChatManagerBridge bridge(client.chat, db, &pool, ChatManagerBridge::OfflineFlag {});
        // Waits for the bridge's database state before sending; the timer is not running yet, so
        // this start-up is not measured.
        if (!waitInEventLoop(
                [&]() { return bridge.syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database); }, 30000)) {
            return -1;
        }
        for (int i = 0; i < sends; ++i) {
            SendActionPayload payload;
            payload.chatName = Bob;
            payload.text = QStringLiteral("queued %1 of round %2").arg(i).arg(round);
            bridge.sendMessage(payload);
        }
        // Work that the sends put on the pool ends here, ahead of the clock, and is not charged to
        // the replay.
        pool.waitForDone();
        QElapsedTimer timer;
        timer.start();
        client.agent->prepareState();
        const bool done = waitInEventLoop([&]() { return bridge.pendingActions().isEmpty(); }, 600000);
        // Database work still on the pool when the queue empties counts as part of the replay, so
        // it is drained before the timer is read.
        pool.waitForDone();
        elapsed = done ? ms(timer) : -1;
    }
    // Objects given to deleteLater go only when their event is delivered, so it is forced here,
    // before the connection is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pool.waitForDone();
    // removeDatabase needs every copy of the connection gone, so the local handle is emptied
    // first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
    return elapsed;
}

// The clock starts at the sign-in, as in bridgeRound, so both times include connecting. The sends
// are issued without waiting for one another, and then all futures are awaited.
double coreRound(quint16 port, int round, int sends)
{
    Client client(port, QStringLiteral("core%1").arg(round));
    QElapsedTimer timer;
    timer.start();
    client.agent->prepareState();
    if (!waitInEventLoop([&]() { return client.online(); }, 60000)) {
        return -1;
    }
    std::vector<QFuture<void>> futures;
    futures.reserve(sends);
    for (int i = 0; i < sends; ++i) {
        ChatV2::MessageOut message;
        message.chatName = Bob;
        message.body = QStringLiteral("direct %1 of round %2").arg(i).arg(round);
        futures.push_back(client.chat->sendMessage(message));
    }
    const bool done = waitInEventLoop(
        [&]() {
            // Stops at the first unfinished future, so a poll need not scan the whole list.
            for (const auto& future : futures) {
                if (!future.isFinished()) {
                    return false;
                }
            }
            return true;
        },
        600000);
    return done ? ms(timer) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text that is not a number gives 0 from atoi and is raised to 1.
    const int sends = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    quint16 port = 0;
    const pid_t server = ChatBench::startChatServer(Fixture, &port);
    if (server < 0) {
        return 1;
    }
    QTemporaryDir home;
    // Both variables are set before QGuiApplication is built, since it picks its platform plugin
    // then; "offscreen" needs no display.
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The driver has to be registered before bridgeRound asks addDatabase for "SQLITECIPHER".
    SqliteCipherDriver::registerDriver();
    ChatV2::registerMetaTypes();
    ChatViewModels::registerMetaTypes();
    ChatV2::ChatManager::registerPlugin();
    AgentManager::instance()->init(home.filePath(QStringLiteral("agents")), false);
    std::vector<double> bridge, core;
    for (int r = 0; r < rounds; ++r) {
        double b = -1, c = -1;
        // Alternates which side goes first, since one server serves all rounds: with 5 rounds the
        // bridge leads in 0, 2 and 4, the core in 1 and 3.
        if (r % 2 == 0) {
            b = bridgeRound(port, r, sends);
            c = coreRound(port, r, sends);
        } else {
            c = coreRound(port, r, sends);
            b = bridgeRound(port, r, sends);
        }
        std::printf("round %d: %d queued sends replayed %.0f ms (floor: %d sends through the core %.0f ms)\n", r + 1,
            sends, b, sends, c);
        // Shows each round as it ends even when the output is piped and therefore block-buffered.
        std::fflush(stdout);
        bridge.push_back(b);
        core.push_back(c);
    }
    const double b = median(bridge), c = median(core);
    std::printf("median of %d rounds (load %s):\n", rounds, loadAverage().c_str());
    // The ratio divides the two medians, not round by round: 3000 ms over 1500 ms prints 2.00.
    std::printf(
        "  %d sends queued offline, replayed after the connection: %.0f ms; floor %.0f ms; ratio %.2f (goal 2)\n",
        sends, b, c, b / c);
    kill(server, SIGTERM);
    return 0;
}
