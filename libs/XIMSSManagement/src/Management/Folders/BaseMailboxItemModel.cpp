/*
 * Maintains the folder tree in two linked forms: the parent and child links that give rows, and a
 * map from full name to node that serves lookups and ownership. Nodes enter through
 * createAndAddMailbox(), which fills in missing path levels and calls insertNode() for each new
 * one. Renaming and deleting must keep links, map keys and the announced row changes in step. Each
 * model index carries its node as internal pointer, so a node may be deleted only after its row
 * was removed or inside a model reset.
 */
#include "Folders/BaseMailboxItemModel.h"

BaseMailboxItemModel::BaseMailboxItemModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    qRegisterMetaType<BaseMailboxItem*>("BaseMailboxItem *");
}

BaseMailboxItemModel::~BaseMailboxItemModel()
{
    // The map owns the nodes; m_top only refers to some of them, so deleting through both would
    // free those twice.
    qDeleteAll(m_nodes);
}

QList<BaseMailboxItem*> BaseMailboxItemModel::siblingsOf(BaseMailboxItem* node) const
{
    BaseMailboxItem* parent = node ? node->parentItem() : nullptr;
    return parent ? parent->children() : m_top;
}

QModelIndex BaseMailboxItemModel::indexOf(BaseMailboxItem* node) const
{
    if (!node) {
        return QModelIndex();
    }
    // The row is not stored but searched among the siblings, so it stays right when earlier rows
    // come or go. A node taken out of the tree is not found and gets an invalid index.
    const int row = siblingsOf(node).indexOf(node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, node);
}

QModelIndex BaseMailboxItemModel::mailboxItemIndex(const QString& name) const
{
    return indexOf(m_nodes.value(name));
}

void BaseMailboxItemModel::insertNode(BaseMailboxItem* node, BaseMailboxItem* parent)
{
    const int row = parent ? parent->children().size() : m_top.size();
    // New nodes go to the end, so the row equals the present child count. It has to be announced
    // before the links change; a null parent gives an invalid index, which means the top level.
    beginInsertRows(indexOf(parent), row, row);
    node->setParentItem(parent);
    if (parent) {
        parent->addChild(node);
    } else {
        m_top.append(node);
    }
    m_nodes.insert(node->fullName(), node);
    endInsertRows();
}

BaseMailboxItem* BaseMailboxItemModel::createAndAddMailbox(
    const AbstractMailboxItemFabric* factory, BaseMailboxItem* parent)
{
    BaseMailboxItem* node = factory->create();
    const QStringList parts = node->fullName().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    BaseMailboxItem* previous = nullptr;
    QString prefix;
    bool inserted = false;
    for (int i = 0; i < parts.size(); ++i) {
        prefix = i == 0 ? parts.at(0) : prefix + QLatin1Char('/') + parts.at(i);
        // With "A" present, adding "A/B/C" finds "A", puts a plain node "A/B" below it and the
        // factory's node below that. Levels that exist are reused, whatever parent was given.
        if (BaseMailboxItem* existing = m_nodes.value(prefix)) {
            previous = existing;
            continue;
        }
        // The given parent holds the first level; deeper levels nest under the level above.
        BaseMailboxItem* under = i == 0 ? parent : previous;
        BaseMailboxItem* item = node;
        if (i != parts.size() - 1) {
            item = new BaseMailboxItem;
            item->setFullName(prefix);
        }
        insertNode(item, under);
        inserted = inserted || item == node;
        previous = item;
    }
    // The factory's node was not placed, as when its name is already taken, so it is still owned
    // here and must be deleted.
    if (!inserted) {
        BaseMailboxItem* existing = m_nodes.value(node->fullName());
        delete node;
        return existing;
    }
    return node;
}

BaseMailboxItem* BaseMailboxItemModel::createRootServerMailbox(const QString& displayName)
{
    const RootServerMailboxItemFabric factory(displayName);
    m_serverRoot = createAndAddMailbox(&factory, nullptr);
    return m_serverRoot;
}

void BaseMailboxItemModel::deleteItemFromModel(BaseMailboxItem* node)
{
    BaseMailboxItem* parent = node->parentItem();
    const int row = siblingsOf(node).indexOf(node);
    if (row < 0) {
        return;
    }
    // The row is announced while the node is still linked. The node keeps its parent pointer
    // afterwards, which deleteMailbox() relies on.
    beginRemoveRows(indexOf(parent), row, row);
    if (parent) {
        parent->removeChild(row);
    } else {
        m_top.removeAt(row);
    }
    endRemoveRows();
}

