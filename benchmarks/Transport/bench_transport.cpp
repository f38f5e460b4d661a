// The XIMSS engine against its floor, over loopback, with the test server run as its own
// process (so that only the client's CPU is counted), once with ordinary TCP
// acknowledgements (as a real server) and once in the server's quick-acknowledgement mode.
//
// Latency: one "noop" at a time on an idle connection, through the account's transaction
// manager (its own thread, the background worker that hands each message to its transaction,
// the agent's 150 ms tick, and the account's long poll pending on a connection of its own, as
// the agent runs them), against the floor: a plain keep-alive POST of the same body on a
// socket with low delay, written in one piece. Median, p90 and max over all requests; the
// ratio reported is engine median / floor median.
//
// Both sides are measured in the same conditions. A request's time depends on what came just
// before it: after an idle moment of a few tens of milliseconds every thread on the way (the
// client's and the server's) starts cold and a request costs two to three times what it costs
// right after another one. So the latency is measured twice, each time with the engine and the
// floor taking turns and the side that goes first swapped at every request: back to back, and
// with the same pause (--pause, 40 ms) before every request of either side, as after a user's
// idle moment. Qt's own QNetworkAccessManager posting the same body is measured apart, for
// reference only: against a server with ordinary acknowledgements each of its posts waits some
// 40 ms for the server's delayed acknowledgement of its headers, and a request measured right
// after one would start from such an idle moment.
//
// Throughput: N "noop" requests (10,000 by default) started at once through the manager,
// against the floor posting the same requests in packages of 15 one after the other on one
// kept-alive connection and parsing each answer with pugixml (every response's id read, as
// the engine must to hand each answer to its request). Wall time and client CPU per request; the ratios reported are
// engine/floor of the median wall time and of the median CPU.
//
// The sides take turns within each round, and every figure comes from the same run.
// Build optimised for figures worth quoting.
//
// Usage: bench_transport [requests] [--rounds R] [--latency N] [--pause MS] [--quiet] [--switches]
//   [--hand-off]
//   --latency N: latency requests per side, mode and pass (200); --pause MS: the idle moment
//   before each request of the second latency pass (40, 0 leaves that pass out); --quiet:
//   network log at warning level; --switches: each thread's context switches and time on a
//   processor in each throughput run (to stderr); --hand-off: two more engine sides in each
//   throughput round, for reference (see HandOff)

#include "../PlainHttpClient.h"
#include "Agent/Connection/ConnectionManager.h"
#include "Agent/Connection/TransactionManager.h"
#include "Agent/Connection/XIMSSListenManager.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/SessionRequests.h"
#include "Utils/BackgroundWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QDir>

#include <pugixml.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& value) { return double(value.tv_sec) + double(value.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Context switches (voluntary + forced) and time on a processor of the threads of this
/// process, by thread name.
struct ThreadTimes
{
    long switches = 0;
    double cpuMs = 0;
};

std::map<QString, ThreadTimes> contextSwitches()
{
    std::map<QString, ThreadTimes> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        QString name;
        long switches = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:")) {
                name = QString::fromUtf8(line.mid(5).trimmed());
            } else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:")) {
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
            }
        }
        ThreadTimes& times = result[name];
        times.switches += switches;
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly)) {
            times.cpuMs += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        }
    }
    return result;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

/// Runs the loopback server program and returns its port (0 on failure).
quint16 startServer(QProcess& process, const QString& fixture, bool quickAcknowledgements)
{
    process.setProgram(QStringLiteral(MAERLUNE_TEST_SERVER_PROGRAM));
    QStringList arguments { QStringLiteral("--data"), fixture };
    if (quickAcknowledgements) {
        arguments << QStringLiteral("--quick-ack");
    }
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000)) {
        return 0;
    }
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    while (process.waitForReadyRead(10000)) {
        output += process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            return quint16(match.captured(1).toUInt());
        }
    }
    return 0;
}

