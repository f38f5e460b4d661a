#pragma once

// Signing accounts of the loopback server in for the calendar page's tests.

#include "CalendarTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "ShellUi/QmlRegistration.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QStringList>
#include <QTest>

namespace CalendarPageTest {

/// The test zones, the fonts, themes and QML types, then @p logins (with "<login>-password")
/// signed in to @p server with mail and calendars, the accounts database in @p folder. The
/// first login is the current account. False when any does not reach "Authorized".
inline bool signIn(
    const XimssTest::XimssTestServer& server, const QString& folder, const QStringList& logins = { "alice" })
{
    CalendarTestSupport::useTestZones();
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    CalendarsManager::registerPlugin();
    qmlRegistration();
    AgentManager* agents = AgentManager::instance();
    if (!agents->init(folder, false)) {
        return false;
    }
    for (const QString& login : logins) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setAvailableModules(AgentModules::Modules(AgentModules::Module::Mail) | AgentModules::Module::Calendars);
        if (!AgentConnectionDbProvider(agents->dbEngine()).insert(info)) {
            return false;
        }
    }
    if (!agents->init(agents->databaseFolder(), true) || agents->getAgents().size() != logins.size()) {
        return false;
    }
    for (Kestrune::Environment::XIMSSAgent* agent : agents->getAgents()) {
        if (!QTest::qWaitFor(
                [agent] { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000)) {
            return false;
        }
    }
    agents->setCurrentAgentPeer(logins.first() + QStringLiteral("@example.test"));
    return true;
}

} // namespace CalendarPageTest
