#pragma once

#include "AV/Rtp/PacketFilter.h"
#include "AV/Rtp/RtpHeader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>

#include <cstdint>

namespace AV {

/// Puts a call's incoming video RTP packets in order and delivers them one sequence number
/// after the other, from a key frame on: duplicates and stale packets are dropped, gaps are
/// asked for again (a NACK at most every 125 ms) and a stream that cannot be repaired starts
/// over with a key-frame request once MaxPackets wait. Used on the video media thread only.
class JitterBuffer : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxPackets = 350;
    static constexpr int NackIntervalMs = 125;

    explicit JitterBuffer(QObject* parent = nullptr);

    void insert(const QByteArray& packet);
    /// Starts over: waits for a key frame and asks for one.
    void reset();

Q_SIGNALS:
    void packetReady(const QByteArray& packet);
    /// A resend of @p pid and the missing ones of the 16 after it (bits of @p blp); @p lustPid
    /// is the last delivered sequence number.
    void packetRequest(uint16_t lustPid, uint16_t pid, uint16_t blp);
    void keyFrameRequest();
    void keyframeReceived();
    void callerSsrcChanged(uint32_t callerSsrc);

private:
    /// The list index for a new packet, or -1 (old or a duplicate).
    int placeOf(const RtpHeader& header) const;
    bool buildNack(quint16& pid, quint16& blp) const;
    void deliverStep();

    quint32 m_lastSsrc = 0;
    PacketFilter m_filter;
    bool m_waitingForKeyFrame = true;
    QList<QPair<RtpHeader, QByteArray>> m_packets;
    QElapsedTimer m_nackTimer;
};

} // namespace AV
