#pragma once

// The item model of an account's file storage. A model made by createStorageFileDirsModel
// mirrors the storage manager's local tree and follows it through the manager's signals;
// a model made with the plain constructor stays empty until its user fills it (a flat
// list of search results through AddDirAsList).
//
// Every item is keyed by its escaped path (StoragePath): own entries as "/Documents/a.txt",
// other users' entries as "~bob/photos", the root as "". Entries of a folder that has not
// been added itself hang below path items made on the way.
//
// The model announces drops only (droppedUploadFiles, dropedStorageFile); moving and
// uploading are its user's to do. GUI thread only.

#include "Storage/StorageBase.h"
#include "Storage/StorageFileDirItem.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class StorageFileDirsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { Name = 0, Size, Date, Path, ColumnCount };
    enum Role {
        StorageItemRole = Qt::UserRole + 1,
        StoragePathRole,
        StorageIsDirRole,
        StorageObjectStateRole,
        StorageSharedRole,
        StorageRootRole,
    };

    /// The key of an item: its full name with a leading "/" for own entries.
    struct StoragePath
    {
        StoragePath() = default;
        explicit StoragePath(const QString& path)
            : value(escape(path))
        {
        }
        static QString escape(const QString& fullName);
        bool operator<(const StoragePath& other) const { return value < other.value; }
        QString value;
    };

    /// The drag payload's MIME type.
    static QString storageMimeType() { return QStringLiteral("application/storagefile"); }

    /// A model that mirrors @p agent's storage manager and follows its changes.
    static StorageFileDirsModel* createStorageFileDirsModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
    explicit StorageFileDirsModel(QObject* parent = nullptr);
    ~StorageFileDirsModel() override;

    /// The entry of the item at @p path, or null.
    QSharedPointer<Kestrune::Storage::StorageBase> getItem(const QString& path);
    StorageFileDirItem* item(const QString& path) const;
    QModelIndex getIndex(const QString& path);
    /// Every directory item with a name, in key order.
    QVector<StorageFileDirItem*> getDirectories() const;
    /// The items of this model that a drag payload names, in payload order.
    QVector<StorageFileDirItem*> getDropData(const QMimeData* data) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    /// Local files were dropped onto @p index.
    void droppedUploadFiles(const QModelIndex& index, const QStringList& paths);
    /// A storage item was dropped onto the directory @p target.
    void dropedStorageFile(StorageFileDirItem* item, QSharedPointer<Kestrune::Storage::StorageFileDir> target);

public Q_SLOTS:
    /// @p entry already carries its new full name; @p oldFullName is the one it had.
    void renameDir(QSharedPointer<Kestrune::Storage::StorageBase> entry, const QString& oldFullName);
    /// Adds @p entry with path items for the directories on its way; an entry whose path
    /// is already present changes nothing.
    void AddDir(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Appends @p entry as a top-level row (a flat list).
    void AddDirAsList(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void DelDir(const QString& fullName);
    void UpdDir(QSharedPointer<Kestrune::Storage::StorageBase> entry);

private:
    StorageFileDirItem* itemOf(const QModelIndex& index) const;
    QModelIndex storedIndex(const QString& key) const;
    /// Takes @p item out of its parent's rows (or the roots) and re-stores the indexes of
    /// the siblings that follow; the caller frames it with begin/endRemoveRows.
    void detachRow(StorageFileDirItem* item, int row);
    void removeItem(const QString& key);
    void reindexChildren(StorageFileDirItem* item);
    QVariant icon(const StorageFileDirItem* item) const;

    QVector<StorageFileDirItem*> m_roots;
    QMap<StoragePath, StorageFileDirItem*> m_items;
    QMap<StoragePath, QModelIndex> m_indexes;
};
