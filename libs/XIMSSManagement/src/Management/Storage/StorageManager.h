#pragma once

// Stand-in of the account's StorageManager plug-in: it serves its module's slot in the agent,
// owns its module database, makes the storage commands the attachment strip needs and
// composes the link of a shared entry; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Storage/StorageBase.h"

#include <QSharedPointer>
#include <QUrl>

class XIMSSConnectionInfo;

class StorageManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Files, QStringLiteral("storage"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }

    /// A command of type T on @p entry for this manager's account, owned by the manager until it ends.
    template <typename T>
    T* createStorageCommand(QSharedPointer<Kestrune::Storage::StorageBase> entry)
    {
        return new T(agent(), entry, this);
    }

    /// The web link of a shared entry: the account's server, "~<user>/<path>" and the access password.
    static QString ComposeSharedLink(
        QSharedPointer<XIMSSConnectionInfo> info, QSharedPointer<Kestrune::Storage::StorageBase> entry);
};
