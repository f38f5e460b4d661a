#pragma once

#include <QtCore/QPoint>

class QWidget;

namespace AppUtils::Widget {

/// The global top-left position at which @p popup (by its size hint) stands
/// horizontally centred below @p anchor, 7 pixels under the anchor's bottom edge.
QPoint CenterUnderWidget(const QWidget& popup, const QWidget& anchor);

} // namespace AppUtils::Widget
