#pragma once

#include "Database/DbProvider.h"
#include "Types/Settings/PrefSettings.h"

/// The table "Settings_<suffix>" of one account's server preferences, in the accounts
/// database. "Value" and "DefaultValue" are read before "isDefault", so a row at its default
/// takes its default value.
class PrefSettingsDbProvider : public DbProvider<PrefSettings>
{
public:
    PrefSettingsDbProvider(const QString& tableSuffix, const QSqlDatabase& db)
        : DbProvider<PrefSettings>(QStringLiteral("Settings_") + tableSuffix, db)
    {
        using C = DbProviderData;
        mapFieldM(
            C(QStringLiteral("Property"), C::NotNull | C::PrimaryKey), &PrefSettings::setName, &PrefSettings::name);
        mapFieldM(C(QStringLiteral("Value"), C::NotNull), &PrefSettings::setValue, &PrefSettings::value);
        mapFieldM(
            C(QStringLiteral("DefaultValue"), C::NotNull), &PrefSettings::setDefaultValue, &PrefSettings::defaultValue);
        mapFieldM(C(QStringLiteral("isDefault"), C::NotNull), &PrefSettings::setIsDefault, &PrefSettings::isDefault);
        mapFieldM(
            C(QStringLiteral("ObjectState"), C::NotNull), &PrefSettings::setObjectState, &PrefSettings::objectState);
    }
};
