/*
 * Orders sibling folders by comparing right against left, so that a descending sort shows them
 * ascending; roots and pairs without folders fall to the base comparison.
 */
#include "Mail/MailboxItemProxyModel.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Mail/MailboxItem.h"

MailboxItemProxyModel::MailboxItemProxyModel(QObject* parent)
    : BaseMailboxItemProxyModel(parent)
{
}

bool MailboxItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    auto* l = left.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    auto* r = right.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    // A null item on either side also ends here, before the casts and dereferences below.
    if (!l || !r || l->isRootLocal() || r->isRootLocal() || l->isRootServer() || r->isRootServer()) {
        return BaseMailboxItemProxyModel::lessThan(left, right);
    }
    const auto* ml = dynamic_cast<const MailboxItem*>(l);
    const auto* mr = dynamic_cast<const MailboxItem*>(r);
    if (!ml || !mr) {
        if (!ml && !mr) {
            return BaseMailboxItemProxyModel::lessThan(left, right);
        }
        // Descending: a plain node is "less" so that it comes after the folders.
        return !ml;
    }
    // Priorities 3 (left) and 1 (right) give 1 < 3, true: left is "less" and lands after right.
    if (ml->priority() != mr->priority()) {
        return mr->priority() < ml->priority();
    }
    // Names differing only in case are equal: neither is "less".
    return mr->displayName().toUpper() < ml->displayName().toUpper();
}