QSharedPointer<XIMSSConnectionInfo> logIn(quint16 port)
{
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
    info->setSSL(false);
    ConnectionManager manager(QSqlDatabase(), info, nullptr);
    manager.setup(info);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&manager, &ConnectionManager::connected, &loop, [&]() {
        ok = true;
        loop.quit();
    });
    QObject::connect(&manager, &ConnectionManager::exception, &loop, [&]() { loop.quit(); });
    manager.start();
    loop.exec();
    return ok ? info : QSharedPointer<XIMSSConnectionInfo>();
}

QByteArray syncPath(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    return "/Session/" + info->getSessionId().toUtf8() + "/sync";
}

QUrl syncUrl(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(info->getRemotePort()) + QString::fromUtf8(syncPath(info)));
}

/// Where a package's answers are handed to their transactions. The agent hands them to the
/// account's worker thread; the other two, for reference only (--hand-off), tell the cost of
/// that hand-off apart from the rest of the engine's: the answers handled on the manager's own
/// thread, and handled there with an empty job handed to the worker per package (the hand-off's
/// wake and sleep without its work).
enum class HandOff {
    Worker,
    OwnThread,
    OwnThreadAndEmptyJob,
};

/// The account's engine as the agent wires it (with HandOff::Worker).
class Engine
{
public:
    /// With @p longPoll the account's listener keeps its poll pending on a connection of its own.
    explicit Engine(
        const QSharedPointer<XIMSSConnectionInfo>& info, bool longPoll = false, HandOff handOff = HandOff::Worker)
        : worker(BackgroundWorker::create())
        , manager(new TransactionManager(info, worker, nullptr))
    {
        if (longPoll) {
            listener = new XIMSSListenManager(info, nullptr);
            listener->moveToThread(&listenerThread);
            listenerThread.start();
            XIMSSListenManager* l = listener;
            QMetaObject::invokeMethod(
                listener, [l, info]() { l->onConnect(info, QSqlDatabase()); }, Qt::BlockingQueuedConnection);
        }
        worker->start();
        manager->moveToThread(&thread);
        TransactionManager* m = manager;
        BackgroundWorker* w = worker;
        QObject::connect(
            manager, &TransactionManager::messagesReceived, manager,
            [w, m, handOff](const InMessages& messages) {
                const auto hand = [m, messages]() {
                    for (const QSharedPointer<InMessageBase>& message : messages) {
                        if (Transaction* transaction = m->get(message->id())) {
                            transaction->processInMessage(message);
                        }
                    }
                };
                if (handOff == HandOff::Worker) {
                    w->run(hand);
                    return;
                }
                hand();
                if (handOff == HandOff::OwnThreadAndEmptyJob) {
                    w->run([]() {});
                }
            },
            Qt::DirectConnection);
        thread.start();
        QMetaObject::invokeMethod(
            manager, [m, info]() { m->onConnect(info, QSqlDatabase()); }, Qt::BlockingQueuedConnection);
        tick.setInterval(150);
        QObject::connect(&tick, &QTimer::timeout, manager, &TransactionManager::sendMessages);
        tick.start();
    }

    ~Engine()
    {
        if (listener) {
            XIMSSListenManager* l = listener;
            QMetaObject::invokeMethod(
                listener,
                [l]() {
                    l->onDisconnect();
                    delete l;
                },
                Qt::BlockingQueuedConnection);
            listenerThread.quit();
            listenerThread.wait();
        }
        tick.stop();
        worker->cancel();
        worker->wait();
        TransactionManager* m = manager;
        QMetaObject::invokeMethod(
            manager, [m]() { delete m; }, Qt::BlockingQueuedConnection);
        delete worker;
        thread.quit();
        thread.wait();
    }

