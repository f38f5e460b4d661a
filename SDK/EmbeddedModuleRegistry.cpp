#include "EmbeddedModuleRegistry.h"

#include "RegistryList.h"

EmbeddedModuleRegistry* EmbeddedModuleRegistry::Instance()
{
    static EmbeddedModuleRegistry instance;
    return &instance;
}

void EmbeddedModuleRegistry::add(QSharedPointer<EmbeddedModuleProvider> provider)
{
    m_providers.append(provider);
    Q_EMIT added(provider);
}

void EmbeddedModuleRegistry::remove(QSharedPointer<EmbeddedModuleProvider> provider)
{
    RegistryList::remove(m_providers, provider);
    Q_EMIT removed(provider);
}

QVector<QSharedPointer<EmbeddedModuleProvider>> EmbeddedModuleRegistry::providers() const
{
    return m_providers;
}

bool EmbeddedModuleRegistry::hasProviders() const
{
    return !m_providers.isEmpty();
}
