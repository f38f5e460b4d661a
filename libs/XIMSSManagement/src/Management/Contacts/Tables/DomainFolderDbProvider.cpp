/*
 * Describes the table "DomainFolder" to DbProvider, pairing each column with the accessors that
 * fill and read it.
 */
#include "Contacts/Tables/DomainFolderDbProvider.h"

DomainFolderDbProvider::DomainFolderDbProvider(const QSqlDatabase& database)
    : DbProvider<DomainFolder>(QStringLiteral("DomainFolder"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("BaseDN"), C::NotNull), &DomainFolder::setBaseDn, &DomainFolder::baseDn);
    // The name alone is the key, so two folders of one name cannot coexist, even under different
    // base DNs.
    mapFieldM(C(QStringLiteral("Name"), C::PrimaryKey | C::NotNull), &Kestrune::Mail::Mailbox::setFullName,
        &Kestrune::Mail::Mailbox::fullName);
    mapFieldM(C(QStringLiteral("Cookie"), C::NotNull), &DomainFolder::setCookie, &DomainFolder::cookie);
    mapFieldM(C(QStringLiteral("UpdateDt")), &DomainFolder::setUpdateDt, &DomainFolder::updateDt);
}
