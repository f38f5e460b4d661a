/*
 * Narrows and orders the call history for display. A change of call kind or search text
 * invalidates the proxy, which makes Qt run the row filter and the comparison again using the
 * source model's roles.
 */
#include "Calls/CallHistoryProxyModel.h"

#include "Calls/CallHistoryModel.h"
#include "Types/Calls/CallHistoryEntry.h"

#include <QDateTime>

CallHistoryProxyModel::CallHistoryProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void CallHistoryProxyModel::setFilter(FilterMode mode)
{
    m_mode = mode;
    invalidate();
}

void CallHistoryProxyModel::setFilterValue(const QString& value)
{
    m_value = value;
    invalidate();
}

bool CallHistoryProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Column 0 stands for the whole row, since the roles read here give the same value in each
    // column.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const int type = index.data(CallHistoryModel::CallTypeRole).toInt();
    switch (m_mode) {
    case AllCalls:
        break;
    case MissedCalls:
        if (type != CallHistoryEntry::Missed) {
            return false;
        }
        break;
    case OutgoingCalls:
        if (type != CallHistoryEntry::Outgoing) {
            return false;
        }
        break;
    case IncomingCalls:
        if (type != CallHistoryEntry::Incoming) {
            return false;
        }
        break;
    // A mode outside the enumeration hides every row.
    default:
        return false;
    }
    if (m_value.isEmpty()) {
        return true;
    }
    // Both sides are upper-cased, so "ann" finds "Joanna"; a match in either the address or the
    // name is enough.
    const QString wanted = m_value.toUpper();
    return index.data(CallHistoryModel::ToRole).toString().toUpper().contains(wanted)
        || index.data(CallHistoryModel::RealNameRole).toString().toUpper().contains(wanted);
}

bool CallHistoryProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Compares raw role values, not displayed text: as text, "2 min" would sort before "45 sec".
    switch (sortColumn()) {
    case 0:
        return left.data(CallHistoryModel::ToRole).toString() < right.data(CallHistoryModel::ToRole).toString();
    case 1:
        return left.data(CallHistoryModel::CallTypeRole).toInt() < right.data(CallHistoryModel::CallTypeRole).toInt();
    case 2:
        return left.data(CallHistoryModel::DurationRole).toInt() < right.data(CallHistoryModel::DurationRole).toInt();
    case 3:
        // Instants order alike in every zone: the stored times spare two zone conversions a
        // comparison (a sort of 10,000 calls makes about 280,000).
        return left.data(CallHistoryModel::StoredStartedRole).toDateTime()
            < right.data(CallHistoryModel::StoredStartedRole).toDateTime();
    // For another column no row precedes another, so they count as equal.
    default:
        return false;
    }
}
