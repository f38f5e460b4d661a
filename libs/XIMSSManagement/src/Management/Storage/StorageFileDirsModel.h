#pragma once

// Stand-in of the storage tree models and the storage search, reduced to what the storage
// picker uses: the account's tree read once from the storage manager (no live updates),
// a flat list of search results, the picker's filters, and a name search on a pool
// thread. The file-storage subsystem replaces them.

#include "Storage/StorageBase.h"
#include "Storage/StorageFileDirItem.h"

#include <QAbstractItemModel>
#include <QSortFilterProxyModel>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Storage entries as a tree (or a flat list) with the columns Name, Size, Date and Path;
/// Qt::UserRole + 1 gives the row's StorageFileDirItem*, which the model owns.
class StorageFileDirsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { Name = 0, Size, Date, Path, ColumnCount };
    static constexpr int ItemRole = Qt::UserRole + 1;

    /// The account's storage root with everything below it; an empty model when the
    /// account has no storage manager.
    static StorageFileDirsModel* createStorageFileDirsModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
    explicit StorageFileDirsModel(QObject* parent = nullptr);
    ~StorageFileDirsModel() override;

    /// Appends @p entry as a top-level row, without its entries.
    void AddDirAsList(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// Appends @p entry as a top-level row with everything below it.
    void AddDirAsTree(QSharedPointer<Kestrune::Storage::StorageBase> entry);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node
    {
        explicit Node(QSharedPointer<Kestrune::Storage::StorageBase> entry, Node* up)
            : item(entry)
            , parent(up)
        {
        }
        StorageFileDirItem item;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    static void addBelow(Node* node);
    Node* nodeOf(const QModelIndex& index) const;

    Node m_root;
};

/// The picker's filter over a storage model: which owners' entries pass (2 own, 4 shared
/// from other accounts, whose paths begin with "~"), whether folders can be selected, and
/// whether files of zero bytes and folders without listed entries are shown.
class StorageFileDirsProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum Ownership { Own = 2, Shared = 4 };

    explicit StorageFileDirsProxyModel(QObject* parent = nullptr);

    void setOwnershipFilter(int flags);
    int ownershipFilter() const { return m_ownership; }
    void setIsDirSelectable(bool selectable);
    void setZeroBytesFilesVisible(bool visible);
    void setEmptyFoldersVisible(bool visible);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_ownership = Own | Shared;
    bool m_dirSelectable = true;
    bool m_zeroBytesVisible = true;
    bool m_emptyFoldersVisible = true;
};

enum class StorageFindMode { None = 0, Recursive = 1, DirectOnly = 2 };

/// Finds the entries below a folder whose names contain a text, ignoring case, on a pool
/// thread, and reports each on the GUI thread. A new start or the destructor stops the
/// search that runs.
class SimpleStorageFileFinder : public QObject
{
    Q_OBJECT

public:
    explicit SimpleStorageFileFinder(QObject* parent = nullptr);
    ~SimpleStorageFileFinder() override;

    void start(QSharedPointer<Kestrune::Storage::StorageBase> root, const QString& pattern, StorageFindMode mode);
    void stop();

Q_SIGNALS:
    void nextResult(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// The search has looked at every entry (not emitted for a stopped search).
    void finished();

private:
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::shared_ptr<QObject> m_relay;
};
