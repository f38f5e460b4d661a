#pragma once

// The settings tabs against the loopback test server: an account signed in over plain HTTP
// and registered with AgentManager as a completed sign-in registers it (so it becomes the
// current account), and the server's record of the requests it received.

#include "../../Support/ScaledTimeouts.h"
#include "SettingsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <XimssTestServer/XimssTestServer.h>

namespace SettingsTest {

class LiveServer
{
public:
    bool start(const QByteArray& fixture) { return server.loadFixtureJson(fixture) && server.listen(); }

    /// Signs @p login in and waits until AgentManager holds the account; null on failure.
    Kestrune::Environment::XIMSSAgent* signIn(const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        agent->prepareState();
        const QString userName = login + QStringLiteral("@example.test");
        if (!MaerluneTest::waitFor(
                [&userName] { return AgentManager::instance()->getAgent(userName) != nullptr; }, 20000))
            return nullptr;
        return AgentManager::instance()->getAgent(userName);
    }

    static void removeAccounts()
    {
        for (Kestrune::Environment::XIMSSAgent* agent : AgentManager::instance()->getAgents())
            AgentManager::instance()->removeAgent(agent->peer());
        QTRY_VERIFY_WITH_TIMEOUT(AgentManager::instance()->getAgents().isEmpty(), 10000);
    }

    /// Every XIMSS request @p tag received, as its attributes "name=value" (the id left out)
    /// followed by one "<child attributes>text" per child element.
    QStringList requestForms(const QString& tag) const
    {
        QStringList forms;
        for (const auto& request : server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() != tag)
                    continue;
                QStringList parts;
                for (const auto& attribute : element.attributes()) {
                    if (attribute.first != QLatin1String("id"))
                        parts << attribute.first + QLatin1Char('=') + attribute.second;
                }
                for (const auto& child : element.children()) {
                    QStringList attributes;
                    for (const auto& attribute : child.attributes())
                        attributes << attribute.first + QLatin1Char('=') + attribute.second;
                    parts << QLatin1Char('<') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>') + child.text();
                }
                forms << parts.join(QLatin1Char(' '));
            }
        }
        return forms;
    }

    XimssTest::XimssTestServer server;
};

} // namespace SettingsTest
