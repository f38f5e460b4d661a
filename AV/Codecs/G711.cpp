/*
 * Converts samples between 16-bit PCM and 8-bit A-law or mu-law codes, and fills lookup tables by
 * running those functions over the whole input range. A code holds a sign bit, a three-bit segment
 * and a four-bit mantissa, so the step between neighbouring values grows with the amplitude.
 */
#include "AV/Codecs/G711.h"

namespace AV::G711 {

namespace {

constexpr qint16 seg_aend[8] = { 0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF };
constexpr qint16 seg_uend[8] = { 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF };

/// The first segment whose end is not below @p value; @p size when there is none.
int search(int value, const qint16* table, int size)
{
    for (int i = 0; i < size; ++i) {
        if (value <= table[i]) {
            return i;
        }
    }
    return size;
}

} // namespace

// Sample 1000 becomes 250, plus the bias 33 is 283: segment 3, mantissa 1, so 0x31 is inverted to
// 0xCE. ulaw2linear() turns that back into 988.
quint8 linear2ulaw(qint16 sample)
{
    int value = sample >> 2;
    int mask = 0xFF;
    if (value < 0) {
        value = -value;
        mask = 0x7F;
    }
    if (value > 8159) {
        value = 8159;
    }
    value += 33;
    const int seg = search(value, seg_uend, 8);
    if (seg >= 8) {
        return quint8(0x7F ^ mask);
    }
    return quint8(((seg << 4) | ((value >> (seg + 1)) & 0x0F)) ^ mask);
}

// Sample 1000 becomes 125: segment 2, mantissa 15, so 0x2F with the mask 0xD5 gives 0xFA.
// alaw2linear() turns that back into 1008.
quint8 linear2alaw(qint16 sample)
{
    int value = sample >> 3;
    int mask = 0xD5;
    if (value < 0) {
        // The complement takes -1 to 0 and -4096 to 4095, so negative values fit the same segments
        // as positive ones.
        value = ~value;
        mask = 0x55;
    }
    const int seg = search(value, seg_aend, 8);
    if (seg >= 8) {
        return quint8(0x7F ^ mask);
    }
    const int mantissa = seg < 2 ? (value >> 1) & 0x0F : (value >> seg) & 0x0F;
    return quint8(((seg << 4) | mantissa) ^ mask);
}

qint16 ulaw2linear(quint8 code)
{
    const int u = quint8(~code);
    int t = ((u & 0x0F) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return qint16((u & 0x80) ? 0x84 - t : t - 0x84);
}

qint16 alaw2linear(quint8 code)
{
    const int a = code ^ 0x55;
    int t = (a & 0x0F) << 4;
    const int seg = (a & 0x70) >> 4;
    switch (seg) {
    case 0:
        t += 8;
        break;
    case 1:
        t += 0x108;
        break;
    default:
        t += 0x108;
        t <<= seg - 1;
    }
    return qint16((a & 0x80) ? t : -t);
}

void pcm16_alaw_tableinit(quint8* table)
{
    for (int i = 0; i < 65536; ++i) {
        // The index is the sample's bit pattern: entry 65535 holds the code of -1.
        table[i] = linear2alaw(qint16(quint16(i)));
    }
}

void pcm16_ulaw_tableinit(quint8* table)
{
    for (int i = 0; i < 65536; ++i) {
        table[i] = linear2ulaw(qint16(quint16(i)));
    }
}

void alaw_pcm16_tableinit(qint16* table)
{
    for (int i = 0; i < 256; ++i) {
        table[i] = alaw2linear(quint8(i));
    }
}

void ulaw_pcm16_tableinit(qint16* table)
{
    for (int i = 0; i < 256; ++i) {
        table[i] = ulaw2linear(quint8(i));
    }
}

} // namespace AV::G711
