/*
 * Holds the records as a flat, single-column list and hands them out by role. The content changes
 * only as a whole, inside a model reset, so attached views and proxies drop their old indexes and
 * read everything again.
 */
#include "Forms/ChatV2/MessageInfoModel.h"

MessageInfoModel::MessageInfoModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void MessageInfoModel::addData(const QList<ChatV2::MessageInfoAtom>& data)
{
    // The list must change between the two reset calls; otherwise views would keep indexes into
    // rows that are gone.
    beginResetModel();
    m_data = data;
    endResetModel();
}

void MessageInfoModel::clearData()
{
    beginResetModel();
    m_data.clear();
    endResetModel();
}

int MessageInfoModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children, which keeps the model flat.
    return parent.isValid() ? 0 : m_data.size();
}

int MessageInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndex MessageInfoModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex MessageInfoModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

QVariant MessageInfoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_data.size()) {
        return QVariant();
    }
    const ChatV2::MessageInfoAtom& atom = m_data.at(index.row());
    switch (role) {
    case AtomRole:
        return QVariant::fromValue(atom);
    case UserNameRole:
    // The user name doubles as the avatar id, so both roles give the same value.
    case AvatarIdRole:
        return atom.user.userName();
    case DisplayNameRole:
        return atom.user.displayName();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MessageInfoModel::roleNames() const
{
    return { { UserNameRole, "userName" }, { DisplayNameRole, "displayName" }, { AvatarIdRole, "avatarId" } };
}
