/*
 * Turns storage entries into a tree of items and keeps two maps beside it, from escaped path to
 * item and from escaped path to model index. Changes come in by path through AddDir, UpdDir,
 * renameDir and DelDir, which find the item in the maps and tell the views about changed rows.
 * Views read through index(), parent() and data(), where the index's internal pointer is the item.
 * The stored indexes are plain QModelIndex values that Qt does not adjust, so code that shifts
 * rows or renames items has to bring the maps up to date itself.
 */
#include "Storage/StorageFileDirsModel.h"

#include "Agent/XIMSSAgent.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/TextUtils.h"

#include "LibAssertion/Assert.h"
#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/IconBuilder.h>
#include <QDataStream>
#include <QDebug>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

namespace {

constexpr int IconSize = 38;
const QColor FolderColor(0x5F, 0x6D, 0x74);
const QColor SelectedColor(0xFF, 0xFF, 0xFF);
const char* const InvalidIndexWarning = "Index under cursor is not valid!";

// AddDir splits the path and renameDir compares parent paths as plain strings, so they need the
// escaped form itself and not just a StoragePath for the lookup.
QString keyOf(const QString& path)
{
    return StorageFileDirsModel::StoragePath::escape(path);
}

} // namespace

QString StorageFileDirsModel::StoragePath::escape(const QString& fullName)
{
    // The root and paths that are already escaped stay as they are, so escaping twice gives the
    // same key: "Documents/a.txt" becomes "/Documents/a.txt", and "~bob/photos" is unchanged.
    if (fullName.isEmpty() || fullName.startsWith(QLatin1Char('~')) || fullName.startsWith(QLatin1Char('/'))) {
        return fullName;
    }
    return QLatin1Char('/') + fullName;
}

StorageFileDirsModel* StorageFileDirsModel::createStorageFileDirsModel(
    Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    auto* model = new StorageFileDirsModel(parent);
    StorageManager* manager = agent ? agent->getPlugin<StorageManager>() : nullptr;
    if (!manager) {
        qWarning() << "The account has no storage manager!";
        return model;
    }
    // The signals are connected before the tree is filled, so a change announced during the fill
    // is not missed; an entry that comes both ways is added once, because AddDir skips a key it
    // already has.
    connect(manager, &StorageManager::storageAdded, model, &StorageFileDirsModel::AddDir);
    connect(manager, &StorageManager::storageRemoves, model, &StorageFileDirsModel::DelDir);
    connect(manager, &StorageManager::storageUpdated, model, &StorageFileDirsModel::UpdDir);
    connect(manager, &StorageManager::storageRenamed, model, &StorageFileDirsModel::renameDir);
    const QSharedPointer<StorageFileDir> root = manager->getRootDir();
    if (!root) {
        return model;
    }
    model->AddDir(root);
    // The list holds children before their parents: walked backwards, parents come first.
    const QVector<QSharedPointer<StorageBase>> entries = StorageFileDir::allChildrenOf(root);
    // Were a child added first, AddDir would make a path item without an entry for its folder, and
    // the folder's own entry would then be skipped because the key is taken.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        model->AddDir(*it);
    }
    return model;
}

StorageFileDirsModel::StorageFileDirsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // The manager's signals may come from another thread and are then queued.
    qRegisterMetaType<QSharedPointer<StorageBase>>();
    qRegisterMetaType<QSharedPointer<StorageFileDir>>();
    qRegisterMetaType<StorageFileDirItem*>();
}

StorageFileDirsModel::~StorageFileDirsModel()
{
    // Every item hangs below one of the roots exactly once (a flat list may repeat a path
    // in the maps, never in the rows).
    for (StorageFileDirItem* root : qAsConst(m_roots)) {
        qDeleteAll(StorageFileDirItem::allChildrenOf(root));
        delete root;
    }
}

