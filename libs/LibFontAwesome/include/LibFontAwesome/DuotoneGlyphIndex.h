#pragma once

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

#include "LibFontAwesome/Glyph.h"

namespace LibFontAwesome {

// The two layers of one duotone icon: glyph indexes into the Duotone font file.
// A pair of zeros counts as a missing entry.
struct DuotoneGlyphIndex
{
    quint32 primary = 0;
    quint32 secondary = 0;

    bool isNull() const { return primary == 0 && secondary == 0; }
};

// The generated table of duotone icons (see tools/duotone-glyphs.txt); built on
// first use and kept for the life of the process. GUI thread only.
const QHash<Glyph, DuotoneGlyphIndex>& DuotoneGlyphs();

} // namespace LibFontAwesome
