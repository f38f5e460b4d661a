// Joining a room of 300 occupants (the user and 299 others) over the in-process test server:
// the time from the multichats manager's entry request to the room's member list holding all
// 300 (goal: under 1 s). Beside it, in interleaved rounds, the floor of that work: the same
// "presenceSet" posted on a raw session of its own (written in one piece on a socket of low
// delay) and its 300 presences collected from that session's long poll (Qt's network stack;
// no parsing beyond counting them).
// After each entry the room is left again. Medians. bench_roomjoin [occupants] [rounds]

#include "../BenchSession.h"
#include "../BenchStats.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogFactory.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatsManager.h"
#include "MessengerBench.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Multichat;

namespace {

const QString Room = QStringLiteral("big@conference.example.test");

bool waitFor(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

int occupants(XimssTest::XimssTestServer& server)
{
    int count = 0;
    server.withState([&](XimssTest::ServerState& state) { count = state.messengerRooms.value(Room).occupants.size(); });
    return count;
}

/// The answer of one POST of @p body to @p path, written in one piece on a socket of low delay
/// and read in this thread's event loop (the server is in this process). Qt's own posts wait
/// for the server's delayed acknowledgement of their headers (40 ms), which the client's
/// connection does not: with them the floor was twice the client.
QByteArray postInOnePiece(quint16 port, const QByteArray& path, const QByteArray& body)
{
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray received;
    QByteArray answer;
    bool done = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&]() {
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket.write("POST " + path
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/xml\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&]() {
        received += socket.readAll();
        const int headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
        const auto match = length.match(QString::fromLatin1(received.left(headEnd)));
        const int size = match.hasMatch() ? match.captured(1).toInt() : -1;
        if (size >= 0 && received.size() >= headEnd + 4 + size) {
            answer = received.mid(headEnd + 4, size);
            done = true;
            loop.quit();
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    loop.exec();
    return done ? answer : QByteArray();
}

double clientRound(MultichatsManager* rooms, const QSharedPointer<Multichat>& room, const QString& clientId,
    XimssTest::XimssTestServer& server, int expected)
{
    QElapsedTimer timer;
    timer.start();
    rooms->connectToMultichat(room, clientId);
    if (!waitFor([&]() { return int(room->participants().size()) >= expected; })) {
        std::fprintf(stderr, "the room shows %d members\n", int(room->participants().size()));
        return -1;
    }
    const double elapsed = timer.nsecsElapsed() / 1e9;
    rooms->disconnectFromMultichat(room);
    waitFor([&]() { return occupants(server) == expected - 1; });
    return elapsed;
}

double floorRound(QNetworkAccessManager& manager, quint16 port, const QByteArray& session,
    XimssTest::XimssTestServer& server, int expected)
{
    const QByteArray enter = "<XIMSS><presenceSet id=\"1\" peer=\"" + Room.toUtf8()
        + "\" clientID=\"Floor &lt;load@example.test&gt;\"><presence>online</presence></presenceSet></XIMSS>";
    const QNetworkRequest poll(QUrl(QStringLiteral("http://127.0.0.1:%1/Session/%2/get?maxWait=1&ackSeq=0")
                                        .arg(port)
                                        .arg(QString::fromLatin1(session))));
    QElapsedTimer timer;
    timer.start();
    int presences = postInOnePiece(port, "/Session/" + session + "/sync", enter).count("<presence peer=");
    while (presences < expected && timer.elapsed() < 20000) {
        presences += benchSend(manager, poll, nullptr).count("<presence peer=");
    }
    const double elapsed = timer.nsecsElapsed() / 1e9;
    const QByteArray leave = "<XIMSS><presenceSet id=\"2\" peer=\"" + Room.toUtf8()
        + "\" clientID=\"Floor &lt;load@example.test&gt;\" type=\"unavailable\"/></XIMSS>";
    benchSend(manager, benchSyncRequest(port, session), &leave);
    waitFor([&]() { return occupants(server) == expected - 1; });
    // What the leave queued for the floor's own session is read away.
    benchSend(manager, poll, nullptr);
    return presences >= expected ? elapsed : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir home;
    DialogsManager::registerPlugin();
    XimssTest::XimssTestServer server;
    if (!benchStartLoadServer(server)) {
        return 1;
    }
    // The others are in the room already (their sessions are not this process's).
    server.withState([&](XimssTest::ServerState& state) {
        XimssTest::MessengerRoom& room = state.messengerRooms[Room];
        room.name = QStringLiteral("big");
        room.owner = QStringLiteral("person1");
        for (int i = 1; i < total; ++i) {
            room.occupants.insert(QStringLiteral("Person %1 <person%1@example.test>").arg(i),
                XimssTest::RoomOccupant { QStringLiteral("person%1").arg(i), QStringLiteral("elsewhere-%1").arg(i),
                    i == 1 ? QStringLiteral("owner") : QStringLiteral("member") });
        }
    });
    QNetworkAccessManager manager;
    BenchMessengerSession signedIn;
    if (!benchSignInMessenger(home.path(), server.port(), manager, signedIn)) {
        return 1;
    }
    const auto& agent = signedIn.agent;
    DialogsManager* dialogs = signedIn.dialogs;
    const QByteArray session = signedIn.rawSession;
    // A room dialog of the account, hidden and not entered yet (only its entry is measured).
    const auto room = QSharedPointer<Multichat>::create(ChatType::MultiChat, Room, QStringLiteral("Big"));
    dialogs->insertNewDialog(room, false);
    const QString clientId = DialogFactory::generateClientId(agent.get());
    MultichatsManager* rooms = dialogs->multichatManager();
    std::vector<double> client, floor;
    for (int round = 0; round < rounds; ++round) {
        client.push_back(clientRound(rooms, room, clientId, server, total));
        floor.push_back(floorRound(manager, server.port(), session, server, total));
    }
    std::printf("room of %d occupants, %d rounds, load %s\n", total, rounds, loadAverage().c_str());
    reportBesideFloor("room entered, all members listed", client, floor, 3);
    std::printf(
        "%-44s median %8.1f ms (goal: under 1000 ms)\n", "room entered, all members listed", median(client) * 1000);
    return 0;
}
