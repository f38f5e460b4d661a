/*
 * Turns RTP packets as they arrive into an ordered stream, all within insert(). A packet that
 * starts a key frame is passed on at once and restarts the sequence; others are sorted into
 * m_packets, may trigger a NACK and leave from the front through deliverStep(). m_filter holds the
 * number and timestamp of the last delivered packet, and sorting, gap search and delivery all
 * measure against it.
 */
#include "AV/Rtp/JitterBuffer.h"

#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

#include <QDebug>

namespace AV {

JitterBuffer::JitterBuffer(QObject* parent)
    : QObject(parent)
{
    // The signals' argument types, for queued connections and spies by name.
    qRegisterMetaType<uint16_t>("uint16_t");
    qRegisterMetaType<uint32_t>("uint32_t");
    m_nackTimer.start();
}

// m_filter keeps its old values here; the next key frame sets them.
void JitterBuffer::reset()
{
    m_waitingForKeyFrame = true;
    m_nackTimer.restart();
    m_packets.clear();
    Q_EMIT keyFrameRequest();
}

void JitterBuffer::insert(const QByteArray& packet)
{
    if (m_packets.size() >= MaxPackets) {
        reset();
        return;
    }
    const RtpHeader header = RtpHeader::fromByteArray(packet);
    // Announced before any request this packet may trigger, so that feedback can name the new
    // source.
    if (header.ssrc() != m_lastSsrc) {
        m_lastSsrc = header.ssrc();
        Q_EMIT callerSsrcChanged(m_lastSsrc);
    }
    const QByteArray payload = packet.mid(header.size());
    const Vp8Header descriptor = Vp8Header::fromByteArray(payload);
    const Vp8PayloadHeader frameStart = Vp8PayloadHeader::fromByteArray(payload.mid(descriptor.size()));
    if (frameStart.isValid() && frameStart.isKeyFrame()) {
        m_waitingForKeyFrame = false;
        m_filter.setValues(header.sequenceNumber(), header.timestamp());
        m_packets.clear();
        Q_EMIT keyframeReceived();
        Q_EMIT packetReady(packet);
        return;
    }
    // While waiting, each packet that does not start a key frame is dropped and asks for one
    // again.
    if (m_waitingForKeyFrame) {
        reset();
        return;
    }
    const int place = placeOf(header);
    if (place < 0) {
        return;
    }
    m_packets.insert(place, { header, packet });
    // The timer restarts only when a gap was found, so a gap that appears after a quiet spell is
    // reported at once.
    if (m_nackTimer.elapsed() > NackIntervalMs) {
        quint16 pid = 0;
        quint16 blp = 0;
        if (buildNack(pid, blp)) {
            m_nackTimer.restart();
            qDebug() << "RTCP: Jitter: NACK request: pid =" << pid << " blp =" << blp << "size =" << m_packets.size();
            Q_EMIT packetRequest(m_filter.sequence(), pid, blp);
        }
    }
    const int count = m_packets.size();
    // Three waiting packets allow 3 steps, eight allow 4. At a gap the remaining steps change
    // nothing.
    const int steps = count <= 3 ? count : count / 2;
    for (int i = 0; i < steps && !m_packets.isEmpty(); ++i) {
        deliverStep();
    }
}

int JitterBuffer::placeOf(const RtpHeader& header) const
{
    if (m_filter.isOldPacket(header.sequenceNumber(), header.timestamp())) {
        return -1;
    }
    for (int i = 0; i < m_packets.size(); ++i) {
        const RtpHeader& stored = m_packets.at(i).first;
        if (stored.sequenceNumber() == header.sequenceNumber() && stored.timestamp() == header.timestamp()) {
            return -1;
        }
        // Inserting before the first later packet keeps the list oldest first, as buildNack() and
        // deliverStep() need.
        if (PacketFilter::secondMore(
                header.sequenceNumber(), header.timestamp(), stored.sequenceNumber(), stored.timestamp())) {
            return i;
        }
    }
    return m_packets.size();
}

bool JitterBuffer::buildNack(quint16& pid, quint16& blp) const
{
    // With 10 delivered and 11, 13 and 16 waiting, 11 is skipped and PID is 12. Bits 1 and 2 then
    // mark 14 and 15, so BLP is 0x0006. Nothing past the newest waiting packet is marked.
    quint16 expected = quint16(m_filter.sequence() + 1);
    int position = 0;
    while (position < m_packets.size() && m_packets.at(position).first.sequenceNumber() == expected) {
        ++position;
        ++expected;
    }
    if (position >= m_packets.size()) {
        return false;
    }
    pid = expected;
    blp = 0;
    expected = quint16(pid + 1);
    for (int j = 0; j < 16 && position < m_packets.size(); ++j, ++expected) {
        if (m_packets.at(position).first.sequenceNumber() == expected) {
            ++position;
        } else {
            blp |= quint16(1u << j);
        }
    }
    return true;
}

void JitterBuffer::deliverStep()
{
    const RtpHeader& first = m_packets.first().first;
    if (!PacketFilter::secondMore(
            m_filter.sequence(), m_filter.timestamp(), first.sequenceNumber(), first.timestamp())) {
        qDebug() << "Double packet error";
        m_packets.removeFirst();
        return;
    }
    if (first.sequenceNumber() != quint16(m_filter.sequence() + 1)) {
        return;
    }
    // The filter is set first because takeFirst() ends the life of the entry that first refers to.
    m_filter.setValues(first.sequenceNumber(), first.timestamp());
    const QByteArray packet = m_packets.takeFirst().second;
    Q_EMIT packetReady(packet);
}

} // namespace AV
