#pragma once

// An account as a finished sign-in leaves it in the accounts database, for starting the real
// program signed in against the loopback test server (end-to-end test, cold-start benchmark).

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

/// Stores alice's account for the test server on @p port in the accounts database of
/// @p folder and lets go of the database again.
inline bool storeTestAccount(const QString& folder, quint16 port)
{
    AgentManager* manager = AgentManager::instance();
    if (!manager->init(folder, false))
        return false;
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
    info->setSSL(false);
    info->setUserName(QStringLiteral("alice@example.test"));
    info->setServer(QStringLiteral("127.0.0.1"));
    const bool stored = AgentConnectionDbProvider(manager->dbEngine()).insert(info);
    delete manager;
    return stored;
}