QSharedPointer<StorageBase> StorageFileDirsModel::getItem(const QString& path)
{
    const StorageFileDirItem* found = item(path);
    return found ? found->storageBase() : QSharedPointer<StorageBase>();
}

StorageFileDirItem* StorageFileDirsModel::item(const QString& path) const
{
    return m_items.value(StoragePath(path), nullptr);
}

QModelIndex StorageFileDirsModel::getIndex(const QString& path)
{
    return storedIndex(path);
}

QModelIndex StorageFileDirsModel::storedIndex(const QString& key) const
{
    // A missing key gives an invalid index, which Qt reads as the top level, so UpdDir and
    // renameDir test isValid() before they use it.
    return m_indexes.value(StoragePath(key));
}

QVector<StorageFileDirItem*> StorageFileDirsModel::getDirectories() const
{
    QVector<StorageFileDirItem*> directories;
    for (StorageFileDirItem* each : m_items) {
        if (each->isDir() && !each->name().isEmpty()) {
            directories.append(each);
        }
    }
    return directories;
}

QVector<StorageFileDirItem*> StorageFileDirsModel::getDropData(const QMimeData* data) const
{
    QVector<StorageFileDirItem*> found;
    if (!data) {
        return found;
    }
    QDataStream stream(data->data(storageMimeType()));
    // The payload has no count: names are read until the stream ends, and a name that cannot be
    // read stops the loop with the items found so far kept.
    while (!stream.atEnd()) {
        QString path;
        stream >> path;
        if (stream.status() != QDataStream::Ok) {
            break;
        }
        const QModelIndexList hits = match(
            index(0, 0), StoragePathRole, path, 1, Qt::MatchRecursive | Qt::MatchCaseSensitive | Qt::MatchFixedString);
        if (hits.size() == 1) {
            if (StorageFileDirItem* hit = itemOf(hits.first())) {
                found.append(hit);
            }
        }
    }
    return found;
}

// Walks the path from the top and creates what is missing. "/Documents/a.txt" splits into "",
// "Documents" and "a.txt", which gives the keys "", "/Documents" and "/Documents/a.txt";
// "~bob/photos" gives "~bob" and "~bob/photos", so another user's folder becomes a root of its
// own. The last key gets the entry, and missing ones before it get path items.
void StorageFileDirsModel::AddDir(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        return;
    }
    const QString target = keyOf(entry->fullName());
    const QStringList parts = target.split(QLatin1Char('/'));
    QString current;
    QString parentPath;
    for (int i = 0; i < parts.size(); ++i) {
        parentPath = current;
        current = i == 0 ? parts.at(0) : current + QLatin1Char('/') + parts.at(i);
        const StoragePath key(current);
        if (m_items.contains(key)) {
            continue;
        }
        StorageFileDirItem* parentItem = i == 0 ? nullptr : m_items.value(StoragePath(parentPath), nullptr);
        const QModelIndex parentIndex = i == 0 ? QModelIndex() : storedIndex(parentPath);
        StorageFileDirItem* made = nullptr;
        if (current == target) {
            made = new StorageFileDirItem(entry);
        } else {
            made = new StorageFileDirItem(QSharedPointer<StorageBase>());
            made->setFullName(current);
            made->setName(parts.at(i));
        }
        made->setParent(parentItem);
        QVector<StorageFileDirItem*>& rows = parentItem ? parentItem->children() : m_roots;
        // New rows go to the end, so the indexes stored for earlier siblings stay right.
        const int row = rows.size();
        beginInsertRows(parentIndex, row, row);
        rows.append(made);
        endInsertRows();
        m_indexes.insert(key, createIndex(row, 0, made));
        m_items.insert(key, made);
    }
}

// Does not split the path: the item has no parent, whatever its full name says. A repeated path
// gives another row, and the maps then point to the latest one.
void StorageFileDirsModel::AddDirAsList(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        return;
    }
    auto* made = new StorageFileDirItem(entry);
    const int row = m_roots.size();
    beginInsertRows(QModelIndex(), row, row);
    m_roots.append(made);
    endInsertRows();
    const StoragePath key(entry->fullName());
    m_indexes.insert(key, createIndex(row, 0, made));
    m_items.insert(key, made);
}

