/*
 * Keeps a source row only when no earlier source row carries the same address, whatever its letter
 * case.
 */
#include "Forms/ChatV2/Widgets/ContactPickerWidget/OnePerAddressProxyModel.h"

OnePerAddressProxyModel::OnePerAddressProxyModel(int addressRole, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_addressRole(addressRole)
{
}

bool OnePerAddressProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || sourceParent.isValid()) {
        return true;
    }
    const QString address = source->index(sourceRow, 0).data(m_addressRole).toString();
    // Rows without an address cannot be told apart by it, so they all stay.
    if (address.isEmpty()) {
        return true;
    }
    // The completer lists a few dozen rows at most: the earlier rows are walked.
    for (int row = 0; row < sourceRow; ++row) {
        // With a@x, b@x and A@x in rows 0 to 2, row 2 is dropped because row 0 already matches it.
        if (source->index(row, 0).data(m_addressRole).toString().compare(address, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}
