#pragma once

#include <QtGui/QColor>
#include <QtGui/QIconEngine>

#include "LibFontAwesome/Glyph.h"
#include "LibFontAwesome/Style.h"

namespace LibFontAwesome {

// Draws one glyph on demand; nothing is rasterised until the icon is drawn.
// paint() draws white in the mode QIcon::Selected; pixmap() always uses the
// engine's colour.
class IconEngine : public QIconEngine
{
public:
    IconEngine(Style style, Glyph glyph, QColor color);
    ~IconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    Style style() const { return m_style; }
    Glyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }

private:
    Style m_style;
    Glyph m_glyph;
    QColor m_color;
};

} // namespace LibFontAwesome
