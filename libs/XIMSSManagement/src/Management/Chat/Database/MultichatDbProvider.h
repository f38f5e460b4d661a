#pragma once

#include "Chat/Multichat.h"
#include "Database/DbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

/// "Multichats" of the account's "messenger" database: the rooms between runs (peer, name,
/// the user's client id in the room and the state of the user's presence). A row read back
/// is a Multichat of ChatType::MultiChat without members.
class MultichatDbProvider : public DbProvider<Kestrune::Messenger::Multichat>
{
public:
    explicit MultichatDbProvider(const QSqlDatabase& database);

    QVariant serializeState() const;
    void deserializeState(const QVariant& value);
};