    /// One request, waited for; milliseconds from start to its completion callback.
    double oneRequest(QObject* receiver)
    {
        QEventLoop loop;
        QElapsedTimer timer;
        std::atomic<qint64> elapsed { 0 };
        auto* noop = new tran_Noop(receiver, [&](Transaction*) {
            elapsed = timer.nsecsElapsed();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        timer.start();
        manager->start(noop);
        loop.exec();
        return elapsed / 1e6;
    }

    BackgroundWorker* worker;
    TransactionManager* manager;
    QThread thread;
    QTimer tick;
    XIMSSListenManager* listener = nullptr;
    QThread listenerThread;
};

/// Qt's own HTTP stack, for reference.
double qtPost(QNetworkAccessManager& http, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = http.post(request, "<XIMSS>" + body + "</XIMSS>");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok ? elapsed : -1;
}

void printLatency(const char* name, const std::vector<double>& values)
{
    std::printf("  %-28s median %7.2f ms   p90 %7.2f ms   max %7.2f ms   (%zu requests)\n", name, median(values),
        percentile(values, 0.9), values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), values.size());
}

void printRatio(const std::vector<double>& engineMs, const std::vector<double>& plainMs)
{
    const auto over10 = [](const std::vector<double>& values) {
        return std::count_if(values.begin(), values.end(), [](double v) { return v > 10; });
    };
    // The floor's own count shows what the machine's load alone does to the slowest requests.
    std::printf("  ratio engine/floor of the medians: %.2f (goal <= 2); requests over 10 ms: engine %td (goal 0), "
                "floor %td\n",
        median(engineMs) / std::max(median(plainMs), 1e-9), over10(engineMs), over10(plainMs));
}

/// One pass of engine and floor requests taking turns, the side that goes first swapped at
/// every request, each request after @p pauseMs of idleness.
void latencyPass(Engine& engine, PlainHttp& plain, QObject* receiver, int requests, int rounds, int pauseMs)
{
    std::vector<double> engineMs, plainMs;
    int failures = 0;
    const int perRound = std::max(1, requests / rounds);
    const auto enginePost = [&]() {
        if (pauseMs > 0) {
            QThread::msleep(pauseMs);
        }
        engineMs.push_back(engine.oneRequest(receiver));
    };
    const auto plainPost = [&]() {
        const QByteArray noop = tran_Noop(nullptr, {}).outMessageText().toUtf8();
        if (pauseMs > 0) {
            QThread::msleep(pauseMs);
        }
        const double p = plain.post(noop);
        if (p >= 0) {
            plainMs.push_back(p);
        } else {
            ++failures;
        }
    };
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < perRound; ++i) {
            if (i % 2 == 0) {
                enginePost();
                plainPost();
            } else {
                plainPost();
                enginePost();
            }
        }
    }
    printLatency("engine (transaction manager)", engineMs);
    printLatency("floor (plain keep-alive POST)", plainMs);
    printRatio(engineMs, plainMs);
    if (failures > 0) {
        std::printf("  %d plain post(s) failed\n", failures);
    }
}

void runLatency(const QSharedPointer<XIMSSConnectionInfo>& info, int requests, int rounds, int pauseMs)
{
    Engine engine(info, true);
    PlainHttp plain(quint16(info->getRemotePort()), syncPath(info));
    QObject receiver;
    // A first request on each side opens its connection; it is not counted.
    engine.oneRequest(&receiver);
    const QByteArray body = tran_Noop(nullptr, {}).outMessageText().toUtf8();
    plain.post(body);

    std::printf("Latency, one request on an idle connection, back to back:\n");
    latencyPass(engine, plain, &receiver, requests, rounds, 0);
    if (pauseMs > 0) {
        std::printf("Latency, one request on an idle connection, each after %d ms of idleness:\n", pauseMs);
        latencyPass(engine, plain, &receiver, requests, rounds, pauseMs);
    }

    QNetworkAccessManager http;
    const QUrl url = syncUrl(info);
    qtPost(http, url, body);
    std::vector<double> qtMs;
    int failures = 0;
    for (int i = 0; i < requests; ++i) {
        const double q = qtPost(http, url, tran_Noop(nullptr, {}).outMessageText().toUtf8());
        if (q >= 0) {
            qtMs.push_back(q);
        } else {
            ++failures;
        }
    }
    std::printf("Reference, back to back:\n");
    printLatency("Qt QNetworkAccessManager POST", qtMs);
    if (failures > 0) {
        std::printf("  %d Qt post(s) failed\n", failures);
    }
}

struct Measure
{
    double wall = 0;
    double cpu = 0;
};

bool g_printSwitches = false;

