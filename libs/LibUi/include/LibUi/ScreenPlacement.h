#pragma once

#include <QtCore/QPoint>

class QWidget;

namespace LibUi {

// Moves a top-level widget to the global position, pushed inside the available
// area of the screen under that position (the primary screen's top-left corner
// when no screen is there). Sizes are not changed.
void EnsureInsideScreen(QWidget& widget, QPoint position);

// The global position for `widget` centred horizontally under `anchor`, 7 pixels
// below it, by the widget's size hint; the widget is not moved.
QPoint CenterUnderWidget(const QWidget& widget, const QWidget& anchor);

} // namespace LibUi
