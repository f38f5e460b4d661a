#pragma once

// What the messenger's benchmarks share: the in-process test server with the "load" account
// and the wait for an agent's sign-in.

#include "../BenchSession.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <memory>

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

/// A signed-in "load" agent with its messenger, and a raw session of the same account for the
/// floors.
struct BenchMessengerSession
{
    QSqlDatabase accounts;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    DialogsManager* dialogs = nullptr;
    QByteArray rawSession;
};

/// Sets the profile folder up below @p home, signs an agent in at @p port and a raw session
/// through @p manager; false, with a line on standard error, when either fails.
inline bool benchSignInMessenger(
    const QString& home, quint16 port, QNetworkAccessManager& manager, BenchMessengerSession& out)
{
    if (!AgentManager::instance()->init(QDir(home).filePath(QStringLiteral("data")), false)) {
        return false;
    }
    out.accounts = benchOpenAccounts(home, QStringLiteral("accounts-bench"));
    out.agent = benchLoadAgent(out.accounts, port);
    out.agent->initializeAllPlugins();
    out.agent->prepareState();
    const bool signedIn = benchWaitSignedIn(out.agent.get());
    out.dialogs = out.agent->getPlugin<DialogsManager>();
    out.rawSession = benchSignIn(manager, port);
    if (!signedIn || !out.dialogs || out.rawSession.isEmpty()) {
        std::fprintf(stderr, "cannot sign in\n");
        return false;
    }
    return true;
}
