/*
 * Filters rows by state first and by search text second, then orders them by display name. Both
 * setters store their value and invalidate, which makes the base class run filterAcceptsRow and
 * lessThan again over the source rows.
 */
#include "Forms/ChatV2/MessageInfoProxyModel.h"

#include "ChatV2/MessageInfoAtom.h"
#include "Forms/ChatV2/MessageInfoModel.h"

MessageInfoProxyModel::MessageInfoProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void MessageInfoProxyModel::setFilter(MessageInfoProxyModel::Filter filter)
{
    m_filter = filter;
    invalidate();
}

void MessageInfoProxyModel::setStringFilter(const QString& value)
{
    m_search = value;
    invalidate();
}

bool MessageInfoProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QVariant value = index.data(MessageInfoModel::AtomRole);
    // A value of another type becomes a default atom, so the state test below still has something
    // to compare.
    const ChatV2::MessageInfoAtom atom = value.canConvert<ChatV2::MessageInfoAtom>()
        ? value.value<ChatV2::MessageInfoAtom>()
        : ChatV2::MessageInfoAtom();
    const bool kind = (m_filter == Read && atom.state == ChatV2::MessageInfoAtom::Read)
        || (m_filter == Delivered && atom.state == ChatV2::MessageInfoAtom::Delivered);
    // A record in neither of the two states is dropped under both filters.
    if (!kind) {
        return false;
    }
    if (m_search.isEmpty()) {
        return true;
    }
    // A match anywhere in either name is enough: "ann" finds "Joanna".
    return index.data(MessageInfoModel::DisplayNameRole).toString().contains(m_search, Qt::CaseInsensitive)
        || index.data(MessageInfoModel::UserNameRole).toString().contains(m_search, Qt::CaseInsensitive);
}

bool MessageInfoProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return QString::compare(left.data(MessageInfoModel::DisplayNameRole).toString(),
               right.data(MessageInfoModel::DisplayNameRole).toString(), Qt::CaseInsensitive)
        < 0;
}
