#include "Storage/StorageManager.h"

#include "Agent/ModuleDatabase.h"

StorageManager::StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("storage")))
{
}
