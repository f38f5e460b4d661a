#pragma once

// Stand-in of the Mail page until the mail module provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

class MailWidget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit MailWidget(QWidget* parent = nullptr);
};
