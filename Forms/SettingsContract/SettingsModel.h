#pragma once

#include "Forms/SettingsContract/SettingsTabType.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QMap>
#include <QtCore/QVector>

#include <functional>

class ISettingsTab;
class ICustomSettingsPlugin;
class SettingsTabItem;

/// The settings tree: one column, entries in insertion order. It changes only by appending
/// and by a reset, so the data indexes kept in the entries stay valid until the next clear().
/// A parent entry must be inserted before its children: a tab whose parent is not in the
/// tree (for lack of a module) is listed at the top level.
class SettingsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// The role of an entry's icon: a LibFontAwesome::Glyph, or a QIcon for a plug-in page.
    static constexpr int IconRole = Qt::UserRole + 1;

    explicit SettingsModel(QObject* parent = nullptr);
    ~SettingsModel() override;

    /// Adds the entry of @p tab, whose page is @p tabIndex; plug-in pages go through the
    /// plug-in overload, so a tab of type Plugin is ignored here.
    void addItem(ISettingsTab* tab, int tabIndex);
    /// Adds the entry of a plug-in's settings page under the "Plugins" entry; without that
    /// entry the page is not listed.
    void addItem(ICustomSettingsPlugin* plugin, int tabIndex);
    /// Inserts a ready entry, taking it over: as a child of its parent, or at the top level.
    void addItem(SettingsTabItem* item);
    /// Gives every entry the title @p titleOf returns for it (after a change of the interface
    /// language) and announces the changed titles; the entries and their indexes stay.
    void retitle(const std::function<QString(const SettingsTabItem&)>& titleOf);
    /// Removes every entry inside one model reset.
    void clear();

    /// The entry last inserted with that type, or null.
    SettingsTabItem* tabItem(const SettingsTabType& type) const;
    /// The entry of @p index, or null for an invalid index.
    SettingsTabItem* itemAt(const QModelIndex& index) const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    SettingsTabItem* toSettingsTabItem(ISettingsTab* tab, int tabIndex) const;
    SettingsTabItem* toSettingsTabItem(ICustomSettingsPlugin* plugin, int tabIndex) const;
    void addSettingsTabItem(SettingsTabItem* item);
    void addParentSettingsTabItem(SettingsTabItem* item);
    void clearSettingsTabItems();

    QVector<SettingsTabItem*> m_items;
    QMap<SettingsTabType, SettingsTabItem*> m_registry;
};
