#pragma once

#include "EnvironmentInfo/CollectInfoBase.h"

/// The program build: its version text.
class MaerluneInfo : public CollectInfoBase
{
public:
    using CollectInfoBase::CollectInfoBase;

protected:
    QStringList collectHelper() const override;
};