void StorageFileDirsModel::detachRow(StorageFileDirItem* item, int row)
{
    QVector<StorageFileDirItem*>& rows = item->parent() ? item->parent()->children() : m_roots;
    rows.remove(row);
    // The rows after the gap move up by one: with rows A, B and C and row 1 taken out, C is stored
    // again with row 1. The map entries of the removed item itself are the caller's to drop or
    // replace.
    for (int r = row; r < rows.size(); ++r) {
        m_indexes.insert(StoragePath(rows.at(r)->fullName()), createIndex(r, 0, rows.at(r)));
    }
}

// Deletes the item with its whole subtree and takes their keys out of both maps. An emptied folder
// of another user goes too, step by step: when "~bob/photos/a.jpg" was the last entry there,
// "~bob/photos" is removed, and then "~bob" if nothing else is in it. Own folders stay when they
// become empty.
void StorageFileDirsModel::removeItem(const QString& key)
{
    StorageFileDirItem* found = m_items.value(StoragePath(key), nullptr);
    if (!found) {
        return;
    }
    StorageFileDirItem* up = found->parent();
    const QVector<StorageFileDirItem*>& rows = up ? up->children() : m_roots;
    const int row = rows.indexOf(found);
    if (row < 0) {
        return;
    }
    const QModelIndex parentIndex = up ? storedIndex(up->fullName()) : QModelIndex();
    beginRemoveRows(parentIndex, row, row);
    detachRow(found, row);
    // allChildrenOf has collected the complete list before the first delete, so the loop does not
    // read the child list of a deleted item.
    for (StorageFileDirItem* below : StorageFileDirItem::allChildrenOf(found)) {
        const StoragePath belowKey(below->fullName());
        m_items.remove(belowKey);
        m_indexes.remove(belowKey);
        delete below;
    }
    found->children().clear();
    m_items.remove(StoragePath(key));
    m_indexes.remove(StoragePath(key));
    delete found;
    endRemoveRows();
    // Another user's folder goes with its last entry.
    if (up && up->fullName().startsWith(QLatin1Char('~')) && !up->hasChildren()) {
        removeItem(up->fullName());
    }
}

void StorageFileDirsModel::DelDir(const QString& fullName)
{
    removeItem(keyOf(fullName));
}

void StorageFileDirsModel::UpdDir(QSharedPointer<StorageBase> entry)
{
    if (!entry) {
        return;
    }
    const QString key = keyOf(entry->fullName());
    StorageFileDirItem* found = m_items.value(StoragePath(key), nullptr);
    if (!found) {
        return;
    }
    // The item reads its own entry again; the argument serves to find the item by path. A path
    // item has no entry, so nothing in it changes.
    found->updateData();
    const QModelIndex stored = storedIndex(key);
    if (stored.isValid()) {
        Q_EMIT dataChanged(stored, stored);
    }
}

