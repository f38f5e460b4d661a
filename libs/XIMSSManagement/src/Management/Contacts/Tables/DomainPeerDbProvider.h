#pragma once

// Table "DomainBook": the entries of the domain directory, one row per address and folder
// (the pair is unique; insert-or-update resolves on it).

#include "Contacts/Tables/BasePeerDbProvider.h"
#include "Types/Contacts/DomainPeer.h"

#include <QByteArray>

class DomainPeerDbProvider : public BasePeerDbProvider<DomainPeer>
{
public:
    explicit DomainPeerDbProvider(const QSqlDatabase& database);

    /// The largest "IID"; -1 for an empty table or a failed read.
    int lastIid() const;
    /// Every entry of @p peer, in any folder.
    Vector selectByPeer(const QString& peer) const;
    /// The entry of @p peer in @p folder; null when there is none.
    Pointer selectByPeer(const QString& folder, const QString& peer) const;
    Vector selectBy(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool updateAvatar(const QByteArray& avatar, int iid) const;
    bool updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool removeBy(const QString& folder, Kestrune::Environment::ObjectState state) const;

    /// insertOrUpdate() of one page of the directory listing, as fast as the table allows:
    /// one savepoint and one statement for the whole page, run straight on the connection's
    /// SQLite handle and bound as Qt's driver binds (each row's "IID" read back into its
    /// entry). A connection without a handle, or a value of a kind that path does not bind,
    /// takes insertOrUpdate() itself. Use it on the connection's thread.
    bool insertOrUpdatePage(const Vector& peers);

private:
    /// The statement text of insertOrUpdatePage(): the insert columns, an update of the same
    /// columns from the row that conflicted ("excluded"), the key columns returned.
    QByteArray pageStatement() const;
    /// The native path; false with lastError() set, or with @p unbindable set when a value
    /// needs the generic path (nothing written then).
    bool writePageNatively(const Vector& peers, bool* unbindable);

    QByteArray m_pageStatement;
};
