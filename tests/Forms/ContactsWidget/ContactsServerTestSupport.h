#pragma once

// What the contacts page's tests against the loopback server share: alice's client on the
// kept accounts database, signed out until signIn().

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/ScaledTimeouts.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"

#include <QtTest/QtTest>

#include <memory>

namespace ContactsServerSupport {

/// alice's agent for the account record @p info, with its contacts plug-in started.
inline std::unique_ptr<Kestrune::Environment::XIMSSAgent> aliceClient(
    QSharedPointer<XIMSSConnectionInfo> info, AgentTest::AccountsDb& accounts)
{
    info->setUserName(QStringLiteral("alice@example.test"));
    auto agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts.db, info);
    agent->initializeAccountData(info);
    if (auto* contacts = agent->getPlugin<ContactsManager>())
        contacts->initialize();
    return agent;
}

inline bool signIn(Kestrune::Environment::XIMSSAgent& agent)
{
    agent.prepareState();
    return MaerluneTest::waitFor(
        [&agent] { return agent.state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000);
}

} // namespace ContactsServerSupport
