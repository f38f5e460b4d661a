#pragma once

// What the benchmarks against the loopback test server share: the process's memory figures
// and the server in a child process of its own (so that its data is not counted).

#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <unistd.h>

/// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

/// Starts the peak (VmHWM) afresh from the present resident size; false when the kernel
/// does not allow it.
inline bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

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
