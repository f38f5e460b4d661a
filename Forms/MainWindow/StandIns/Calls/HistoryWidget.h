#pragma once

// Stand-in of the Calls page until the calls module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class HistoryWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit HistoryWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Calls"), MainSidebar::WidgetType::CallHistory, parent)
    {
        setObjectName(QStringLiteral("HistoryWidget"));
    }
};
