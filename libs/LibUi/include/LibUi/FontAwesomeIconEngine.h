#pragma once

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include "LibUi/AbstractIconEngine.h"

namespace LibUi {

// Paints an icon-font glyph centred in the rectangle at the given pixel size.
// In the mode Checked it draws the checked glyph and, when asked to, in the
// Solid style.
class FontAwesomeIconEngine : public AbstractIconEngine
{
public:
    // Colours only: set the glyph with setGlyph() before the engine paints.
    explicit FontAwesomeIconEngine(QHash<IconMode, QColor> colors);
    // The glyph serves as the checked glyph too.
    FontAwesomeIconEngine(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QHash<IconMode, QColor> colors);

    void setGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, LibFontAwesome::Glyph checkedGlyph);
    void setGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph);
    void setUseSolidStyleOnChecked(bool useSolid);

    LibFontAwesome::Style style() const { return m_style; }
    LibFontAwesome::Glyph glyph() const { return m_glyph; }
    LibFontAwesome::Glyph checkedGlyph() const { return m_checkedGlyph; }
    bool useSolidStyleOnChecked() const { return m_useSolidOnChecked; }

    void paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const override;

private:
    LibFontAwesome::Style m_style = LibFontAwesome::Style::Regular;
    LibFontAwesome::Glyph m_glyph = LibFontAwesome::Glyph::Question;
    LibFontAwesome::Glyph m_checkedGlyph = LibFontAwesome::Glyph::Question;
    bool m_useSolidOnChecked = false;
};

} // namespace LibUi
