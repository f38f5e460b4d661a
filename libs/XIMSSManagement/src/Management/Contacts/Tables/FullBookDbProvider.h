#pragma once

// The view "v_FullBook": every row of every book (roster, domain directory, address books,
// groups, directory books) as a list item, with the book's number in "Type" and the card's
// e-mail list in "Email" for the list filters. A row is identified by (Type, IID).

#include "Database/DbProvider.h"
#include "Types/Contacts/ContactPeerItem.h"

#include <QStringList>

class FullBookDbProvider : public DbProvider<ContactPeerItem>
{
public:
    explicit FullBookDbProvider(const QSqlDatabase& database);

    /// Creates the view when it does not exist; an existing view is kept as it is.
    bool prepare() override;

    /// The page of @p limit rows after @p offset of the rows that meet @p filter (SQL over the
    /// view's columns with one "?" per entry of @p filterValues; empty for every row), in the
    /// order of their display names; @p values gets what the statement binds, in order.
    static QString pageByNameQuery(
        const QString& filter, const QList<QVariant>& filterValues, int limit, int offset, QList<QVariant>& values);
    /// The first item of that address in that book; null when there is none.
    Pointer selectPeer(const QString& peer, ContactPeerItem::PeerType type) const;
    /// The first row of that address with a readable name (neither the address itself
    /// nor "none"); null when there is none.
    Pointer selectPeerWithDisplayName(const QString& peer) const;
    /// The rows whose address is one of @p peers and that meet @p condition (SQL written by
    /// the caller with one "?" per entry of @p values; empty for no condition). An empty
    /// address list matches nothing.
    Vector selectIntersectPeers(
        const QString& condition, const QList<QVariant>& values, const QStringList& peers) const;
};
