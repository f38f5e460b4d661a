/*
 * Holds the settings entries as a tree and serves it to Qt's views. Each model index carries its
 * entry's pointer, which itemAt() turns back into the entry. The registry finds an entry by type,
 * which is how a new tab gets its parent. Each inserted entry also remembers its own index, needed
 * later to insert children below it and to announce a changed title. The model deletes the
 * top-level entries, and these delete their children.
 */
#include "Forms/SettingsContract/SettingsModel.h"

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsContract/SettingsTabItem.h"

#include <ICustomPlugin.h>
#include <LibAssertion/Assert.h>

SettingsModel::SettingsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

SettingsModel::~SettingsModel()
{
    clearSettingsTabItems();
}

void SettingsModel::addItem(ISettingsTab* tab, int tabIndex)
{
    if (!tab || tab->tabType() == SettingsTabType::Plugin)
        return;
    addItem(toSettingsTabItem(tab, tabIndex));
}

void SettingsModel::addItem(ICustomSettingsPlugin* plugin, int tabIndex)
{
    if (!plugin)
        return;
    addItem(toSettingsTabItem(plugin, tabIndex));
}

void SettingsModel::addItem(SettingsTabItem* item)
{
    // A null item takes the second path and is dropped by the check there.
    if (item && item->hasParent())
        addSettingsTabItem(item);
    else
        addParentSettingsTabItem(item);
}

void SettingsModel::clear()
{
    beginResetModel();
    // The entries must die inside the reset, since indexes held by views point straight at them.
    clearSettingsTabItems();
    endResetModel();
}

void SettingsModel::retitle(const std::function<QString(const SettingsTabItem&)>& titleOf)
{
    // A named std::function lets the lambda call itself for the children.
    std::function<void(const QList<SettingsTabItem*>&)> walk = [&](const QList<SettingsTabItem*>& items) {
        for (SettingsTabItem* item : items) {
            const QString title = titleOf(*item);
            if (title != item->title()) {
                item->setTitle(title);
                Q_EMIT dataChanged(item->dataIndex(), item->dataIndex(), { Qt::DisplayRole });
            }
            walk(item->children());
        }
    };
    walk(m_items.toList());
}

SettingsTabItem* SettingsModel::tabItem(const SettingsTabType& type) const
{
    return m_registry.value(type, nullptr);
}

SettingsTabItem* SettingsModel::itemAt(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<SettingsTabItem*>(index.internalPointer()) : nullptr;
}

int SettingsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

int SettingsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_items.size();
    // Children hang below column 0 only, as Qt's tree models expect.
    if (parent.column() != 0)
        return 0;
    return itemAt(parent)->children().size();
}

QModelIndex SettingsModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() checks against rowCount() and columnCount(), which keeps both at() calls below in
    // range.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, m_items.at(row));
    return createIndex(row, column, itemAt(parent)->children().at(row));
}

QModelIndex SettingsModel::parent(const QModelIndex& index) const
{
    SettingsTabItem* item = itemAt(index);
    if (!item || !item->hasParent())
        return QModelIndex();
    SettingsTabItem* parentItem = item->parent();
    // The row of the parent is its place among its own siblings: for a child of the third
    // top-level entry this is 2.
    const int row
        = parentItem->hasParent() ? parentItem->parent()->children().indexOf(parentItem) : m_items.indexOf(parentItem);
    return createIndex(row, 0, parentItem);
}

QVariant SettingsModel::data(const QModelIndex& index, int role) const
{
    const SettingsTabItem* item = itemAt(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->title();
    if (role == IconRole) {
        if (const auto* glyph = std::get_if<LibFontAwesome::Glyph>(&item->icon()))
            return QVariant::fromValue(*glyph);
        return QVariant::fromValue(std::get<QIcon>(item->icon()));
    }
    return QVariant();
}

SettingsTabItem* SettingsModel::toSettingsTabItem(ISettingsTab* tab, int tabIndex) const
{
    return new SettingsTabItem(tab->tabType(), tab->isSaveButtonsEnable(), tab->tabName(), tabIndex, tab->iconCode(),
        tabItem(tab->parentTabType()));
}

SettingsTabItem* SettingsModel::toSettingsTabItem(ICustomSettingsPlugin* plugin, int tabIndex) const
{
    return new SettingsTabItem(
        SettingsTabType::Plugin, true, plugin->name(), tabIndex, plugin->icon(), tabItem(SettingsTabType::RootPlugin));
}

void SettingsModel::addSettingsTabItem(SettingsTabItem* item)
{
    LIB_ASSERT(item, "Current item equal nullptr!");
    if (!item)
        return;
    SettingsTabItem* parentItem = item->parent();
    const QModelIndex parentIndex = parentItem->dataIndex();
    const int n = parentItem->children().size();
    // First and last row are both n because one row is appended: with two children present, n is 2
    // and the count grows to 3.
    beginInsertRows(parentIndex, n, n);
    parentItem->children().append(item);
    // Plug-in pages share one type, so a second page replaces the first in the registry while both
    // stay in the tree.
    m_registry.insert(item->type(), item);
    endInsertRows();
    // index() rejects rows beyond rowCount(), so this works only after the append. Slots connected
    // to rowsInserted run earlier and still see an invalid dataIndex().
    item->setDataIndex(index(n, 0, parentIndex));
}

void SettingsModel::addParentSettingsTabItem(SettingsTabItem* item)
{
    LIB_ASSERT(item, "Current item equal nullptr!");
    if (!item)
        return;
    // A plug-in page without a parent is not listed. The model has already taken it over, so it is
    // deleted here and the caller must not use the pointer again.
    if (item->type() == SettingsTabType::Plugin) {
        delete item;
        return;
    }
    const int n = m_items.size();
    beginInsertRows(QModelIndex(), n, n);
    m_registry.insert(item->type(), item);
    m_items.append(item);
    endInsertRows();
    item->setDataIndex(index(n, 0, QModelIndex()));
}

void SettingsModel::clearSettingsTabItems()
{
    // Deleting the top-level entries removes the whole tree. The registry holds the same pointers
    // and must be emptied too. No model signals are sent here; clear() adds them, and the
    // destructor does without.
    qDeleteAll(m_items);
    m_items.clear();
    m_registry.clear();
}