// Finds the item under its old key and puts it under the new one. With the same parent the row
// stays and the names and keys change; with another parent the row is taken out and appended to
// the new parent's rows. In both cases reindexChildren then renames the whole subtree.
void StorageFileDirsModel::renameDir(QSharedPointer<StorageBase> entry, const QString& oldFullName)
{
    if (!entry) {
        return;
    }
    const QString newKey = keyOf(entry->fullName());
    const QString oldKey = keyOf(oldFullName);
    const QString oldParentPath = AppUtils::FileSystem::pathWithoutFileName(oldKey, QLatin1Char('/'));
    const QString newParentPath = AppUtils::FileSystem::pathWithoutFileName(newKey, QLatin1Char('/'));
    StorageFileDirItem* moved = m_items.value(StoragePath(oldKey), nullptr);
    const QModelIndex stored = storedIndex(oldKey);
    if (!moved || !stored.isValid()) {
        return;
    }
    StorageFileDirItem* oldParent = moved->parent();
    StorageFileDirItem* newParent = m_items.value(StoragePath(newParentPath), nullptr);
    const QModelIndex newParentIndex = storedIndex(newParentPath);
    if (oldParentPath != newParentPath && (!oldParent || !newParent || !newParentIndex.isValid())) {
        // Not where this model shows it, or no place to move it to: the row goes; the
        // entry comes back with the next change the manager announces.
        removeItem(oldKey);
        return;
    }
    m_items.remove(StoragePath(oldKey));
    m_indexes.remove(StoragePath(oldKey));
    // Has to come before reindexChildren, which builds the children's paths from this item's new
    // full name.
    moved->updateData();
    if (oldParentPath == newParentPath) {
        m_items.insert(StoragePath(newKey), moved);
        // The row has not moved and the index points to the same item, so the old index can be
        // stored under the new key.
        m_indexes.insert(StoragePath(newKey), stored);
        reindexChildren(moved);
        Q_EMIT dataChanged(stored, stored);
        return;
    }
    const int row = oldParent->children().indexOf(moved);
    beginRemoveRows(stored.parent(), row, row);
    // detachRow finds the rows through the item's parent, so setParent must wait until after this
    // call.
    detachRow(moved, row);
    endRemoveRows();
    const int newRow = newParent->children().size();
    // Read again, as the removal may have shifted the new parent: with "/a.txt" in row 0 and
    // "/Docs" in row 1, moving the file into "/Docs" leaves that folder in row 0, while
    // newParentIndex still says row 1.
    const QModelIndex targetParent = storedIndex(newParentPath);
    beginInsertRows(targetParent, newRow, newRow);
    moved->setParent(newParent);
    newParent->children().append(moved);
    endInsertRows();
    m_items.insert(StoragePath(newKey), moved);
    m_indexes.insert(StoragePath(newKey), createIndex(newRow, 0, moved));
    reindexChildren(moved);
}

// Renames the subtree from the top down: after "/Old" becomes "/New", the child "/Old/a.txt" is
// stored as "/New/a.txt", and its own children follow from that. The old key has to be taken
// before setFullName, since afterwards the item no longer knows it.
void StorageFileDirsModel::reindexChildren(StorageFileDirItem* item)
{
    const QVector<StorageFileDirItem*>& rows = item->children();
    for (int r = 0; r < rows.size(); ++r) {
        StorageFileDirItem* child = rows.at(r);
        const StoragePath oldKey(child->fullName());
        m_items.remove(oldKey);
        m_indexes.remove(oldKey);
        child->setFullName(item->fullName() + QLatin1Char('/')
            + AppUtils::FileSystem::getOnlyPathName(child->fullName(), QLatin1Char('/')));
        const QModelIndex childIndex = createIndex(r, 0, child);
        m_items.insert(StoragePath(child->fullName()), child);
        m_indexes.insert(StoragePath(child->fullName()), childIndex);
        Q_EMIT dataChanged(childIndex, childIndex);
        reindexChildren(child);
    }
}

StorageFileDirItem* StorageFileDirsModel::itemOf(const QModelIndex& index) const
{
    // Asks the index's own model through data(), so an index of a proxy above this model gives the
    // right item too; the internal pointer of such an index is not a StorageFileDirItem.
    return index.isValid() ? index.data(StorageItemRole).value<StorageFileDirItem*>() : nullptr;
}

QModelIndex StorageFileDirsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    const StorageFileDirItem* up
        = parent.isValid() ? static_cast<StorageFileDirItem*>(parent.internalPointer()) : nullptr;
    const QVector<StorageFileDirItem*>& rows = up ? up->children() : m_roots;
    return createIndex(row, column, row < rows.size() ? rows.at(row) : nullptr);
}

