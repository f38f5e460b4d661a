#pragma once

// Shared fixture of the main-window tests: the theme and style sheet as start-up sets
// them, a real GUI settings file, a real accounts database and accounts registered
// the way a completed sign-in registers them (without a server).

#include "../../Support/ThemeTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/MailManager.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace MainWindowTest {

using Module = AgentModules::Module;

/// Every module the server can switch on.
inline AgentModules::Modules allModules()
{
    return AgentModules::Modules(Module::Mail) | Module::Chats | Module::Calls | Module::Contacts | Module::Calendars
        | Module::Files | Module::Tasks | Module::Home | Module::ChatsV2;
}

inline void setTheme(const QString& name)
{
    ThemeTest::apply(name);
}

class Environment
{
public:
    Environment()
    {
        LibFontAwesome::InitializeResources();
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        setTheme(QStringLiteral("Light"));
        settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(settings);
    }

    /// Forgets the stored settings and every account.
    void reset()
    {
        settings->clear();
        settings->sync();
        ++m_round;
        AgentManager::instance()->init(m_dir.filePath(QStringLiteral("accounts-%1").arg(m_round)), false);
    }

    /// Registers an account as a completed sign-in does; the first becomes current.
    Kestrune::Environment::XIMSSAgent* addAccount(
        const QString& login, const QString& realName, AgentModules::Modules modules)
    {
        auto* agent = createAccount(login, realName, modules);
        Q_EMIT agent->authorized();
        return agent;
    }

    /// Creates the account of a sign-in (without a server) and leaves the announcement
    /// of its authorisation to the caller, who may prepare the account's data first.
    static Kestrune::Environment::XIMSSAgent* createAccount(
        const QString& login, const QString& realName, AgentModules::Modules modules)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("secret"), 0);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setRealName(realName);
        info->setAvailableModules(modules);
        return AgentManager::instance()->createNewAgent(info);
    }

    /// Stores alice's account for the test server on @p port and starts with it, as a start
    /// with a stored account does: it is current at once and signs in afterwards. Null when
    /// it could not be stored.
    static Kestrune::Environment::XIMSSAgent* startWithStoredAccount(quint16 port)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setAvailableModules(allModules());
        if (!AgentConnectionDbProvider(AgentManager::instance()->dbEngine()).insert(info))
            return nullptr;
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder(), true);
        return AgentManager::instance()->getCurrentAgent();
    }

    /// The server changes the account's modules.
    static void changeModules(Kestrune::Environment::XIMSSAgent* agent, AgentModules::Modules modules)
    {
        agent->getConnectionInfo()->setAvailableModules(modules);
        Q_EMIT agent->modulesChanged(AgentModules(modules));
    }

    /// A path in the fixture's own temporary folder.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    /// How many times reset() ran.
    int round() const { return m_round; }

    QSharedPointer<QSettings> settings;

private:
    QTemporaryDir m_dir;
    int m_round = 0;
};

} // namespace MainWindowTest
