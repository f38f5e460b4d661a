#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>

namespace AV {

/// Writes the RTCP feedback of a call's receiving video side: a receiver report with a
/// Generic NACK for lost packets, and Full Intra Requests for key frames. Used on the video
/// media thread only; the jitter buffer drives it through direct connections.
class RtcpEnpacker : public QObject
{
    Q_OBJECT

public:
    /// The interarrival jitter every report carries.
    static constexpr quint32 ReportedJitter = 8000;
    /// FIRs written with one command sequence number before the number moves on.
    static constexpr int FirRepeats = 10;

    explicit RtcpEnpacker(quint32 ssrc, QObject* parent = nullptr);

    void setCallerSsrc(quint32 ssrc) { m_callerSsrc = ssrc; }

    /// A 48-byte receiver report and NACK: @p lastSequence is the last packet the jitter
    /// buffer delivered, @p pid and @p blp the lost ones.
    void packNack(uint16_t lastSequence, uint16_t pid, uint16_t blp);
    /// A 20-byte FIR.
    void packFir();
    /// A key frame arrived: the next FIR asks with a new command sequence number.
    void keyframeReceived();

Q_SIGNALS:
    /// One RTCP datagram for the peer's RTCP port.
    void packed(const QByteArray& packet);

private:
    quint32 m_ssrc;
    quint32 m_callerSsrc = 0;
    bool m_keyframeReceived = false;
    quint8 m_firSequence = 0;
    quint8 m_firRepeats = 0;
};

} // namespace AV
