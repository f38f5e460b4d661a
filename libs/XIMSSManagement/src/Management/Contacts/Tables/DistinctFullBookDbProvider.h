#pragma once

// The view "v_DistinctFullBook": every distinct pair of address and display name of all the
// books, the further e-mail addresses of the cards included (each with the card's name).

#include "Database/DbProvider.h"
#include "Types/Contacts/Peer.h"

class DistinctFullBookDbProvider : public DbProvider<Peer>
{
public:
    explicit DistinctFullBookDbProvider(const QSqlDatabase& database);

    /// Creates the view when it does not exist; an existing view is kept as it is.
    bool prepare() override;
    /// The first @p limit rows of the view, in name order, whose address or name is LIKE
    /// @p pattern (with "/" as its escape character), read from the books directly; @p values
    /// gets what the statement binds. With @p indexed, only the rows whose entry in
    /// ContactSearchTable matches the pattern are read and tested; without it, every row is
    /// tested, for a pattern without '"' and '\\' (JSON keeps the others as they are).
    static QString searchQuery(const QString& pattern, int limit, QList<QVariant>& values, bool indexed = false);
};
