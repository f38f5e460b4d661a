/*
 * Keeps an append-only flat list in which a row is either a name with an id or a separator, told
 * apart by the variant's active type. Rows are added through the two add methods, and data() and
 * flags() answer from that same list. A separator has no name or id and cannot be selected, which
 * is what lets a view or picker skip it.
 */
#include "Forms/Tasks/Composer/FakeItemModel.h"

namespace TasksUi {

FakeItemModel::FakeItemModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FakeItemModel::addPseudoUser(const QString& name, const QString& id)
{
    // The new row's number is the size before the append: with two rows present, row 2 is
    // announced as both first and last.
    beginInsertRows({}, m_items.size(), m_items.size());
    m_items.append(FakeItem { name, id });
    endInsertRows();
}

void FakeItemModel::addSeparator()
{
    beginInsertRows({}, m_items.size(), m_items.size());
    m_items.append(Separator {});
    endInsertRows();
}

int FakeItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant FakeItemModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= m_items.size()) {
        return {};
    }
    const auto& item = m_items.at(index.row());
    const bool separator = std::holds_alternative<Separator>(item);
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return separator ? QVariant() : QVariant(std::get<FakeItem>(item).name);
    case IdRole:
        return separator ? QVariant() : QVariant(std::get<FakeItem>(item).id);
    case IsFakeItemRole:
        // True for separators as well, so a reader that treats them differently has to ask
        // IsSeparatorRole first.
        return true;
    case IsSeparatorRole:
        return separator;
    default:
        return {};
    }
}

Qt::ItemFlags FakeItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.row() >= 0 && index.row() < m_items.size()) {
        if (std::holds_alternative<Separator>(m_items.at(index.row()))) {
            flags &= ~Qt::ItemIsSelectable;
        } else {
            flags |= Qt::ItemIsSelectable;
        }
    }
    return flags;
}

} // namespace TasksUi
