/*
 * Orders RTP packets against the last one the caller recorded through setValues(), where a direct
 * successor or a timestamp ahead settles the matter before sequence numbers are compared.
 */
#include "AV/Rtp/PacketFilter.h"

namespace AV {

bool PacketFilter::isOldPacket(quint16 sequenceNumber, quint32 timestamp) const
{
    return !m_unset && !secondMore(m_sequence, m_timestamp, sequenceNumber, timestamp);
}

void PacketFilter::setValues(quint16 sequenceNumber, quint32 timestamp)
{
    m_sequence = sequenceNumber;
    m_timestamp = timestamp;
    m_unset = false;
}

bool PacketFilter::secondMore(quint16 sequenceA, quint32 timestampA, quint16 sequenceB, quint32 timestampB)
{
    if (quint16(sequenceA + 1) == sequenceB || timestampA < timestampB) {
        return true;
    }
    if (timestampA != timestampB) {
        // From 0xFFFFFFF0 to 0x10 the difference wraps to 0xFFFFFFE0, so B counts as ahead.
        return quint32(timestampA - timestampB) >= 0x80000000u;
    }
    return int(sequenceA) < int(sequenceB) && int(sequenceB) <= int(sequenceA) + 349;
}

} // namespace AV
