#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

/// The desktop's secret store (the session's Secret Service), reached through libsecret.
///
/// An entry is found by its schema name and its attributes. Every call talks to the store
/// synchronously, on any thread, and gives up after 10 seconds (MAERLUNE_SECRET_SERVICE_TIMEOUT_MS
/// in milliseconds): a store that let a call run out is not asked again in this run, every later
/// call fails at once. A failure is logged (never with the secret) and returned;
/// the same failure again on the same thread is logged once, and its text stays in
/// lastError(). Without a running store (no session bus, no keyring) every call fails.
namespace DesktopSecrets {

/// One attribute of an entry: a number is kept as an integer attribute, anything else as text.
struct Attribute
{
    QByteArray name;
    QVariant value;
};
using Attributes = QVector<Attribute>;

enum class Outcome { Found, Missing, Failed };

struct Reading
{
    Outcome outcome = Outcome::Missing;
    /// The secret when Found; a null string otherwise.
    QString secret;
};

/// Connects to the store on a worker thread, so that the first call finds the connection made
/// (the session bus, the service and its encrypted session take several milliseconds). Every
/// call waits until it is done; it reads nothing, logs nothing and changes no call's result, but
/// a store that does not answer it in time counts as unanswered, as a call's would. Once per run.
void prepare();
/// Stores (or replaces) the secret of the entry in the default collection.
[[nodiscard]] bool store(const char* schema, const Attributes& attributes, const QString& label, const QString& secret);
/// The secret of the entry.
[[nodiscard]] Reading lookup(const char* schema, const Attributes& attributes);
/// Removes the entries that match; true also when there was none.
bool clear(const char* schema, const Attributes& attributes);
/// The text of the last failure of the calling thread.
QString lastError();

} // namespace DesktopSecrets
