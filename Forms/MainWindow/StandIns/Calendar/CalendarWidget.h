#pragma once

// Stand-in of the Calendar page until the calendar page module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class CalendarWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit CalendarWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Calendar"), MainSidebar::WidgetType::Calendars, parent)
    {
        setObjectName(QStringLiteral("CalendarWidget"));
    }
};
