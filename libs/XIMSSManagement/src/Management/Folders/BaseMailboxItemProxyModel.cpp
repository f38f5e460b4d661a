/*
 * Decides which folder nodes a view shows, which of them can be chosen or dropped on, and in what
 * order they sort. All three paths fetch the node from the source model through MailboxItemRole.
 * inclusionFilter() serves twice: filterAcceptsRow() uses it to hide rows, and flags() to make
 * unselectable those rows that stay visible only for the sake of a descendant.
 */
#include "Folders/BaseMailboxItemProxyModel.h"

#include "Folders/BaseMailboxItemModel.h"

using Kestrune::Environment::ACLType;

BaseMailboxItemProxyModel::BaseMailboxItemProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // A rejected row stays visible when a row below it is accepted, so filterAcceptsRow() can
    // judge each node by itself.
    setRecursiveFilteringEnabled(true);
}

void BaseMailboxItemProxyModel::setFilterSearchString(const QString& text)
{
    m_search = text;
    invalidateFilter();
}

void BaseMailboxItemProxyModel::setInclusionFilter(InclusionFilter filter)
{
    m_inclusion = filter;
    invalidateFilter();
}

BaseMailboxItem* BaseMailboxItemProxyModel::nodeOf(const QModelIndex& sourceIndex)
{
    if (!sourceIndex.isValid()) {
        return nullptr;
    }
    return sourceIndex.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
}

bool BaseMailboxItemProxyModel::inclusionFilter(const BaseMailboxItem* node) const
{
    bool result = false;
    if (m_inclusion.testFlag(ServerFolders) && !node->isShared()) {
        result = !node->isLocal();
    }
    if (m_inclusion.testFlag(SharedFolders) && node->isShared()) {
        result = true;
    }
    if (m_inclusion.testFlag(LocalFolders) && node->isLocal()) {
        result = true;
    }
    const auto folder = node->mailbox();
    // Rights only narrow the result, and all requested ones must be held: with SharedInsert and
    // SharedCreate set, a folder granting Insert alone is left out. A node without folder, such as
    // a bare "~account" level, has no rights to check and keeps its result.
    if (folder && folder->isShared() && m_inclusion.testFlag(SharedFolders)) {
        const auto rights = folder->sharedRights();
        if (m_inclusion.testFlag(SharedInsert)) {
            result = result && rights.testFlag(ACLType::Insert);
        }
        if (m_inclusion.testFlag(SharedCreate)) {
            result = result && rights.testFlag(ACLType::Create);
        }
        if (m_inclusion.testFlag(SharedDelete)) {
            result = result && rights.testFlag(ACLType::Delete);
        }
    }
    return result;
}

bool BaseMailboxItemProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const BaseMailboxItem* node = nodeOf(sourceModel()->index(sourceRow, 0, sourceParent));
    // A path level with neither folder nor children is hidden before search text or folder kind
    // are looked at.
    if (!node || (!node->mailbox() && !node->hasChildren())) {
        return false;
    }
    if (!m_search.isEmpty() && !node->displayName().contains(m_search, Qt::CaseInsensitive)) {
        return false;
    }
    return inclusionFilter(node);
}

bool BaseMailboxItemProxyModel::isDisabledTarget(const BaseMailboxItem* node) const
{
    if (m_disabledMailbox.isEmpty()) {
        return false;
    }
    const QString name = node->fullName();
    // For "A/B" the parent path is "A" and the last part "B". That rules out "A/B", all below
    // "A/B/", "A" itself and, further down, any node that already has a child "B". The added slash
    // keeps "A/Bc" selectable.
    const int slash = m_disabledMailbox.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash < 0 ? QString() : m_disabledMailbox.left(slash);
    const QString lastPart = m_disabledMailbox.mid(slash + 1);
    if (name == m_disabledMailbox || name.startsWith(m_disabledMailbox + QLatin1Char('/')) || name == parentPath) {
        return true;
    }
    const auto* model = qobject_cast<const BaseMailboxItemModel*>(sourceModel());
    return model && model->hasMailboxItem(name + QLatin1Char('/') + lastPart);
}

Qt::ItemFlags BaseMailboxItemProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const QModelIndex source = mapToSource(index);
    const BaseMailboxItem* node = nodeOf(source);
    if (!node) {
        return Qt::NoItemFlags;
    }
    // Starts from everything allowed; the steps below only take flags away, so their order does
    // not matter.
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | sourceModel()->flags(source);
    const Qt::ItemFlags choosable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const auto folder = node->mailbox();
    if (!folder) {
        result &= ~Qt::ItemIsDropEnabled;
        if (m_disableEmpty) {
            result &= ~choosable;
        }
    }
    if ((m_disableServerRoot && node->isRootServer()) || (m_disableLocalRoot && node->isRootLocal())
        || (m_disableSharedRoot && node->isRootShared())) {
        result &= ~choosable;
    }
    if (isDisabledTarget(node)) {
        result &= ~choosable;
    }
    if (!folder || (folder->isShared() && !folder->sharedRights().testFlag(ACLType::Insert))) {
        result &= ~Qt::ItemIsDropEnabled;
    }
    if (!inclusionFilter(node)) {
        result &= ~choosable;
    }
    return result;
}

bool BaseMailboxItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const BaseMailboxItem* l = nodeOf(left);
    const BaseMailboxItem* r = nodeOf(right);
    if (!l || !r) {
        return !l && r;
    }
    if (l->isRootLocal()) {
        return true;
    }
    if (r->isRootLocal()) {
        return false;
    }
    if (l->isRootServer()) {
        return false;
    }
    if (r->isRootServer()) {
        return true;
    }
    // The comparison is reversed: "Sent" counts as less than "Inbox". Sorted in descending order,
    // the view therefore shows the server root first, then the names from A to Z, and the local
    // root last.
    return r->displayName().toUpper() < l->displayName().toUpper();
}
