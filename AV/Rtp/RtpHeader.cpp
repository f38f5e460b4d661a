/*
 * Converts an RTP header between its fields and big-endian wire bytes, whatever the host's byte
 * order. Reading keeps the announced CSRC count even when the list is cut off, so size() can
 * exceed the datagram and callers must compare the two before taking the payload.
 */
#include "AV/Rtp/RtpHeader.h"

#include <QtEndian>

namespace AV {

RtpHeader::RtpHeader(bool marker, int payloadType, quint16 sequenceNumber, quint32 timestamp, quint32 ssrc)
    : m_second(static_cast<quint8>((marker ? 0x80 : 0) | (payloadType & 0x7F)))
    , m_sequenceNumber(sequenceNumber)
    , m_timestamp(timestamp)
    , m_ssrc(ssrc)
{
}

QByteArray RtpHeader::toByteArray() const
{
    QByteArray bytes(12, '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    // The constant announces no CSRC words, which matches the 12 bytes written even when m_first
    // was read from a datagram that had some.
    out[0] = 0x80;
    out[1] = m_second;
    qToBigEndian(m_sequenceNumber, out + 2);
    qToBigEndian(m_timestamp, out + 4);
    qToBigEndian(m_ssrc, out + 8);
    return bytes;
}

RtpHeader RtpHeader::fromByteArray(const QByteArray& datagram)
{
    RtpHeader header;
    if (datagram.size() < 12) {
        return header;
    }
    const auto* in = reinterpret_cast<const uchar*>(datagram.constData());
    header.m_first = in[0];
    header.m_second = in[1];
    header.m_sequenceNumber = qFromBigEndian<quint16>(in + 2);
    header.m_timestamp = qFromBigEndian<quint32>(in + 4);
    header.m_ssrc = qFromBigEndian<quint32>(in + 8);
    const int count = header.csrcCount();
    // With a count of 2 in 18 bytes, the first word ends at 16 and is read; the second would end
    // at 20 and is not.
    for (int i = 0; i < count && 12 + 4 * (i + 1) <= datagram.size(); ++i) {
        header.m_csrc.append(qFromBigEndian<quint32>(in + 12 + 4 * i));
    }
    return header;
}

bool RtpHeader::operator==(const RtpHeader& other) const
{
    return m_first == other.m_first && m_second == other.m_second && m_sequenceNumber == other.m_sequenceNumber
        && m_timestamp == other.m_timestamp && m_ssrc == other.m_ssrc && m_csrc == other.m_csrc;
}

} // namespace AV
