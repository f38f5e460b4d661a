#pragma once

#include "Transactions/InMessageBase.h"
#include "Types/Agent/AgentModules.h"

#include <QSharedPointer>
#include <QSqlDatabase>

class ModulesHandler;

/// A module manager as the account agent drives it. The agent owns its plug-ins, calls
/// initialize() once after all of them are attached, and then tells those whose module the
/// account has that a session was opened (processConnected), restored (processRestored) or
/// lost (processDisconnected), on the GUI thread. Incoming server messages are offered
/// through processInMessage on the agent's background worker thread.
class IBasePlugin
{
public:
    virtual ~IBasePlugin() = default;

    /// True when the plug-in consumed @p message; the agent then offers it to no one else.
    virtual bool processInMessage(QSharedPointer<InMessageBase> message) = 0;
    virtual void processConnected() = 0;
    virtual void processRestored() = 0;
    /// The connection is gone, or the module was taken away from the account.
    virtual void processDisconnected() = 0;
    /// The module the plug-in serves; None serves every account.
    virtual AgentModules::Module module() const { return AgentModules::Module::None; }
    /// One-time set-up after all plug-ins are attached.
    virtual void initialize() { }
    /// The module's local database; invalid for a plug-in without one.
    virtual QSqlDatabase moduleDatabase() const { return {}; }
    /// The account's modules, options and status were read; a plug-in takes what concerns it.
    virtual void modulesRead(const ModulesHandler& handler) { Q_UNUSED(handler) }

    /// Set by the agent before it calls initialize().
    bool initialized = false;
};
