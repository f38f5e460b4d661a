/*
 * Keeps each key password as one entry of the desktop's secret store, found again by account and
 * certificate id. Storing, lookup and removal share one schema and one way to build the
 * attributes, so they address the same entry.
 */
#include "Crypto/SecretStore.h"

#include "Agent/Connection/DesktopSecrets.h"

namespace {

const char* const KeyPasswordSchema = "org.maerlune.SmimeKeyPassword";

DesktopSecrets::Attributes keyPasswordEntry(const QString& account, int certificateId)
{
    // Account "anna" with row 3 gives account=anna, certificate=3. Changing a name or a value here
    // would leave entries already stored out of reach.
    return { { QByteArrayLiteral("account"), account }, { QByteArrayLiteral("certificate"), certificateId } };
}

} // namespace

namespace SecretStore {

bool storeKeyPassword(const QString& account, int certificateId, const QString& password)
{
    return DesktopSecrets::store(KeyPasswordSchema, keyPasswordEntry(account, certificateId),
        QStringLiteral("Maerlune S/MIME key password (%1)").arg(account), password);
}

QString keyPassword(const QString& account, int certificateId, bool* found)
{
    const DesktopSecrets::Reading reading
        = DesktopSecrets::lookup(KeyPasswordSchema, keyPasswordEntry(account, certificateId));
    if (found) {
        *found = reading.outcome == DesktopSecrets::Outcome::Found;
    }
    return reading.secret;
}

bool removeKeyPassword(const QString& account, int certificateId)
{
    return DesktopSecrets::clear(KeyPasswordSchema, keyPasswordEntry(account, certificateId));
}

QString lastError()
{
    return DesktopSecrets::lastError();
}

} // namespace SecretStore
