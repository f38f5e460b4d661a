#pragma once

// Stand-in of the Contacts page until the contacts page module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class ContactsWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit ContactsWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Contacts"), MainSidebar::WidgetType::Contacts, parent)
    {
        setObjectName(QStringLiteral("ContactsWidget"));
    }
};
