/*
 * Paints a LibFontAwesome glyph as an icon, with the color for each IconMode supplied by
 * AbstractIconEngine. Style and glyphs are stored until paint(), which picks those for the mode
 * and hands them to LibFontAwesome::Paint.
 */
#include "LibUi/FontAwesomeIconEngine.h"

#include <LibFontAwesome/FontAwesome.h>

#include <utility>

namespace LibUi {

FontAwesomeIconEngine::FontAwesomeIconEngine(QHash<IconMode, QColor> colors)
    : AbstractIconEngine(std::move(colors))
{
}

FontAwesomeIconEngine::FontAwesomeIconEngine(
    LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QHash<IconMode, QColor> colors)
    : AbstractIconEngine(std::move(colors))
    , m_style(style)
    , m_glyph(glyph)
    , m_checkedGlyph(glyph)
{
}

void FontAwesomeIconEngine::setGlyph(
    LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, LibFontAwesome::Glyph checkedGlyph)
{
    m_style = style;
    m_glyph = glyph;
    m_checkedGlyph = checkedGlyph;
}

// Also resets the checked glyph, so an earlier separate one is lost; the three-argument overload
// keeps them apart.
void FontAwesomeIconEngine::setGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph)
{
    setGlyph(style, glyph, glyph);
}

void FontAwesomeIconEngine::setUseSolidStyleOnChecked(bool useSolid)
{
    m_useSolidOnChecked = useSolid;
}

void FontAwesomeIconEngine::paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const
{
    LibFontAwesome::Style style = m_style;
    LibFontAwesome::Glyph glyph = m_glyph;
    // Only Checked swaps the glyph and, if asked, the style; working on locals leaves the stored
    // style intact for other modes.
    if (mode == IconMode::Checked) {
        glyph = m_checkedGlyph;
        if (m_useSolidOnChecked)
            style = LibFontAwesome::Style::Solid;
    }
    LibFontAwesome::Paint(painter, colorForMode(mode), rect, style, glyph, size);
}

} // namespace LibUi
