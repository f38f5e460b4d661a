#include "Transactions/InMessageBase.h"

InMessageBase::InMessageBase(const QString& id, const QString& name)
    : MessageBase(id, name)
{
}

InMessageBase::~InMessageBase() = default;
