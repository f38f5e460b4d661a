#include "Chat/DialogProxyModel.h"

#include "Chat/DialogItem.h"
#include "LibAssertion/Assert.h"

DialogProxyModel::DialogProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    invalidate();
}

void DialogProxyModel::setFilterValue(const QString& value)
{
    _searchText = value;
    invalidate();
}

void DialogProxyModel::setFilterType(DialogProxyModel::Filter type)
{
    _filter = quint32(type);
    invalidate();
}

bool DialogProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!sourceModel()) {
        return false;
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) {
        return false;
    }
    auto* dialogItem = static_cast<DialogItem*>(index.internalPointer());
    LibAssertion::Assert(dialogItem != nullptr, "dialogItem", LIBASSERTION_LOCATION);
    if (!dialogItem || !dialogItem->hasDialog()) {
        return false;
    }
    // What the item keeps of its dialog: no lock of the dialog per row.
    const bool active = dialogItem->isActive();
    bool accepted = (_filter & ActiveChats) ? active : false;
    const ChatType type = dialogItem->keptType();
    if ((_filter & GroupChats) && (type == ChatType::GroupChat || type == ChatType::MultiChat)) {
        accepted |= active;
    }
    if (_filter & HiddenChats) {
        accepted |= !active;
    }
    if (_searchText.isEmpty() || !accepted) {
        return accepted;
    }
    return dialogItem->displayName().contains(_searchText, Qt::CaseInsensitive)
        || dialogItem->peerName().contains(_searchText, Qt::CaseInsensitive);
}

bool DialogProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    auto* leftItem = static_cast<DialogItem*>(left.internalPointer());
    auto* rightItem = static_cast<DialogItem*>(right.internalPointer());
    LibAssertion::Assert(leftItem != nullptr, "leftItem", LIBASSERTION_LOCATION);
    LibAssertion::Assert(rightItem != nullptr, "rightItem", LIBASSERTION_LOCATION);
    if (!leftItem || !rightItem) {
        return false;
    }
    if (leftItem->isActive() != rightItem->isActive()) {
        // Active dialogs stand first in both directions.
        return sortOrder() == Qt::DescendingOrder ? !leftItem->isActive() : leftItem->isActive();
    }
    // The items' kept moments: comparing the date-times in the user's zone looks the zone's
    // rules up twice per comparison, and reading them from the dialogs takes two locks per
    // comparison, thousands of times in a sort.
    qint64 leftMoment = 0;
    qint64 rightMoment = 0;
    if (!leftItem->keptLastNoteMoment(leftMoment)) {
        return false;
    }
    if (!rightItem->keptLastNoteMoment(rightMoment)) {
        return true;
    }
    return rightMoment < leftMoment;
}
