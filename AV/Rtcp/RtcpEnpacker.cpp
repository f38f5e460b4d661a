/*
 * Joins serialized header classes into RTCP feedback and emits each finished datagram through
 * packed(). Both writers name the source given to setCallerSsrc(), 0 until then. packFir() moves
 * the FIR number; keyframeReceived() only marks that it must move.
 */
#include "AV/Rtcp/RtcpEnpacker.h"

#include "AV/Rtcp/RtcpHeaders.h"

#include <QDebug>

namespace AV {

RtcpEnpacker::RtcpEnpacker(quint32 ssrc, QObject* parent)
    : QObject(parent)
    , m_ssrc(ssrc)
{
}

void RtcpEnpacker::packNack(uint16_t lastSequence, uint16_t pid, uint16_t blp)
{
    // Length fields count 32-bit words minus one: (8 + 24) / 4 - 1 = 7 here. For the NACK the
    // 4-byte RTCP header is the word left out, so (4 + 8) / 4 = 3.
    constexpr int reportWords = (RtcpReportHeader::Size + RtcpReportBlock::Size) / 4 - 1;
    constexpr int nackWords = (NackHeader::Size + FbHeader::Size) / 4;
    QByteArray datagram = RtcpReportHeader(1, RtcpHeader::RR, reportWords, m_ssrc).toByteArray();
    datagram += RtcpReportBlock(m_callerSsrc, lastSequence, ReportedJitter).toByteArray();
    datagram += RtcpHeader(1, RtcpHeader::RTPFB, nackWords).toByteArray();
    datagram += FbHeader(m_ssrc, m_callerSsrc).toByteArray();
    datagram += NackHeader(pid, blp).toByteArray();
    Q_EMIT packed(datagram);
}

void RtcpEnpacker::packFir()
{
    if (m_keyframeReceived) {
        m_keyframeReceived = false;
        ++m_firSequence;
    }
    // Counted from a key frame, FIRs 1 to 10 share a number and the 11th moves it on.
    const quint8 repeats = m_firRepeats++;
    if (repeats >= FirRepeats) {
        ++m_firSequence;
        m_firRepeats = 0;
        qInfo() << "RTCP: Pack FIR" << int(m_firSequence);
    }
    constexpr int firWords = (FbHeader::Size + FirHeader::Size) / 4;
    QByteArray datagram = RtcpHeader(4, RtcpHeader::PSFB, firWords).toByteArray();
    datagram += FbHeader(m_ssrc, m_callerSsrc).toByteArray();
    datagram += FirHeader(m_callerSsrc, m_firSequence).toByteArray();
    Q_EMIT packed(datagram);
}

void RtcpEnpacker::keyframeReceived()
{
    m_keyframeReceived = true;
    m_firRepeats = 0;
}

} // namespace AV