void BaseMailboxItemModel::deleteMailbox(const QString& mailboxName)
{
    BaseMailboxItem* node = m_nodes.value(mailboxName);
    if (!node) {
        return;
    }
    deleteItemFromModel(node);
    // allChildrenOf() has gathered the whole list before the first delete, so the loop never
    // follows links through a node already freed.
    for (BaseMailboxItem* descendant : BaseMailboxItem::allChildrenOf(node)) {
        m_nodes.remove(descendant->fullName());
        delete descendant;
    }
    node->clearChildren();
    m_nodes.remove(mailboxName);
    // Read before the node is deleted, as the cleanup below still needs it.
    BaseMailboxItem* parent = node->parentItem();
    if (node == m_serverRoot) {
        m_serverRoot = nullptr;
    }
    delete node;
    // Climbs the path: if "A/B/C" was the last child of a plain "A/B", that level goes too, and
    // then "A" under the same conditions. A level with a folder of its own ends the climb.
    if (parent && !parent->mailbox() && !parent->hasChildren() && !parent->isRootServer() && !parent->isRootLocal()) {
        deleteMailbox(parent->fullName());
    }
}

void BaseMailboxItemModel::updateMailbox(const QString& mailboxName)
{
    const QModelIndex index = mailboxItemIndex(mailboxName);
    if (index.isValid()) {
        Q_EMIT dataChanged(index, index);
    }
}

void BaseMailboxItemModel::renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    if (!mailbox) {
        return;
    }
    const QString newName = mailbox->fullName();
    // The old key has to go first, because the node is about to carry the new name.
    BaseMailboxItem* node = m_nodes.take(oldName);
    if (!node) {
        return;
    }
    node->setFullName(newName);
    // "A/B" gives "A"; for "A" lastIndexOf is -1, which qMax turns into 0, so the path is empty.
    const auto parentPath = [](const QString& name) { return name.left(qMax(0, name.lastIndexOf(QLatin1Char('/')))); };
    if (parentPath(oldName) == parentPath(newName)) {
        m_nodes.insert(newName, node);
        // The folders below follow their parent's new name.
        reindexChildren(node);
        const QModelIndex index = indexOf(node);
        Q_EMIT dataChanged(index, index);
        return;
    }
    // The node still points to its old parent here, so its old row can be found; insertNode() then
    // sets the new parent and the new key.
    deleteItemFromModel(node);
    insertNode(node, m_nodes.value(parentPath(newName)));
    reindexChildren(node);
}

void BaseMailboxItemModel::reindexChildren(BaseMailboxItem* node)
{
    for (BaseMailboxItem* child : node->children()) {
        const QString old = child->fullName();
        m_nodes.remove(old);
        // The child is renamed before the recursion, since its own children build on its name:
        // below a node now called "X", "A/B" becomes "X/B" and then "A/B/C" becomes "X/B/C".
        // Passing both parts to one arg() call keeps a "%2" inside a folder name from being
        // replaced.
        child->setFullName(
            QStringLiteral("%1/%2").arg(node->fullName(), old.mid(old.lastIndexOf(QLatin1Char('/')) + 1)));
        m_nodes.insert(child->fullName(), child);
        reindexChildren(child);
    }
}

void BaseMailboxItemModel::clear()
{
    // The reset brackets the deletion so that views and proxies drop their indexes, which hold
    // pointers to these nodes.
    beginResetModel();
    qDeleteAll(m_nodes);
    m_nodes.clear();
    m_top.clear();
    m_serverRoot = nullptr;
    endResetModel();
}

QModelIndex BaseMailboxItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0)) {
        return QModelIndex();
    }
    const QList<BaseMailboxItem*> list
        = parent.isValid() ? static_cast<BaseMailboxItem*>(parent.internalPointer())->children() : m_top;
    return row < list.size() ? createIndex(row, column, list.at(row)) : QModelIndex();
}

QModelIndex BaseMailboxItemModel::parent(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return QModelIndex();
    }
    return indexOf(static_cast<BaseMailboxItem*>(index.internalPointer())->parentItem());
}

int BaseMailboxItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_top.size();
    }
    if (parent.column() != 0) {
        return 0;
    }
    return static_cast<BaseMailboxItem*>(parent.internalPointer())->children().size();
}

int BaseMailboxItemModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant BaseMailboxItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    auto* node = static_cast<BaseMailboxItem*>(index.internalPointer());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case DisplayNameRole:
        return node->displayName();
    case MailboxItemRole:
        // Hands out the model's own pointer, valid only as long as the node lives; the proxy model
        // reads its nodes through this role.
        return QVariant::fromValue(node);
    case FullNameRole:
        return node->fullName();
    case IsRootServerRole:
        return node->isRootServer();
    case IsRootSharedRole:
        return node->isRootShared();
    case IsRootRole:
        return node->isRoot();
    case ObjectStateRole:
        return node->objectState();
    case MailboxStateRole:
        return node->mailboxState();
    case SharedOrSubscribedRole:
        return node->isSharedOrSubscribed();
    default:
        return QVariant();
    }
}

Qt::ItemFlags BaseMailboxItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every valid row accepts drops at this level; the proxy model takes the flag away again from
    // nodes without folder or without the Insert right.
    return QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
}

QHash<int, QByteArray> BaseMailboxItemModel::roleNames() const
{
    return { { DisplayNameRole, QByteArrayLiteral("displayName") } };
}
