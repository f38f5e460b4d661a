#pragma once

#include "Database/DbProvider.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Mail/Mailbox.h"

#include <QSqlDatabase>
#include <QString>

/// The folder table of one module database ("Mailboxes", "Calendars",
/// "AddressBookFolder", "Folder"): one row per folder record, keyed by "IID".
/// Folder names are only ever bound values.
class MailboxDbProvider : public DbProvider<Kestrune::Mail::Mailbox>
{
public:
    MailboxDbProvider(const QString& tableName, const QSqlDatabase& db);

    /// Gives every row not in osIgnoreSync (local-only folders) @p state; false when
    /// the statement failed (lastError() tells why).
    bool updateAllObjectState(Kestrune::Environment::ObjectState state);
    /// The rows in @p state, in row order.
    Vector selectByObjectState(Kestrune::Environment::ObjectState state) const;
    /// The rows named exactly @p name, in row order.
    Vector selectByName(const QString& name) const;
};
