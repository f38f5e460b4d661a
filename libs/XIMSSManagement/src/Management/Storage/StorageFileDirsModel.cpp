#include "Storage/StorageFileDirsModel.h"

#include "Agent/XIMSSAgent.h"
#include "Storage/StorageManager.h"
#include "Utils/TextUtils.h"

#include <QDebug>
#include <QPointer>
#include <QThreadPool>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

StorageFileDirsModel* StorageFileDirsModel::createStorageFileDirsModel(
    Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    auto* model = new StorageFileDirsModel(parent);
    StorageManager* manager = agent ? agent->getPlugin<StorageManager>() : nullptr;
    if (manager && manager->getRootDir()) {
        model->AddDirAsTree(manager->getRootDir());
    }
    return model;
}

StorageFileDirsModel::StorageFileDirsModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(nullptr, nullptr)
{
}

StorageFileDirsModel::~StorageFileDirsModel() = default;

void StorageFileDirsModel::addBelow(Node* node)
{
    const auto dir = node->item.storageBase().dynamicCast<StorageFileDir>();
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& entry : dir->getChildren()) {
        node->children.push_back(std::make_unique<Node>(entry, node));
        addBelow(node->children.back().get());
    }
}

void StorageFileDirsModel::AddDirAsList(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        qWarning() << "Input argument 'entry' is null!";
        return;
    }
    const int row = int(m_root.children.size());
    beginInsertRows(QModelIndex(), row, row);
    m_root.children.push_back(std::make_unique<Node>(entry, &m_root));
    endInsertRows();
}

void StorageFileDirsModel::AddDirAsTree(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        qWarning() << "Input argument 'entry' is null!";
        return;
    }
    const int row = int(m_root.children.size());
    beginInsertRows(QModelIndex(), row, row);
    m_root.children.push_back(std::make_unique<Node>(entry, &m_root));
    addBelow(m_root.children.back().get());
    endInsertRows();
}

StorageFileDirsModel::Node* StorageFileDirsModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&m_root);
}

QModelIndex StorageFileDirsModel::index(int row, int column, const QModelIndex& parent) const
{
    Node* up = nodeOf(parent);
    if (row < 0 || column < 0 || column >= ColumnCount || row >= int(up->children.size())) {
        return QModelIndex();
    }
    return createIndex(row, column, up->children.at(size_t(row)).get());
}

QModelIndex StorageFileDirsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return QModelIndex();
    }
    Node* up = nodeOf(child)->parent;
    if (!up || up == &m_root) {
        return QModelIndex();
    }
    const auto& siblings = up->parent->children;
    for (size_t row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == up) {
            return createIndex(int(row), 0, up);
        }
    }
    return QModelIndex();
}

int StorageFileDirsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    return int(nodeOf(parent)->children.size());
}

int StorageFileDirsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant StorageFileDirsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    Node* node = nodeOf(index);
    const StorageFileDirItem& item = node->item;
    if (role == ItemRole) {
        return QVariant::fromValue(const_cast<StorageFileDirItem*>(&item));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return QVariant();
    }
    switch (index.column()) {
    case Name:
        return item.name().isEmpty() ? tr("My Files") : item.name();
    case Size:
        return item.isFolder() ? QString() : AppUtils::Text::bytesToHuman(item.size());
    case Date:
        return item.modified().isValid() ? item.modified().toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
    case Path:
        return item.fullName();
    default:
        return QVariant();
    }
}

QVariant StorageFileDirsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    switch (section) {
    case Name:
        return tr("Name");
    case Size:
        return tr("Size");
    case Date:
        return tr("Date");
    case Path:
        return tr("Path");
    default:
        return QVariant();
    }
}

StorageFileDirsProxyModel::StorageFileDirsProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void StorageFileDirsProxyModel::setOwnershipFilter(int flags)
{
    m_ownership = flags;
    invalidateFilter();
}

void StorageFileDirsProxyModel::setIsDirSelectable(bool selectable)
{
    m_dirSelectable = selectable;
    invalidateFilter();
}

void StorageFileDirsProxyModel::setZeroBytesFilesVisible(bool visible)
{
    m_zeroBytesVisible = visible;
    invalidateFilter();
}

void StorageFileDirsProxyModel::setEmptyFoldersVisible(bool visible)
{
    m_emptyFoldersVisible = visible;
    invalidateFilter();
}

