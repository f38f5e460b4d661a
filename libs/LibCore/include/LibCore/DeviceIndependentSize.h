#pragma once

#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace LibCore {

// Sizes of a pixmap in device-independent (logical) units: its pixel size divided
// by its device-pixel ratio. The integer size rounds each side, while the integer
// width and height truncate toward zero.

QSizeF DeviceIndependentSizeF(const QPixmap& pixmap);
QRectF DeviceIndependentRectF(const QPixmap& pixmap);
qreal DeviceIndependentWidthF(const QPixmap& pixmap);
qreal DeviceIndependentHeightF(const QPixmap& pixmap);

QSize DeviceIndependentSize(const QPixmap& pixmap);
QRect DeviceIndependentRect(const QPixmap& pixmap);
int DeviceIndependentWidth(const QPixmap& pixmap);
int DeviceIndependentHeight(const QPixmap& pixmap);

} // namespace LibCore
