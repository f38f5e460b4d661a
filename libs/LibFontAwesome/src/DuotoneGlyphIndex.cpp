#include "LibFontAwesome/DuotoneGlyphIndex.h"

namespace LibFontAwesome {

namespace {
struct DuotoneEntry
{
    quint16 codepoint;
    DuotoneGlyphIndex index;
};

// Generated from tools/duotone-glyphs.txt against the embedded Duotone font;
// regenerate whenever either changes. The free edition has no Duotone font,
// so its entries are zero and read as missing.
const DuotoneEntry kDuotoneEntries[] = {
#include "DuotoneTable.inc"
};
} // namespace

const QHash<Glyph, DuotoneGlyphIndex>& DuotoneGlyphs()
{
    static const QHash<Glyph, DuotoneGlyphIndex> table = [] {
        QHash<Glyph, DuotoneGlyphIndex> result;
        for (const DuotoneEntry& entry : kDuotoneEntries)
            result.insert(Glyph(entry.codepoint), entry.index);
        return result;
    }();
    return table;
}

} // namespace LibFontAwesome
