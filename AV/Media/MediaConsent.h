#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMutex>

namespace AV {

/// Whether the peer of a call shows that it is at the address the call's media go to.
///
/// Media go out only while the peer answers: every packet accepted from the peer counts for
/// its address (heard()) for FreshMs. An address the media start sending to (arm()) is not
/// fresh until it has been heard: a description may name any address, and what goes there
/// before an answer comes is no more than one probe a ProbeIntervalMs (ConsentGate), which
/// carries silence, never the microphone or the camera; the same holds once nothing has come
/// from an address for FreshMs. So a peer that only lagged, or waits for a first packet to
/// open its way back, still gets one, and a third party named as the peer gets no stream.
///
/// One object serves the audio and the video of a call (each on a media thread of its own)
/// and the session on the GUI thread: every member takes the object's lock, and nothing is
/// called under it.
class MediaConsent
{
public:
    /// How long sending goes on after the last packet heard.
    static constexpr qint64 FreshMs = 5000;
    /// At most one packet this often to an address that is not fresh.
    static constexpr qint64 ProbeIntervalMs = 1000;

    explicit MediaConsent(qint64 freshMs = FreshMs);

    /// The media start sending to @p address: the time without an answer counts from the
    /// first arm() (msSinceHeard()); the address is not fresh until heard().
    void arm(const QHostAddress& address);
    /// A packet of the peer's arrived from @p address.
    void heard(const QHostAddress& address);
    /// Whether every packet may go to @p address now.
    bool isFresh(const QHostAddress& address) const;
    /// Milliseconds since the last packet from any address (or the first arm()); -1 before
    /// the first arm() or heard().
    qint64 msSinceHeard() const;
    qint64 freshMs() const { return m_freshMs; }

private:
    static QString keyOf(const QHostAddress& address);

    mutable QMutex m_lock;
    QElapsedTimer m_clock;
    const qint64 m_freshMs;
    /// The time of the last packet of each address heard, on m_clock.
    QHash<QString, qint64> m_lastHeard;
    qint64 m_lastAny = -1;
};

/// The send side of one socket: lets a packet through while its address is fresh, and one
/// probe a MediaConsent::ProbeIntervalMs while it is not. Used on the socket's thread only.
class ConsentGate
{
public:
    bool allows(const MediaConsent& consent, const QHostAddress& address);
    /// Whether the last allows() let a packet through on a fresh address (for the log of a
    /// change); false before the first, as nothing was sent in full then.
    bool wasFresh() const { return m_wasFresh; }

private:
    QElapsedTimer m_lastProbe;
    bool m_wasFresh = false;
};

} // namespace AV
