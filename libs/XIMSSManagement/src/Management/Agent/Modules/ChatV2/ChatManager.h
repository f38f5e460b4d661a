#pragma once

// Stand-in of the account's ChatManager plug-in: it serves its module's slot in the agent,
// owns its module database and keeps the user's chat preferences; the chat module (second
// generation) replaces it. Without a chat session nothing reaches the chat service: requests
// wait in pendingCommands() for the session that will send them.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/ChatV2/PrefManager.h"

#include <QtCore/QFuture>
#include <QtCore/QFutureInterface>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace ChatV2 {

class ChatManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::ChatsV2, QStringLiteral("chats"), parent)
        , m_prefManager(this)
    {
    }
    ~ChatManager() override;
    QSqlDatabase database() const { return moduleDatabase(); }
    void setTaskName(const QString& name) { m_taskName = name; }
    QString taskName() const { return m_taskName; }

    PrefManager* prefManager() const { return &m_prefManager; }
    /// Asks the chat service for the user's preferences ("getUserPrefs"); the future is given
    /// the answer after the store has taken it in.
    QFuture<Prefs> getUserPrefs();
    /// Sends one preference ("updateUserPrefs"); the store changes only with the service's
    /// push of it. An empty key or value is refused (reported) and gives an empty future.
    QFuture<void> updatePref(const QString& key, const QString& value);

    /// The commands waiting for the chat session, as "getUserPrefs" or
    /// "updateUserPrefs key=value".
    QStringList pendingCommands() const { return m_pending; }
    /// The service's "prefs" answer: the store takes it, then every waiting request is answered.
    void prefsReceived(const Prefs& prefs);
    /// The service's "prefsUpdated" push.
    void prefsPushed(const QMap<QString, QString>& changed) { m_prefManager.updatePrefs(changed); }

private:
    QString m_taskName;
    /// The store the chats tab reads and follows; not part of the manager's own state.
    mutable PrefManager m_prefManager;
    QVector<QFutureInterface<Prefs>> m_prefRequests;
    QStringList m_pending;
};

} // namespace ChatV2
