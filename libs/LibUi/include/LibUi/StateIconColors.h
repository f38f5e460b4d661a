#pragma once

#include "LibUi/IconMode.h"

#include <QtCore/QHash>
#include <QtGui/QColor>

namespace LibUi {

/// The colour table of an icon engine: one colour per control state.
QHash<IconMode, QColor> StateIconColors(
    const QColor& normal, const QColor& hovered, const QColor& pressed, const QColor& checked, const QColor& disabled);

/// The same colour in every state.
QHash<IconMode, QColor> StateIconColors(const QColor& color);

} // namespace LibUi
