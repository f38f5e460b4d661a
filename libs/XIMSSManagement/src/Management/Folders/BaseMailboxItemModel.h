#pragma once

#include "Folders/AbstractMailboxItemFabric.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMap>

/// An account's folders as a one-column tree, keyed by full folder name: up to one server
/// root, one local root and one root per other account that shares folders ("~account");
/// below them nodes follow the "/"-separated names, with plain nodes for path levels that
/// have no folder. The model owns its nodes and lives on the GUI thread.
class BaseMailboxItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        MailboxItemRole = 257, ///< the node (BaseMailboxItem *)
        FullNameRole,
        DisplayNameRole,
        IsRootServerRole,
        IsRootSharedRole,
        IsRootRole,
        ObjectStateRole, ///< osSynced for a node without folder
        MailboxStateRole, ///< Loaded for a node without folder
        SharedOrSubscribedRole,
    };

    explicit BaseMailboxItemModel(QObject* parent = nullptr);
    ~BaseMailboxItemModel() override;

    /// Inserts a node made by @p factory with any missing path levels: the first level below
    /// @p parent (the top level when there is none), each further level below the one above. When the name exists
    /// already, the factory's node is dropped and the existing node returned.
    BaseMailboxItem* createAndAddMailbox(const AbstractMailboxItemFabric* factory, BaseMailboxItem* parent = nullptr);
    BaseMailboxItem* createRootServerMailbox(const QString& displayName);
    BaseMailboxItem* rootServerMailbox() const { return m_serverRoot; }

    bool hasMailboxItem(const QString& name) const { return m_nodes.contains(name); }
    BaseMailboxItem* mailboxItem(const QString& name) const { return m_nodes.value(name); }
    QModelIndex mailboxItemIndex(const QString& name) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Takes the node's row out of the tree; the node stays alive and keyed.
    void deleteItemFromModel(BaseMailboxItem* node);
    /// Gives the node's descendants the names below the node's present name.
    void reindexChildren(BaseMailboxItem* node);

public Q_SLOTS:
    /// Deletes the node with its descendants, and a parent level left without folder and
    /// children (the server and local roots stay). Unknown names change nothing.
    void deleteMailbox(const QString& mailboxName);
    /// Reports the node's row changed.
    void updateMailbox(const QString& mailboxName);
    /// The folder now carries its new name; the node follows it, moving when its parent path changed.
    void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    void clear();

private:
    QModelIndex indexOf(BaseMailboxItem* node) const;
    QList<BaseMailboxItem*> siblingsOf(BaseMailboxItem* node) const;
    void insertNode(BaseMailboxItem* node, BaseMailboxItem* parent);

    BaseMailboxItem* m_serverRoot = nullptr;
    QList<BaseMailboxItem*> m_top;
    QMap<QString, BaseMailboxItem*> m_nodes;
};
