/*
 * Runs both directions of a call's audio as chains of direct signals between objects it owns.
 * send() leads through the encoder, encoded() and the packetiser; depack() leads through the
 * filter, the depacketiser, depacked(), the decoder, decoded() and the resampler. The slots get
 * part of their input from members: encoded() reads the codec from m_encoderCodec, and depacked()
 * reads the gap that depack() left in m_lost. The RTP objects exist from construction on, while
 * the coders are created by the first block or packet that needs them.
 */
#include "AV/Streaming/AudioStreamer.h"

#include "AV/Codecs/G711Decoder.h"
#include "AV/Codecs/G711Encoder.h"
#include "AV/Codecs/OpusAudioDecoder.h"
#include "AV/Codecs/OpusAudioEncoder.h"
#include "AV/Rtp/RtpDepacker.h"
#include "AV/Rtp/RtpEnpacker.h"
#include "AV/Rtp/RtpHeader.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QRandomGenerator>

#include <limits>
#include <random>
#include <utility>

namespace AV {

AudioStreamer::AudioStreamer(const AudioFormat& deviceFormat, const CodecValues& codecValues, QObject* parent)
    : QObject(parent)
    , m_deviceFormat(deviceFormat)
    , m_codecValues(codecValues)
{
    qRegisterMetaType<Codec::Type>("Codec::Type");
    reset();
}

AudioStreamer::~AudioStreamer()
{
    // Deleting a child takes it out of this object's child list, so the QObject destructor does
    // not delete it a second time.
    delete m_decoder;
    delete m_encoder;
    delete m_depacker;
    delete m_enpacker;
}

AudioFormat AudioStreamer::defaultCodecFormat(Codec::Type type)
{
    switch (type) {
    case Codec::muLaw:
    case Codec::aLaw:
        return { QAudioFormat::SignedInt, 8000, 1 };
    case Codec::opus:
        return { QAudioFormat::Float, 48000, 2 };
    default:
        qCritical() << "Unable to determine format for unknown codec!";
        return {};
    }
}

void AudioStreamer::reset()
{
    // Only the RTP side starts over; the coders and the resampler are kept.
    std::mt19937 generator { QRandomGenerator::global()->generate() };
    std::uniform_int_distribution<quint32> draw(0, std::numeric_limits<quint32>::max());
    m_ssrc = draw(generator);
    const auto sequence = static_cast<quint16>(draw(generator));
    const quint32 timestamp = draw(generator);

    // The old packetiser goes at once, so reset() must not be called from a slot of packed():
    // pack() may still be looping over the pieces of a frame.
    delete m_enpacker;
    m_enpacker = new RtpEnpacker(m_ssrc, sequence, timestamp, m_codecValues, this);
    connect(m_enpacker, &RtpEnpacker::packed, this, &AudioStreamer::packed);
    delete m_depacker;
    m_depacker = new RtpDepacker(m_codecValues, this);
    connect(m_depacker, &RtpDepacker::depacked, this, &AudioStreamer::depacked);
    m_filter = std::make_unique<PacketFilter>();
}

void AudioStreamer::send(Codec::Type type, const QByteArray& pcm)
{
    LIB_ASSERT(type == Codec::Type::aLaw || type == Codec::Type::muLaw || type == Codec::Type::opus,
        "Audio streamer only supports aLaw, muLaw and opus codecs!");
    // The codec starts as unspecified, so the first block creates the encoder and later ones reuse
    // it until the type changes.
    if (type != m_encoderCodec) {
        qInfo() << "Audio encoder type did not match, creating the correct encoder...";
        if (!initEncoder(type)) {
            qCritical() << "Unable to encode audio data, encoder initialized with error!";
            return;
        }
    }
    m_encoder->encode(pcm);
}

void AudioStreamer::sendSilence(Codec::Type type, unsigned durationMs)
{
    if (durationMs == 0 || durationMs > MaxSilenceMs) {
        qWarning() << "Silence of" << durationMs << "ms is outside 1 to" << MaxSilenceMs << "ms: nothing sent";
        return;
    }
    const AudioFormat format = defaultCodecFormat(type);
    // Whole frames only: a duration that does not divide a second still gives whole samples.
    const qint64 frames = qint64(format.sampleRate) * durationMs / 1000;
    // For 20 ms of Opus this is 960 frames * 4 bytes * 2 channels = 7680 bytes. Zero bytes are
    // silence in both signed integer and float PCM.
    const qint64 length = frames * format.bytesPerSample() * format.channelCount;
    send(type, QByteArray(int(length), '\0'));
}

void AudioStreamer::depack(const QByteArray& datagram)
{
    if (datagram.isEmpty()) {
        return;
    }
    const RtpHeader header = RtpHeader::fromByteArray(datagram);
    if (!isNegotiatedRtp(header, datagram)) {
        return; // a foreign or broken datagram must not move the filter either
    }
    if (m_filter->isOldPacket(header.sequenceNumber(), header.timestamp())) {
        // The counter is compared before it is raised, so ten old packets in a row are just
        // dropped. The eleventh replaces the filter and is dropped too; the next negotiated packet
        // is then taken whatever its numbers.
        if (m_oldPackets++ >= OldPacketsBeforeReset) {
            m_filter = std::make_unique<PacketFilter>();
            m_oldPackets = 0;
        }
        return;
    }
    m_oldPackets = 0;
    // Packets lost on the way are made up by the codec before the one that follows them.
    const int missing = m_filter->isUnset() ? 0 : quint16(header.sequenceNumber() - m_filter->sequence() - 1);
    // Sequence 100 followed by 103 gives 2 missing, and so does 65534 followed by 1, as the
    // subtraction wraps at 16 bits. A step back from 100 to 99 gives 65534, which is over the
    // limit and conceals nothing.
    m_lost = missing <= MostConcealedPackets && header.timestamp() != m_filter->timestamp() ? missing : 0;
    // This must come after the gap is worked out, because that reads the previous packet's values
    // from the filter.
    m_filter->setValues(header.sequenceNumber(), header.timestamp());
    m_depacker->depack(datagram);
    // depacked() may have returned before using the count, for example when no decoder could be
    // made, and it must not carry over to the next packet.
    m_lost = 0;
}

bool AudioStreamer::isNegotiatedRtp(const RtpHeader& header, const QByteArray& datagram) const
{
    return isNegotiatedRtp(header, datagram, m_codecValues);
}

bool AudioStreamer::isNegotiatedRtp(const RtpHeader& header, const QByteArray& datagram, const CodecValues& codecValues)
{
    // The depacketiser's own floor: a header and at least three bytes of payload.
    if (datagram.size() <= 14 || datagram.size() > RtpDepacker::MaxDatagram) {
        return false;
    }
    if (header.version() != 2 || header.size() >= datagram.size()) {
        return false;
    }
    for (auto it = codecValues.cbegin(); it != codecValues.cend(); ++it) {
        // The table may name video codecs as well. The depacketiser would gather their frames, so
        // they are held back here, before they reach depacked(), which has no decoder for them.
        const bool audio = it.key() == Codec::muLaw || it.key() == Codec::aLaw || it.key() == Codec::opus;
        if (audio && it.value() == header.payloadType()) {
            return true;
        }
    }
    return false;
}

void AudioStreamer::encoded(const QByteArray& encodedData, unsigned duration)
{
    // The codec is not part of the signal; initEncoder() has set m_encoderCodec before the first
    // encode() can lead here.
    m_enpacker->pack(m_encoderCodec, duration, encodedData);
}

void AudioStreamer::depacked(Codec::Type type, const QByteArray& payload)
{
    if (type != m_decoderCodec) {
        qInfo() << "Audio decoder type did not match, creating the correct decoder...";
        if (!initDecoder(type)) {
            qCritical() << "Unable to decode audio data, decoder initialized with error!";
            return;
        }
    }
    if (m_lost > 0) {
        // The count is zeroed before conceal() is entered, so one gap is handed over once,
        // together with the payload that follows it.
        m_decoder->conceal(std::exchange(m_lost, 0), payload);
    }
    m_decoder->decode(payload);
}

void AudioStreamer::decoded(const QByteArray& decodedData)
{
    if (m_resampler) {
        Q_EMIT received(m_resampler->resample(decodedData));
    }
}

bool AudioStreamer::initEncoder(Codec::Type type)
{
    qInfo() << "Creating audio encoder" << Codec::name(type) << "...";
    IAudioEncoder* encoder = nullptr;
    switch (type) {
    case Codec::muLaw:
    case Codec::aLaw:
        encoder = new G711Encoder(type, this);
        break;
    case Codec::opus:
        // Rate, channels and sample type must match defaultCodecFormat(Codec::opus), the format in
        // which send() receives its PCM.
        encoder = new OpusAudioEncoder(48000, 2, 50000, QAudioFormat::Float, this);
        break;
    default:
        qCritical() << "Codec" << Codec::name(type) << "is not supported";
        return false;
    }
    // An unsupported type has returned by now, leaving the current encoder in use. If the new
    // encoder is not valid, none is left and the codec returns to unspecified, so the next send()
    // tries again.
    delete m_encoder;
    m_encoder = encoder;
    if (!m_encoder->isValid()) {
        qCritical() << "Audio encoder" << Codec::name(type) << "was created failure";
        delete m_encoder;
        m_encoder = nullptr;
        m_encoderCodec = Codec::unspecified;
        return false;
    }
    connect(m_encoder, &IAudioEncoder::encoded, this, &AudioStreamer::encoded);
    m_encoderCodec = type;
    qInfo() << "Audio encoder" << Codec::name(type) << "was created successfully";
    return true;
}

bool AudioStreamer::initDecoder(Codec::Type type)
{
    qInfo() << "Creating audio decoder" << Codec::name(type) << "...";
    IAudioDecoder* decoder = nullptr;
    switch (type) {
    case Codec::muLaw:
    case Codec::aLaw:
        decoder = new G711Decoder(type, this);
        break;
    case Codec::opus: {
        const AudioFormat format = defaultCodecFormat(Codec::opus);
        decoder = new OpusAudioDecoder(format.sampleRate, format.channelCount, format.sampleType, this);
        break;
    }
    default:
        qCritical() << "Codec" << Codec::name(type) << "is not supported";
        return false;
    }
    // As in initEncoder(), the old decoder is given up only for a supported type, and a failed
    // creation is tried again with the next packet.
    delete m_decoder;
    m_decoder = decoder;
    if (!m_decoder->isValid()) {
        qCritical() << "Audio decoder" << Codec::name(type) << "was created failure";
        delete m_decoder;
        m_decoder = nullptr;
        m_decoderCodec = Codec::unspecified;
        return false;
    }
    connect(m_decoder, &IAudioDecoder::decoded, this, &AudioStreamer::decoded);
    m_decoderCodec = type;
    // The input format depends on the codec, so the resampler is replaced along with the decoder;
    // the output stays the device format given at construction.
    m_resampler = std::make_unique<AudioResampler>(defaultCodecFormat(type), m_deviceFormat);
    qInfo() << "Audio decoder" << Codec::name(type) << "was created successfully";
    return true;
}

} // namespace AV
