#pragma once

// Starts the process-wide account registry on a temporary folder with stored
// accounts, so that the current account (the first one) and its server name are
// real. The accounts point at a closed local port and never sign in.

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

namespace TestAccounts {

inline bool seed(const QStringList& userNames, const QString& server)
{
    const QString folder = QDir::home().filePath(QStringLiteral("accounts"));
    AgentManager* registry = AgentManager::instance();
    if (!registry->init(folder, false)) {
        return false;
    }
    AgentConnectionDbProvider accounts(registry->dbEngine());
    for (const QString& user : userNames) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), user, QStringLiteral("secret"), 1);
        info->setUserName(user);
        info->setServer(server);
        if (!accounts.insert(info)) {
            return false;
        }
    }
    return registry->init(folder, true) && registry->getAgents().size() == userNames.size();
}

} // namespace TestAccounts
