/*
 * Builds the icons shown in context menus, from LibFontAwesome glyphs, SVG data or a path. The
 * shorter glyph overloads fill in the Light style and the palette's txtAlt color and end in the
 * three-argument one; the SVG overloads wrap an SvgIconEngine in a ContextMenuSvgIconEngine.
 */
#include "LibUi/ContextMenuIcon.h"

#include <LibFontAwesome/FontAwesome.h>

#include "LibUi/ColorPalette.h"
#include "LibUi/ContextMenuSvgIconEngine.h"
#include "LibUi/SvgIconEngine.h"

namespace LibUi {

QIcon MakeContextMenuIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QColor color)
{
    return LibFontAwesome::ConstructIcon(style, glyph, color);
}

QIcon MakeContextMenuIcon(LibFontAwesome::Glyph glyph, QColor color)
{
    return MakeContextMenuIcon(LibFontAwesome::Style::Light, glyph, color);
}

QIcon MakeContextMenuIcon(LibFontAwesome::Glyph glyph)
{
    return MakeContextMenuIcon(glyph, GetPalette().txtAlt);
}

QHash<IconMode, QColor> ContextMenuIconColorsForIconEngine()
{
    const ColorPalette& palette = GetPalette();
    // ContextMenuSvgIconEngine paints QIcon::Selected with the Pressed color, so a highlighted
    // entry gets fgSelected.
    return {
        { IconMode::Normal, palette.txtAlt },
        { IconMode::Hovered, palette.txtAlt },
        { IconMode::Pressed, palette.fgSelected },
        { IconMode::Disabled, palette.txtAlt },
    };
}

QIcon MakeContextMenuIconFromSvg(const QByteArray& svg)
{
    return QIcon(new ContextMenuSvgIconEngine(SvgIconEngine(svg, ContextMenuIconColorsForIconEngine())));
}

QIcon MakeContextMenuIconFromSvg(const QString& path)
{
    return QIcon(new ContextMenuSvgIconEngine(SvgIconEngine(path, ContextMenuIconColorsForIconEngine())));
}

} // namespace LibUi
