#pragma once

// Stand-ins of the contact list models the pickers use: the list of the account's contacts
// that match a search text, and the proxy that hides rows repeating an earlier row's text.
// The contact models module replaces them.

#include "Types/Contacts/Peer.h"

#include <QAbstractListModel>
#include <QList>
#include <QSharedPointer>
#include <QSortFilterProxyModel>

Q_DECLARE_METATYPE(QSharedPointer<Peer>)

/// The contacts (at most a limit of rows) whose address or display name contains the search
/// text; the whole book while no text was given. Each row carries its contact under role 257.
class ContactsPeerModelCompleter : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int PeerRole = Qt::UserRole + 1;

    ContactsPeerModelCompleter(const QList<QSharedPointer<Peer>>& book, int limit, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Lists the contacts that match @p text; an empty text is ignored.
    void selectFindString(const QString& text);

private:
    QList<QSharedPointer<Peer>> m_book;
    QList<QSharedPointer<Peer>> m_rows;
    int m_limit;
};

/// Hides rows whose display text repeats an earlier row's; sortable by column 0.
class DistinctContactsPeerProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DistinctContactsPeerProxyModel(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
