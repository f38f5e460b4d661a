/*
 * Ties the columns of a folder table to Mailbox accessors and runs three statements over them. The
 * constructor declares the mapping that the base class works with. The queries take the table name
 * from _composer and pass their values through "?" placeholders.
 */
#include "Folders/MailboxDbProvider.h"

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;

MailboxDbProvider::MailboxDbProvider(const QString& tableName, const QSqlDatabase& db)
    : DbProvider<Mailbox>(tableName, db)
{
    using C = DbProviderData;
    mapFieldM(
        C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &Mailbox::setIID, &Mailbox::getIID);
    mapFieldM(C(QStringLiteral("Name"), C::NotNull), &Mailbox::setFullName, &Mailbox::fullName);
    mapFieldM(C(QStringLiteral("UIDValidity"), C::NotNull, 0), &Mailbox::setUidValidity, &Mailbox::getUidValidity);
    mapFieldM(C(QStringLiteral("UIDNext"), C::NotNull, 0), &Mailbox::setUidNext, &Mailbox::getUidNext);
    mapFieldM(C(QStringLiteral("LoadingUID"), C::NotNull, 0), &Mailbox::setLoadingIndex, &Mailbox::getLoadingIndex);
    mapFieldM(C(QStringLiteral("Unseen"), C::NotNull, 0), &Mailbox::setUnseen, &Mailbox::getUnseen);
    // The lambdas read _object when they are called, not when they are registered, so it must
    // point at a mailbox each time a column is read or written.
    mapField(
        QStringLiteral("SharedRights"),
        [this](const QVariant& value) { _object->deserializeSharedRights(value.toString()); },
        [this]() { return QVariant(_object->serializeSharedRights()); });
    mapField(
        QStringLiteral("ACL"), [this](const QVariant& value) { _object->deserializeACL(value.toString()); },
        [this]() { return QVariant(_object->serializeACL()); }, true);
    mapField(
        QStringLiteral("ObjectState"),
        [this](const QVariant& value) { _object->setObjectState(ObjectState(value.toInt())); },
        [this]() { return QVariant(int(_object->getObjectState())); }, true, 0);
    mapField(
        QStringLiteral("SyncId"), [this](const QVariant& value) { _object->setSyncId(value.toString()); },
        [this]() { return QVariant(_object->syncId()); }, true, QStringLiteral("0"));
}

bool MailboxDbProvider::updateAllObjectState(ObjectState state)
{
    // The values are bound in placeholder order: the new state first, then the excluded one. A row
    // whose state is NULL stays as it is, because a comparison with NULL is not true in SQL.
    return execManipulationQuery(QStringLiteral("UPDATE %1 SET \"ObjectState\" = ? WHERE \"ObjectState\" != ?;")
                                     .arg(_composer.escapedTableName()),
        { int(state), int(Kestrune::Environment::osIgnoreSync) });
}

MailboxDbProvider::Vector MailboxDbProvider::selectByObjectState(ObjectState state) const
{
    return execMultiSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE \"ObjectState\" = ? ORDER BY \"IID\";")), { int(state) });
}

MailboxDbProvider::Vector MailboxDbProvider::selectByName(const QString& name) const
{
    // The mapping does not declare Name unique, so expect none, one or several rows.
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"Name\" = ? ORDER BY \"IID\";")), { name });
}