/// Each thread's context switches and time on a processor since @p before (to stderr).
void printThreads(const char* side, const std::map<QString, ThreadTimes>& before)
{
    for (const auto& [name, times] : contextSwitches()) {
        const auto earlier = before.find(name);
        const ThreadTimes then = earlier != before.end() ? earlier->second : ThreadTimes();
        if (times.switches > then.switches) {
            std::fprintf(stderr, "    %-6s %-20s switches %6ld   on a processor %7.2f ms\n", side, qPrintable(name),
                times.switches - then.switches, times.cpuMs - then.cpuMs);
        }
    }
}

Measure engineThroughput(const QSharedPointer<XIMSSConnectionInfo>& info, int requests, HandOff handOff)
{
    Engine engine(info, false, handOff);
    QObject receiver;
    QEventLoop loop;
    std::atomic_int done { 0 };
    std::atomic_int failed { 0 };
    QList<Transaction*> created;
    for (int i = 0; i < requests; ++i) {
        created << new tran_Noop(&receiver, [&](Transaction* transaction) {
            if (!transaction->isSuccess()) {
                ++failed;
            }
            if (++done == requests) {
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            }
        });
    }
    const auto switchesBefore = contextSwitches();
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    for (Transaction* transaction : created) {
        engine.manager->start(transaction);
    }
    loop.exec();
    const Measure measure { wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu };
    if (g_printSwitches) {
        printThreads("engine", switchesBefore);
    }
    if (failed > 0) {
        std::fprintf(stderr, "%d request(s) failed\n", failed.load());
    }
    return measure;
}

Measure plainThroughput(const QSharedPointer<XIMSSConnectionInfo>& info, int requests)
{
    PlainHttp plain(quint16(info->getRemotePort()), syncPath(info));
    QList<QByteArray> bodies;
    QByteArray body;
    for (int i = 0; i < requests; ++i) {
        body += tran_Noop(nullptr, {}).outMessageText().toUtf8();
        if ((i + 1) % TransactionManager::MaxPackageSize == 0 || i + 1 == requests) {
            bodies << body;
            body.clear();
        }
    }
    const auto switchesBefore = g_printSwitches ? contextSwitches() : std::map<QString, ThreadTimes>();
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    int failed = 0;
    long answered = 0;
    QByteArray answer;
    for (const QByteArray& package : qAsConst(bodies)) {
        failed += plain.post(package, &answer) < 0;
        pugi::xml_document document;
        if (document.load_buffer(answer.constData(), size_t(answer.size()))) {
            for (const pugi::xml_node response : document.child("XIMSS").children("response")) {
                answered += response.attribute("id").as_llong() > 0;
            }
        }
    }
    const Measure measure { wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu };
    if (g_printSwitches) {
        printThreads("floor", switchesBefore);
    }
    if (failed > 0) {
        std::fprintf(stderr, "%d plain post(s) failed\n", failed);
    }
    if (answered < requests) {
        std::fprintf(stderr, "the floor read %ld of %d answers\n", answered, requests);
    }
    return measure;
}

bool g_handOffReference = false;

