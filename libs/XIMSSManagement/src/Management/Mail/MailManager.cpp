#include "Mail/MailManager.h"

#include "Agent/ModuleDatabase.h"

MailManager::MailManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("mail")))
{
}
