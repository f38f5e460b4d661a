#pragma once

#include "Transactions/InMessageBase.h"

#include <QString>

#include <new>

/// Builds an empty incoming message of one class.
class InMessageFactoryBase
{
public:
    /// A new message with @p id, or null when the allocation failed.
    virtual InMessageBase* create(const QString& id) const = 0;
    virtual ~InMessageFactoryBase() = default;
};

/// The factory of the message class @p ConcreteInMessage. Allocates without
/// throwing, so a failed allocation on the receive path gives null.
template <typename ConcreteInMessage>
class InMessageFactory final : public InMessageFactoryBase
{
public:
    InMessageBase* create(const QString& id) const override { return new (std::nothrow) ConcreteInMessage(id); }
};
