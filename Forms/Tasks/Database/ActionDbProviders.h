#pragma once

// The tables of pending task actions in the account's "tasks" database, one per kind
// ("UserAction_Accept", "UserAction_Cancel", "UserAction_Decline", "UserAction_Move",
// "UserAction_Publish"), one row per action keyed by its UUID. Structured values are compact
// JSON; an absent value is SQL NULL. A provider is used only on the thread of its connection.

#include "Database/DbProvider.h"
#include "Forms/Tasks/OfflineActions/ActionPayloads.h"

#include <QSqlDatabase>

namespace TasksUi {

class AcceptActionDbProvider : public DbProvider<AcceptActionPayload>
{
public:
    explicit AcceptActionDbProvider(const QSqlDatabase& database);
};

/// Also keeps whether the attendees get cancellation notices ("SendRequests"), so that a
/// cancel run after a restart goes out as the user asked.
class CancelActionDbProvider : public DbProvider<CancelActionPayload>
{
public:
    explicit CancelActionDbProvider(const QSqlDatabase& database);
};

class DeclineActionDbProvider : public DbProvider<DeclineActionPayload>
{
public:
    explicit DeclineActionDbProvider(const QSqlDatabase& database);
};

class MoveActionDbProvider : public DbProvider<MoveActionPayload>
{
public:
    explicit MoveActionDbProvider(const QSqlDatabase& database);
};

/// Also keeps the organiser ("Organizer"); the deadline is written in UTC.
class PublishActionDbProvider : public DbProvider<PublishActionPayload>
{
public:
    explicit PublishActionDbProvider(const QSqlDatabase& database);
};

} // namespace TasksUi
