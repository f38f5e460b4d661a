#pragma once

// The calls of the GUI side against the loopback server: the settings, the account registry
// with real agents signed in and bound for calls, and the process's call store.

#include "../../Support/ScaledTimeouts.h"
#include "../../Support/ThemeTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/Sessions/CallItemModel.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/ClientCodecs.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace CallsGuiTest {

/// alice, bob and carol, who call each other and the fixture's "echo", "busy" and "silent".
inline const QByteArray& fixture()
{
    static const QByteArray json = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob <b>Example</b>" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
    ]
})";
    return json;
}

class Environment
{
public:
    bool start()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ThemeTest::apply(QStringLiteral("Light"));
        settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(settings);
        if (!server.loadFixtureJson(fixture()) || !server.listen())
            return false;
        if (!AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false))
            return false;
        ClientCodecs::registerOnce();
        CallSessionStorage::instance();
        return true;
    }

    /// Whether the server holds a session of @p login bound for calls.
    bool callable(const QString& login)
    {
        bool found = false;
        server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : state.sessions)
                found |= session.login == login && session.options.value(QStringLiteral("callable")) == "yes";
        });
        return found;
    }

    /// An agent of the registry for @p login, signed in and bound for calls.
    Kestrune::Environment::XIMSSAgent* signIn(const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        if (!agent)
            return nullptr;
        if (agent->state() != Kestrune::Environment::XIMSSAgent::Authorized)
            agent->prepareState();
        if (!MaerluneTest::waitFor(
                [&]() { return agent->state() == Kestrune::Environment::XIMSSAgent::Authorized; }, 10000)
            || !MaerluneTest::waitFor([&]() { return callable(login); }, 10000))
            return nullptr;
        return agent;
    }

    void makeCurrent(Kestrune::Environment::XIMSSAgent* agent)
    {
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
    }

    /// The XIMSS requests of that name the server received, as text.
    QStringList requests(const QString& name) const
    {
        QStringList found;
        for (const auto& request : server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name)
                    found << QString::fromUtf8(element.toXml());
            }
        }
        return found;
    }

    /// Ends every call of the store and waits until it holds none.
    static bool endAllCalls()
    {
        CallSessionStorage::instance()->shutdown();
        return CallSessionStorage::instance()->sessionCount() == 0;
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    XimssTest::XimssTestServer server;
    QSharedPointer<QSettings> settings;

private:
    QTemporaryDir m_dir;
};

inline QSharedPointer<Peer> peer(const QString& address, const QString& name = QString())
{
    return QSharedPointer<Peer>::create(address, name.isEmpty() ? address : name);
}

} // namespace CallsGuiTest
