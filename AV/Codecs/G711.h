#pragma once

// G.711 A-law and mu-law (ITU-T G.711) sample by sample, and the tables the coders build
// from them once per coder.

#include <QtGlobal>

namespace AV::G711 {

quint8 linear2alaw(qint16 sample);
quint8 linear2ulaw(qint16 sample);
qint16 alaw2linear(quint8 code);
qint16 ulaw2linear(quint8 code);

/// Fills @p table (65,536 entries, indexed by the sample as an unsigned 16-bit value).
void pcm16_alaw_tableinit(quint8* table);
void pcm16_ulaw_tableinit(quint8* table);
/// Fills @p table (256 entries, indexed by the code).
void alaw_pcm16_tableinit(qint16* table);
void ulaw_pcm16_tableinit(qint16* table);

} // namespace AV::G711
