#pragma once

// One account's messenger client for tests: a real agent with every plug-in registered (the
// messenger among them) against the loopback server, signed in by the test.

#include "../../../Support/ScaledTimeouts.h"
#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Chat/Dialog.h"
#include "Chat/DialogsManager.h"
#include "Transactions/SessionRequests.h"

#include <XimssTestServer/ServerState.h>

#include <QtTest>

#include <atomic>
#include <initializer_list>
#include <memory>

namespace MessengerTest {

inline QString address(const QString& login)
{
    return login + QStringLiteral("@example.test");
}

class Client
{
public:
    Client(AgentTest::Server& server, AgentTest::AccountsDb& accounts, const QString& login)
        : login(login)
    {
        auto info = server.record(login);
        info->setUserName(address(login));
        agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        agent->initializeAllPlugins();
        dialogs = agent->getPlugin<DialogsManager>();
    }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor(
            [this]() { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000);
    }
    QSharedPointer<Kestrune::Messenger::Dialog> waitDialog(const QString& peer) const
    {
        QSharedPointer<Kestrune::Messenger::Dialog> found;
        (void)MaerluneTest::waitFor(
            [&]() {
                found = dialogs->dialog(peer);
                return !found.isNull();
            },
            5000);
        return found;
    }
    /// The dialog's history has been read in this connection.
    bool waitSynchronised(const QSharedPointer<Kestrune::Messenger::Dialog>& dialog) const
    {
        return dialog
            && MaerluneTest::waitFor(
                [&]() {
                    const auto current = dialogs->dialog(dialog->getPeerName());
                    return current && current->isSyncHistory() && !dialogs->historyReader(current);
                },
                10000);
    }

    /// Every request the client started before this call has been answered by the server. A
    /// no-operation of the lowest priority, started now, is sent after all of them (packages go
    /// one at a time, by priority, then by request id) and answered after them.
    bool waitRequestsAnswered() const
    {
        const auto answered = std::make_shared<std::atomic_bool>(false);
        auto* barrier = new tran_Noop(agent.get(), [answered](Transaction*) { *answered = true; });
        barrier->setPriority(Transaction::Low);
        agent->startTransaction(barrier);
        return MaerluneTest::waitFor([&]() { return answered->load(); }, MaerluneTest::scaledTimeout(10000));
    }

    QString login;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    DialogsManager* dialogs = nullptr;
};

/// @p session's server session reads instant messages (its "signalBind" has been handled).
inline bool waitBound(AgentTest::Server& server, const QString& session)
{
    return MaerluneTest::waitFor(
        [&]() {
            bool bound = false;
            server.server.withState([&](XimssTest::ServerState& state) {
                const XimssTest::Session* live = state.findLiveSession(session);
                bound = live && live->options.value(QStringLiteral("messengerReadIM")) == QLatin1String("yes");
            });
            return bound;
        },
        10000);
}

/// Signs each client in and waits until its session reads instant messages.
inline bool signInAll(AgentTest::Server& server, std::initializer_list<Client*> clients)
{
    for (Client* each : clients) {
        if (!each->signIn() || !waitBound(server, each->agent->getConnectionInfo()->getSessionId())) {
            return false;
        }
    }
    return true;
}

} // namespace MessengerTest
