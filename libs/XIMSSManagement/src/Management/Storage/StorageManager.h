#pragma once

// Stand-in of the account's StorageManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Storage/StorageBase.h"

#include <QSharedPointer>

class StorageManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Files, QStringLiteral("storage"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }

Q_SIGNALS:
    /// The public link of the entry was revoked.
    void revokeLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// A public link of the entry was created.
    void sharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
};
