/*
 * Strips the RTP header from received datagrams, passing audio payloads on at once and joining VP8
 * pieces in m_frame until a marked packet completes the frame. The payload type is mapped back to
 * a codec through the negotiated table. A refusal is remembered in m_frameTooLarge across calls
 * until the marker or the next key frame clears it. Pieces are joined in call order, so the caller
 * must pass packets in sequence.
 */
#include "AV/Rtp/RtpDepacker.h"

#include "AV/Codecs/VpxCoders.h"

#include "AV/Rtp/RtpHeader.h"
#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

namespace AV {

RtpDepacker::RtpDepacker(const CodecValues& payloadTypes, QObject* parent)
    : QObject(parent)
    , m_payloadTypes(payloadTypes)
{
    // depacked() carries the codec through queued connections and spies by its name.
    qRegisterMetaType<Codec::Type>("Codec::Type");
}

void RtpDepacker::depack(const QByteArray& packet)
{
    if (packet.size() <= 14 || packet.size() > MaxDatagram) {
        return;
    }
    const RtpHeader header = RtpHeader::fromByteArray(packet);
    if (header.size() >= packet.size()) {
        return; // the CSRC list the header announces is cut off
    }
    Codec::Type type = Codec::unspecified;
    for (auto it = m_payloadTypes.cbegin(); it != m_payloadTypes.cend(); ++it) {
        if (it.value() == header.payloadType()) {
            type = it.key();
            break;
        }
    }
    switch (type) {
    case Codec::muLaw:
    case Codec::aLaw:
    case Codec::opus:
        Q_EMIT depacked(type, packet.mid(header.size()));
        return;
    case Codec::vp8:
        break;
    default:
        return;
    }
    const QByteArray payload = packet.mid(header.size());
    const Vp8Header descriptor = Vp8Header::fromByteArray(payload);
    const QByteArray data = payload.mid(descriptor.size());
    const Vp8PayloadHeader frameStart = Vp8PayloadHeader::fromByteArray(data);
    // A key frame discards an unfinished frame, whose marked packet may have been lost, and lifts
    // an earlier refusal.
    if (frameStart.isValid() && frameStart.isKeyFrame()) {
        m_frame.clear();
        m_frameTooLarge = false;
        const QSize size(frameStart.width(), frameStart.height());
        if (isAcceptedVideoSize(size)) {
            Q_EMIT frameResolutionChanged(size);
        } else {
            m_frameTooLarge = true;
            Q_EMIT frameDropped();
        }
    }
    // Once a frame is refused this test is skipped, so its remaining pieces do not emit
    // frameDropped() again.
    if (!m_frameTooLarge && m_frame.size() + data.size() > MaxFrameBytes) {
        m_frame.clear();
        m_frameTooLarge = true;
        Q_EMIT frameDropped();
    }
    if (!m_frameTooLarge) {
        m_frame.append(data);
    }
    if (header.isMarked()) {
        if (!m_frameTooLarge) {
            Q_EMIT depacked(Codec::vp8, m_frame);
        }
        m_frame.clear();
        m_frameTooLarge = false;
    }
}

} // namespace AV
