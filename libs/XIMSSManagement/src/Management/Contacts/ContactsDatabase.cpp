#include "Contacts/ContactsDatabase.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Database/DatabaseUtils.h"

#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Database/UpdateDbProvider.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVersionNumber>

#include <mutex>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initContactsDatabaseScripts()
{
    Q_INIT_RESOURCE(ContactsDatabase);
}

namespace {

bool tableExists(const QSqlDatabase& database, const QString& table)
{
    QSqlQuery query(database);
    query.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    query.addBindValue(table);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Databases of the oldest versions kept their address-book folders in "ContactFolder", which
// got shared rights in 3.1.2. Databases without that table have nothing to change there; an
// ALTER on a missing table would otherwise fail the whole update and block every later one.
bool addSharedRightsToContactFolder(const QSqlDatabase& database)
{
    if (!tableExists(database, QStringLiteral("ContactFolder"))) {
        return true;
    }
    QSqlQuery query(database);
    return query.exec(QStringLiteral("ALTER TABLE ContactFolder ADD COLUMN SharedRights TEXT;"));
}

} // namespace

namespace ContactsDatabase {

bool update(const QSqlDatabase& database, const QString& databaseName)
{
    initContactsDatabaseScripts();
    static std::once_flag registered;
    std::call_once(registered,
        [] { UpdateDbProvider::registerUpdateStep(Name, QVersionNumber(3, 1, 2), addSharedRightsToContactFolder); });
    UpdateDbProvider updater(database);
    return updater.checkUpdate(databaseName);
}

bool prepareAccountTables(const QSqlDatabase& database)
{
    return ProfileDbProvider(database).prepare() && RosterPeerDbProvider(database).prepare()
        && RosterPeerDbProviderOffline(database).prepare() && DistinctFullBookDbProvider(database).prepare()
        && FullBookDbProvider(database).prepare();
}

bool prepareAccountDatabase(const QSqlDatabase& database)
{
    // The connection settings (the WAL journal above all) are written to the file here, by its
    // owner: the lists' read-only clones cannot switch the journal themselves.
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), database);
    return update(database) && prepareAccountTables(database) && AddressPeerDbProvider(database).prepare()
        && AddressGroupPeerDbProvider(database).prepare() && AddressBookFolderDbProvider(database).prepare()
        && DomainPeerDbProvider(database).prepare() && DirectoryPeerDbProvider(database).prepare()
        && DirectoryBookFolderDbProvider(database).prepare() && ContactSearchTable::prepare(database);
}

void registerAccountPreparation()
{
    ContactsManager::setDatabasePreparer([](const QSqlDatabase& database) {
        if (!prepareAccountDatabase(database)) {
            qCritical().noquote()
                << QStringLiteral("Failed to prepare the contacts database '%1'").arg(database.connectionName());
        }
    });
}

} // namespace ContactsDatabase
