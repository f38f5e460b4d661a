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
    std::string tag = name.toStdString();
    if (m_factories.count(tag) > 0) {
        qInfo() << "Current message '" << name << "' is already registered!";
        return;
    }
    std::unique_ptr<InMessageFactoryBase> factory(new (std::nothrow) InMessageFactory<ConcreteInMessage>());
    if (factory) {
        const auto added = m_factories.emplace(std::move(tag), std::move(factory)).first;
        // The view stays valid: a map's keys do not move.
        m_byTag.emplace(std::string_view(added->first), added->second.get());
    }
}
