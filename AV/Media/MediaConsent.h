#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMutex>

#include <array>

namespace AV {

/// Whether the peer of a call shows that it is at the address the call's media go to.
///
/// Media go out only while the peer answers. An answer is a stream, not a datagram: an address
/// is proven when ProofPackets accepted packets (heard()) came from it within ProofWindowMs,
/// as a stream of audio or video does, and it stays fresh for FreshMs after the last time it
/// was proven. An address the media start sending to (arm()) is not fresh until then: a
/// description may name any address, and one that forges the peer's source now and then
/// proves nothing; what goes there meanwhile is no more than one probe a ProbeIntervalMs and a
/// packet of about the size of each that came from it (ConsentGate: so two ends that wait for
/// each other prove each other within moments, and a forged source gets back about what it
/// sent), which carry
/// silence, never the microphone or the camera; the same holds once it has not been proven for
/// FreshMs. So a peer that only lagged, or waits for a first
/// packet to open its way back, still gets one, and a third party named as the peer, or one
/// that answers in its name with a datagram every few seconds, gets no stream.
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
    /// The packets that prove an address when they come within ProofWindowMs: a stream's
    /// rate (the audio of a call sends 50 a second, its silence without a microphone four, its
    /// camera more), never a datagram now and then.
    static constexpr int ProofPackets = 6;
    static constexpr qint64 ProofWindowMs = 1500;
    /// What one packet from an unproven address pays for: twice its bytes, at least this many
    /// (an answer of the same kind, silence say, may be a little longer than what it answers).
    static constexpr qint64 MinCreditBytes = 256;
    /// The most an unproven address can have sent that is not yet answered.
    static constexpr qint64 MaxCreditBytes = 6000;

    explicit MediaConsent(qint64 freshMs = FreshMs);

    /// The media start sending to @p address: the time without an answer counts from the
    /// first arm() (msSinceHeard()); the address is not fresh until heard().
    void arm(const QHostAddress& address);
    /// A packet of the peer's stream (@p bytes long) arrived from @p address.
    void heard(const QHostAddress& address, qint64 bytes = 0);
    /// A packet of the peer's that is no stream (an empty packet that opens a path) arrived:
    /// it proves nothing but may be answered.
    void received(const QHostAddress& address, qint64 bytes);
    /// Takes @p bytes from what came from @p address and was not yet answered; false (and
    /// nothing taken) when less is left.
    bool spend(const QHostAddress& address, qint64 bytes);
    /// Whether every packet may go to @p address now: it was proven within FreshMs.
    bool isFresh(const QHostAddress& address) const;
    /// Milliseconds since an address was last proven (or since the first arm()); -1 before
    /// the first arm() or proof.
    qint64 msSinceHeard() const;
    qint64 freshMs() const { return m_freshMs; }

private:
    static QString keyOf(const QHostAddress& address);

    mutable QMutex m_lock;
    QElapsedTimer m_clock;
    const qint64 m_freshMs;
    struct Heard
    {
        /// The times of the last ProofPackets packets, on m_clock, as a ring from next.
        std::array<qint64, ProofPackets> times {};
        int count = 0;
        int next = 0;
        qint64 lastProven = -1;
        qint64 credit = 0;
    };
    QHash<QString, Heard> m_heard;
    qint64 m_lastAny = -1;
};

/// The send side of one socket: lets a packet through while its address is fresh; while it is
/// not, one probe a MediaConsent::ProbeIntervalMs and what the bytes that came from there pay
/// for (MediaConsent::spend()). Used on the socket's thread only.
class ConsentGate
{
public:
    /// Whether a packet of @p bytes may go to @p address now.
    bool allows(MediaConsent& consent, const QHostAddress& address, qint64 bytes);
    /// Whether the last allows() let a packet through on a fresh address (for the log of a
    /// change); false before the first, as nothing was sent in full then.
    bool wasFresh() const { return m_wasFresh; }

private:
    QElapsedTimer m_lastProbe;
    bool m_wasFresh = false;
};

} // namespace AV
