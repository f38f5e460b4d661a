#pragma once

// The dialogs of one account for the talk page's list: one DialogItem per dialog of the
// account's dialogs manager, in the order of insertion, kept in step with the manager's
// signals. Filtering and ordering are DialogProxyModel's.

#include "Chat/DialogItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QUrl>
#include <QVarLengthArray>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Used on the GUI thread only; the manager's signals reach it queued.
class DialogListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum DialogRoles {
        PeerRole = Qt::UserRole + 1,
        NameRole,
        AvatarRole,
        DialogItemRole,
        LastMessageRole,
        UnreadMessagesRole
    };

    DialogListModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
    ~DialogListModel() override;

    /// A model filled with the dialogs of @p agent's dialogs manager and connected to it;
    /// empty and unconnected when the account has no dialogs manager.
    static DialogListModel* createDialogListModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    /// The number of dialogs; 0 under a valid parent (a flat list).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The item of the first row whose dialog has the peer name @p peer; null when none.
    DialogItem* dialogItem(const QString& peer) const;
    /// A contact record with a real display name (not the address, not "none") for @p peer
    /// from the account's contact book; null when there is none.
    QSharedPointer<Peer> matchPeer(const QString& peer) const;

public Q_SLOTS:
    void insertDialog(QSharedPointer<Kestrune::Messenger::Dialog> dialog, bool isActive);
    /// Removes the first row of @p peer.
    void deleteDialog(const QString& peer);
    void updateDialogActive(QSharedPointer<Kestrune::Messenger::Dialog> dialog, bool isActive);
    /// Reports every row of the dialog's peer as changed.
    void updateDialog(QSharedPointer<Kestrune::Messenger::Dialog> dialog);

private:
    /// Emits dataChanged for every row of @p peer, setting their active flag first when
    /// @p active is given.
    void changeRowsOf(const QString& peer, const bool* active);
    void reindex();
    /// Names every item still shown by its address that has a named contact row, in one read
    /// (items not listed yet).
    void nameTogether(const QVector<DialogItem*>& items) const;
    /// The item of @p dialog with its contact record, not listed yet; null without a dialog.
    /// @p probeServer is found once for a whole list.
    DialogItem* makeItem(
        const QSharedPointer<Kestrune::Messenger::Dialog>& dialog, bool isActive, const QUrl& probeServer);
    /// Lists @p items as the last rows, in one insertion.
    void appendItems(const QVector<DialogItem*>& items);
    /// The account's open contacts database; an invalid one when there is none.
    QSqlDatabase contactsDatabase() const;

    Kestrune::Environment::XIMSSAgent* _agent;
    QVector<DialogItem*> _items;
    /// The rows of each peer name, ascending: row updates by peer are not walks of the list
    /// (nearly always one row, kept without an allocation of its own).
    using Rows = QVarLengthArray<int, 1>;
    QHash<QString, Rows> _rowsByPeer;
};
