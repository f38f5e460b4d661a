#pragma once

#include "Database/DbProvider.h"
#include "Types/Calls/CallHistoryEntry.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

/// "CallHistory" of the account's "calls" database: one row per call of the call log, keyed
/// by IID. Used on the thread of its connection only.
class CallHistoryDbProvider : public DbProvider<CallHistoryEntry>
{
public:
    explicit CallHistoryDbProvider(const QSqlDatabase& database);

    /// The newest stored start time; null for an empty table or a failed query (logged).
    QDateTime lastCallDate() const;
    /// Those of @p callIds that a stored call carries; nothing on a failed query (logged, and
    /// lastError() tells it).
    std::optional<QSet<QString>> storedCallIds(const QStringList& callIds) const;
    /// Every stored call, oldest first.
    Vector selectAll() const;
};
