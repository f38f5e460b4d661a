#pragma once

// The view "v_FullBook": every row of every book (roster, domain directory, address books,
// groups, directory books) as a list item, with the book's number in "Type" and the card's
// e-mail list in "Email" for the list filters. A row is identified by (Type, IID).

#include "Database/DbProvider.h"
#include "Types/Contacts/ContactPeerItem.h"

#include <QHash>
#include <QStringList>

/// Where the contact list's order puts a row of "v_FullBook": its display name, then its IID,
/// then its book ("Type").
struct FullBookRowKey
{
    QString displayName;
    int iid = -1;
    int type = -1;

    bool isValid() const { return type >= 0; }
};

class FullBookDbProvider : public DbProvider<ContactPeerItem>
{
public:
    using RowKey = FullBookRowKey;

    explicit FullBookDbProvider(const QSqlDatabase& database);

    /// Creates the view when it does not exist; an existing view is kept as it is.
    bool prepare() override;

    /// Counts the rows of the view that meet @p filter, book by book (each along its own
    /// indexes; the search condition of ContactSearchTable becomes a lookup by key there).
    qint64 selectCount(const QString& filter, const QList<QVariant>& params) const override;
    using DbProvider<ContactPeerItem>::selectCount;
    /// The statement of that count, with what it binds in @p values.
    static QString countQuery(const QString& filter, const QList<QVariant>& filterValues, QList<QVariant>& values);

    /// The page of @p limit rows after @p offset of the rows that meet @p filter (SQL over the
    /// view's columns with one "?" per entry of @p filterValues; empty for every row), in the
    /// order of their display names (ties by IID, then book); @p values gets what the
    /// statement binds, in order. With a valid @p after, the offset counts from the first row
    /// after that row instead of from the first row: a page near a row already read is read
    /// from there. The rows skipped are passed over along the name indexes alone.
    static QString pageByNameQuery(const QString& filter, const QList<QVariant>& filterValues, int limit, int offset,
        QList<QVariant>& values, const RowKey& after = RowKey());
    /// The first item of that address in that book; null when there is none.
    Pointer selectPeer(const QString& peer, ContactPeerItem::PeerType type) const;
    /// The first row of that address with a readable name (neither the address itself,
    /// nor "none", nor empty); null when there is none. Addresses compare exactly.
    Pointer selectPeerWithDisplayName(const QString& peer) const;
    /// selectPeerWithDisplayName() for many addresses in a few reads: the readable name of
    /// each of @p peers that has one (of its first such row in the view's order of books,
    /// then by IID). Empty on failure (see isError()).
    QHash<QString, QString> selectDisplayNames(const QStringList& peers) const;
    /// The same names at the places of their addresses in @p peers: a null string for an
    /// address without one (an address asked twice gets its name twice). Empty on failure.
    QStringList selectDisplayNamesInOrder(const QStringList& peers) const;
    /// The rows whose address is one of @p peers and that meet @p condition (SQL written by
    /// the caller with one "?" per entry of @p values; empty for no condition). An empty
    /// address list matches nothing.
    Vector selectIntersectPeers(
        const QString& condition, const QList<QVariant>& values, const QStringList& peers) const;
};
