#pragma once

// The main-window tests that walk the demo's mailbox against the loopback server (their target
// defines MAERLUNE_DEMO_FIXTURE, the fixture's path).

#include "MainWindowTestSupport.h"

#include <XimssTestServer/XimssTestServer.h>

namespace MainWindowTest {

/// The loopback @p server with the demo's mailbox (as scripts/run.sh serves it), and alice's
/// account for it stored and current, as a start with a stored account has it (@p env reset
/// first). Null, with the reason in @p error, when the server or the account did not start.
inline Kestrune::Environment::XIMSSAgent* startDemo(
    XimssTest::XimssTestServer& server, Environment& env, QString* error)
{
    if (!server.loadFixture(QStringLiteral(MAERLUNE_DEMO_FIXTURE), error))
        return nullptr;
    if (!server.listen()) {
        *error = QStringLiteral("the test server does not listen");
        return nullptr;
    }
    env.reset();
    auto* agent = Environment::startWithStoredAccount(server.port());
    if (!agent)
        *error = QStringLiteral("the account was not stored");
    return agent;
}

} // namespace MainWindowTest
