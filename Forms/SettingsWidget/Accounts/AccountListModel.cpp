/*
 * Lists the accounts as table rows while storing nothing but their peer strings. data() looks up
 * the agent by that string on every call, so names, server details and presence are read fresh and
 * never cached here. AgentManager's signals drive the changes: an added or removed agent changes
 * the rows, and a status change makes the views ask again.
 */
#include "Forms/SettingsWidget/Accounts/AccountListModel.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Types/Contacts/Peer.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>

AccountListModel::AccountListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    AgentManager* manager = AgentManager::instance();
    connect(manager, &AgentManager::agentAdded, this, &AccountListModel::addAccount);
    connect(manager, &AgentManager::agentRemoved, this, &AccountListModel::removeAccount);
    connect(manager, &AgentManager::StatusChanged, this, &AccountListModel::update);
    // The list can be filled without insert signals because no view can be attached during
    // construction.
    m_peers = manager->getAgentPeers();
}

int AccountListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_peers.size();
}

int AccountListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QModelIndex AccountListModel::index(int row, int column, const QModelIndex& parent) const
{
    return QAbstractTableModel::index(row, column, parent);
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_peers.size())
        return QVariant();
    // A row can outlive its agent or lack connection data; it then stays in the list but returns
    // nothing for any role.
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getAgent(m_peers.at(index.row()));
    if (!agent || !agent->getConnectionInfo())
        return QVariant();
    // The account's own card: its address and the name the server gives it.
    const Peer card(agent->peer(), agent->displayName().isEmpty() ? agent->peer() : agent->displayName());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case AccountColumn:
            return card.getDisplayName();
        case DomainColumn:
            return agent->getConnectionInfo()->getServer();
        case ServerVersionColumn:
            return agent->getConnectionInfo()->getServerVersion();
        }
        return QVariant();
    case Qt::DecorationRole:
    case AvatarRole:
        // Both picture roles answer for the account column only, so the other columns stay text.
        if (index.column() != AccountColumn)
            return QVariant();
        return AvatarStorage::instance()->avatarOf(&card, AvatarSize);
    case Qt::FontRole:
        return QGuiApplication::font();
    case Qt::SizeHintRole:
        return QSize(100, 50);
    // This role and the two below ignore the column, so any cell of a row identifies its account.
    case NameRole:
        return card.getDisplayName();
    case PeerRole:
        return card.getPeer();
    case StatusRole:
        // The presence travels as a plain uint; without settings the result is an invalid
        // QVariant, which differs from a status of 0.
        return agent->settings() ? QVariant(uint(agent->settings()->status())) : QVariant();
    }
    return QVariant();
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case AccountColumn:
        return tr("Account");
    case DomainColumn:
        return tr("Domain");
    case ServerVersionColumn:
        return tr("Server version");
    }
    return QVariant();
}

QString AccountListModel::getPeer(const QModelIndex& index) const
{
    return index.isValid() && index.row() < m_peers.size() ? m_peers.at(index.row()) : QString();
}

void AccountListModel::addAccount(Kestrune::Environment::XIMSSAgent* agent)
{
    // The user name is the row's key: getAgent() and removeAccount() later receive or match the
    // same string. An account already listed is ignored, so no key appears twice through this
    // path.
    if (!agent || !agent->getConnectionInfo() || m_peers.contains(agent->getConnectionInfo()->getUserName()))
        return;
    beginInsertRows(QModelIndex(), m_peers.size(), m_peers.size());
    m_peers.append(agent->getConnectionInfo()->getUserName());
    endInsertRows();
}

void AccountListModel::removeAccount(const QString& key)
{
    const int row = m_peers.indexOf(key);
    // An unknown key gives -1, which must not reach beginRemoveRows().
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_peers.removeAt(row);
    endRemoveRows();
}

// The signal brings a status but no account, so all rows are announced, 0 to 2 for three accounts,
// and data() then reads each current value. An empty list is skipped because it has no last row to
// name.
void AccountListModel::update(XIMSS::PeerStatus status)
{
    Q_UNUSED(status)
    if (!m_peers.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_peers.size() - 1, 0));
}
