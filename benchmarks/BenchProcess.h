#pragma once

// What the benchmarks against the loopback test server share: the process's memory figures
// and the server in a child process of its own (so that its data is not counted).

#include "BenchMemory.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <functional>
#include <unistd.h>

/// The server in a child process: @p setup fills it there, then it listens and reports its
/// port in @p port. The child's id, or -1 when the server did not start.
inline pid_t startServerProcess(const std::function<void(XimssTest::XimssTestServer&)>& setup, quint16* port)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        int argc = 1;
        char name[] = "bench_server";
        char* argv[] = { name, nullptr };
        QCoreApplication app(argc, argv);
        XimssTest::XimssTestServer server;
        server.setRequestLogLimit(0);
        setup(server);
        const quint16 listening = server.listen() ? server.port() : 0;
        if (write(fds[1], &listening, sizeof listening) != sizeof listening) {
            _exit(1);
        }
        close(fds[1]);
        _exit(app.exec());
    }
    close(fds[1]);
    const bool ok = read(fds[0], port, sizeof *port) == sizeof *port && *port != 0;
    close(fds[0]);
    return ok ? child : -1;
}

/// Runs the thread's event loop, as the application does, until @p done holds or @p timeoutMs
/// passes. Unlike QTest::qWaitFor, which sleeps 10 ms after each pass over the pending events,
/// the loop wakes as soon as something is posted to the thread, so queued work (a window
/// handed over from the worker) is not held back by the measurement itself. @p done is checked
/// every few milliseconds and must be cheap.
template <typename Done>
bool waitInEventLoop(Done done, int timeoutMs)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&]() {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}
