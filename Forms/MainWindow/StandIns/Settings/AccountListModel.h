#pragma once

// Stand-in of the accounts model until the account settings tab provides it: one row per
// account peer, kept current with the accounts registry.

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class AccountListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit AccountListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QStringList getPeers() const { return m_peers; }
    /// The peer of a row; empty for an invalid index.
    QString getPeer(const QModelIndex& index) const;

private:
    void onAgentAdded(Kestrune::Environment::XIMSSAgent* agent);
    void onAgentRemoved(const QString& peer);

    QStringList m_peers;
};