void runThroughput(const QSharedPointer<XIMSSConnectionInfo>& info, int requests, int rounds)
{
    std::vector<double> engineWall, engineCpu, plainWall, plainCpu, ownThreadCpu, emptyJobCpu;
    for (int round = 0; round < rounds; ++round) {
        const Measure e = engineThroughput(info, requests, HandOff::Worker);
        const Measure p = plainThroughput(info, requests);
        engineWall.push_back(e.wall);
        engineCpu.push_back(e.cpu);
        plainWall.push_back(p.wall);
        plainCpu.push_back(p.cpu);
        if (g_handOffReference) {
            ownThreadCpu.push_back(engineThroughput(info, requests, HandOff::OwnThread).cpu);
            emptyJobCpu.push_back(engineThroughput(info, requests, HandOff::OwnThreadAndEmptyJob).cpu);
        }
    }
    const auto perRequest = [requests](double seconds) { return seconds * 1e6 / requests; };
    const auto reference = [&](const char* name, const std::vector<double>& cpu) {
        std::printf("  %-52s CPU median %6.1f us/request, %.2f times the floor\n", name, perRequest(median(cpu)),
            median(cpu) / std::max(median(plainCpu), 1e-9));
    };

    std::printf("  %-28s wall median %6.3f s (best %6.3f)   CPU median %6.1f us/request (best %6.1f)\n",
        "engine (transaction manager)", median(engineWall), *std::min_element(engineWall.begin(), engineWall.end()),
        perRequest(median(engineCpu)), perRequest(*std::min_element(engineCpu.begin(), engineCpu.end())));
    std::printf("  %-28s wall median %6.3f s (best %6.3f)   CPU median %6.1f us/request (best %6.1f)\n",
        "floor (posts of 15, parsed)", median(plainWall), *std::min_element(plainWall.begin(), plainWall.end()),
        perRequest(median(plainCpu)), perRequest(*std::min_element(plainCpu.begin(), plainCpu.end())));
    std::printf("  ratios engine/floor of the medians: wall %.2f (goal <= 2), CPU %.2f (goal <= 2)\n",
        median(engineWall) / std::max(median(plainWall), 1e-9), median(engineCpu) / std::max(median(plainCpu), 1e-9));
    if (g_handOffReference) {
        std::printf("  for reference, the engine with a package's answers handled:\n");
        reference("  on the manager's thread (no hand-off)", ownThreadCpu);
        reference("  there, and an empty job handed to the worker", emptyJobCpu);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    int requests = 10000;
    int rounds = 3;
    int latencyRequests = 200;
    int pauseMs = 40;
    bool quiet = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--quiet")) {
            quiet = true;
        } else if (argument == QLatin1String("--switches")) {
            g_printSwitches = true;
        } else if (argument == QLatin1String("--hand-off")) {
            g_handOffReference = true;
        } else if (argument == QLatin1String("--rounds") && i + 1 < arguments.size()) {
            rounds = std::max(1, arguments[++i].toInt());
        } else if (argument == QLatin1String("--latency") && i + 1 < arguments.size()) {
            latencyRequests = std::max(1, arguments[++i].toInt());
        } else if (argument == QLatin1String("--pause") && i + 1 < arguments.size()) {
            pauseMs = std::max(0, arguments[++i].toInt());
        } else if (argument.toInt() > 0) {
            requests = argument.toInt();
        }
    }

    QTemporaryDir dir;
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setPath(dir.path() + QLatin1Char('/'));
    registry->setLevel(quiet ? Kestrune::LoggerLevel::warning : Kestrune::LoggerLevel::info);
    // As the program sets it: the console shows warnings, the network log file the rest.
    registry->setConsoleLevel(Kestrune::LoggerLevel::warning);
    // As the program sets it too: no system proxy configuration, so the transport's answer for
    // the proxy of its server is kept from one package to the next (the system's settings are
    // asked again for every query).
    QNetworkProxyFactory::setUseSystemConfiguration(false);

    QFile fixture(dir.filePath(QStringLiteral("fixture.json")));
    if (!fixture.open(QIODevice::WriteOnly)
        || fixture.write(R"({"accounts":[{"login":"alice","password":"alice-password"}]})") < 0) {
        return 1;
    }
    fixture.close();

    std::printf("network log at %s level; %d interleaved rounds\n", quiet ? "warning" : "info", rounds);
    for (const bool quick : { false, true }) {
        QProcess server;
        const quint16 port = startServer(server, fixture.fileName(), quick);
        if (port == 0) {
            std::fprintf(stderr, "cannot start the test server\n");
            return 1;
        }
        const auto info = logIn(port);
        if (!info) {
            std::fprintf(stderr, "cannot log in\n");
            return 1;
        }
        std::printf("\nServer with %s acknowledgements\n", quick ? "quick" : "ordinary (delayed)");
        runLatency(info, latencyRequests, rounds, pauseMs);
        std::printf("Throughput, %d noop requests:\n", requests);
        runThroughput(info, requests, rounds);
        server.kill();
        server.waitForFinished();
    }
    return 0;
}
