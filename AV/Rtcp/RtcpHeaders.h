#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace AV {

/// The common header of an RTCP packet: version, padding flag and sub-type (report count or
/// feedback message type) in the first byte as on the wire, the payload type, and the
/// length in 32-bit words minus one.
class RtcpHeader
{
public:
    enum PayloadType : quint8 {
        RR = 201, ///< receiver report
        RTPFB = 205, ///< transport-layer feedback (Generic NACK, FMT 1)
        PSFB = 206, ///< payload-specific feedback (PLI, FMT 1; FIR, FMT 4)
    };
    static constexpr int Size = 4;

    /// The neutral header: version 2, payload type 0, length 0.
    RtcpHeader() = default;
    /// Only the low five bits of @p subType are kept.
    RtcpHeader(quint8 subType, PayloadType payloadType, quint16 length);

    int version() const { return m_first >> 6; }
    bool hasPadding() const { return m_first & 0x20; }
    quint8 subType() const { return m_first & 0x1F; }
    quint8 payloadType() const { return m_payloadType; }
    quint16 length() const { return m_length; }
    /// The length of the whole packet in bytes.
    int sizeInBytes() const { return int(m_length) * 4 + 4; }

    QByteArray toByteArray() const;
    /// Reads the first 4 bytes; fewer give the neutral header and a warning.
    [[nodiscard]] static RtcpHeader fromByteArray(const QByteArray& data);

private:
    quint8 m_first = 0x80;
    quint8 m_payloadType = 0;
    quint16 m_length = 0;
};

/// An RTCP header followed by the SSRC of the packet's sender.
class RtcpReportHeader
{
public:
    static constexpr int Size = 8;

    RtcpReportHeader() = default;
    RtcpReportHeader(quint8 subType, RtcpHeader::PayloadType payloadType, quint16 length, quint32 ssrc);

    const RtcpHeader& header() const { return m_header; }
    quint32 ssrc() const { return m_ssrc; }

    QByteArray toByteArray() const;
    /// Needs 8 bytes; fewer give the neutral header with SSRC 0 and a warning.
    [[nodiscard]] static RtcpReportHeader fromByteArray(const QByteArray& data);

private:
    RtcpHeader m_header;
    quint32 m_ssrc = 0;
};

/// One reception report as the stack writes it: the reported source, the highest sequence
/// number received (no cycles) and the interarrival jitter; no loss figures and no sender
/// report times.
class RtcpReportBlock
{
public:
    static constexpr int Size = 24;

    RtcpReportBlock(quint32 ssrc, quint16 sequenceNumber, quint32 jitter);

    QByteArray toByteArray() const;

private:
    quint32 m_ssrc;
    quint16 m_sequenceNumber;
    quint32 m_jitter;
};

/// The part of every feedback message behind its RTCP header: the sender's and the media
/// source's SSRC.
class FbHeader
{
public:
    static constexpr int Size = 8;

    FbHeader() = default;
    FbHeader(quint32 ssrcSender, quint32 ssrcSource);

    quint32 ssrcSender() const { return m_ssrcSender; }
    quint32 ssrcSource() const { return m_ssrcSource; }

    QByteArray toByteArray() const;
    /// Needs 8 bytes; fewer give both SSRCs 0 and a warning.
    [[nodiscard]] static FbHeader fromByteArray(const QByteArray& data);

private:
    quint32 m_ssrcSender = 0;
    quint32 m_ssrcSource = 0;
};

/// One Generic NACK entry: a lost packet (PID) and a bitmask of the 16 after it (bit i set:
/// PID + i + 1 is lost too).
class NackHeader
{
public:
    static constexpr int Size = 4;

    NackHeader() = default;
    NackHeader(quint16 pid, quint16 blp);

    quint16 pid() const { return m_pid; }
    quint16 blp() const { return m_blp; }

    QByteArray toByteArray() const;
    /// Needs 4 bytes; fewer give PID 0 and BLP 0 and a warning.
    [[nodiscard]] static NackHeader fromByteArray(const QByteArray& data);

private:
    quint16 m_pid = 0;
    quint16 m_blp = 0;
};

/// One Full Intra Request entry: the media sender asked for a key frame and the command
/// sequence number; the three reserved bytes are kept as read.
class FirHeader
{
public:
    static constexpr int Size = 8;

    FirHeader() = default;
    FirHeader(quint32 ssrcRequester, quint8 sequenceNumber);

    quint32 ssrcRequester() const { return m_ssrcRequester; }
    quint8 sequenceNumber() const { return quint8(m_word >> 24); }

    QByteArray toByteArray() const;
    /// Needs 8 bytes; fewer give all zero and a warning.
    [[nodiscard]] static FirHeader fromByteArray(const QByteArray& data);

private:
    quint32 m_ssrcRequester = 0;
    /// Bytes 4 to 7: the sequence number and the reserved bytes.
    quint32 m_word = 0;
};

} // namespace AV
