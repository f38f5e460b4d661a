#include "LibUi/AbstractMenuItem.h"

namespace LibUi {

AbstractMenuItem::AbstractMenuItem(QAction& action)
    : m_action(action)
{
}

AbstractMenuItem::~AbstractMenuItem() = default;

bool AbstractMenuItem::isAction() const
{
    return false;
}

bool AbstractMenuItem::isSection() const
{
    return false;
}

bool AbstractMenuItem::isSeparator() const
{
    return false;
}

bool AbstractMenuItem::isWidgetAction() const
{
    return false;
}

} // namespace LibUi
