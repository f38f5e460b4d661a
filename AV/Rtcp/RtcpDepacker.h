#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <cstdint>

namespace AV {

/// Reads the RTCP datagrams a call's peer sends: Generic NACKs become resend requests, PLIs
/// and new FIRs key-frame requests; reports and everything else are skipped. Only the first
/// entry of a NACK or FIR message is read. Datagrams from the network are data: every length
/// is checked before it is read. Used on the video media thread only.
class RtcpDepacker : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        DataTooShort = 0, ///< shorter than an RTCP header
        FeedbackTooShort = 1, ///< a feedback message shorter than its two headers
    };
    Q_ENUM(ErrorCode)

    explicit RtcpDepacker(QObject* parent = nullptr);

    void depack(const QByteArray& datagram);

Q_SIGNALS:
    void keyframeRequested();
    void packetsRequested(const QList<uint16_t>& sequenceNumbers);
    void error(AV::RtcpDepacker::ErrorCode code);

private:
    quint8 m_lastFirSequence = 255;
};

} // namespace AV
