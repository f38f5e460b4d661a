/*
 * Fills the slot and opens the database once, at construction; without a database name the
 * connection stays invalid.
 */
#include "Agent/ModulePluginBase.h"

#include "Agent/ModuleDatabase.h"

ModulePluginBase::ModulePluginBase(
    Kestrune::Environment::XIMSSAgent* agent, AgentModules::Module module, const QString& databaseName, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_module(module)
    , m_database(databaseName.isEmpty() ? QSqlDatabase() : OpenModuleDatabase(agent, databaseName))
{
}
