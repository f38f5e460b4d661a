#pragma once

#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QIcon>

#include "LibFontAwesome/Glyph.h"
#include "LibFontAwesome/Style.h"

namespace LibFontAwesome {

// Builds a QIcon eagerly: each add() rasterises the glyph at the builder's
// pixel size and adds the pixmap for one mode and state. For icons drawn often
// at one size.
class IconBuilder
{
public:
    explicit IconBuilder(int pixelSize);
    explicit IconBuilder(const QSize& size);

    IconBuilder& add(
        Style style, Glyph glyph, QColor color, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    IconBuilder& addThin(Glyph glyph, QColor color, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    IconBuilder& addLight(Glyph glyph, QColor color, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    IconBuilder& addRegular(
        Glyph glyph, QColor color, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    IconBuilder& addSolid(Glyph glyph, QColor color, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);

    QIcon build() const { return m_icon; }
    operator QIcon() const { return m_icon; }

    int pixelSize() const { return m_pixelSize; }

private:
    QIcon m_icon;
    int m_pixelSize;
};

} // namespace LibFontAwesome
