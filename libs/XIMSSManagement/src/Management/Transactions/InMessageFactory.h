#pragma once

#include "Transactions/InMessageBase.h"

#include <QSharedPointer>
#include <QString>

#include <new>

/// Builds an empty incoming message of one class.
class InMessageFactoryBase
{
public:
    /// A new message with @p id, or null when the allocation failed. The message and its
    /// shared count are one block: a reply makes one message per element.
    virtual QSharedPointer<InMessageBase> create(const QString& id) const = 0;
    virtual ~InMessageFactoryBase() = default;
};

/// The factory of the message class @p ConcreteInMessage. A failed allocation on the
/// receive path gives null, not an exception.
template <typename ConcreteInMessage>
class InMessageFactory final : public InMessageFactoryBase
{
public:
    QSharedPointer<InMessageBase> create(const QString& id) const override
    {
        try {
            return QSharedPointer<ConcreteInMessage>::create(id);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }
};
