/*
 * Splits an encoded frame into RTP packets that share one timestamp, while the sequence number
 * rises by one per packet. The timestamp advances before the first packet is built, so the
 * constructor's value is a base and not the first stamp sent. Both counters are unsigned and wrap.
 */
#include "AV/Rtp/RtpEnpacker.h"

#include "AV/Rtp/RtpHeader.h"
#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

#include <cmath>

namespace AV {

RtpEnpacker::RtpEnpacker(
    quint32 ssrc, quint16 sequenceNumber, quint32 timestamp, const CodecValues& payloadTypes, QObject* parent)
    : QObject(parent)
    , m_payloadTypes(payloadTypes)
    , m_sequenceNumber(sequenceNumber)
    , m_timestamp(timestamp)
    , m_ssrc(ssrc)
{
}

quint32 RtpEnpacker::timestampStep(Codec::Type type, unsigned duration)
{
    const unsigned rate = unsigned(clockRate(type));
    if (duration == 0) {
        return rate;
    }
    if (duration > 1000) {
        return quint32(quint64(rate) * duration / 1000);
    }
    // The duration is 1 to 1000 here, so the divisor is at least 1: 20 ms at 48000 Hz gives 48000
    // / 50 = 960.
    return rate / (1000 / duration);
}

void RtpEnpacker::pack(Codec::Type type, unsigned duration, const QByteArray& data)
{
    const bool video = isVideo(type);
    // Video gives up one byte of the limit to the VP8 descriptor.
    const int largest = video ? MaxPayload - 1 : MaxPayload;
    m_timestamp += timestampStep(type, duration);
    const int payloadType = m_payloadTypes.value(type, 0);

    if (data.isEmpty()) {
        QByteArray packet = RtpHeader(false, payloadType, m_sequenceNumber++, m_timestamp, m_ssrc).toByteArray();
        if (video) {
            packet.append(Vp8Header(false, false, 0).toByteArray());
        }
        packet.append('\0');
        Q_EMIT packed(packet);
        return;
    }
    const int count = int(std::ceil(double(data.size()) / largest));
    // Pieces are evened out, not filled: 2000 audio bytes give 3 packets of 667, 667 and 666
    // bytes.
    const int piece = int(std::ceil(double(data.size()) / count));
    const bool keyFrame = video && Vp8PayloadHeader::fromByteArray(data).isKeyFrame();
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        QByteArray packet
            = RtpHeader(video && last, payloadType, m_sequenceNumber++, m_timestamp, m_ssrc).toByteArray();
        if (video) {
            packet.append(Vp8Header(keyFrame, i == 0, 0).toByteArray());
        }
        packet.append(data.mid(i * piece, last ? -1 : piece));
        Q_EMIT packed(packet);
    }
}

} // namespace AV
