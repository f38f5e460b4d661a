#include "Agent/Modules/Contacts/ContactsPeerModelCompleter.h"

ContactsPeerModelCompleter::ContactsPeerModelCompleter(
    const QList<QSharedPointer<Peer>>& book, int limit, QObject* parent)
    : QAbstractListModel(parent)
    , m_book(book)
    , m_rows(book.mid(0, limit))
    , m_limit(limit)
{
}

int ContactsPeerModelCompleter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ContactsPeerModelCompleter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QSharedPointer<Peer>& peer = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return peer->getDisplayName() == peer->getPeer()
            ? peer->getPeer()
            : QStringLiteral("%1 <%2>").arg(peer->getDisplayName(), peer->getPeer());
    case PeerRole:
        return QVariant::fromValue(peer);
    default:
        return {};
    }
}

void ContactsPeerModelCompleter::selectFindString(const QString& text)
{
    if (text.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    for (const auto& peer : qAsConst(m_book)) {
        if (m_rows.size() >= m_limit)
            break;
        if (peer->getPeer().contains(text, Qt::CaseInsensitive)
            || peer->getDisplayName().contains(text, Qt::CaseInsensitive))
            m_rows << peer;
    }
    endResetModel();
}

DistinctContactsPeerProxyModel::DistinctContactsPeerProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool DistinctContactsPeerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString text = sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
    for (int row = 0; row < sourceRow; ++row)
        if (sourceModel()->index(row, 0, sourceParent).data().toString() == text)
            return false;
    return true;
}
