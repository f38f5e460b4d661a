#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Codecs/FrameConverter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <cstdint>

namespace AV {

class IVideoDecoder;
class IVideoEncoder;
class JitterBuffer;
class RtcpDepacker;
class RtcpEnpacker;
class RtpDepacker;
class RtpEnpacker;
class RtpHeader;

/// The codec and RTP pipeline of one call's video (VP8 only). Outgoing: a captured I420 or
/// RGB24 frame is shown locally (outgoingFrame), encoded, packetised (packedRtp) and kept in
/// a store of the last 1000 packets that the peer's NACKs are answered from. Incoming: an RTP
/// datagram passes an SSRC check and the jitter buffer to the depacketiser, whose whole
/// frames are decoded and shown (incomingFrame); the peer's RTCP asks for resends and key
/// frames, the jitter buffer's own requests leave as packedRtcp.
///
/// Lives on the video media thread; every internal connection is direct. Everything from
/// the network or a capture device is data: short frames, sizes above 4096 x 4096 and foreign
/// datagrams are dropped, another SSRC takes over the received stream only once the stream
/// shown has been quiet for StreamQuietMs, and only from a key frame (so a second sender
/// neither takes the picture from a running stream nor keeps it: when it goes quiet, the
/// peer's stream is taken again), and the peer's key-frame requests make at most one key frame
/// every MinKeyframeIntervalMs. A received stream that shows no frame for IncomingQuietMs is
/// over: the incoming resolution becomes invalid again (resolutionChanged), as at a reset.
class VideoStreamer : public QObject
{
    Q_OBJECT

public:
    /// Packets kept for resends.
    static constexpr int StoredPackets = 1000;
    static constexpr unsigned Bitrate = 1200000;
    /// The shortest time between two key frames the peer's requests force.
    static constexpr int MinKeyframeIntervalMs = 500;
    /// The shortest time between two key-frame requests for a stream that is not yet taken.
    static constexpr int ForeignFirIntervalMs = 200;
    /// How long the stream shown stays without packets before another SSRC may take over.
    static constexpr qint64 StreamQuietMs = 500;
    /// How long the stream shown stays without a frame before it counts as ended.
    static constexpr qint64 IncomingQuietMs = 2000;

    explicit VideoStreamer(const QMap<Codec::Type, int>& payloadTypes, QObject* parent = nullptr);
    ~VideoStreamer() override;

    /// Rebuilds the pipeline with a new random SSRC, sequence number and timestamp; the
    /// coders and the packet store stay.
    void reset();

    void sendYuv(Codec::Type type, const QByteArray& frame, const QSize& resolution);
    void sendRgb(Codec::Type type, const QByteArray& frame, const QSize& resolution);
    /// One RTP packet with an empty payload (opens the path to the peer).
    void sendEmpty();
    void depackRtp(const QByteArray& datagram);
    void depackRtcp(const QByteArray& datagram);

    /// The SSRC of the stream sent since the last reset.
    quint32 ssrc() const { return m_ssrc; }
    /// The RTP payload type negotiated for @p type; -1 without one.
    int payloadType(Codec::Type type) const { return m_payloadTypes.value(type, -1); }

Q_SIGNALS:
    void packedRtp(const QByteArray& packet);
    void packedRtcp(const QByteArray& packet);
    void incomingFrame(const QByteArray& rgb24Frame);
    void outgoingFrame(const QByteArray& rgb24Frame);
    void resolutionChanged(const QSize& incomingResolution, const QSize& outgoingResolution);

private Q_SLOTS:
    void encoded(const QByteArray& encodedData);
    void decoded(const QByteArray& yuv420Frame);
    void depackedRtp(Codec::Type type, const QByteArray& encodedData);
    void generateKeyframe();
    void packetsRequested(const QList<uint16_t>& packetList);
    void storeRtpPacket(const QByteArray& packet);
    void callerSsrcChanged(uint32_t newSsrc);

private:
    void encodeFrame(Codec::Type type, const QByteArray& i420, const QSize& resolution);
    bool setUpEncoder(Codec::Type type, const QSize& resolution);
    bool setUpDecoder(Codec::Type type);
    void forceKeyframe();
    /// A key-frame request for a stream not yet taken, at most every ForeignFirIntervalMs.
    void requestForeignKeyframe();
    /// Ends the incoming stream once it has shown no frame for IncomingQuietMs.
    void checkIncoming();
    static bool startsKeyFrame(const QByteArray& datagram, const RtpHeader& header);

    QMap<Codec::Type, int> m_payloadTypes;
    JitterBuffer* m_jitterBuffer = nullptr;
    RtpEnpacker* m_rtpEnpacker = nullptr;
    RtpDepacker* m_rtpDepacker = nullptr;
    RtcpEnpacker* m_rtcpEnpacker = nullptr;
    RtcpDepacker* m_rtcpDepacker = nullptr;
    Codec::Type m_encoderCodec = Codec::unspecified;
    Codec::Type m_decoderCodec = Codec::unspecified;
    IVideoEncoder* m_encoder = nullptr;
    IVideoDecoder* m_decoder = nullptr;
    FrameConverter m_incomingConverter;
    FrameConverter m_outgoingConverter;
    QByteArray m_incomingRgb;
    QByteArray m_outgoingYuv;
    QByteArray m_outgoingRgb;
    QSize m_outgoingResolution { -1, -1 };
    QSize m_incomingResolution { -1, -1 };
    QList<QByteArray> m_packetStore;
    quint32 m_ssrc = 0;
    quint32 m_callerSsrc = 0;
    quint32 m_previousCallerSsrc = 0;
    /// The caller SSRC current at the last reset: its packets wait for a key frame (the peer
    /// may go on with it, as after a resumed hold, or replace it).
    quint32 m_resetCallerSsrc = 0;
    QElapsedTimer m_sinceKeyframe;
    bool m_keyframePending = false;
    QElapsedTimer m_sinceForeignFir;
    /// When the last packet of the caller SSRC went to the jitter buffer; invalid: none since
    /// the last reset.
    QElapsedTimer m_sinceCallerPacket;
    /// Since the last frame shown; runs while the incoming resolution is valid.
    QElapsedTimer m_sinceIncomingFrame;
    QTimer* m_incomingWatch = nullptr;
};

} // namespace AV
