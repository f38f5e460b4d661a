/*
 * Collects ready-made glyph pixmaps in a QIcon, one for each add() call, with the named variants
 * merely fixing the style.
 */
#include "LibFontAwesome/IconBuilder.h"

#include "LibFontAwesome/FontAwesome.h"

namespace LibFontAwesome {

IconBuilder::IconBuilder(int pixelSize)
    : m_pixelSize(pixelSize)
{
}

IconBuilder::IconBuilder(const QSize& size)
    : m_pixelSize(size.height())
{
}

IconBuilder& IconBuilder::add(Style style, Glyph glyph, QColor color, QIcon::Mode mode, QIcon::State state)
{
    // Drawn now, at the device pixel ratio of this moment. A null pixmap, as from a pixel size of
    // zero or less, adds nothing to the icon.
    m_icon.addPixmap(Rasterize(style, glyph, color, m_pixelSize), mode, state);
    // Returning the builder lets calls be chained up to build().
    return *this;
}

IconBuilder& IconBuilder::addThin(Glyph glyph, QColor color, QIcon::Mode mode, QIcon::State state)
{
    return add(Style::Thin, glyph, color, mode, state);
}

IconBuilder& IconBuilder::addLight(Glyph glyph, QColor color, QIcon::Mode mode, QIcon::State state)
{
    return add(Style::Light, glyph, color, mode, state);
}

IconBuilder& IconBuilder::addRegular(Glyph glyph, QColor color, QIcon::Mode mode, QIcon::State state)
{
    return add(Style::Regular, glyph, color, mode, state);
}

IconBuilder& IconBuilder::addSolid(Glyph glyph, QColor color, QIcon::Mode mode, QIcon::State state)
{
    return add(Style::Solid, glyph, color, mode, state);
}

} // namespace LibFontAwesome
