#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

namespace AV {

/// The fixed header of an RTP packet: version, padding and extension flags and the CSRC
/// count in the first byte as on the wire, the marker and payload type, sequence number,
/// timestamp, SSRC, and the CSRC list (filled only by the reader).
class RtpHeader
{
public:
    /// The neutral header: version 2, everything else 0.
    RtpHeader() = default;
    /// A header the stack sends: version 2, no padding, extension or CSRC. @p payloadType
    /// must be 0 to 127; only its low seven bits are used.
    RtpHeader(bool marker, int payloadType, quint16 sequenceNumber, quint32 timestamp, quint32 ssrc);

    int version() const { return m_first >> 6; }
    bool hasPadding() const { return m_first & 0x20; }
    bool hasExtension() const { return m_first & 0x10; }
    int csrcCount() const { return m_first & 0x0F; }
    bool isMarked() const { return m_second & 0x80; }
    int payloadType() const { return m_second & 0x7F; }
    quint16 sequenceNumber() const { return m_sequenceNumber; }
    quint32 timestamp() const { return m_timestamp; }
    quint32 ssrc() const { return m_ssrc; }
    QVector<quint32> csrc() const { return m_csrc; }
    /// 12 bytes and 4 per announced CSRC, also when the datagram held fewer.
    int size() const { return 12 + 4 * csrcCount(); }

    /// The 12 bytes of the header (the CSRC list is never written).
    QByteArray toByteArray() const;
    /// Reads the header at the start of @p datagram; the neutral header for 11 bytes or
    /// fewer. CSRC words past the end of the datagram are not read; padding and extensions
    /// are not interpreted.
    [[nodiscard]] static RtpHeader fromByteArray(const QByteArray& datagram);

    bool operator==(const RtpHeader& other) const;
    bool operator!=(const RtpHeader& other) const { return !(*this == other); }

private:
    quint8 m_first = 0x80;
    quint8 m_second = 0;
    quint16 m_sequenceNumber = 0;
    quint32 m_timestamp = 0;
    quint32 m_ssrc = 0;
    QVector<quint32> m_csrc;
};

} // namespace AV
