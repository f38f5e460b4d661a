/*
 * Does for folders what the file provider does for files: the constructor binds the
 * StorageFileDirs columns to the entry's accessors, and prepare() sets up the table and then its
 * unique index. It also holds the function that registers the StorageDatabase resource.
 */
#include "Storage/StorageFileDirDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFileDir;

StorageFileDirDbProvider::StorageFileDirDbProvider(const QSqlDatabase& database)
    : DbProvider<StorageFileDir>(QStringLiteral("StorageFileDirs"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &StorageBase::setIid,
        &StorageBase::iid);
    mapFieldM(C(QStringLiteral("FullName"), C::NotNull), &StorageBase::setFullName, &StorageBase::fullName);
    mapFieldM(C(QStringLiteral("Name")), &StorageBase::setName, &StorageBase::name);
    mapFieldM(C(QStringLiteral("AccessPwd"), C::NotNull), &StorageBase::setAccessPwd, &StorageBase::accessPwd);
    mapField(
        QStringLiteral("ACL"), [this](const QVariant& value) { _object->deserializeAcl(value.toString()); },
        [this]() { return QVariant(_object->serializeAcl()); }, true);
    // The integer goes back through ObjectState(int) unchecked against the known states, so
    // existing values must keep their numbers.
    mapField(
        QStringLiteral("ObjectState"),
        [this](const QVariant& value) { _object->setObjectState(ObjectState(value.toInt())); },
        [this]() { return QVariant(int(_object->objectState())); }, true);
}

bool StorageFileDirDbProvider::prepare()
{
    if (!DbProvider<StorageFileDir>::prepare()) {
        return false;
    }
    // The index names the table, so this has to come after the base prepare() has succeeded.
    QSqlQuery query(_database);
    query.exec(QStringLiteral(
        "CREATE UNIQUE INDEX IF NOT EXISTS `StorageFileDirs_FullNameIndex` ON `StorageFileDirs` (`FullName`);"));
    // The result of exec() is not used; a failed statement shows up in the query's own
    // lastError().
    return _database.lastError().type() == QSqlError::NoError && query.lastError().type() == QSqlError::NoError;
}

// Outside any namespace, as Q_INIT_RESOURCE requires.
void InitStorageDatabaseScripts()
{
    // Resources linked in from a static library may not register themselves, so this must run
    // before anything reads them.
    Q_INIT_RESOURCE(StorageDatabase);
}
