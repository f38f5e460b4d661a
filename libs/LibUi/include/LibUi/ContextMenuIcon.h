#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QIcon>

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include "LibUi/IconMode.h"

namespace LibUi {

// Icons in the look of the kit's context menus, for Qt's menus and actions.
// Glyph icons draw white when Qt asks for QIcon::Selected.
QIcon MakeContextMenuIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, QColor color);
// In the Light style.
QIcon MakeContextMenuIcon(LibFontAwesome::Glyph glyph, QColor color);
// In the Light style and the palette's txtAlt: the usual context-menu icon.
QIcon MakeContextMenuIcon(LibFontAwesome::Glyph glyph);

// Normal, Hovered and Disabled take the palette's txtAlt, Pressed fgSelected;
// Checked has no entry.
QHash<IconMode, QColor> ContextMenuIconColorsForIconEngine();

QIcon MakeContextMenuIconFromSvg(const QByteArray& svg);
QIcon MakeContextMenuIconFromSvg(const QString& path);

} // namespace LibUi
