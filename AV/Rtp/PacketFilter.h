#pragma once

#include <QtGlobal>

namespace AV {

/// The last delivered packet with the media stack's ordering rule: a packet is old unless
/// it is newer than the last one (secondMore()). Unset, nothing is old.
class PacketFilter
{
public:
    bool isOldPacket(quint16 sequenceNumber, quint32 timestamp) const;
    void setValues(quint16 sequenceNumber, quint32 timestamp);
    quint16 sequence() const { return m_sequence; }
    quint32 timestamp() const { return m_timestamp; }
    bool isUnset() const { return m_unset; }

    /// Whether packet B is newer than packet A: B succeeds A, or B's timestamp is ahead
    /// (across the wrap too), or, within one timestamp, B's sequence number is 1 to 349
    /// ahead of A's.
    static bool secondMore(quint16 sequenceA, quint32 timestampA, quint16 sequenceB, quint32 timestampB);

private:
    quint16 m_sequence = 0;
    quint32 m_timestamp = 0;
    bool m_unset = true;
};

} // namespace AV
