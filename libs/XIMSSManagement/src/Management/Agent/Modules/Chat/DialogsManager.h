#pragma once

// Stand-in of the account's DialogsManager plug-in: it serves its module's slot in the agent,
// owns its module database and keeps the dialogs its owner opened; it cannot create dialogs
// (there is no messenger to make them). The chat module (first generation) replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/Chat/DialogHistoryNote.h"
#include "Database/NotificationError.h"

#include <QHash>
#include <QMutex>
#include <QSharedPointer>
#include <QVector>

class DialogsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit DialogsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Chats, QStringLiteral("dialogs"), parent)
    {
    }
    QSqlDatabase dbEngine() const { return moduleDatabase(); }

    /// The dialog of the group chat @p room. Without a dialog of the room (the stand-in
    /// creates none) it logs a warning, emits error() and returns null.
    QSharedPointer<Kestrune::Messenger::Dialog> startGroupChat(const QString& room);
    /// Stand-in: keeps @p dialog as an open dialog of the account.
    void addDialog(const QSharedPointer<Kestrune::Messenger::Dialog>& dialog);

Q_SIGNALS:
    /// New notes of a dialog, oldest first.
    void dialogNewMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes);
    /// An invitation of @p toPeer into the group chat @p chatPeer.
    void chatInvite(const QString& chatPeer, const QString& toPeer);
    void error(const NotificationError& error);

private:
    QMutex m_mutex;
    QHash<QString, QSharedPointer<Kestrune::Messenger::Dialog>> m_dialogs;
};
