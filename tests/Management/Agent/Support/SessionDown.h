#pragma once

// A server that goes while it holds an answer, for the tests of what a module makes of an
// answer that reaches it with its session gone (as when the server is killed just after it
// answered).

#include "../../../Support/ScaledTimeouts.h"
#include "Agent/XIMSSAgent.h"
#include "Transactions/SessionRequests.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QtTest>

namespace AgentTest {

/// Ends @p agent's session while a reply of it is held at @p server, keeps a new one from being
/// made, and lets the held reply go once the client knows its session is down. With
/// @p answerTaken a request waits behind the held one, as requests do when a server is killed:
/// the going session lets the package in flight finish before it sends them. The next
/// clearScriptsAndFaults() of the server lets the client sign in again. Check
/// QTest::currentTestFailed() after it.
inline void releaseWithTheSessionDown(
    XimssTest::XimssTestServer& server, Kestrune::Environment::XIMSSAgent& agent, bool answerTaken = true)
{
    if (answerTaken) {
        agent.startTransaction(new tran_Noop(nullptr, nullptr));
    }
    server.injectFault(XimssTest::Fault::status(503).on(XimssTest::Endpoint::Login).times(-1));
    server.injectFault(XimssTest::Fault::status(503).on(XimssTest::Endpoint::PreSession).times(-1));
    const QString session = agent.getConnectionInfo()->getSessionId();
    QVERIFY(server.endSession(session));
    QTRY_VERIFY_WITH_TIMEOUT(agent.state() != Kestrune::Environment::XIMSSAgent::Authorized, 20000);
    server.releaseHeldReplies();
    QTRY_COMPARE_WITH_TIMEOUT(server.heldReplies(), 0, 10000);
    // The answer has been written to the client (no reply of the session is held or being
    // sent) while the session is down, which it stays until the test lets the client in.
    QVERIFY(server.waitSettled(MaerluneTest::scaledTimeout(10000), session));
}

} // namespace AgentTest
