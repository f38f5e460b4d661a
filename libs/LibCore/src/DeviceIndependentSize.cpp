/*
 * Converts a pixmap's size from device pixels to layout units by dividing by its device pixel
 * ratio; the floating-point forms do the division and the integer forms round or truncate their
 * results.
 */
#include "LibCore/DeviceIndependentSize.h"

namespace LibCore {

QSizeF DeviceIndependentSizeF(const QPixmap& pixmap)
{
    return QSizeF(DeviceIndependentWidthF(pixmap), DeviceIndependentHeightF(pixmap));
}

QRectF DeviceIndependentRectF(const QPixmap& pixmap)
{
    return QRectF(QPointF(0, 0), DeviceIndependentSizeF(pixmap));
}

qreal DeviceIndependentWidthF(const QPixmap& pixmap)
{
    return pixmap.width() / pixmap.devicePixelRatio();
}

qreal DeviceIndependentHeightF(const QPixmap& pixmap)
{
    return pixmap.height() / pixmap.devicePixelRatio();
}

// Rounds each side to the nearest integer, while DeviceIndependentWidth() and
// DeviceIndependentHeight() cut the fraction off: 25 pixels at ratio 2 are 12.5, giving 13 here
// and 12 there.
QSize DeviceIndependentSize(const QPixmap& pixmap)
{
    return QSize(qRound(DeviceIndependentWidthF(pixmap)), qRound(DeviceIndependentHeightF(pixmap)));
}

QRect DeviceIndependentRect(const QPixmap& pixmap)
{
    return QRect(QPoint(0, 0), DeviceIndependentSize(pixmap));
}

int DeviceIndependentWidth(const QPixmap& pixmap)
{
    return static_cast<int>(DeviceIndependentWidthF(pixmap));
}

int DeviceIndependentHeight(const QPixmap& pixmap)
{
    return static_cast<int>(DeviceIndependentHeightF(pixmap));
}

} // namespace LibCore
