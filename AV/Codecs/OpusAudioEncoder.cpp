/*
 * Encodes blocks of PCM into Opus packets. The constructor creates and configures the libopus
 * encoder through initCodec(), whose result decides whether encode() and setBitrate() do anything.
 * Library errors during set-up are logged, later ones go out through error().
 */
#include "AV/Codecs/OpusAudioEncoder.h"

#include <QDebug>

#include <opus.h>

namespace AV {

OpusAudioEncoder::OpusAudioEncoder(
    int sampleRate, int channels, int bitrate, QAudioFormat::SampleType sampleType, QObject* parent)
    : IAudioEncoder(unsigned(qMax(bitrate, 0)), parent)
    , m_samplesPerMs(sampleRate / 1000)
    , m_bytesPerSample(sampleType == QAudioFormat::Float ? 4 : 2)
    , m_channels(channels)
    , m_sampleType(sampleType)
{
    setValid(initCodec(sampleRate, channels, bitrate));
}

OpusAudioEncoder::~OpusAudioEncoder()
{
    // Also frees an encoder that was created but then refused a setting, which leaves this object
    // invalid.
    if (m_encoder) {
        opus_encoder_destroy(m_encoder);
    }
}

bool OpusAudioEncoder::initCodec(int sampleRate, int channels, int bitrate)
{
    int result = OPUS_OK;
    m_encoder = opus_encoder_create(sampleRate, channels, OPUS_APPLICATION_VOIP, &result);
    if (result != OPUS_OK || !m_encoder) {
        qCritical() << "Opus encoder creation failed:" << opus_strerror(result);
        return false;
    }
    // Expected loss is set along with error correction because libopus adds the redundant data
    // only when it expects loss. The first refused setting ends the set-up.
    for (const auto& [request, value] : { std::pair { OPUS_SET_BITRATE_REQUEST, bitrate },
             std::pair { OPUS_SET_INBAND_FEC_REQUEST, 1 }, std::pair { OPUS_SET_PACKET_LOSS_PERC_REQUEST, 20 } }) {
        result = opus_encoder_ctl(m_encoder, request, opus_int32(value));
        if (result != OPUS_OK) {
            qCritical() << "Opus encoder setting" << request << "failed:" << opus_strerror(result);
            return false;
        }
    }
    return true;
}

void OpusAudioEncoder::encode(const QByteArray& pcm)
{
    if (!isValid() || m_channels <= 0) {
        return;
    }
    // libopus counts samples per channel: 7680 bytes of stereo float are 960.
    const int frameSize = pcm.size() / (m_channels * m_bytesPerSample);
    // The packet may take up to the size of the PCM; this length is the limit given to libopus.
    QByteArray out(pcm.size(), Qt::Uninitialized);
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    const int result = m_sampleType == QAudioFormat::Float
        ? opus_encode_float(m_encoder, reinterpret_cast<const float*>(pcm.constData()), frameSize, data, out.size())
        : opus_encode(m_encoder, reinterpret_cast<const opus_int16*>(pcm.constData()), frameSize, data, out.size());
    if (result < 0) {
        Q_EMIT error(result, QString::fromLatin1(opus_strerror(result)));
        return;
    }
    out.truncate(result);
    // At 48000 Hz in stereo float this is 4 * 48 * 2 = 384 bytes per ms, so 7680 bytes last 20 ms.
    const double perMs = m_bytesPerSample * m_samplesPerMs * m_channels;
    Q_EMIT encoded(out, perMs > 0 ? unsigned(pcm.size() / perMs) : 0u);
}

void OpusAudioEncoder::setBitrate(unsigned bitrate)
{
    if (!isValid()) {
        return;
    }
    const int result = opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(opus_int32(bitrate)));
    if (result != OPUS_OK) {
        // A refused bit rate is only reported: the encoder stays valid and usable.
        Q_EMIT error(result, QString::fromLatin1(opus_strerror(result)));
    }
}

} // namespace AV
