#pragma once

// Stand-in of the account's DialogsManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Chat/DialogHistoryNote.h"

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

Q_SIGNALS:
    /// New notes of a dialog, oldest first.
    void dialogNewMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes);
    /// An invitation of @p toPeer into the group chat @p chatPeer.
    void chatInvite(const QString& chatPeer, const QString& toPeer);
};
