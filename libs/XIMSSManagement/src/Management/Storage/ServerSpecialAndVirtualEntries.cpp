/*
 * Tells by name whether a storage entry is virtual or special, using fixed lists filled once in
 * the constructor. Callers share one instance, made on first use, and its queries run one at a
 * time under a mutex.
 */
#include "Storage/ServerSpecialAndVirtualEntries.h"

#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <QMutexLocker>

#include <atomic>

namespace Kestrune::Storage {

namespace {

// The match is a case-sensitive comparison of leading characters and does not look for a "/" after
// the prefix: "private/logs" matches "private/logs/a" and "private/logs2" alike.
bool startsWithAny(const QString& name, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (name.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

bool warnIfEmpty(const QString& name)
{
    if (!name.isEmpty()) {
        return false;
    }
    KLOG_WARNING(
        Kestrune::LoggerRegistry::instance()->defaultLogger(), "Input argument '{}' is null or empty!", "name");
    return true;
}

} // namespace

ServerSpecialAndVirtualEntries::ServerSpecialAndVirtualEntries()
    : m_virtualPrefixes({ QStringLiteral("pubcal"), QStringLiteral("$DomainSkins"), QStringLiteral("$ServerSkins"),
        QStringLiteral("$ClusterSkins"), QStringLiteral("$DomainPBXApp"), QStringLiteral("$ServerPBXApp"),
        QStringLiteral("$ClusterPBXApp") })
    , m_virtualNames({ QStringLiteral("index.wssp"), QStringLiteral("freebusy.wssp") })
    , m_specialPrefixes({ QStringLiteral("private/IM"), QStringLiteral("private/logs"),
          QStringLiteral("private/chatlogs"), QStringLiteral("private/index"), QStringLiteral("private/settings") })
{
}

ServerSpecialAndVirtualEntries* ServerSpecialAndVirtualEntries::instance()
{
    static std::atomic<ServerSpecialAndVirtualEntries*> single { nullptr };
    static QMutex creation;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. The second load may be relaxed, since the mutex already orders it.
    // The object is never deleted, so the pointer stays valid until the program ends.
    ServerSpecialAndVirtualEntries* found = single.load(std::memory_order_acquire);
    if (!found) {
        QMutexLocker locker(&creation);
        found = single.load(std::memory_order_relaxed);
        if (!found) {
            found = new ServerSpecialAndVirtualEntries();
            single.store(found, std::memory_order_release);
        }
    }
    return found;
}

bool ServerSpecialAndVirtualEntries::isVirtual(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    if (warnIfEmpty(name)) {
        return false;
    }
    // The second list is compared with the whole name: "index.wssp" is virtual, "docs/index.wssp"
    // is not.
    return startsWithAny(name, m_virtualPrefixes) || m_virtualNames.contains(name);
}

bool ServerSpecialAndVirtualEntries::isSpecial(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    // An empty name is logged and counts as not special, just as isVirtual() treats it.
    if (warnIfEmpty(name)) {
        return false;
    }
    return startsWithAny(name, m_specialPrefixes);
}

} // namespace Kestrune::Storage
