// Sends N "noop" requests (10,000 by default) through the account's transaction manager to
// the loopback test server, then the same package bodies as plain HTTP posts over one
// keep-alive connection, and prints for both the wall time, the client's CPU time per request
// and the ratio of the two CPU costs.
//
// The manager sends one package (at most 15 requests) per 150 ms tick while none is in
// flight, as the account's agent drives it, so its wall time is bounded by the tick by design;
// its CPU cost per request is what is compared with the plain posts.
//
// Usage: bench_transport [requests] [--quiet]   (--quiet: network log at warning level)

#include "Agent/ConnectionManager.h"
#include "Agent/TransactionManager.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/SessionRequests.h"
#include "Utils/BackgroundWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& value) { return double(value.tv_sec) + double(value.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Measure
{
    double wall = 0;
    double cpu = 0;
};

/// Runs the loopback server program and returns its port (0 on failure).
quint16 startServer(QProcess& process, const QString& fixture)
{
    process.setProgram(QStringLiteral(MAERLUNE_TEST_SERVER_PROGRAM));
    process.setArguments({ QStringLiteral("--data"), fixture });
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

/// The engine: the manager on its own thread, a background worker that hands each message to
/// its transaction, and the 150 ms send tick.
Measure runEngine(const QSharedPointer<XIMSSConnectionInfo>& info, int requests, QList<QByteArray>* bodies)
{
    BackgroundWorker* worker = BackgroundWorker::create();
    worker->start();
    QThread thread;
    auto* manager = new TransactionManager(info, worker, nullptr);
    manager->moveToThread(&thread);
    QObject::connect(
        manager, &TransactionManager::messageReceived, manager,
        [worker, manager](QSharedPointer<InMessageBase> message) {
            worker->run([manager, message]() {
                if (Transaction* transaction = manager->get(message->id())) {
                    transaction->processInMessage(message);
                }
            });
        },
        Qt::DirectConnection);
    thread.start();
    QMetaObject::invokeMethod(
        manager, [manager, info]() { manager->onConnect(info, QSqlDatabase()); }, Qt::BlockingQueuedConnection);

    std::atomic_int done { 0 };
    std::atomic_int failed { 0 };
    QObject receiver;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(150);
    QObject::connect(&tick, &QTimer::timeout, manager, &TransactionManager::sendMessages);

    // The package bodies as the manager writes them, for the plain run.
    QList<Transaction*> created;
    QString body;
    for (int i = 0; i < requests; ++i) {
        auto* noop = new tran_Noop(&receiver, [&](Transaction* transaction) {
            if (!transaction->isSuccess()) {
                ++failed;
            }
            if (++done == requests) {
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            }
        });
        body += noop->outMessageText();
        if ((i + 1) % TransactionManager::MaxPackageSize == 0 || i + 1 == requests) {
            bodies->append(body.toUtf8());
            body.clear();
        }
        created.append(noop);
    }

    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    for (Transaction* transaction : created) {
        manager->start(transaction);
    }
    tick.start();
    loop.exec();
    Measure measure { wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu };
    tick.stop();

    if (failed > 0) {
        std::fprintf(stderr, "%d request(s) failed\n", failed.load());
    }
    delete worker;
    QMetaObject::invokeMethod(manager, [manager]() { delete manager; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return measure;
}

/// The same bodies posted one after the other on one kept-alive connection.
Measure runPlain(const QSharedPointer<XIMSSConnectionInfo>& info, const QList<QByteArray>& bodies)
{
    QNetworkAccessManager http;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/Session/%2/sync")
                       .arg(QString::number(info->getRemotePort()), info->getSessionId()));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));

    QEventLoop loop;
    int next = 0;
    int failed = 0;
    std::function<void()> post = [&]() {
        QNetworkReply* reply = http.post(request, "<XIMSS>" + bodies.at(next++) + "</XIMSS>");
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply]() {
            if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty()) {
                ++failed;
            }
            reply->deleteLater();
            if (next < bodies.size()) {
                post();
            } else {
                loop.quit();
            }
        });
    };

    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    post();
    loop.exec();
    if (failed > 0) {
        std::fprintf(stderr, "%d plain post(s) failed\n", failed);
    }
    return { wall.nsecsElapsed() / 1e9, cpuSeconds() - cpu };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    int requests = 10000;
    bool quiet = false;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--quiet")) {
            quiet = true;
        } else if (argument.toInt() > 0) {
            requests = argument.toInt();
        }
    }

    QTemporaryDir dir;
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setPath(dir.path() + QLatin1Char('/'));
    registry->setLevel(quiet ? Kestrune::LoggerLevel::warning : Kestrune::LoggerLevel::info);

    QFile fixture(dir.filePath(QStringLiteral("fixture.json")));
    if (!fixture.open(QIODevice::WriteOnly)
        || fixture.write(R"({"accounts":[{"login":"alice","password":"alice-password"}]})") < 0) {
        return 1;
    }
    fixture.close();

    QProcess server;
    const quint16 port = startServer(server, fixture.fileName());
    if (port == 0) {
        std::fprintf(stderr, "cannot start the test server\n");
        return 1;
    }
    const auto info = logIn(port);
    if (!info) {
        std::fprintf(stderr, "cannot log in\n");
        return 1;
    }

    QList<QByteArray> bodies;
    const Measure engine = runEngine(info, requests, &bodies);
    const Measure plain = runPlain(info, bodies);

    server.kill();
    server.waitForFinished();

    const auto perRequest = [requests](double seconds) { return seconds * 1e6 / requests; };
    std::printf("requests: %d in %d packages (network log at %s level)\n", requests, int(bodies.size()),
                quiet ? "warning" : "info");
    std::printf("transaction manager: wall %.2f s, client CPU %.2f s = %.1f us/request\n", engine.wall, engine.cpu,
                perRequest(engine.cpu));
    std::printf("plain HTTP posts:    wall %.2f s, client CPU %.2f s = %.1f us/request\n", plain.wall, plain.cpu,
                perRequest(plain.cpu));
    std::printf("CPU ratio engine/plain: %.2f\n", plain.cpu > 0 ? engine.cpu / plain.cpu : 0.0);
    return 0;
}
