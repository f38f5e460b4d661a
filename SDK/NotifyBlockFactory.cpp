#include "NotifyBlockFactory.h"

#include "RegistryList.h"

#include <utility>

QVector<QSharedPointer<NotifyBlockFactory::Factory>> NotifyBlockFactory::_factories;

void NotifyBlockFactory::Register(QSharedPointer<Factory> factory)
{
    _factories.append(std::move(factory));
}

void NotifyBlockFactory::Remove(QSharedPointer<Factory> factory)
{
    RegistryList::remove(_factories, factory);
}

BaseEmailNotifyBlock* NotifyBlockFactory::Create(
    Kestrune::Environment::XIMSSAgent* agent, EmailData email, QByteArray body)
{
    // Every factory sees the same context, as the ones before it left it.
    Factory::Context context { agent, std::move(email), {} };
    for (const QSharedPointer<Factory>& factory : qAsConst(_factories)) {
        if (factory && factory->canHandle(body, context)) {
            return factory->create(std::move(context));
        }
    }
    return nullptr;
}
