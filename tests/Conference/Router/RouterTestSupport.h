/*
 * Runs a real chat core against a test server and turns its asynchronous answers into plain values
 * a test can compare. A test builds a Client per login on a server that already listens, calls
 * online(), then hands the future of each command to failureOf(). Events come a second way,
 * through the spies, from which info() and ofType() take the JSON. A finished command does not
 * mean that its event has arrived, so the two are awaited separately.
 */
#pragma once

// What the conference routers' tests share: a signed-in chat core per account with spies on its
// conference signals, and readers of their events.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/ScaledTimeouts.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace RouterTest {

// Gives the error text of a refused command, such as "peer already exists", or "no exception". The
// result itself is never read, so a future without a value works too.
template <typename T>
inline QString failureOf(QFuture<T> future, int timeoutMs = 15000)
{
    if (!MaerluneTest::waitFor([&future] { return future.isFinished(); }, timeoutMs)) {
        return QStringLiteral("unfinished");
    }
    try {
        // The future is finished by now, so this does not block; it is called because it rethrows
        // the exception stored in the future.
        future.waitForFinished();
    } catch (const ChatV2::ResponseException& error) {
        return error.text();
    } catch (const QException&) {
        return QStringLiteral("other exception");
    }
    return QStringLiteral("no exception");
}

// The index must exist in the spy. An "info" that is missing or not an object gives an empty
// object.
inline QJsonObject info(const QSignalSpy& spy, int index)
{
    return spy.at(index).first().toJsonObject().value(QStringLiteral("info")).toObject();
}

/// The first event of @p spy whose info has the type; an empty object when none.
inline QJsonObject ofType(const QSignalSpy& spy, const QString& type)
{
    // Goes from the oldest event on, so an earlier event of the same type hides a later one until
    // the spy is cleared.
    for (int i = 0; i < spy.size(); ++i) {
        if (info(spy, i).value(QStringLiteral("type")).toString() == type) {
            return info(spy, i);
        }
    }
    return QJsonObject();
}

// The spies are declared after the agent and so are destroyed before it. The chat pointer is
// borrowed from the agent.
struct Client
{
    // The password is derived from the login (alice, alice-password) and has to match the fixture.
    // The spies are attached before signing in, so they miss no event.
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts, const QString& login)
    {
        auto connection = QSharedPointer<XIMSSConnectionInfo>::create();
        connection->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        connection->setSSL(false);
        connection->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, connection);
        agent->initializeAccountData(connection);
        chat = agent->getPlugin<ChatV2::ChatManager>();
        joined = std::make_unique<QSignalSpy>(chat, &ChatV2::ChatManager::peerJoined);
        events = std::make_unique<QSignalSpy>(chat, &ChatV2::ChatManager::confEvent);
        disconnected = std::make_unique<QSignalSpy>(chat, &ChatV2::ChatManager::peerDisconnected);
    }
    // Returns false when the session is not online within 15 seconds.
    bool online()
    {
        agent->prepareState();
        return MaerluneTest::waitFor(
            [this] { return chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }, 15000);
    }
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ChatV2::ChatManager* chat = nullptr;
    std::unique_ptr<QSignalSpy> joined;
    std::unique_ptr<QSignalSpy> events;
    std::unique_ptr<QSignalSpy> disconnected;
};

} // namespace RouterTest
