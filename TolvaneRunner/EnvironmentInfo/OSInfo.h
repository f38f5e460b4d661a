#pragma once

#include "EnvironmentInfo/CollectInfoBase.h"

/// The processor, kernel and operating system, as Qt reports them.
class OSInfo : public CollectInfoBase
{
public:
    using CollectInfoBase::CollectInfoBase;

protected:
    QStringList collectHelper() const override;
};
