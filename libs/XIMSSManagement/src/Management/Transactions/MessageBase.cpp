#include "Transactions/MessageBase.h"

MessageBase::MessageBase(const QString& id, const QString& name)
    : m_id(id)
    , m_name(name)
{
}

MessageBase::~MessageBase() = default;

QString MessageBase::printableName() const
{
    return m_name;
}

void MessageBase::replaceID(const QString& id)
{
    m_id = id;
}
