// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Agent/Connection/DesktopSecrets.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QThreadStorage>

#include <memory>

namespace {

QThreadStorage<QString>& lastErrorText()
{
    static QThreadStorage<QString> text;
    return text;
}

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// Records and logs a failure of @p operation; frees @p error. A failure that repeats the
/// previous one of the thread is not logged again (a missing store fails every call alike).
void fail(const char* operation, GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error) {
        g_error_free(error);
    }
    const bool repeated = lastErrorText().hasLocalData() && lastErrorText().localData() == text;
    lastErrorText().setLocalData(text);
    if (!repeated) {
        KLOG_CRITICAL(log(), "Secret store: {} failed: {}", operation, text);
    }
}

void succeed()
{
    lastErrorText().setLocalData(QString());
}

bool isNumber(const QVariant& value)
{
    return value.type() == QVariant::Int || value.type() == QVariant::UInt || value.type() == QVariant::LongLong;
}

/// The schema and attribute table of one call; both freed with the object.
class Entry
{
public:
    Entry(const char* schemaName, const DesktopSecrets::Attributes& attributes)
        : m_types(g_hash_table_new(g_str_hash, g_str_equal))
        , m_values(g_hash_table_new(g_str_hash, g_str_equal))
    {
        for (const auto& attribute : attributes) {
            m_texts.append(attribute.value.toString().toUtf8());
            const SecretSchemaAttributeType type
                = isNumber(attribute.value) ? SECRET_SCHEMA_ATTRIBUTE_INTEGER : SECRET_SCHEMA_ATTRIBUTE_STRING;
            g_hash_table_insert(m_types, const_cast<char*>(attribute.name.constData()), GINT_TO_POINTER(type));
            g_hash_table_insert(
                m_values, const_cast<char*>(attribute.name.constData()), const_cast<char*>(m_texts.last().constData()));
        }
        m_schema = secret_schema_newv(schemaName, SECRET_SCHEMA_NONE, m_types);
    }
    ~Entry()
    {
        secret_schema_unref(m_schema);
        g_hash_table_unref(m_values);
        g_hash_table_unref(m_types);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    const SecretSchema* schema() const { return m_schema; }
    GHashTable* values() const { return m_values; }

private:
    GHashTable* m_types;
    GHashTable* m_values;
    // The table points into the texts' buffers, which stay where they are as the list grows.
    QVector<QByteArray> m_texts;
    SecretSchema* m_schema = nullptr;
};

} // namespace

namespace DesktopSecrets {

bool store(const char* schema, const Attributes& attributes, const QString& label, const QString& secret)
{
    const Entry entry(schema, attributes);
    const QByteArray labelBytes = label.toUtf8();
    QByteArray secretBytes = secret.toUtf8();
    GError* error = nullptr;
    const gboolean stored = secret_password_storev_sync(entry.schema(), entry.values(), SECRET_COLLECTION_DEFAULT,
        labelBytes.constData(), secretBytes.constData(), nullptr, &error);
    secretBytes.fill('\0');
    if (!stored || error) {
        fail("store", error);
        return false;
    }
    succeed();
    return true;
}

Reading lookup(const char* schema, const Attributes& attributes)
{
    const Entry entry(schema, attributes);
    GError* error = nullptr;
    gchar* secret = secret_password_lookupv_sync(entry.schema(), entry.values(), nullptr, &error);
    if (error) {
        fail("lookup", error);
        return { Outcome::Failed, QString() };
    }
    succeed();
    if (!secret) {
        return { Outcome::Missing, QString() };
    }
    Reading reading { Outcome::Found, QString::fromUtf8(secret) };
    secret_password_free(secret);
    return reading;
}

bool clear(const char* schema, const Attributes& attributes)
{
    const Entry entry(schema, attributes);
    GError* error = nullptr;
    secret_password_clearv_sync(entry.schema(), entry.values(), nullptr, &error);
    if (error) {
        fail("clear", error);
        return false;
    }
    succeed();
    return true;
}

QString lastError()
{
    return lastErrorText().hasLocalData() ? lastErrorText().localData() : QString();
}

} // namespace DesktopSecrets
