// Times the chat core's commands against the loopback test server (in a child process): 1,000
// "getChat" commands made at once through the account's chat manager until the last one's
// answer has come back, and 200 made one after the other (each command's round trip). Beside
// it, in the same run and in interleaved rounds, the floor: the same "taskSendEvent" requests
// of a chat session of its own posted by plain keep-alive HTTP, all of them in one package (the
// server queues a command's answers before it answers the package), with one poll that fetches
// every answer; and for the round trip, one post and one poll per command. Prints the medians, the
// ratios and the machine's load. Usage: bench_chatcommands [commands] [rounds]

#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../PlainHttpClient.h"
#include "ChatBenchAccount.h"

#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/MetaTypes.h"
#include "Database/SqliteCipherDriver.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger",
                "chatService": { "version": "v1.0.5" } },
    "accounts": [ { "login": "load", "password": "load-password", "realName": "Load" },
                  { "login": "bob", "password": "bob-password", "realName": "Bob" } ],
    "chats": [ { "users": [ "load", "bob" ],
                 "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-02T09:00:00Z" } ] } ]
})";

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// The floor's own XIMSS and chat session: signed in and opened through Qt's stack (not timed),
/// then driven by plain posts.
class PlainChatSession
{
public:
    explicit PlainChatSession(quint16 port)
        : m_port(port)
    {
        m_session = benchSignIn(m_manager, port);
        m_sync = std::make_unique<PlainHttp>(port, "/Session/" + m_session + "/sync");
        const QByteArray meeting = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
        const QByteArray attributes = " meetingName=\"" + meeting + "\" meetingSet=\"MaerluneDesktop\"/>";
        m_sync->post("<taskCreateMeeting id=\"m1\"" + attributes + "<taskActivateMeeting id=\"m2\"" + attributes);
        const QByteArray json = QJsonDocument(
            QJsonObject { { QStringLiteral("setName"), "MaerluneDesktop" },
                { QStringLiteral("key"), QString::fromUtf8(meeting) },
                { QStringLiteral("shortID"), QString::fromUtf8(m_session.left(4)) },
                { QStringLiteral("protocolVersion"),
                    "1.0.2" } }).toJson(QJsonDocument::Compact);
        m_sync->post("<sendIM id=\"s1\" peer=\"messenger\"><createSession>" + json + "</createSession></sendIM>");
        const QByteArray events = poll();
        const int at = events.indexOf("taskRef=\"");
        if (at >= 0) {
            m_taskRef = events.mid(at + 9, events.indexOf('"', at + 9) - at - 9);
        }
    }
    bool ready() const { return !m_taskRef.isEmpty(); }

    /// One "getChat" request of the chat session.
    QByteArray request(int id) const
    {
        const QByteArray body = "{&quot;chatName&quot;:&quot;bob@example.test&quot;,&quot;id&quot;:&quot;"
            + QByteArray::number(id) + "&quot;}";
        return "<taskSendEvent id=\"x" + QByteArray::number(id) + "\" taskRef=\"" + m_taskRef
            + "\" eventName=\"getChat\">" + body + "</taskSendEvent>";
    }
    /// Posts @p requests in one package; false when the post failed.
    bool post(const QByteArray& requests) { return m_sync->post(requests) >= 0; }
    bool send(int id) { return post(request(id)); }
    /// What the session has queued, acknowledged by the next poll.
    QByteArray poll()
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/Session/%2/get?maxWait=0&ackSeq=%3")
                                         .arg(m_port)
                                         .arg(QString::fromLatin1(m_session))
                                         .arg(m_ackSeq)));
        const QByteArray answer = benchSend(m_manager, request, nullptr);
        const int at = answer.indexOf("respSeq=\"");
        if (at >= 0) {
            m_ackSeq = qMax(m_ackSeq, answer.mid(at + 9, answer.indexOf('"', at + 9) - at - 9).toInt());
        }
        return answer;
    }

private:
    quint16 m_port;
    QNetworkAccessManager m_manager;
    QByteArray m_session;
    QByteArray m_taskRef;
    std::unique_ptr<PlainHttp> m_sync;
    int m_ackSeq = 0;
};

struct Figures
{
    double allMs = -1; ///< every command made at once, until the last answer
    std::vector<double> roundTrips; ///< one after the other
};

