#pragma once

// Stand-in of the Files page until the file storage page module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class StorageWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit StorageWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Files"), MainSidebar::WidgetType::Files, parent)
    {
        setObjectName(QStringLiteral("StorageWidget"));
    }
};
