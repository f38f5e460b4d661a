#include "Chat/DialogsManager.h"

#include "Agent/ModuleDatabase.h"

DialogsManager::DialogsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("dialogs")))
{
}