Figures realRound(XIMSSAgent& agent, int commands, int serial)
{
    Figures figures;
    auto* chat = agent.getPlugin<ChatV2::ChatManager>();
    QElapsedTimer timer;
    timer.start();
    std::vector<QFuture<ChatV2::ChatInfoEvent::Data>> futures;
    futures.reserve(commands);
    for (int i = 0; i < commands; ++i) {
        futures.push_back(chat->getChat(QStringLiteral("bob@example.test")));
    }
    const bool done
        = waitInEventLoop([&]() { return futures.back().isFinished() && futures.front().isFinished(); }, 120000);
    for (const auto& future : futures) {
        if (!future.isFinished()) {
            return figures;
        }
    }
    figures.allMs = done ? ms(timer) : -1;
    for (int i = 0; i < serial; ++i) {
        QElapsedTimer one;
        one.start();
        const QFuture<ChatV2::ChatInfoEvent::Data> future = chat->getChat(QStringLiteral("bob@example.test"));
        if (!waitInEventLoop([&]() { return future.isFinished(); }, 10000)) {
            break;
        }
        figures.roundTrips.push_back(ms(one));
    }
    return figures;
}

Figures floorRound(PlainChatSession& session, int commands, int serial, int& nextId)
{
    Figures figures;
    QElapsedTimer timer;
    timer.start();
    // The best a plain program can do: every command in one package, every answer in one poll.
    QByteArray package;
    for (int i = 0; i < commands; ++i) {
        package += session.request(++nextId);
    }
    if (!session.post(package)) {
        return figures;
    }
    const QByteArray answers = session.poll();
    figures.allMs = ms(timer);
    if (answers.count("eventName=\"response\"") < commands) {
        std::fprintf(stderr, "floor: %d answers of %d\n", int(answers.count("eventName=\"response\"")), commands);
    }
    for (int i = 0; i < serial; ++i) {
        QElapsedTimer one;
        one.start();
        session.send(++nextId);
        session.poll();
        figures.roundTrips.push_back(ms(one));
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    const int commands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int serial = 200;
    quint16 port = 0;
    const pid_t server = ChatBench::startChatServer(Fixture, &port);
    if (server < 0) {
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    ChatV2::registerMetaTypes();
    ChatV2::ChatManager::registerPlugin();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("accounts"));
    if (!accounts.isValid()) {
        return 1;
    }
    auto agent = benchLoadAgent(accounts, port);
    agent->prepareState();
    auto* chat = agent->getPlugin<ChatV2::ChatManager>();
    if (!chat
        || !waitInEventLoop(
            [&]() { return chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }, 30000)) {
        std::fprintf(stderr, "the chat session did not open\n");
        kill(server, SIGTERM);
        return 1;
    }
    PlainChatSession plain(port);
    if (!plain.ready()) {
        std::fprintf(stderr, "the floor's chat session did not open\n");
        kill(server, SIGTERM);
        return 1;
    }
    std::vector<double> realAll, floorAll, realTrip, floorTrip;
    int nextId = 100;
    for (int r = 0; r < rounds; ++r) {
        Figures real, base;
        if (r % 2 == 0) {
            real = realRound(*agent, commands, serial);
            base = floorRound(plain, commands, serial, nextId);
        } else {
            base = floorRound(plain, commands, serial, nextId);
            real = realRound(*agent, commands, serial);
        }
        std::printf("round %d: %d commands %.0f ms (floor %.0f ms); round trip median %.2f ms (floor %.2f ms)\n", r + 1,
            commands, real.allMs, base.allMs, median(real.roundTrips), median(base.roundTrips));
        realAll.push_back(real.allMs);
        floorAll.push_back(base.allMs);
        realTrip.push_back(median(real.roundTrips));
        floorTrip.push_back(median(base.roundTrips));
    }
    const double all = median(realAll), allFloor = median(floorAll);
    const double trip = median(realTrip), tripFloor = median(floorTrip);
    std::printf("median of %d rounds (load %s):\n", rounds, loadAverage().c_str());
    std::printf("  %d commands until the last answer: %.0f ms, floor %.0f ms, ratio %.2f (goal 1.5)\n", commands, all,
        allFloor, all / allFloor);
    std::printf("  one command's round trip: %.2f ms, floor %.2f ms, %.2f ms above it (goal 10 ms)\n", trip, tripFloor,
        trip - tripFloor);
    agent.reset();
    kill(server, SIGTERM);
    return 0;
}
