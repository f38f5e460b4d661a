/*
 * Installs a soft shadow effect on a widget, which takes ownership of it and drops any earlier
 * effect.
 */
#include "DropShadow.h"

#include <QtGui/QColor>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QWidget>

namespace LibUi {

void ApplyDropShadow(QWidget& content)
{
    auto* effect = new QGraphicsDropShadowEffect(&content);
    effect->setOffset(0, 4);
    effect->setBlurRadius(20);
    effect->setColor(QColor::fromRgba(0x33000000u));
    content.setGraphicsEffect(effect);
}

} // namespace LibUi
