#pragma once

#include "Chat/Dialog.h"
#include "Database/DbProvider.h"

#include <QSqlDatabase>

/// "Dialogs" of the account's "messenger" database: one row per dialog, keyed by its peer
/// name. A row is read back into a plain Dialog; the dialog factory makes the typed object.
class DialogsDbProvider : public DbProvider<Kestrune::Messenger::Dialog>
{
public:
    explicit DialogsDbProvider(const QSqlDatabase& database);
};
