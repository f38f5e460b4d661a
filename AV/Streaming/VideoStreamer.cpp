#include "AV/Streaming/VideoStreamer.h"

#include "AV/Codecs/VpxCoders.h"
#include "AV/Rtcp/RtcpDepacker.h"
#include "AV/Rtcp/RtcpEnpacker.h"
#include "AV/Rtp/JitterBuffer.h"
#include "AV/Rtp/RtpDepacker.h"
#include "AV/Rtp/RtpEnpacker.h"
#include "AV/Rtp/RtpHeader.h"
#include "AV/Rtp/Vp8Header.h"
#include "AV/Rtp/Vp8PayloadHeader.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QRandomGenerator>

#include <random>

namespace AV {

VideoStreamer::VideoStreamer(const QMap<Codec::Type, int>& payloadTypes, QObject* parent)
    : QObject(parent)
    , m_payloadTypes(payloadTypes)
{
    qRegisterMetaType<Codec::Type>("Codec::Type");
    m_incomingWatch = new QTimer(this);
    m_incomingWatch->setInterval(int(IncomingQuietMs / 4));
    connect(m_incomingWatch, &QTimer::timeout, this, &VideoStreamer::checkIncoming);
    reset();
}

VideoStreamer::~VideoStreamer() = default;

void VideoStreamer::reset()
{
    m_incomingResolution = QSize(-1, -1);
    m_outgoingResolution = QSize(-1, -1);
    m_resetCallerSsrc = m_callerSsrc;
    m_sinceCallerPacket.invalidate();
    m_incomingWatch->stop();
    Q_EMIT resolutionChanged(m_incomingResolution, m_outgoingResolution);

    std::mt19937 generator { QRandomGenerator::global()->generate() };
    std::uniform_int_distribution<quint32> distribution;
    m_ssrc = distribution(generator);
    const auto sequenceNumber = quint16(distribution(generator));
    const quint32 timestamp = distribution(generator);

    m_incomingConverter = FrameConverter();
    m_outgoingConverter = FrameConverter();
    delete m_rtcpEnpacker;
    m_rtcpEnpacker = new RtcpEnpacker(m_ssrc, this);
    delete m_rtcpDepacker;
    m_rtcpDepacker = new RtcpDepacker(this);
    delete m_rtpDepacker;
    m_rtpDepacker = new RtpDepacker(m_payloadTypes, this);
    delete m_rtpEnpacker;
    m_rtpEnpacker = new RtpEnpacker(m_ssrc, sequenceNumber, timestamp, m_payloadTypes, this);
    delete m_jitterBuffer;
    m_jitterBuffer = new JitterBuffer(this);

    connect(m_rtcpEnpacker, &RtcpEnpacker::packed, this, &VideoStreamer::packedRtcp, Qt::DirectConnection);
    connect(
        m_rtcpDepacker, &RtcpDepacker::packetsRequested, this, &VideoStreamer::packetsRequested, Qt::DirectConnection);
    connect(
        m_rtcpDepacker, &RtcpDepacker::keyframeRequested, this, &VideoStreamer::generateKeyframe, Qt::DirectConnection);
    connect(m_rtpDepacker, &RtpDepacker::depacked, this, &VideoStreamer::depackedRtp, Qt::DirectConnection);
    connect(
        m_rtpDepacker, &RtpDepacker::frameResolutionChanged, this,
        [this](const QSize& resolution) {
            m_incomingResolution = resolution;
            m_incomingConverter.setResolution(resolution);
            // The stream counts from its key frame: it has the watch's time to show one.
            m_sinceIncomingFrame.start();
            m_incomingWatch->start();
            Q_EMIT resolutionChanged(m_incomingResolution, m_outgoingResolution);
        },
        Qt::DirectConnection);
    // A frame the depacketiser had to drop leaves the decoder without its references.
    connect(m_rtpDepacker, &RtpDepacker::frameDropped, m_rtcpEnpacker, &RtcpEnpacker::packFir, Qt::DirectConnection);
    connect(m_rtpEnpacker, &RtpEnpacker::packed, this, &VideoStreamer::packedRtp, Qt::DirectConnection);
    connect(m_rtpEnpacker, &RtpEnpacker::packed, this, &VideoStreamer::storeRtpPacket, Qt::DirectConnection);
    connect(m_jitterBuffer, &JitterBuffer::callerSsrcChanged, this, &VideoStreamer::callerSsrcChanged,
        Qt::DirectConnection);
    connect(m_jitterBuffer, &JitterBuffer::packetReady, m_rtpDepacker, &RtpDepacker::depack, Qt::DirectConnection);
    connect(
        m_jitterBuffer, &JitterBuffer::packetRequest, m_rtcpEnpacker, &RtcpEnpacker::packNack, Qt::DirectConnection);
    connect(
        m_jitterBuffer, &JitterBuffer::keyFrameRequest, m_rtcpEnpacker, &RtcpEnpacker::packFir, Qt::DirectConnection);
    connect(m_jitterBuffer, &JitterBuffer::keyframeReceived, m_rtcpEnpacker, &RtcpEnpacker::keyframeReceived,
        Qt::DirectConnection);
}

void VideoStreamer::sendYuv(Codec::Type type, const QByteArray& frame, const QSize& resolution)
{
    if (!isAcceptedVideoSize(resolution) || frame.size() < i420FrameSize(resolution)) {
        qWarning() << "Video streamer refuses a frame of" << frame.size() << "bytes for" << resolution;
        return;
    }
    m_outgoingConverter.setResolution(resolution);
    m_outgoingConverter.yuv420ToRgb24(frame, m_outgoingRgb);
    Q_EMIT outgoingFrame(m_outgoingRgb);
    encodeFrame(type, frame, resolution);
}

void VideoStreamer::sendRgb(Codec::Type type, const QByteArray& rgb24Frame, const QSize& resolution)
{
    LIB_ASSERT(resolution.width() * resolution.height() * 3 == rgb24Frame.size(), "");
    // A short frame would be read past its end by the conversion.
    if (!isAcceptedVideoSize(resolution)
        || qint64(rgb24Frame.size()) < qint64(resolution.width()) * resolution.height() * 3) {
        qWarning() << "Video streamer refuses an RGB frame of" << rgb24Frame.size() << "bytes for" << resolution;
        return;
    }
    Q_EMIT outgoingFrame(rgb24Frame);
    m_outgoingConverter.setResolution(resolution);
    m_outgoingConverter.rgb24ToYuv420(rgb24Frame, m_outgoingYuv);
    encodeFrame(type, m_outgoingYuv, resolution);
}

void VideoStreamer::encodeFrame(Codec::Type type, const QByteArray& i420, const QSize& resolution)
{
    LIB_ASSERT(type == Codec::Type::vp8, "Video streamer only support vp8 codec!");
    if (type != m_encoderCodec || resolution != m_outgoingResolution) {
        qInfo() << "Video encoder type did not match, creating the correct encoder...";
        if (!setUpEncoder(type, resolution)) {
            qCritical() << "Unable to encode video data, encoder initialized with error!";
            return;
        }
        if (resolution != m_outgoingResolution) {
            m_outgoingResolution = resolution;
            Q_EMIT resolutionChanged(m_incomingResolution, m_outgoingResolution);
        }
    }
    if (m_keyframePending && m_sinceKeyframe.elapsed() >= MinKeyframeIntervalMs) {
        forceKeyframe();
    }
    m_encoder->encode(i420);
}

bool VideoStreamer::setUpEncoder(Codec::Type type, const QSize& resolution)
{
    qInfo() << "Creating video encoder" << Codec::name(type) << "with resolution" << resolution << "...";
    if (type != Codec::vp8) {
        qCritical() << "Codec" << Codec::name(type) << "is not supported";
        qCritical() << "Video encoder" << Codec::name(type) << "was created failure";
        return false;
    }
    delete m_encoder;
    m_encoder = new VpxEncoder(type, resolution, Bitrate, this);
    if (!m_encoder->isValid()) {
        qCritical() << "Video encoder" << Codec::name(type) << "was created failure";
        delete m_encoder;
        m_encoder = nullptr;
        m_encoderCodec = Codec::unspecified;
        return false;
    }
    connect(m_encoder, &IVideoEncoder::encoded, this, &VideoStreamer::encoded, Qt::DirectConnection);
    m_encoderCodec = type;
    // A new encoder starts with a key frame.
    m_sinceKeyframe.start();
    m_keyframePending = false;
    qInfo() << "Video encoder" << Codec::name(type) << "with resolution" << resolution << "was created successfully";
    return true;
}

void VideoStreamer::encoded(const QByteArray& encodedData)
{
    m_rtpEnpacker->pack(m_encoderCodec, 30, encodedData);
}

void VideoStreamer::storeRtpPacket(const QByteArray& packet)
{
    if (m_packetStore.size() >= StoredPackets) {
        m_packetStore.removeFirst();
    }
    m_packetStore.append(packet);
}

void VideoStreamer::sendEmpty()
{
    m_rtpEnpacker->pack(m_encoderCodec, 30, QByteArray());
}

void VideoStreamer::depackRtp(const QByteArray& datagram)
{
    if (datagram.size() <= 14) {
        return;
    }
    const RtpHeader header = RtpHeader::fromByteArray(datagram);
    // Only whole RTP of the call's VP8 type reaches the jitter buffer: anything else would
    // move its stream (its SSRC, its order) without being video.
    if (header.version() != 2 || header.size() >= datagram.size()
        || header.payloadType() != m_payloadTypes.value(Codec::vp8, -1)) {
        return;
    }
    const quint32 ssrc = header.ssrc();
    if (m_resetCallerSsrc != 0 && ssrc == m_resetCallerSsrc) {
        // The stream current at the last reset is taken again only from a key frame: its
        // packets in flight at the reset are dropped, and a peer that goes on with it (its
        // media did not start over) is asked for one instead of being dropped for the rest of
        // the call.
        if (!startsKeyFrame(datagram, header)) {
            requestForeignKeyframe();
            return;
        }
        m_resetCallerSsrc = 0;
    } else if (m_callerSsrc != 0 && ssrc != m_callerSsrc) {
        // Another stream takes over only once the one shown has gone quiet (right after a
        // reset the one shown may be gone for good: the peer's media started over), and only
        // from one of its key frames, so that neither a second sender nor a stray packet takes
        // the picture from a running stream; a replaced stream that comes back once the other
        // has gone quiet is taken again the same way. Meanwhile nothing is asked of the peer.
        const bool shownIsQuiet = m_resetCallerSsrc == m_callerSsrc || !m_sinceCallerPacket.isValid()
            || m_sinceCallerPacket.elapsed() >= StreamQuietMs;
        if (!shownIsQuiet) {
            return;
        }
        if (!startsKeyFrame(datagram, header)) {
            requestForeignKeyframe();
            return;
        }
        m_resetCallerSsrc = 0;
    }
    m_jitterBuffer->insert(datagram);
    if (ssrc == m_callerSsrc) {
        m_sinceCallerPacket.start();
    }
}

void VideoStreamer::requestForeignKeyframe()
{
    if (!m_sinceForeignFir.isValid() || m_sinceForeignFir.elapsed() >= ForeignFirIntervalMs) {
        m_sinceForeignFir.start();
        m_rtcpEnpacker->packFir();
    }
}

void VideoStreamer::checkIncoming()
{
    if (!m_incomingResolution.isValid()) {
        m_incomingWatch->stop();
        return;
    }
    if (m_sinceIncomingFrame.isValid() && m_sinceIncomingFrame.elapsed() < IncomingQuietMs) {
        return;
    }
    qInfo() << "No video frame came for" << IncomingQuietMs << "ms: the incoming video ended";
    m_incomingWatch->stop();
    m_incomingResolution = QSize(-1, -1);
    m_incomingConverter.setResolution(m_incomingResolution);
    // A stream that comes back is shown again from its next key frame.
    m_jitterBuffer->reset();
    Q_EMIT resolutionChanged(m_incomingResolution, m_outgoingResolution);
}

bool VideoStreamer::startsKeyFrame(const QByteArray& datagram, const RtpHeader& header)
{
    const QByteArray payload = datagram.mid(header.size());
    const Vp8Header descriptor = Vp8Header::fromByteArray(payload);
    const Vp8PayloadHeader frameStart = Vp8PayloadHeader::fromByteArray(payload.mid(descriptor.size()));
    return frameStart.isValid() && frameStart.isKeyFrame();
}

void VideoStreamer::callerSsrcChanged(uint32_t newSsrc)
{
    // A new jitter buffer reports the stream that went on across the reset as new.
    if (newSsrc != m_callerSsrc)
        m_previousCallerSsrc = m_callerSsrc;
    m_callerSsrc = newSsrc;
    m_rtcpEnpacker->setCallerSsrc(newSsrc);
}

void VideoStreamer::depackedRtp(Codec::Type type, const QByteArray& encodedData)
{
    if (type != m_decoderCodec) {
        qInfo() << "Video decoder type did not match, creating the correct decoder...";
        if (!setUpDecoder(type)) {
            qCritical() << "Unable to decode video data, decoder initialized with error!";
            return;
        }
    }
    m_decoder->decode(encodedData);
}

bool VideoStreamer::setUpDecoder(Codec::Type type)
{
    qInfo() << "Creating video decoder" << Codec::name(type) << "...";
    if (type != Codec::vp8) {
        qCritical() << "Codec" << Codec::name(type) << "is not supported";
        return false;
    }
    delete m_decoder;
    m_decoder = new VpxDecoder(Codec::vp8, this);
    if (!m_decoder->isValid()) {
        qCritical() << "Video decoder" << Codec::name(Codec::vp8) << "was created failure";
        delete m_decoder;
        m_decoder = nullptr;
        m_decoderCodec = Codec::unspecified;
        return false;
    }
    connect(m_decoder, &IVideoDecoder::decoded, this, &VideoStreamer::decoded, Qt::DirectConnection);
    m_decoderCodec = Codec::vp8;
    qInfo() << "Video decoder" << Codec::name(Codec::vp8) << "was created successfully";
    return true;
}

void VideoStreamer::decoded(const QByteArray& yuv420Frame)
{
    // A frame that does not match the last key frame's size is not shown.
    if (yuv420Frame.size() != i420FrameSize(m_incomingConverter.resolution())) {
        return;
    }
    m_incomingConverter.yuv420ToRgb24(yuv420Frame, m_incomingRgb);
    m_sinceIncomingFrame.start();
    Q_EMIT incomingFrame(m_incomingRgb);
}

void VideoStreamer::depackRtcp(const QByteArray& datagram)
{
    m_rtcpDepacker->depack(datagram);
}

void VideoStreamer::packetsRequested(const QList<uint16_t>& packetList)
{
    for (const QByteArray& packet : qAsConst(m_packetStore)) {
        if (packetList.contains(RtpHeader::fromByteArray(packet).sequenceNumber())) {
            Q_EMIT packedRtp(packet);
        }
    }
}

void VideoStreamer::generateKeyframe()
{
    if (!m_encoder) {
        qCritical() << "Video encoder not initialized, key frame generation not possible";
        return;
    }
    if (m_sinceKeyframe.isValid() && m_sinceKeyframe.elapsed() < MinKeyframeIntervalMs) {
        m_keyframePending = true; // made by the first frame after the interval
        return;
    }
    forceKeyframe();
}

void VideoStreamer::forceKeyframe()
{
    m_keyframePending = false;
    m_sinceKeyframe.start();
    m_encoder->generateKeyframe();
}

} // namespace AV
