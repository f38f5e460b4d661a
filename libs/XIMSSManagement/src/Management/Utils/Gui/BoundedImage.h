#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

// Pictures from outside (contact photos from the server or from a .vcf file) are decoded only
// when the size their header announces is within bounds: a file of a few kilobytes may announce
// 20000 x 20000 pixels, which decoded take gigabytes and seconds. Any thread.
namespace AppUtils::Image {

/// The longest side of a picture from outside that is decoded.
constexpr int MaxDecodedSide = 8192;

/// Whether a picture of @p size is decoded: a valid size with no side beyond MaxDecodedSide.
bool isWithinDecodingBounds(const QSize& size);

/// The picture in @p encoded (any format Qt reads). A null image for
/// unreadable data and for a picture whose header gives no size or one beyond the bounds, which
/// is then not decoded at all.
QImage readBoundedImage(const QByteArray& encoded);

} // namespace AppUtils::Image
