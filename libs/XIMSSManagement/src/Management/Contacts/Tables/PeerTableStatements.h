#pragma once

// Statements that several contact tables share, written once over any provider whose table
// has "Folder", "UID" and "ObjectState" columns. Only the provider's own table name is pasted
// into the SQL; every value is bound.

#include "Database/DbProvider.h"
#include "Types/Agent/ObjectState.h"

#include <QString>

namespace PeerTableStatements {

/// The indexes that keep a book's rows in name order, alone and within a folder, so that the
/// contact list reads its pages along them instead of sorting the book (FullBookDbProvider).
inline void addNameIndexes(QList<QVector<DbIndexInfo>>& indexes, bool withFolder = true)
{
    indexes.append({ DbIndexInfo(QStringLiteral("DisplayName")) });
    if (withFolder) {
        indexes.append({ DbIndexInfo(QStringLiteral("Folder")), DbIndexInfo(QStringLiteral("DisplayName")) });
    }
}

/// The index that finds a book's rows of one address: the full book's lookups by address
/// (a contact's name for a chat, a dialog's caption) read it in each book instead of a scan.
inline void addPeerIndex(QList<QVector<DbIndexInfo>>& indexes)
{
    indexes.append({ DbIndexInfo(QStringLiteral("Peer")) });
}

inline QString quoted(const DbProviderBase& table)
{
    return QStringLiteral("\"%1\"").arg(table.tableName());
}

/// Every row of @p folder takes @p state.
inline bool updateObjectState(
    const DbProviderBase& table, const QString& folder, Kestrune::Environment::ObjectState state)
{
    return table.execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"Folder\" = ?;").arg(quoted(table)),
        { int(state), folder });
}

/// Moves every row of @p oldFolder, in any state, to @p newFolder.
inline bool updateMailbox(const DbProviderBase& table, const QString& oldFolder, const QString& newFolder)
{
    return table.execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Folder\" = ? WHERE \"Folder\" = ?;").arg(quoted(table)),
        { newFolder, oldFolder });
}

/// The folder's rows in state 5 or 4 take @p state.
inline bool updateObjectStateForSync(
    const DbProviderBase& table, const QString& folder, Kestrune::Environment::ObjectState state)
{
    return table.execManipulationQuery(
        QStringLiteral(
            "UPDATE %1 SET \"ObjectState\" = ? WHERE \"Folder\" = ? AND (\"ObjectState\" = ? OR \"ObjectState\" = ?);")
            .arg(quoted(table)),
        { int(state), folder, int(Kestrune::Environment::osSynced), int(Kestrune::Environment::osWaitServer) });
}

template <typename Provider>
typename Provider::Vector selectObjectState(const Provider& table, const QString& folder, int state)
{
    return table.execMultiSelect(
        table.composer().selectAllQuery(QStringLiteral(" WHERE \"Folder\" = ? AND \"ObjectState\" = ?;")),
        { folder, state });
}

template <typename Provider>
typename Provider::Pointer selectByUid(const Provider& table, const QString& folder, int uid)
{
    return table.execSingleSelect(
        table.composer().selectAllQuery(QStringLiteral(" WHERE \"Folder\" = ? AND \"UID\" = ?;")), { folder, uid });
}

} // namespace PeerTableStatements
