#pragma once

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

namespace UtilityClasses {

/// The glyph centred in a transparent pixmap of the logical size @p size, at the
/// application's device pixel ratio; the glyph box is 80 % of the size, rounded up.
QPixmap RenderGlyph(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, const QColor& color, const QSize& size);

} // namespace UtilityClasses
