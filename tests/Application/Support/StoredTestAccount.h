#pragma once

// An account as a finished sign-in leaves it in the accounts database, for starting the real
// program signed in against the loopback test server (end-to-end test, cold-start benchmark).

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDir>
#include <QtCore/QProcessEnvironment>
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

/// The environment for starting the real program with @p home as its home folder (its
/// settings, data and caches below it, nothing of the user's), with its start-up phase marks
/// on standard error, offscreen when there is no display, and a home page on this machine
/// (the built-in one lies outside: a benchmark, as a test, reaches nothing outside).
inline QProcessEnvironment programEnvironment(const QString& home)
{
    const QDir folder(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("MAERLUNE_STARTUP_TIMING"), QStringLiteral("1"));
    // Nothing listens there: the home page shows its notice (cmake/run-test.sh sets the same
    // for the tests).
    if (!environment.contains(QStringLiteral("MAERLUNE_DEFAULT_START_PAGE")))
        environment.insert(QStringLiteral("MAERLUNE_DEFAULT_START_PAGE"), QStringLiteral("http://127.0.0.1:9/start"));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}
