/*
 * Builds a tree entry and deletes its subtree with it; passing a parent does not add the entry to
 * that parent's children, which SettingsModel does on insertion.
 */
#include "Forms/SettingsContract/SettingsTabItem.h"

#include <utility>

SettingsTabItem::SettingsTabItem(
    SettingsTabType type, bool saveButtons, const QString& title, int tabIndex, Icon icon, SettingsTabItem* parent)
    : m_type(type)
    , m_saveButtons(saveButtons)
    , m_title(title)
    , m_tabIndex(tabIndex)
    , m_icon(std::move(icon))
    , m_parent(parent)
{
}

SettingsTabItem::~SettingsTabItem()
{
    qDeleteAll(m_children);
}
