#pragma once

// The journals of offline contact changes, one per kind of record: "AddressPeer_OfflineChanges"
// (table AddressBook), "AddressGroupPeer_OfflineChanges" (AddressBookGroup),
// "DirectoryBook_OfflineChanges" (DirectoryBook) and "RosterPeer_OfflineChanges" (RosterBook).
// No journal declares a foreign key: a queued change does not depend on its row in SQL.

#include "Database/OfflineChangesDbProvider.h"

/// A journal whose rows can be picked by the folder of the book row they change.
class FolderOfflineChangesDbProvider : public OfflineChangesDbProvider
{
public:
    /// Every queued change of the row @p iid, whatever its command.
    bool deleteByObject(int iid) const;
    /// The queued changes of the rows of @p folder in the book table; a change whose row is
    /// gone or lies in another folder is not among them.
    QVector<QSharedPointer<OfflineChange>> selectByMailbox(const QString& folder) const;

protected:
    FolderOfflineChangesDbProvider(const QString& baseName, const QString& bookTable, const QSqlDatabase& database);

private:
    QString m_bookTable;
};

class AddressPeerDbProviderOffline : public FolderOfflineChangesDbProvider
{
public:
    explicit AddressPeerDbProviderOffline(const QSqlDatabase& database)
        : FolderOfflineChangesDbProvider(QStringLiteral("AddressPeer"), QStringLiteral("AddressBook"), database)
    {
    }
};

class AddressGroupPeerDbProviderOffline : public FolderOfflineChangesDbProvider
{
public:
    explicit AddressGroupPeerDbProviderOffline(const QSqlDatabase& database)
        : FolderOfflineChangesDbProvider(
            QStringLiteral("AddressGroupPeer"), QStringLiteral("AddressBookGroup"), database)
    {
    }
};

class DirectoryPeerDbProviderOffline : public FolderOfflineChangesDbProvider
{
public:
    explicit DirectoryPeerDbProviderOffline(const QSqlDatabase& database)
        : FolderOfflineChangesDbProvider(QStringLiteral("DirectoryBook"), QStringLiteral("DirectoryBook"), database)
    {
    }
};

class RosterPeerDbProviderOffline : public OfflineChangesDbProvider
{
public:
    explicit RosterPeerDbProviderOffline(const QSqlDatabase& database)
        : OfflineChangesDbProvider(QStringLiteral("RosterPeer"), database, DbForeignKey())
    {
    }
};
