/*
 * Converts the RTCP header classes to and from their big-endian wire bytes. Each toByteArray()
 * returns exactly Size bytes, so a datagram is built by appending the results. Each
 * fromByteArray() checks the length before it reads and ignores bytes behind Size, which lets
 * callers pass the rest of a packet. A default object returned for short input looks like real
 * zeros, so a caller that must tell them apart checks the size itself.
 */
#include "AV/Rtcp/RtcpHeaders.h"

#include <QDebug>
#include <QtEndian>

namespace AV {

namespace {

const uchar* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

// data() detaches a shared array, so writes do not reach other copies. The pointer holds only
// until the array is resized.
uchar* bytesOf(QByteArray& data)
{
    return reinterpret_cast<uchar*>(data.data());
}

} // namespace

// 0x80 puts version 2 in the top two bits with padding off, and the mask keeps a large sub-type
// out of them: 4 gives 0x84, while 0x21 is cut to 1 and gives 0x81.
RtcpHeader::RtcpHeader(quint8 subType, PayloadType payloadType, quint16 length)
    : m_first(quint8(0x80 | (subType & 0x1F)))
    , m_payloadType(payloadType)
    , m_length(length)
{
}

QByteArray RtcpHeader::toByteArray() const
{
    QByteArray bytes(Size, '\0');
    uchar* out = bytesOf(bytes);
    out[0] = m_first;
    out[1] = m_payloadType;
    qToBigEndian(m_length, out + 2);
    return bytes;
}

RtcpHeader RtcpHeader::fromByteArray(const QByteArray& data)
{
    RtcpHeader header;
    if (data.size() < Size) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTCP header!";
        return header;
    }
    const uchar* in = bytesOf(data);
    // Stored whole, so version() and hasPadding() report what the packet said.
    header.m_first = in[0];
    header.m_payloadType = in[1];
    header.m_length = qFromBigEndian<quint16>(in + 2);
    return header;
}

RtcpReportHeader::RtcpReportHeader(quint8 subType, RtcpHeader::PayloadType payloadType, quint16 length, quint32 ssrc)
    : m_header(subType, payloadType, length)
    , m_ssrc(ssrc)
{
}

QByteArray RtcpReportHeader::toByteArray() const
{
    QByteArray bytes = m_header.toByteArray();
    // resize() leaves the four new bytes unset; the SSRC written next covers all of them.
    bytes.resize(Size);
    qToBigEndian(m_ssrc, bytesOf(bytes) + RtcpHeader::Size);
    return bytes;
}

RtcpReportHeader RtcpReportHeader::fromByteArray(const QByteArray& data)
{
    RtcpReportHeader header;
    if (data.size() < Size) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTCP report header!";
        return header;
    }
    header.m_header = RtcpHeader::fromByteArray(data);
    header.m_ssrc = qFromBigEndian<quint32>(bytesOf(data) + RtcpHeader::Size);
    return header;
}

RtcpReportBlock::RtcpReportBlock(quint32 ssrc, quint16 sequenceNumber, quint32 jitter)
    : m_ssrc(ssrc)
    , m_sequenceNumber(sequenceNumber)
    , m_jitter(jitter)
{
}

QByteArray RtcpReportBlock::toByteArray() const
{
    // The zero fill is the final value of the fields not written below: bytes 4 to 9 (loss figures
    // and sequence cycles) and 16 to 23 (sender report times).
    QByteArray bytes(Size, '\0');
    uchar* out = bytesOf(bytes);
    qToBigEndian(m_ssrc, out);
    qToBigEndian(m_sequenceNumber, out + 10);
    qToBigEndian(m_jitter, out + 12);
    return bytes;
}

FbHeader::FbHeader(quint32 ssrcSender, quint32 ssrcSource)
    : m_ssrcSender(ssrcSender)
    , m_ssrcSource(ssrcSource)
{
}

QByteArray FbHeader::toByteArray() const
{
    QByteArray bytes(Size, '\0');
    qToBigEndian(m_ssrcSender, bytesOf(bytes));
    qToBigEndian(m_ssrcSource, bytesOf(bytes) + 4);
    return bytes;
}

FbHeader FbHeader::fromByteArray(const QByteArray& data)
{
    if (data.size() < Size) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTCP-FB packet!";
        return FbHeader();
    }
    return FbHeader(qFromBigEndian<quint32>(bytesOf(data)), qFromBigEndian<quint32>(bytesOf(data) + 4));
}

NackHeader::NackHeader(quint16 pid, quint16 blp)
    : m_pid(pid)
    , m_blp(blp)
{
}

QByteArray NackHeader::toByteArray() const
{
    QByteArray bytes(Size, '\0');
    qToBigEndian(m_pid, bytesOf(bytes));
    qToBigEndian(m_blp, bytesOf(bytes) + 2);
    return bytes;
}

NackHeader NackHeader::fromByteArray(const QByteArray& data)
{
    if (data.size() < Size) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTCP-FB-NACK entry!";
        return NackHeader();
    }
    return NackHeader(qFromBigEndian<quint16>(bytesOf(data)), qFromBigEndian<quint16>(bytesOf(data) + 2));
}

// The cast comes before the shift because a quint8 is promoted to int, where 128 << 24 would
// overflow. Number 3 becomes 0x03000000, so it goes out as byte 4, ahead of three zero bytes.
FirHeader::FirHeader(quint32 ssrcRequester, quint8 sequenceNumber)
    : m_ssrcRequester(ssrcRequester)
    , m_word(quint32(sequenceNumber) << 24)
{
}

QByteArray FirHeader::toByteArray() const
{
    QByteArray bytes(Size, '\0');
    qToBigEndian(m_ssrcRequester, bytesOf(bytes));
    qToBigEndian(m_word, bytesOf(bytes) + 4);
    return bytes;
}

FirHeader FirHeader::fromByteArray(const QByteArray& data)
{
    FirHeader header;
    if (data.size() < Size) {
        qWarning() << "Input data '"
                   << "data"
                   << "' is less than RTCP-FB-FIR packet!";
        return header;
    }
    header.m_ssrcRequester = qFromBigEndian<quint32>(bytesOf(data));
    header.m_word = qFromBigEndian<quint32>(bytesOf(data) + 4);
    return header;
}

} // namespace AV