QModelIndex StorageFileDirsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return QModelIndex();
    }
    const auto* item = static_cast<StorageFileDirItem*>(child.internalPointer());
    StorageFileDirItem* up = item ? item->parent() : nullptr;
    if (!up) {
        return QModelIndex();
    }
    // The row of a parent is its place among its own siblings, found by a linear search; a parent
    // that has no parent itself is looked up in the roots.
    const QVector<StorageFileDirItem*>& rows = up->parent() ? up->parent()->children() : m_roots;
    return createIndex(rows.indexOf(up), 0, up);
}

int StorageFileDirsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_roots.size();
    }
    if (parent.column() > 0) {
        return 0;
    }
    const auto* item = static_cast<StorageFileDirItem*>(parent.internalPointer());
    LibAssertion::Assert(item != nullptr, "item", LIBASSERTION_LOCATION);
    return item ? item->children().size() : 0;
}

int StorageFileDirsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool StorageFileDirsModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return true;
    }
    if (parent.column() > 0) {
        return false;
    }
    const auto* item = static_cast<StorageFileDirItem*>(parent.internalPointer());
    return item && item->hasChildren();
}

QVariant StorageFileDirsModel::icon(const StorageFileDirItem* item) const
{
    LibFontAwesome::Glyph glyph = LibFontAwesome::Glyph::Folder;
    QColor color = FolderColor;
    if (!item->isDir()) {
        const auto codeColor = AppUtils::Image::extensionToCodeColor(item->name());
        glyph = codeColor.first;
        color = codeColor.second;
    }
    const QColor selected = SelectedColor;
    // The shared mark depends on the entry's access list alone. A path item has no entry and gets
    // the plain icon, and so does a subscribed entry with an empty list, although
    // StorageSharedRole is true for it.
    if (item->storageBase() && !item->storageBase()->acl().isEmpty()) {
        QIcon shared;
        shared.addPixmap(
            AppUtils::Image::drawSharedStatus(LibFontAwesome::RasterizeSolid(glyph, color, IconSize), color),
            QIcon::Normal, QIcon::Off);
        shared.addPixmap(
            AppUtils::Image::drawSharedStatus(LibFontAwesome::RasterizeSolid(glyph, selected, IconSize), selected),
            QIcon::Selected, QIcon::Off);
        return shared;
    }
    return QIcon(LibFontAwesome::IconBuilder(IconSize)
                     .addSolid(glyph, color, QIcon::Normal, QIcon::Off)
                     .addSolid(glyph, selected, QIcon::Selected, QIcon::Off));
}

QVariant StorageFileDirsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    auto* item = static_cast<StorageFileDirItem*>(index.internalPointer());
    if (!item) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name:
            return item->name().isEmpty() ? tr("My Files") : item->name();
        case Size:
            // A folder's size is summed over its subtree whenever the cell is read: files of 100
            // and 50 bytes, at whatever depth, give 150.
            return AppUtils::Text::bytesToHuman(
                item->isDir() ? StorageFileDirItem::calculateTotalSize(item) : item->size());
        case Date:
            return QLocale().toString(item->timeModified(), QStringLiteral("dd MMM yyyy, HH:mm:ss"));
        case Path:
            return item->fullName();
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        return index.column() == Name ? icon(item) : QVariant();
    case Qt::ToolTipRole:
        // Tool tips take markup: a name from the server is escaped inside a paragraph of its own.
        return index.column() == Name
            ? QVariant(QStringLiteral("<p style='white-space:pre'>%1</p>")
                           .arg((item->name().isEmpty() ? tr("My Files") : item->name()).toHtmlEscaped()))
            : QVariant();
    case StorageItemRole:
        return QVariant::fromValue(item);
    case StoragePathRole:
        return item->fullName().isEmpty() ? QStringLiteral("/") : item->fullName();
    case StorageIsDirRole:
        return item->isDir();
    case StorageObjectStateRole:
        return item->storageBase() ? int(item->storageBase()->objectState())
                                   : int(Kestrune::Environment::ObjectState::osSynced);
    case StorageSharedRole:
        return item->isSharedOrSubscribed();
    case StorageRootRole:
        // True for the storage root and for "~bob", but not for "~bob/photos" or "/Documents".
        return item->fullName().isEmpty() || (item->isSubscription() && item->isRootItem());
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

