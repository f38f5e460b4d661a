/*
 * Builds the manager for its agent and opens the module database named "contacts".
 */
#include "Contacts/ContactsManager.h"

#include "Agent/ModuleDatabase.h"

ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("contacts")))
{
}
