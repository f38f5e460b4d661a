#pragma once

// The body of InMessageStorage::registerMessage; included by the catalogue
// files that register their classes.

#include "Transactions/InMessageStorage.h"

#include <LibAssertion/Assert.h>

#include <QDebug>

#include <new>

template <typename ConcreteInMessage>
void InMessageStorage::registerMessage(const QString& name)
{
    LIB_ASSERT(!name.isEmpty(), "Incoming message name is empty!");
    if (m_factories.contains(name)) {
        qInfo() << "Current message '" << name << "' is already registered!";
        return;
    }
    InMessageFactoryBase* factory = new (std::nothrow) InMessageFactory<ConcreteInMessage>();
    if (factory != nullptr) {
        m_factories.insert(name, factory);
        m_byTag.insert(name.toUtf8(), factory);
    }
}
