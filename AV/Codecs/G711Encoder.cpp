/*
 * Encodes G.711 by table: the constructor computes the code of each 16-bit sample value once, so
 * encode() needs only one lookup per sample.
 */
#include "AV/Codecs/G711Encoder.h"

#include "AV/Codecs/G711.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QtEndian>

namespace AV {

G711Encoder::G711Encoder(Codec::Type type, QObject* parent)
    : IAudioEncoder(0, parent)
    , m_type(type)
{
    const bool supported = type == Codec::aLaw || type == Codec::muLaw;
    LIB_ASSERT(supported, "G711Encoder only supports aLaw and muLaw codecs!");
    if (!supported) {
        return;
    }
    if (type == Codec::aLaw) {
        G711::pcm16_alaw_tableinit(m_table.data());
    } else {
        G711::pcm16_ulaw_tableinit(m_table.data());
    }
    setValid(true);
}

void G711Encoder::encode(const QByteArray& pcm)
{
    if (!isValid()) {
        return;
    }
    // An odd last byte is not a whole sample and is left out.
    const int samples = pcm.size() / 2;
    QByteArray out(samples, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const uchar*>(pcm.constData());
    for (int i = 0; i < samples; ++i) {
        // Read as unsigned so that negative samples index the upper half of the table, as
        // pcm16_alaw_tableinit() and pcm16_ulaw_tableinit() laid it out.
        out[i] = char(m_table[qFromLittleEndian<quint16>(in + 2 * i)]);
    }
    // 8000 samples of two bytes a second are 16 bytes per ms: 320 bytes give 160 codes and 20 ms.
    Q_EMIT encoded(out, unsigned(pcm.size() / 16));
}

void G711Encoder::setBitrate(unsigned /*bitrate*/)
{
    qCritical() << "Bitrate setting for G.711 codec is not possible!";
}

} // namespace AV
