/*
 * Ties the columns of the card's table to the accessors of the record, so that the base provider
 * can fill and read a Profile without row code here. The accessors come from the classes Peer and
 * ExtendedPeer, and all of the mapping is done once, in the constructor.
 */
#include "Contacts/Tables/ProfileDbProvider.h"

ProfileDbProvider::ProfileDbProvider(const QSqlDatabase& database)
    : DbProvider<Profile>(QStringLiteral("Profile"), database)
{
    using C = DbProviderData;
    using E = ExtendedPeer;
    mapFieldM(C(QStringLiteral("Peer")), &Peer::setPeer, &Peer::getPeer);
    mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
    mapFieldM(C(QStringLiteral("Avatar")), &E::setAvatar, &E::getAvatar);
    mapFieldM(C(QStringLiteral("FirstName")), &E::setFirstName, &E::getFirstName);
    mapFieldM(C(QStringLiteral("LastName")), &E::setLastName, &E::getLastName);
    mapFieldM(C(QStringLiteral("MiddleName")), &E::setMiddleName, &E::getMiddleName);
    mapFieldM(C(QStringLiteral("Suffix")), &E::setSuffix, &E::getSuffix);
    mapFieldM(C(QStringLiteral("Birthday")), &E::setBirthday, &E::getBirthday);
    mapFieldM(C(QStringLiteral("Organization")), &E::setOrganization, &E::getOrganization);
    mapFieldM(C(QStringLiteral("Unit")), &E::setUnit, &E::getUnit);
    mapFieldM(C(QStringLiteral("JobTitle")), &E::setJobTitle, &E::getJobTitle);
    mapFieldM(C(QStringLiteral("Profession")), &E::setProfession, &E::getProfession);
    mapFieldM(C(QStringLiteral("WebSite")), &E::setWebSite, &E::getWebSite);
    mapFieldM(C(QStringLiteral("PostalLabel")), &E::setPostalLabel, &E::getPostalLabel);
    // A list of e-mail addresses, phone numbers or postal addresses travels as one serialized
    // value in one column, so the deserializer stands where other columns have a setter.
    mapFieldM(C(QStringLiteral("Email")), &E::deserializeEmailAddresses, &E::serializeEmailAddresses);
    mapFieldM(C(QStringLiteral("Phone")), &E::deserializePhoneNumbers, &E::serializePhoneNumbers);
    mapFieldM(C(QStringLiteral("Address")), &E::deserializeAddresses, &E::serializeAddresses);
    mapFieldM(C(QStringLiteral("Note")), &E::setNote, &E::note);
    // A second card with the same address conflicts with the stored one instead of standing beside
    // it.
    _composer.setUniqueFields({ QStringLiteral("Peer") });
}
