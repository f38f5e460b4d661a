// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Crypto/SecretStore.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QThreadStorage>

namespace {

const SecretSchema& keyPasswordSchema()
{
    static const SecretSchema schema = { "org.maerlune.SmimeKeyPassword", SECRET_SCHEMA_NONE,
        {
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "certificate", SECRET_SCHEMA_ATTRIBUTE_INTEGER },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return schema;
}

QThreadStorage<QString>& lastErrorText()
{
    static QThreadStorage<QString> text;
    return text;
}

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// Records and logs a failure of @p operation; frees @p error.
void fail(const char* operation, GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error) {
        g_error_free(error);
    }
    lastErrorText().setLocalData(text);
    KLOG_CRITICAL(log(), "Secret store: {} failed: {}", operation, text);
}

} // namespace

namespace SecretStore {

bool storeKeyPassword(const QString& account, int certificateId, const QString& password)
{
    const QByteArray accountBytes = account.toUtf8();
    QByteArray secret = password.toUtf8();
    const QByteArray label = QStringLiteral("Maerlune S/MIME key password (%1)").arg(account).toUtf8();
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(&keyPasswordSchema(), SECRET_COLLECTION_DEFAULT,
        label.constData(), secret.constData(), nullptr, &error, "account", accountBytes.constData(), "certificate",
        static_cast<gint>(certificateId), nullptr);
    secret.fill('\0');
    if (!stored || error) {
        fail("store", error);
        return false;
    }
    return true;
}

QString keyPassword(const QString& account, int certificateId, bool* found)
{
    if (found) {
        *found = false;
    }
    const QByteArray accountBytes = account.toUtf8();
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&keyPasswordSchema(), nullptr, &error, "account",
        accountBytes.constData(), "certificate", static_cast<gint>(certificateId), nullptr);
    if (error) {
        fail("lookup", error);
        return QString();
    }
    if (!secret) {
        return QString();
    }
    const QString password = QString::fromUtf8(secret);
    secret_password_free(secret);
    if (found) {
        *found = true;
    }
    return password;
}

bool removeKeyPassword(const QString& account, int certificateId)
{
    const QByteArray accountBytes = account.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(&keyPasswordSchema(), nullptr, &error, "account", accountBytes.constData(),
        "certificate", static_cast<gint>(certificateId), nullptr);
    if (error) {
        fail("clear", error);
        return false;
    }
    return true;
}

QString lastError()
{
    return lastErrorText().hasLocalData() ? lastErrorText().localData() : QString();
}

} // namespace SecretStore
