/*
 * Supplies do-nothing defaults, so a page overrides just what it needs.
 */
#include "ModuleWidget.h"

ModuleWidget::ModuleWidget(QWidget* parent)
    : UndockWidget(parent)
{
}

void ModuleWidget::aboutToQuit()
{
}

int ModuleWidget::unreadCount() const
{
    return 0;
}
