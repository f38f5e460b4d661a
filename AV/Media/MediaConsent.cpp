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
    if (m_lastAny < 0) {
        m_lastAny = m_clock.elapsed();
    }
}

void MediaConsent::heard(const QHostAddress& address)
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    const qint64 now = m_clock.elapsed();
    m_lastHeard.insert(key, now);
    m_lastAny = now;
}

bool MediaConsent::isFresh(const QHostAddress& address) const
{
    const QString key = keyOf(address);
    QMutexLocker locker(&m_lock);
    const auto found = m_lastHeard.constFind(key);
    return found != m_lastHeard.constEnd() && m_clock.elapsed() - *found < m_freshMs;
}

qint64 MediaConsent::msSinceHeard() const
{
    QMutexLocker locker(&m_lock);
    return m_lastAny < 0 ? -1 : m_clock.elapsed() - m_lastAny;
}

bool ConsentGate::allows(const MediaConsent& consent, const QHostAddress& address)
{
    m_wasFresh = consent.isFresh(address);
    if (m_wasFresh) {
        return true;
    }
    if (m_lastProbe.isValid() && m_lastProbe.elapsed() < MediaConsent::ProbeIntervalMs) {
        return false;
    }
    m_lastProbe.start();
    return true;
}

} // namespace AV
