/*
 * Proves a peer's address by the rate of packets heard from it and rations what may be sent to an
 * address not proven. Packets coming in add credit under a key made of the address alone;
 * ConsentGate asks for freshness first, then spends credit, then falls back to a timed probe. Keys
 * are built before the lock is taken, and times are read from one monotonic clock.
 */
#include "AV/Media/MediaConsent.h"

#include <QMutexLocker>

namespace AV {

MediaConsent::MediaConsent(qint64 freshMs)
    : m_freshMs(freshMs)
{
    m_clock.start();
}

QString MediaConsent::keyOf(const QHostAddress& address)
{
    // An IPv4 peer may be seen in its IPv4-mapped IPv6 form on a socket of both families.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

void MediaConsent::arm(const QHostAddress& address)
{
    if (address.isNull()) {
        return;
    }
    QMutexLocker locker(&m_lock);
    // Just the first arm() starts the count; a later one, or one after a proof, must not make the
    // silence look shorter.
    if (m_lastAny < 0) {
        m_lastAny = m_clock.elapsed();
    }
}

void MediaConsent::heard(const QHostAddress& address, qint64 bytes)
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    const qint64 now = m_clock.elapsed();
    Heard& heard = m_heard[key];
    // A 200-byte packet adds 400, a 40-byte one the minimum of 256, and the sum stops at 6000.
    heard.credit = qMin(heard.credit + qMax(2 * bytes, MinCreditBytes), MaxCreditBytes);
    heard.times[size_t(heard.next)] = now;
    heard.next = (heard.next + 1) % ProofPackets;
    heard.count = qMin(heard.count + 1, ProofPackets);
    // times[next] is now the oldest of the last ProofPackets.
    if (heard.count == ProofPackets && now - heard.times[size_t(heard.next)] <= ProofWindowMs) {
        heard.lastProven = now;
        m_lastAny = now;
    }
}

void MediaConsent::received(const QHostAddress& address, qint64 bytes)
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    Heard& heard = m_heard[key];
    heard.credit = qMin(heard.credit + qMax(2 * bytes, MinCreditBytes), MaxCreditBytes);
}

bool MediaConsent::spend(const QHostAddress& address, qint64 bytes)
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    const auto found = m_heard.find(key);
    if (found == m_heard.end() || found->credit < bytes) {
        return false;
    }
    found->credit -= bytes;
    return true;
}

bool MediaConsent::isFresh(const QHostAddress& address) const
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    const auto found = m_heard.constFind(key);
    return found != m_heard.constEnd() && found->lastProven >= 0 && m_clock.elapsed() - found->lastProven < m_freshMs;
}

qint64 MediaConsent::msSinceHeard() const
{
    QMutexLocker locker(&m_lock);
    return m_lastAny < 0 ? -1 : m_clock.elapsed() - m_lastAny;
}

bool ConsentGate::allows(MediaConsent& consent, const QHostAddress& address, qint64 bytes)
{
    // Freshness is asked first so that a proven stream uses up no credit.
    m_wasFresh = consent.isFresh(address);
    if (m_wasFresh || consent.spend(address, bytes)) {
        return true;
    }
    if (m_lastProbe.isValid() && m_lastProbe.elapsed() < MediaConsent::ProbeIntervalMs) {
        return false;
    }
    m_lastProbe.start();
    return true;
}

} // namespace AV
