#pragma once

#include "Transactions/PeerStatus.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QSize>
#include <QtCore/QStringList>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The accounts the client holds, one row each, keyed by the account's user name
/// (XIMSSAgent::peer()). It follows AgentManager by itself: added accounts are appended,
/// removed ones dropped. Every value is read live from the row's agent; a row whose key has no
/// agent gives invalid values.
class AccountListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { AccountColumn = 0, DomainColumn = 1, ServerVersionColumn = 2 };
    enum Role {
        AvatarRole = Qt::UserRole + 1,
        NameRole = Qt::UserRole + 2,
        /// The account key.
        PeerRole = Qt::UserRole + 3,
        /// The presence status as an unsigned number.
        StatusRole = Qt::UserRole + 4,
    };
    static constexpr QSize AvatarSize { 32, 32 };

    explicit AccountListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The key of the index's row; empty for an invalid index or a row out of range.
    QString getPeer(const QModelIndex& index) const;
    /// Every key in row order.
    QStringList getPeers() const { return m_peers; }

public Q_SLOTS:
    /// Appends the agent's key as the last row (once).
    void addAccount(Kestrune::Environment::XIMSSAgent* agent);
    /// Removes the first row of that key; an unknown key changes nothing.
    void removeAccount(const QString& key);
    /// Reports column 0 of every row as changed.
    void update(XIMSS::PeerStatus status);

private:
    QStringList m_peers;
};
