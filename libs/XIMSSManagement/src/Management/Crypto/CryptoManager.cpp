#include "Crypto/CryptoManager.h"

#include "Agent/ModuleDatabase.h"

CryptoManager::CryptoManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("crypto")))
{
}
