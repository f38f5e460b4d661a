/*
 * Decodes G.711 by table: the constructor fills 256 entries for the chosen law, and decode() looks
 * up each payload byte and writes the sample in little-endian order on any host.
 */
#include "AV/Codecs/G711Decoder.h"

#include "AV/Codecs/G711.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QtEndian>

namespace AV {

G711Decoder::G711Decoder(Codec::Type type, QObject* parent)
    : IAudioDecoder(parent)
    , m_type(type)
{
    const bool supported = type == Codec::aLaw || type == Codec::muLaw;
    LIB_ASSERT(supported, "G711Decoder only supports aLaw and muLaw codecs!");
    // Checked again so that the decoder stays invalid if the assertion lets execution continue.
    if (!supported) {
        return;
    }
    if (type == Codec::aLaw) {
        G711::alaw_pcm16_tableinit(m_table.data());
    } else {
        G711::ulaw_pcm16_tableinit(m_table.data());
    }
    setValid(true);
}

void G711Decoder::decode(const QByteArray& payload)
{
    if (!isValid()) {
        return;
    }
    QByteArray out(payload.size() * 2, Qt::Uninitialized);
    auto* pcm = reinterpret_cast<uchar*>(out.data());
    for (int i = 0; i < payload.size(); ++i) {
        // The cast to quint8 matters where char is signed: code 0xFF would otherwise index entry
        // -1.
        qToLittleEndian<qint16>(m_table[quint8(payload.at(i))], pcm + 2 * i);
    }
    Q_EMIT decoded(out);
}

} // namespace AV
