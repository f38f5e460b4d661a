#pragma once

// Setting up a contacts database ("contacts" of an account, "local_contacts" of the local
// address book): the schema update from older versions and the tables the owner creates at
// its start.

#include <QSqlDatabase>
#include <QString>

namespace ContactsDatabase {

/// The database name of the account's contacts database; its file is "<user>_contacts.db".
inline const QString Name = QStringLiteral("contacts");

/// Brings @p database from the layout of an older version to the current one (the scripts
/// ":/dbupdate/update_contacts-x.y.z.sql"). Run on the owner's connection before any table
/// is prepared. False when the update could not run; the caller reports it and goes on.
bool update(const QSqlDatabase& database, const QString& databaseName = Name);

/// Creates the tables an account's contacts database needs before its books start: the own
/// card, the roster with its journal, and the two full-book views, each only when the one
/// before it succeeded. The books create their own tables afterwards.
bool prepareAccountTables(const QSqlDatabase& database);

/// The update, the account tables and the tables of every book (the address books with their
/// groups and folder list, the domain directory, the directory books): the layout the contact
/// lists read. False at the first step that fails.
bool prepareAccountDatabase(const QSqlDatabase& database);

/// Has each account's contacts manager prepare its database (prepareAccountDatabase()) when it
/// is created. Call once, before the accounts start.
void registerAccountPreparation();

} // namespace ContactsDatabase
