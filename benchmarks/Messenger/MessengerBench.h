#pragma once

// What the messenger's benchmarks share: the in-process test server with the "load" account
// and the wait for an agent's sign-in.

#include "Agent/XIMSSAgent.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

/// Loads the "load" account (its fixture object gets @p extraKeys, JSON members with a leading
/// comma, or nothing) and listens on a free port; false, with a line on standard error, when
/// the server does not start.
inline bool benchStartLoadServer(XimssTest::XimssTestServer& server, const QString& extraKeys = QString())
{
    const QString fixture = QStringLiteral(R"({ "server": { "domain": "example.test" }, "accounts": [
            { "login": "load", "password": "load-password", "realName": "Load"%1 } ] })")
                                .arg(extraKeys);
    if (!server.loadFixtureJson(fixture.toUtf8()) || !server.listen()) {
        std::fprintf(stderr, "the test server does not start\n");
        return false;
    }
    return true;
}

/// Runs the event loop until @p agent is signed in, at most 20 s.
inline bool benchWaitSignedIn(Kestrune::Environment::XIMSSAgent* agent)
{
    QElapsedTimer wait;
    wait.start();
    while (agent->state() != Kestrune::Environment::XIMSSAgent::Authorized && wait.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
}
