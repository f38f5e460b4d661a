#pragma once

#include "AV/Codecs/Codec.h"

#include <QByteArray>
#include <QObject>
#include <QSize>

namespace AV {

/// Turns received RTP packets back into payloads: audio packets one by one, VP8 packets
/// gathered into whole frames until the marked one. Packets from the network are data:
/// short, truncated or oversized datagrams and unknown payload types are dropped, and a VP8
/// frame beyond MaxFrameBytes, or a key frame that announces a size above 4096 x 4096, is
/// dropped whole (frameDropped(), so that its streamer asks for a key frame). Used on its
/// streamer's media thread only.
class RtpDepacker : public QObject
{
    Q_OBJECT

public:
    /// The largest datagram taken: one of the UDP maximum may have been cut.
    static constexpr int MaxDatagram = 65506;
    /// The largest VP8 frame gathered.
    static constexpr int MaxFrameBytes = 1024 * 1024;

    explicit RtpDepacker(const CodecValues& payloadTypes, QObject* parent = nullptr);

    void depack(const QByteArray& packet);

Q_SIGNALS:
    void depacked(Codec::Type type, const QByteArray& payload);
    void frameResolutionChanged(const QSize& resolution);
    /// A frame was dropped whole (too large, or a refused size): the stream needs a key frame.
    void frameDropped();

private:
    CodecValues m_payloadTypes;
    QByteArray m_frame;
    bool m_frameTooLarge = false;
};

} // namespace AV
