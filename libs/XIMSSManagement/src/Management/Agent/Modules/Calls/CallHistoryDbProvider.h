#pragma once

#include "Database/DbProvider.h"
#include "Types/Calls/CallHistoryEntry.h"

#include <QDateTime>
#include <QSqlDatabase>

/// "CallHistory" of the account's "calls" database: one row per call of the call log, keyed
/// by IID. Used on the thread of its connection only.
class CallHistoryDbProvider : public DbProvider<CallHistoryEntry>
{
public:
    explicit CallHistoryDbProvider(const QSqlDatabase& database);

    /// The newest stored start time; null for an empty table or a failed query (logged).
    QDateTime lastCallDate() const;
    /// Every stored call, oldest first.
    Vector selectAll() const;
};
