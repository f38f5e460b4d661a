// libsecret's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Agent/Connection/DesktopSecrets.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QThreadStorage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

// A store that once let a call run past its time (a keyring that never answers, an unlock prompt
// nobody can see) is not asked again in this run: every later call fails at once, so a sign-in
// waits for it once at most.
std::atomic<bool> unanswered { false };
const char* const UnansweredText = "the secret store did not answer in time";

std::chrono::milliseconds callTimeout()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("MAERLUNE_SECRET_SERVICE_TIMEOUT_MS", &ok);
    return std::chrono::milliseconds(ok && configured > 0 ? configured : 10000);
}

/// The cancellable of one call, cancelled from a watch thread once the call's time is up.
class Deadline
{
public:
    Deadline()
        : m_cancellable(g_cancellable_new())
        , m_watch([this, limit = callTimeout()]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_ended.wait_for(lock, limit, [this]() { return m_done; })) {
                m_expired = true;
                g_cancellable_cancel(m_cancellable);
            }
        })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return m_cancellable; }
    /// Whether the call was cancelled for its time; then the store counts as unanswered.
    bool expired()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_expired) {
            unanswered = true;
        }
        return m_expired;
    }

private:
    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_expired = false;
    std::thread m_watch;
};

/// Fails the call at once when the store did not answer before.
bool skipUnanswered(const char* operation)
{
    if (!unanswered) {
        return false;
    }
    fail(operation, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, UnansweredText));
    return true;
}

/// Records the failure of a call; one cancelled for its time says so.
void failCall(const char* operation, GError* error, Deadline& deadline)
{
    if (deadline.expired()) {
        if (error) {
            g_error_free(error);
        }
        error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, UnansweredText);
    }
    fail(operation, error);
}

/// The connection made ahead by prepare(): a lookup that matches nothing, on a thread of its own.
class Preparation
{
public:
    ~Preparation() { await(); }

    void start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started) {
            return;
        }
        m_started = true;
        m_thread = std::thread(&Preparation::connect);
    }
    /// Returns once the connection is made (or failed); at once when none was started.
    void await()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    static void connect()
    {
        if (unanswered) {
            return;
        }
        // A schema of no entry, no attributes: the store searches and finds nothing, it asks
        // for no unlocking. Its failure is not recorded; the call that follows meets it again.
        GHashTable* types = g_hash_table_new(g_str_hash, g_str_equal);
        GHashTable* values = g_hash_table_new(g_str_hash, g_str_equal);
        SecretSchema* schema = secret_schema_newv("org.maerlune.Connection", SECRET_SCHEMA_NONE, types);
        GError* error = nullptr;
        {
            Deadline deadline;
            gchar* secret = secret_password_lookupv_sync(schema, values, deadline.cancellable(), &error);
            if (secret) {
                secret_password_free(secret);
            }
            // A connection that ran out of time marks the store unanswered, as a call does.
            static_cast<void>(deadline.expired());
        }
        if (error) {
            g_error_free(error);
        }
        secret_schema_unref(schema);
        g_hash_table_unref(values);
        g_hash_table_unref(types);
    }

    std::mutex m_mutex;
    bool m_started = false;
    std::thread m_thread;
};

Preparation& preparation()
{
    static Preparation instance;
    return instance;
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

void prepare()
{
    preparation().start();
}

bool store(const char* schema, const Attributes& attributes, const QString& label, const QString& secret)
{
    preparation().await();
    if (skipUnanswered("store")) {
        return false;
    }
    const Entry entry(schema, attributes);
    const QByteArray labelBytes = label.toUtf8();
    QByteArray secretBytes = secret.toUtf8();
    GError* error = nullptr;
    Deadline deadline;
    const gboolean stored = secret_password_storev_sync(entry.schema(), entry.values(), SECRET_COLLECTION_DEFAULT,
        labelBytes.constData(), secretBytes.constData(), deadline.cancellable(), &error);
    secretBytes.fill('\0');
    if (!stored || error) {
        failCall("store", error, deadline);
        return false;
    }
    succeed();
    return true;
}

Reading lookup(const char* schema, const Attributes& attributes)
{
    preparation().await();
    if (skipUnanswered("lookup")) {
        return { Outcome::Failed, QString() };
    }
    const Entry entry(schema, attributes);
    GError* error = nullptr;
    Deadline deadline;
    gchar* secret = secret_password_lookupv_sync(entry.schema(), entry.values(), deadline.cancellable(), &error);
    if (error || deadline.expired()) {
        failCall("lookup", error, deadline);
        if (secret) {
            secret_password_free(secret);
        }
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
    preparation().await();
    if (skipUnanswered("clear")) {
        return false;
    }
    const Entry entry(schema, attributes);
    GError* error = nullptr;
    Deadline deadline;
    secret_password_clearv_sync(entry.schema(), entry.values(), deadline.cancellable(), &error);
    if (error) {
        failCall("clear", error, deadline);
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
