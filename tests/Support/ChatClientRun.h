#pragma once

// One client of the chat manager's tests: an account's agent on the loopback server, signed
// in, with its chat manager; the server's chat service is on (the fixture names the
// messenger task).

#include "../Management/Agent/Support/AgentTestSupport.h"
#include "ScaledTimeouts.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"

#include <QFuture>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace ChatManagerTest {

/// A one-pixel PNG.
inline const char* onePixelPng()
{
    return "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
}

/// The size of the attachment that still comes in one request, and one byte more.
constexpr int WholeSize = 1048576;

inline const QByteArray& fixture()
{
    static const QByteArray json = QByteArray(R"({
        "server": {
            "domain": "example.test",
            "messengerTaskName": "messenger",
            "chatService": {
                "version": "v1.0.5",
                "limits": { "maxMsgTextSize": 1000, "msgEditPeriod": 600 },
                "userPrefs": { "alice": { "addToGroupDirectly": "prohibit" } }
            }
        },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
        ],
        "chats": [
            {
                "users": [ "alice", "bob" ],
                "messages": [
                    { "from": "alice", "body": "Hello Bob", "date": "2026-01-02T09:00:00Z" },
                    { "from": "bob", "body": "Hello Alice", "date": "2026-01-02T09:01:00Z" }
                ]
            },
            {
                "group": "project", "subject": "Project", "owner": "alice", "members": { "bob": "member" },
                "photo": { "base64": ")")
        + onePixelPng() + R"(", "type": "image/png" },
                "messages": [ { "from": "bob", "body": "Files", "files": [
                    { "name": "exact.bin", "type": "application/octet-stream", "text": ")"
        + QByteArray(WholeSize, 'a') + R"(" },
                    { "name": "over.bin", "type": "application/octet-stream", "text": ")"
        + QByteArray(WholeSize + 1, 'b') + R"(" } ] } ]
            },
            { "group": "plain", "subject": "Plain", "owner": "alice", "members": { "bob": "member" } }
        ]
    })";
    return json;
}

/// Waits for @p future to finish while the event loop runs.
template <typename T>
bool waitFor(const QFuture<T>& future, int timeoutMs = 15000)
{
    return MaerluneTest::waitFor([&future]() { return future.isFinished(); }, timeoutMs);
}

/// The event names of the chat commands the server received, in order ("taskSendEvent"
/// requests), optionally only those of @p name.
inline QStringList sentCommands(const XimssTest::XimssTestServer& server, const QString& name = QString())
{
    QStringList names;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != QLatin1String("taskSendEvent")) {
                continue;
            }
            const QString event = element.attribute(QStringLiteral("eventName"));
            if (name.isEmpty() || event == name) {
                names << event;
            }
        }
    }
    return names;
}

/// The session requests the server received, in order: the meeting requests by name and
/// "sendIM", then the chat commands as "taskSendEvent <event>".
inline QStringList sessionSteps(const XimssTest::XimssTestServer& server)
{
    static const QStringList steps { QStringLiteral("taskCreateMeeting"), QStringLiteral("taskActivateMeeting"),
        QStringLiteral("sendIM"), QStringLiteral("taskRemoveMeeting"), QStringLiteral("taskSendEvent") };
    QStringList names;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (!steps.contains(element.name())) {
                continue;
            }
            names << (element.name() == QLatin1String("taskSendEvent")
                    ? element.name() + QLatin1Char(' ') + element.attribute(QStringLiteral("eventName"))
                    : element.name());
        }
    }
    return names;
}

class ChatClientRun
{
public:
    ChatClientRun(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts,
        const QString& login = QStringLiteral("alice"))
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(server.isTls());
        info->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<ChatV2::ChatManager>();
        if (manager) {
            ChatV2::ChatManager::RetryPolicy policy;
            // Short for tests of the retries, yet long enough for a busy machine's answers.
            policy.requestTimeout = std::chrono::milliseconds(MaerluneTest::scaledTimeout(3000));
            policy.sessionDataTimeout = std::chrono::milliseconds(MaerluneTest::scaledTimeout(3000));
            policy.firstBackoff = std::chrono::milliseconds(50);
            policy.maxBackoff = std::chrono::milliseconds(400);
            manager->setRetryPolicy(policy);
        }
    }

    /// Signs in; true once the agent is authorised.
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor(
            [this]() { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 15000);
    }
    /// Signs in and waits until the chat session is up.
    bool signInToChat() { return signIn() && waitForChat(); }
    bool waitForChat(int timeoutMs = 15000)
    {
        return MaerluneTest::waitFor(
            [this]() { return manager->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; },
            timeoutMs);
    }
    QString ximssSessionId() const { return agent->getConnectionInfo()->getSessionId(); }

    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ChatV2::ChatManager* manager = nullptr;
};

} // namespace ChatManagerTest
