/*
 * Decodes Opus packets and fills gaps left by lost ones. decode() and conceal() both go through
 * decodeFrame(), which emits one block of PCM or an error. The libopus decoder carries state from
 * packet to packet, so calls must follow the order of the stream.
 */
#include "AV/Codecs/OpusAudioDecoder.h"

#include <QDebug>

#include <opus.h>

namespace AV {

OpusAudioDecoder::OpusAudioDecoder(int sampleRate, int channels, QAudioFormat::SampleType sampleType, QObject* parent)
    : IAudioDecoder(parent)
    , m_bytesPerSample(sampleType == QAudioFormat::Float ? 4 : 2)
    , m_channels(channels)
    , m_frameSize(sampleRate / 50)
    , m_sampleType(sampleType)
{
    int result = OPUS_OK;
    m_decoder = opus_decoder_create(sampleRate, channels, &result);
    if (result != OPUS_OK || !m_decoder) {
        qCritical() << "Opus decoder creation failed:" << opus_strerror(result);
        m_decoder = nullptr;
        return;
    }
    setValid(true);
}

OpusAudioDecoder::~OpusAudioDecoder()
{
    if (m_decoder) {
        opus_decoder_destroy(m_decoder);
    }
}

void OpusAudioDecoder::decode(const QByteArray& packet)
{
    if (!isValid()) {
        return;
    }
    decodeFrame(reinterpret_cast<const unsigned char*>(packet.constData()), packet.size(), false);
}

// With three frames lost and a non-empty next, the first two calls pass no data and the third
// reads the error correction in next. The caller still has to pass next to decode() afterwards,
// since only its copy of the lost frame is used here.
void OpusAudioDecoder::conceal(int lost, const QByteArray& next)
{
    if (!isValid()) {
        return;
    }
    for (int i = 0; i < lost; ++i) {
        const bool last = i == lost - 1 && !next.isEmpty();
        decodeFrame(
            last ? reinterpret_cast<const unsigned char*>(next.constData()) : nullptr, last ? next.size() : 0, last);
    }
}

void OpusAudioDecoder::decodeFrame(const unsigned char* data, int size, bool fec)
{
    QByteArray out(m_frameSize * m_channels * m_bytesPerSample, Qt::Uninitialized);
    const int result = m_sampleType == QAudioFormat::Float
        ? opus_decode_float(m_decoder, data, size, reinterpret_cast<float*>(out.data()), m_frameSize, fec ? 1 : 0)
        : opus_decode(m_decoder, data, size, reinterpret_cast<opus_int16*>(out.data()), m_frameSize, fec ? 1 : 0);
    if (result <= 0) {
        Q_EMIT error(result, QString::fromLatin1(opus_strerror(result)));
        return;
    }
    // The result counts samples per channel: a 10 ms stereo float packet at 48000 Hz gives 480, so
    // 3840 of the 7680 bytes remain.
    out.truncate(result * m_channels * m_bytesPerSample);
    Q_EMIT decoded(out);
}

} // namespace AV
