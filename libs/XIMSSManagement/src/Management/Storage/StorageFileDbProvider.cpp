/*
 * Ties the columns of the StorageFiles table to the setters and getters of a file entry. The
 * constructor only registers this mapping; prepare() is the step that works on the database, first
 * through the base class and then by adding the unique index.
 */
#include "Storage/StorageFileDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>

using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;

StorageFileDbProvider::StorageFileDbProvider(const QSqlDatabase& database)
    : DbProvider<StorageFile>(QStringLiteral("StorageFiles"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &StorageBase::setIid,
        &StorageBase::iid);
    mapFieldM(C(QStringLiteral("FullName"), C::NotNull), &StorageBase::setFullName, &StorageBase::fullName);
    mapFieldM(C(QStringLiteral("Name")), &StorageBase::setName, &StorageBase::name);
    mapFieldM(C(QStringLiteral("Size"), C::NotNull), &StorageFile::setSize, &StorageFile::size);
    mapFieldM(C(QStringLiteral("TimeModified"), C::NotNull), &StorageFile::setTimeModified, &StorageFile::timeModified);
    mapFieldM(C(QStringLiteral("LocalTimeModified"), C::NotNull), &StorageFile::setLocalTimeModified,
        &StorageFile::localTimeModified);
    mapFieldM(C(QStringLiteral("AccessPwd"), C::NotNull), &StorageBase::setAccessPwd, &StorageBase::accessPwd);
    // The access list is kept as one text value, written by serializeAcl() and parsed by
    // deserializeAcl(). Both lambdas use whatever _object points to when they run, so it must be
    // set by then.
    mapField(
        QStringLiteral("ACL"), [this](const QVariant& value) { _object->deserializeAcl(value.toString()); },
        [this]() { return QVariant(_object->serializeAcl()); }, true);
    // Stored as the enum's integer, so renumbering ObjectState would change the meaning of rows
    // already saved.
    mapField(
        QStringLiteral("ObjectState"),
        [this](const QVariant& value) { _object->setObjectState(ObjectState(value.toInt())); },
        [this]() { return QVariant(int(_object->objectState())); }, true);
}

bool StorageFileDbProvider::prepare()
{
    if (!DbProvider<StorageFile>::prepare()) {
        return false;
    }
    QSqlQuery query(_database);
    // Creation fails if the table already holds two rows with one FullName, and prepare() then
    // returns false.
    query.exec(QStringLiteral(
        "CREATE UNIQUE INDEX IF NOT EXISTS `StorageFiles_FullNameIndex` ON `StorageFiles` (`FullName`);"));
    return _database.lastError().type() == QSqlError::NoError && query.lastError().type() == QSqlError::NoError;
}
