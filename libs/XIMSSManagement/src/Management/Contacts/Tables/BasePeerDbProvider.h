#pragma once

// The column set shared by the book tables of contacts with a full card ("AddressBook",
// "DomainBook", "RosterBook"): row key, address, names, card texts, the photo, the three
// lists as their stored JSON text, and the synchronisation state. A subclass appends its
// own columns, indexes and unique columns in its constructor.

#include "Contacts/Tables/PeerTableStatements.h"
#include "Database/DbProvider.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/ExtendedPeer.h"

#include <QString>

template <typename T>
class BasePeerDbProvider : public DbProvider<T>
{
    static_assert(std::is_base_of_v<ExtendedPeer, T>, "The shared columns are those of a full card");

public:
    BasePeerDbProvider(const QString& tableName, const QSqlDatabase& database)
        : DbProvider<T>(tableName, database)
    {
        using C = DbProviderData;
        this->mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &UniquePeer::setIID,
            &UniquePeer::iid);
        this->mapFieldM(C(QStringLiteral("Peer")), &Peer::setPeer, &Peer::getPeer);
        this->mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
        this->mapFieldM(C(QStringLiteral("UID")), &UniquePeer::setUID, &UniquePeer::uid);
        this->mapFieldM(C(QStringLiteral("Avatar")), &ExtendedPeer::setAvatar, &ExtendedPeer::getAvatar);
        this->mapFieldM(C(QStringLiteral("FirstName")), &ExtendedPeer::setFirstName, &ExtendedPeer::getFirstName);
        this->mapFieldM(C(QStringLiteral("LastName")), &ExtendedPeer::setLastName, &ExtendedPeer::getLastName);
        this->mapFieldM(C(QStringLiteral("MiddleName")), &ExtendedPeer::setMiddleName, &ExtendedPeer::getMiddleName);
        this->mapFieldM(C(QStringLiteral("Suffix")), &ExtendedPeer::setSuffix, &ExtendedPeer::getSuffix);
        this->mapFieldM(C(QStringLiteral("Birthday")), &ExtendedPeer::setBirthday, &ExtendedPeer::getBirthday);
        this->mapFieldM(
            C(QStringLiteral("Organization")), &ExtendedPeer::setOrganization, &ExtendedPeer::getOrganization);
        this->mapFieldM(C(QStringLiteral("Unit")), &ExtendedPeer::setUnit, &ExtendedPeer::getUnit);
        this->mapFieldM(C(QStringLiteral("JobTitle")), &ExtendedPeer::setJobTitle, &ExtendedPeer::getJobTitle);
        this->mapFieldM(C(QStringLiteral("Profession")), &ExtendedPeer::setProfession, &ExtendedPeer::getProfession);
        this->mapFieldM(C(QStringLiteral("WebSite")), &ExtendedPeer::setWebSite, &ExtendedPeer::getWebSite);
        this->mapFieldM(C(QStringLiteral("PostalLabel")), &ExtendedPeer::setPostalLabel, &ExtendedPeer::getPostalLabel);
        this->mapFieldM(C(QStringLiteral("Email")), &ExtendedPeer::deserializeEmailAddresses,
            &ExtendedPeer::serializeEmailAddresses);
        this->mapFieldM(
            C(QStringLiteral("Phone")), &ExtendedPeer::deserializePhoneNumbers, &ExtendedPeer::serializePhoneNumbers);
        this->mapFieldM(
            C(QStringLiteral("Address")), &ExtendedPeer::deserializeAddresses, &ExtendedPeer::serializeAddresses);
        this->mapFieldM(C(QStringLiteral("Note")), &ExtendedPeer::setNote, &ExtendedPeer::note);
        this->mapFieldM(
            C(QStringLiteral("ObjectState"), C::NotNull, 0), &UniquePeer::setObjectState, &UniquePeer::objectState);
    }

    /// Moves the folder's rows in state 5 or 4 to @p state (a folder about to be read again).
    bool updateObjectStateForSync(const QString& folder, Kestrune::Environment::ObjectState state) const
    {
        return PeerTableStatements::updateObjectStateForSync(*this, folder, state);
    }
};