static StorageFileDirItem* itemAt(const QAbstractItemModel* model, const QModelIndex& index)
{
    return model ? model->data(index, StorageFileDirsModel::ItemRole).value<StorageFileDirItem*>() : nullptr;
}

Qt::ItemFlags StorageFileDirsProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    const StorageFileDirItem* item = itemAt(this, index.sibling(index.row(), 0));
    if (!m_dirSelectable && item && item->isFolder()) {
        flags &= ~Qt::ItemIsSelectable;
    }
    return flags;
}

bool StorageFileDirsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const StorageFileDirItem* item = itemAt(sourceModel(), sourceModel()->index(sourceRow, 0, sourceParent));
    if (!item) {
        return false;
    }
    const bool shared = item->fullName().startsWith(QLatin1Char('~'));
    if (!(m_ownership & (shared ? Shared : Own))) {
        return false;
    }
    if (item->isFolder()) {
        // A folder with listed entries is let through by the recursive filtering; on its
        // own it counts only while empty folders are shown.
        return m_emptyFoldersVisible;
    }
    return m_zeroBytesVisible || item->size() > 0;
}

bool StorageFileDirsProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const StorageFileDirItem* a = itemAt(sourceModel(), left.sibling(left.row(), 0));
    const StorageFileDirItem* b = itemAt(sourceModel(), right.sibling(right.row(), 0));
    if (a && b) {
        if (a->isFolder() != b->isFolder()) {
            return a->isFolder();
        }
        if (left.column() == StorageFileDirsModel::Size) {
            return a->size() < b->size();
        }
        if (left.column() == StorageFileDirsModel::Date) {
            return a->modified() < b->modified();
        }
    }
    return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
}

SimpleStorageFileFinder::SimpleStorageFileFinder(QObject* parent)
    : QObject(parent)
{
}

SimpleStorageFileFinder::~SimpleStorageFileFinder()
{
    stop();
}

void SimpleStorageFileFinder::stop()
{
    if (m_stopped) {
        *m_stopped = true;
    }
    m_stopped.reset();
    m_relay.reset();
}

namespace {
void findBelow(const QSharedPointer<StorageBase>& folder, const QString& pattern, bool recursive,
    const std::atomic<bool>& stopped, const std::function<void(QSharedPointer<StorageBase>)>& report)
{
    const auto dir = folder.dynamicCast<StorageFileDir>();
    if (!dir) {
        return;
    }
    for (const QSharedPointer<StorageBase>& entry : dir->getChildren()) {
        if (stopped) {
            return;
        }
        if (entry->name().contains(pattern, Qt::CaseInsensitive)) {
            report(entry);
        }
        if (recursive && entry->isDir()) {
            findBelow(entry, pattern, recursive, stopped, report);
        }
    }
}
} // namespace

void SimpleStorageFileFinder::start(QSharedPointer<StorageBase> root, const QString& pattern, StorageFindMode mode)
{
    stop();
    if (!root || !root->isDir()) {
        qWarning() << "Input argument 'root' is null or not a folder!";
        return;
    }
    if (pattern.isEmpty()) {
        qWarning() << "Input argument 'pattern' is empty!";
        return;
    }
    if (mode == StorageFindMode::None) {
        qWarning() << "Input argument 'mode' is none!";
        return;
    }
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    // Results travel through a relay object of the GUI thread that lives as long as either
    // side needs it, so the worker never posts to a finder that is gone.
    std::shared_ptr<QObject> relay(new QObject, [](QObject* object) { object->deleteLater(); });
    m_stopped = stopped;
    m_relay = relay;
    QPointer<SimpleStorageFileFinder> self(this);
    const bool recursive = mode == StorageFindMode::Recursive;
    QThreadPool::globalInstance()->start([root, pattern, recursive, stopped, relay, self]() {
        findBelow(root, pattern, recursive, *stopped, [&](QSharedPointer<StorageBase> entry) {
            QMetaObject::invokeMethod(
                relay.get(),
                [self, stopped, entry]() {
                    if (self && !*stopped) {
                        Q_EMIT self->nextResult(entry);
                    }
                },
                Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            relay.get(),
            [self, stopped]() {
                if (self && !*stopped) {
                    Q_EMIT self->finished();
                }
            },
            Qt::QueuedConnection);
    });
}
