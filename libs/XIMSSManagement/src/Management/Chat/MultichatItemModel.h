#pragma once

// The tree of conference servers and the rooms found on them: top rows are servers, their
// children the rooms of each server. The multichats manager owns the model and drives it only
// through the four slots, connected to its own signals; the servers and rooms the rows point
// to belong to the manager.

#include "Chat/Multichat.h"

#include <QAbstractItemModel>
#include <QSharedPointer>
#include <QVector>

/// Lives on the thread of the multichats manager that made it; takes no lock.
class MultichatItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MultichatItemModel(QObject* parent = nullptr);
    ~MultichatItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Display: a room's display name (its peer name when that is empty) or a server's name.
    /// Size hint: 150 x 32 for every valid index.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The server of the first top row whose server is named exactly @p name; null when none.
    Kestrune::Messenger::MultichatServer* getServerByName(const QString& name) const;

public Q_SLOTS:
    /// Appends a top row for @p server, then a child row for each room it already lists.
    void AddMultichatServer(Kestrune::Messenger::MultichatServer* server);
    /// Removes the first top row of @p server with its rooms; nothing when it has none.
    void DelMultichatServer(Kestrune::Messenger::MultichatServer* server);
    /// Appends a room row under the first top row of @p server (no duplicate check); nothing
    /// when the server has no row.
    void addMultichat(
        Kestrune::Messenger::MultichatServer* server, QSharedPointer<Kestrune::Messenger::Multichat> room);
    /// Removes the first row of the same room object under a row of @p server.
    void DelMultichat(
        Kestrune::Messenger::MultichatServer* server, QSharedPointer<Kestrune::Messenger::Multichat> room);

private:
    struct Item
    {
        Kestrune::Messenger::MultichatServer* server = nullptr;
        QSharedPointer<Kestrune::Messenger::Multichat> room;
        Item* parent = nullptr;
        QVector<Item*> children;
    };

    int topRowOf(const Kestrune::Messenger::MultichatServer* server) const;
    static void release(Item* item);

    QVector<Item*> _items;
};
