#include "AV/Media/PeerSource.h"

#include <QDebug>

namespace AV {

PeerSource::PeerSource(const QString& kind)
    : m_kind(kind)
{
    m_clock.start();
}

void PeerSource::restart(quint16 signalledPort, bool sameHost)
{
    if (sameHost) {
        m_previousPort = m_currentPort;
    } else {
        m_peerSsrc.reset(); // another peer host: its stream is learned anew
        m_previousPort = 0;
    }
    m_currentPort = signalledPort;
    m_signalledPort = signalledPort;
    m_lastFromSignalledMs = -1;
    // The port the stream was at gets its time to speak again before one elsewhere is taken,
    // and so does the negotiated port before a first stream from elsewhere.
    m_startMs = m_clock.elapsed();
    m_lastFromCurrentMs = m_startMs;
}

bool PeerSource::accepts(quint16 port, quint32 ssrc)
{
    const qint64 now = m_clock.elapsed();
    if (m_signalledPort != 0 && port == m_signalledPort) {
        // The port the description names: whatever the stream, it is the peer's.
        if (m_currentPort != port) {
            qInfo().noquote() << "The peer's" << m_kind << "stream comes from its negotiated port" << port;
        }
        m_peerSsrc = ssrc;
        m_lastFromSignalledMs = now;
        m_lastFromCurrentMs = now;
        m_currentPort = port;
        return true;
    }
    if (m_lastFromSignalledMs >= 0 && now - m_lastFromSignalledMs < QuietMs) {
        return false; // the negotiated port speaks: no other is heard
    }
    if (!m_peerSsrc && m_signalledPort != 0 && now - m_startMs < QuietMs) {
        // The peer's first packets come from the negotiated port: a sender on its host that
        // is quicker (one that sprays the call's ports) is not taken for it.
        return false;
    }
    if (!m_peerSsrc || port == m_currentPort || (port == m_previousPort && port != 0)) {
        // The first stream of the peer, or the port it is known at (a new stream there is the
        // peer's own after a renegotiation).
        m_peerSsrc = ssrc;
        m_lastFromCurrentMs = now;
        m_currentPort = port;
        return true;
    }
    if (ssrc != *m_peerSsrc) {
        return false; // another sender on the peer's host: neither heard nor followed
    }
    if (m_lastFromCurrentMs >= 0 && now - m_lastFromCurrentMs < QuietMs) {
        return false; // the stream still comes from where it is: a copy elsewhere is not followed
    }
    qInfo().noquote() << "The peer's" << m_kind << "stream moved to port" << port;
    m_lastFromCurrentMs = now;
    m_currentPort = port;
    return true;
}

} // namespace AV
