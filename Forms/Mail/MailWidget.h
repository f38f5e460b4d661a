#pragma once

// Stand-in of the Mail page until its module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class MailWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit MailWidget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Mail"), MainSidebar::WidgetType::Mails, parent)
    {
        setObjectName(QStringLiteral("MailWidget"));
    }
};
