/*
 * Cuts a datagram into RTCP packets by the length each header states and answers feedback with
 * signals. depack() is the whole path: the header classes parse each piece, transport feedback
 * leaves as a list of lost sequence numbers, payload feedback as a key-frame request. The last FIR
 * number is kept between datagrams to tell a repeated request from a new one.
 */
#include "AV/Rtcp/RtcpDepacker.h"

#include "AV/Rtcp/RtcpHeaders.h"

#include <QDebug>

namespace AV {

RtcpDepacker::RtcpDepacker(QObject* parent)
    : QObject(parent)
{
}

void RtcpDepacker::depack(const QByteArray& datagram)
{
    if (datagram.size() < RtcpHeader::Size) {
        Q_EMIT error(DataTooShort);
        return;
    }
    constexpr int feedbackStart = RtcpHeader::Size + FbHeader::Size;
    int offset = 0;
    while (offset < datagram.size()) {
        // A packet shorter than a header (the last bytes of the datagram) reads as the
        // neutral header of 4 bytes, so the walk always moves on.
        const QByteArray rest = datagram.mid(offset);
        const int packetSize = RtcpHeader::fromByteArray(rest).sizeInBytes();
        // left() clips a packet whose length field claims more than is there, so entry sizes are
        // checked again below. A length of 7 gives 32 bytes.
        const QByteArray packet = rest.left(packetSize);
        offset += packetSize;
        const RtcpHeader header = RtcpHeader::fromByteArray(packet);
        if (header.payloadType() != RtcpHeader::RTPFB && header.payloadType() != RtcpHeader::PSFB) {
            continue;
        }
        if (datagram.size() < feedbackStart) {
            Q_EMIT error(FeedbackTooShort);
            return;
        }
        if (header.payloadType() == RtcpHeader::RTPFB) {
            if (header.subType() != 1) {
                continue;
            }
            const QByteArray entry = packet.mid(feedbackStart);
            const NackHeader nack = NackHeader::fromByteArray(entry);
            if (entry.size() < NackHeader::Size) {
                continue; // cut off: not a request for packet 0
            }
            // Bit 0 stands for the packet after PID: PID 100 with BLP 0x0005 gives 100, 101 and
            // 103. The cast wraps 65535 to 0.
            QList<uint16_t> lost { nack.pid() };
            for (int bit = 0; bit < 16; ++bit) {
                if (nack.blp() & (1 << bit)) {
                    lost.append(uint16_t(nack.pid() + bit + 1));
                }
            }
            qDebug() << "RTCP: NACK received:" << lost;
            Q_EMIT packetsRequested(lost);
        } else if (header.subType() == 1) {
            qInfo() << "RTCP: FIR received";
            Q_EMIT keyframeRequested();
        } else if (header.subType() == 4) {
            const QByteArray entry = packet.mid(feedbackStart);
            const FirHeader fir = FirHeader::fromByteArray(entry);
            // After FIR number 7, another 7 is ignored and 8 emits once.
            if (entry.size() >= FirHeader::Size && fir.sequenceNumber() != m_lastFirSequence) {
                m_lastFirSequence = fir.sequenceNumber();
                qInfo() << "RTCP: FIR received (" << int(fir.sequenceNumber()) << ")";
                Q_EMIT keyframeRequested();
            }
        }
    }
}

} // namespace AV
