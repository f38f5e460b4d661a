#pragma once

// Stand-in of the Tasks page until the tasks page module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class TaskWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit TaskWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Tasks"), MainSidebar::WidgetType::None, parent)
    {
        setObjectName(QStringLiteral("TaskWidget"));
    }
};
