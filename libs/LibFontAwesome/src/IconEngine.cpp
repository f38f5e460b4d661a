/*
 * Serves a QIcon by passing each request to Paint() or Rasterize() with the stored style, glyph
 * and colour.
 */
#include "LibFontAwesome/IconEngine.h"

#include <QtGui/QPainter>

#include "LibFontAwesome/FontAwesome.h"

namespace LibFontAwesome {

IconEngine::IconEngine(Style style, Glyph glyph, QColor color)
    : m_style(style)
    , m_glyph(glyph)
    , m_color(color)
{
}

IconEngine::~IconEngine() = default;

void IconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    if (!painter)
        return;
    const QColor color = mode == QIcon::Selected ? QColor(0xff, 0xff, 0xff) : m_color;
    // The height alone sets the glyph size: a 40 by 16 rectangle gets a 16-pixel glyph.
    Paint(*painter, color, rect, m_style, m_glyph, rect.height());
}

QPixmap IconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    return Rasterize(m_style, m_glyph, m_color, size);
}

QIconEngine* IconEngine::clone() const
{
    // The caller owns the copy; QIcon asks for one when it detaches.
    return new IconEngine(m_style, m_glyph, m_color);
}

} // namespace LibFontAwesome
