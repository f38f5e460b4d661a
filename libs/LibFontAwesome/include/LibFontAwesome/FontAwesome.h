#pragma once

#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

#include "LibFontAwesome/Glyph.h"
#include "LibFontAwesome/Style.h"

class QPainter;

// Glyphs of the icon font as fonts, pixmaps, painted glyphs and icons.
//
// The fonts are compiled in as the resource bundle "Fonts" under ":/resources/"
// and registered by InitializeResources(). The family names are taken from the
// font database; a style that the embedded edition lacks is drawn with the
// nearest style it has (see StyleFallback()). Rasters carry the application's
// device pixel ratio. Nothing is cached. GUI thread only, except
// InitializeResources().
namespace LibFontAwesome {

// Registers the "Fonts" bundle and adds every file of ":/resources/" to the font
// database. Runs once per process; later calls return at once.
void InitializeResources();

// The family that draws a style, as the font database knows it once the fonts
// are registered.
QString FontFamily(Style style);
// The style whose font file actually draws `style` in this build (the style
// itself when its file is embedded).
Style StyleFallback(Style style);

QFont ThinFont(int pixelSize);
QFont LightFont(int pixelSize);
QFont RegularFont(int pixelSize);
QFont SolidFont(int pixelSize);
QFont DuotoneFont(int pixelSize);
// An unknown style value yields the Regular font.
QFont FontFromStyle(Style style, int pixelSize);

inline uint GlyphToCodepoint(Glyph glyph)
{
    return uint(glyph);
}
// The glyph's horizontal advance in the style's font, rounded up.
int GlyphWidth(Style style, Glyph glyph, int pixelSize);

// Two-tone raster for Duotone, one-colour raster for the other styles. The
// QSize forms use only the height as pixel size.
QPixmap Rasterize(Style style, Glyph glyph, QColor color, int pixelSize);
QPixmap Rasterize(Style style, Glyph glyph, QColor color, const QSize& size);
QPixmap RasterizeLight(Glyph glyph, QColor color, int pixelSize);
QPixmap RasterizeLight(Glyph glyph, QColor color, const QSize& size);
QPixmap RasterizeRegular(Glyph glyph, QColor color, int pixelSize);
QPixmap RasterizeRegular(Glyph glyph, QColor color, const QSize& size);
QPixmap RasterizeSolid(Glyph glyph, QColor color, int pixelSize);
QPixmap RasterizeSolid(Glyph glyph, QColor color, const QSize& size);

// Paints the glyph centred in the rectangle, never scaled to it; the painter's
// state is left as it was.
void Paint(QPainter& painter, QColor color, const QRectF& rect, Style style, Glyph glyph, int pixelSize);
void Paint(QPainter& painter, QColor color, const QRectF& rect, Style style, Glyph glyph, const QSize& size);
void Paint(QPainter& painter, QColor color, const QRect& rect, Style style, Glyph glyph, int pixelSize);
void Paint(QPainter& painter, QColor color, const QRect& rect, Style style, Glyph glyph, const QSize& size);
// Paint() in the Duotone style; the secondary layer is always drawn at opacity
// 0.5, whatever the last argument says.
void PaintDuotone(
    QPainter& painter, QColor color, const QRectF& rect, Glyph glyph, int pixelSize, float secondaryOpacity = 0.4f);
void PaintDuotone(
    QPainter& painter, QColor color, const QRect& rect, Glyph glyph, int pixelSize, float secondaryOpacity = 0.4f);

// An icon that draws the glyph on demand (see IconEngine).
QIcon ConstructIcon(Style style, Glyph glyph, QColor color);

} // namespace LibFontAwesome
