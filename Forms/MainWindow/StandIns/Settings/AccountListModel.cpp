/*
 * Serves the account peers as a flat, read-only list. The constructor copies the peers
 * AgentManager already has, and its signals then add, drop or repaint rows.
 */
#include "MainWindow/StandIns/Settings/AccountListModel.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

AccountListModel::AccountListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_peers(AgentManager::instance()->getAgentPeers())
{
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, &AccountListModel::onAgentAdded);
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &AccountListModel::onAgentRemoved);
    connect(AgentManager::instance(), &AgentManager::StatusChanged, this, [this] {
        // The handler refreshes all rows, since it does not look at which account changed. An
        // empty list would give a last row of -1.
        if (!m_peers.isEmpty())
            Q_EMIT dataChanged(index(0), index(m_peers.size() - 1));
    });
}

int AccountListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : m_peers.size();
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_peers.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_peers.at(index.row());
    return QVariant();
}

QString AccountListModel::getPeer(const QModelIndex& index) const
{
    return index.isValid() && index.row() < m_peers.size() ? m_peers.at(index.row()) : QString();
}

void AccountListModel::onAgentAdded(Kestrune::Environment::XIMSSAgent* agent)
{
    // A peer has at most one row, so one already copied by the constructor is not added twice.
    if (!agent || m_peers.contains(agent->peer()))
        return;
    beginInsertRows(QModelIndex(), m_peers.size(), m_peers.size());
    m_peers.append(agent->peer());
    endInsertRows();
}

void AccountListModel::onAgentRemoved(const QString& peer)
{
    const int row = m_peers.indexOf(peer);
    // An unknown peer gives -1, which must not reach beginRemoveRows().
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_peers.removeAt(row);
    endRemoveRows();
}