QStringList StorageFileDirsModel::mimeTypes() const
{
    return { storageMimeType() };
}

// Writes the full names one after another, the form that getDropData reads back. Names travel
// instead of pointers, so the receiving model looks up its own items.
QMimeData* StorageFileDirsModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    QList<int> written;
    for (const QModelIndex& each : indexes) {
        if (!each.isValid() || !each.model() || written.contains(each.row())) {
            continue;
        }
        if (const StorageFileDirItem* dragged = itemOf(each)) {
            stream << dragged->fullName();
            written.append(each.row());
        }
    }
    auto* data = new QMimeData;
    data->setData(storageMimeType(), payload);
    return data;
}

bool StorageFileDirsModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction, int row, int column, const QModelIndex& parent) const
{
    // Qt passes row and column -1 for a drop onto an item, so index() is invalid and the parent
    // becomes the target; for a drop between rows the item at that row is taken.
    QModelIndex target = index(row, column, parent);
    if (!target.isValid()) {
        target = parent;
    }
    const StorageFileDirItem* targetItem = itemOf(target);
    if (!targetItem || !data) {
        qWarning() << InvalidIndexWarning;
        return false;
    }
    if (const auto entry = targetItem->storageBase(); entry && (entry->isSpecial() || entry->isVirtual())) {
        return false;
    }
    if (data->hasUrls()) {
        return true;
    }
    if (!data->hasFormat(storageMimeType())) {
        return false;
    }
    // One item that can move is enough to accept the drop. Passed over are a root, an item already
    // in the target folder, and a folder dropped onto itself or below itself: "/a" onto "/a/b" is
    // refused, "/a/b" onto "/c" is accepted.
    for (const StorageFileDirItem* dragged : getDropData(data)) {
        if (!dragged->parent() || dragged->parent()->fullName() == targetItem->fullName()) {
            continue;
        }
        if (!dragged->isDir() || !dragged->isNestedPath(targetItem->fullName())) {
            return true;
        }
    }
    return false;
}

bool StorageFileDirsModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction) {
        return true;
    }
    QModelIndex target = index(row, column, parent);
    if (!target.isValid()) {
        target = parent;
    }
    if (!target.isValid() || !data) {
        qWarning() << InvalidIndexWarning;
        return false;
    }
    if (data->hasFormat(storageMimeType())) {
        const StorageFileDirItem* destination = itemOf(parent);
        const auto directory
            = destination ? destination->storageBase().dynamicCast<StorageFileDir>() : QSharedPointer<StorageFileDir>();
        // A drop of storage items needs a directory entry: a file, or a path item without an
        // entry, ends here.
        if (!directory) {
            return false;
        }
        for (StorageFileDirItem* dragged : getDropData(data)) {
            Q_EMIT dropedStorageFile(dragged, directory);
        }
        return true;
    }
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        paths << url.toLocalFile();
    }
    Q_EMIT droppedUploadFiles(target, paths);
    return true;
}

Qt::DropActions StorageFileDirsModel::supportedDropActions() const
{
    // A move does not take rows out by itself: removeRows is not overridden, and the base version
    // refuses.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::ItemFlags StorageFileDirsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // Views ask for the flags of the space below the rows too: nothing to warn about.
        return Qt::NoItemFlags;
    }
    const StorageFileDirItem* item = itemOf(index);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (item && item->isDir()) {
        flags |= Qt::ItemIsDropEnabled;
    }
    return flags;
}
