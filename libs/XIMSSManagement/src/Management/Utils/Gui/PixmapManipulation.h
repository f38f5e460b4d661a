#pragma once

#include <QtCore/QSize>
#include <QtGui/QPixmap>

// Operations that each take a pixmap and return a new one; the argument is
// never changed. Sizes are logical unless a name says "device"; the logical
// width of a pixmap is its device width divided by its device pixel ratio,
// rounded. The application's ratio is AppUtils::Image::devicePixelRatio().
namespace PixmapManipulation {

// The centred square of side min(width, height) (device pixels).
QPixmap CropCenter(const QPixmap& pixmap);
// Fits inside the logical size at the pixmap's ratio, keeping the aspect ratio
// and the ratio; a null pixmap comes back unchanged.
QPixmap Scale(const QPixmap& pixmap, const QSize& size);
// Scale() only when the pixmap is larger (device pixels) than the size.
QPixmap ScaleDownTo(const QPixmap& pixmap, const QSize& size);
// Scale() only when the pixmap is smaller (device pixels) than the size.
QPixmap ScaleUpTo(const QPixmap& pixmap, const QSize& size);
// Clipped to a circle (rounded rectangle of half the logical width).
QPixmap RoundUserCorners(const QPixmap& pixmap);
// Clipped to the rounded square of group avatars: inset width/26, radius width/13.
QPixmap RoundGroupCorners(const QPixmap& pixmap);
// Clipped to a rounded rectangle of the whole logical size with the radius.
QPixmap RoundCorners(const QPixmap& pixmap, int radius);
QPixmap CropUserAvatar(const QPixmap& pixmap, const QSize& size);
QPixmap CropGroupAvatar(const QPixmap& pixmap, const QSize& size);
// Gives the pixmap the application's ratio, growing it so that its logical size
// is its former device size; unchanged when it already has that ratio.
QPixmap Upscale(const QPixmap& pixmap);
// Gives the pixmap the application's ratio without touching its pixels.
QPixmap UpscaleWithoutResize(const QPixmap& pixmap);
// Ratio 1 at the former logical size; unchanged when the ratio is already 1.
QPixmap Downscale(const QPixmap& pixmap);
// A 7-tap (1 2 3 4 3 2 1)/16 blur in both directions; an image with alpha is
// first shrunk into a 3-pixel transparent margin so the blur fades out there.
// Images narrower or lower than 8 pixels come back unblurred.
QPixmap ApplyBlur(const QPixmap& pixmap);

} // namespace PixmapManipulation
