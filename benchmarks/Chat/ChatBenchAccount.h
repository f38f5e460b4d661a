#pragma once

// What the chat bridge benchmarks share: the account "load" of the test server, signed in
// through an agent of its own (its own accounts database and chat session), and a time in
// milliseconds.

#include "../BenchProcess.h"

#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace ChatBench {

inline double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// The test server in a process of its own, serving @p fixture and answering commands at once;
/// -1, told on the error output, when it did not start.
inline pid_t startChatServer(const QByteArray& fixture, quint16* port)
{
    const pid_t server = startServerProcess(
        [fixture](XimssTest::XimssTestServer& s) {
            s.loadFixtureJson(fixture);
            s.setQuickAcknowledgements(true);
        },
        port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
    }
    return server;
}

/// The fixture of the benchmarks that send to a dialog: the account "load" and its dialog with
/// bob, which holds one message.
inline QByteArray loadAndBobFixture()
{
    return R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger",
                "chatService": { "version": "v1.0.5" } },
    "accounts": [ { "login": "load", "password": "load-password", "realName": "Load" },
                  { "login": "bob", "password": "bob-password", "realName": "Bob" } ],
    "chats": [ { "users": [ "load", "bob" ],
                 "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-02T09:00:00Z" } ] } ]
})";
}

struct Account
{
    /// @p name names the accounts database's connection; each account needs its own.
    Account(quint16 port, const QString& name)
    {
        accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        accounts.setDatabaseName(dir.filePath(QStringLiteral("accounts.db")));
        accounts.open();
        AgentConnectionDbProvider(accounts).prepare();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("load"), QStringLiteral("load-password"), port);
        info->setUserName(QStringLiteral("load@example.test"));
        info->setSSL(false);
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts, info);
        agent->initializeAccountData(info);
        chat = agent->getPlugin<ChatV2::ChatManager>();
    }
    bool online() const { return chat && chat->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online; }
    /// Signs in and waits until the chat session is up.
    bool signIn()
    {
        agent->prepareState();
        return chat && waitInEventLoop([this]() { return online(); }, 60000);
    }

    QTemporaryDir dir;
    QSqlDatabase accounts;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ChatV2::ChatManager* chat = nullptr;
};

} // namespace ChatBench
