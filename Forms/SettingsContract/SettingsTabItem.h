#pragma once

#include "Forms/SettingsContract/SettingsTabType.h"

#include <LibFontAwesome/Glyph.h>
#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QString>
#include <QtGui/QIcon>

#include <variant>

/// One entry of the settings tree. It owns its children and destroys them with itself.
class SettingsTabItem
{
public:
    using Icon = std::variant<LibFontAwesome::Glyph, QIcon>;

    SettingsTabItem(SettingsTabType type, bool saveButtons, const QString& title, int tabIndex, Icon icon,
        SettingsTabItem* parent = nullptr);
    ~SettingsTabItem();

    SettingsTabItem(const SettingsTabItem&) = delete;
    SettingsTabItem& operator=(const SettingsTabItem&) = delete;

    SettingsTabType type() const { return m_type; }
    bool isSaveButtonsEnable() const { return m_saveButtons; }
    /// The tab's title when the entry was built.
    QString title() const { return m_title; }
    /// A new title, for a change of the interface language.
    void setTitle(const QString& title) { m_title = title; }
    /// The position of the tab's page in the window's page stack.
    int tabIndex() const { return m_tabIndex; }
    const Icon& icon() const { return m_icon; }

    /// The entry's own index in the model; invalid until the model inserts it.
    QModelIndex dataIndex() const { return m_dataIndex; }
    void setDataIndex(const QModelIndex& index) { m_dataIndex = index; }

    /// Not owned.
    SettingsTabItem* parent() const { return m_parent; }
    void setParent(SettingsTabItem* parent) { m_parent = parent; }
    /// In insertion order; owned.
    QList<SettingsTabItem*>& children() { return m_children; }
    const QList<SettingsTabItem*>& children() const { return m_children; }

    bool hasChildren() const { return !m_children.isEmpty(); }
    bool hasParent() const { return m_parent != nullptr; }
    bool isRoot() const { return m_parent == nullptr; }

private:
    SettingsTabType m_type;
    bool m_saveButtons;
    QString m_title;
    int m_tabIndex;
    Icon m_icon;
    QModelIndex m_dataIndex;
    SettingsTabItem* m_parent;
    QList<SettingsTabItem*> m_children;
};
