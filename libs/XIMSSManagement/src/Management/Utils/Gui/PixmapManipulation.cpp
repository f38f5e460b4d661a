#include "Utils/Gui/PixmapManipulation.h"

#include <QtCore/QtMath>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <vector>

#include "Utils/Gui/ImageUtils.h"

namespace PixmapManipulation {

namespace {

int logicalWidth(const QPixmap& pixmap)
{
    return qRound(pixmap.width() / pixmap.devicePixelRatio());
}

int logicalHeight(const QPixmap& pixmap)
{
    return qRound(pixmap.height() / pixmap.devicePixelRatio());
}

// The pixmap drawn into a transparent copy of itself, clipped to the rounded
// rectangle (logical coordinates, absolute radii).
QPixmap clipToRoundedRect(const QPixmap& pixmap, const QRectF& rect, qreal radius)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap result(pixmap.size());
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.setClipPath(path, Qt::ReplaceClip);
    painter.drawPixmap(0, 0, pixmap);
    return result;
}

// One pixel's four 8-bit channels spread over the four 16-bit lanes of a word.
inline quint64 unpackPixel(QRgb pixel)
{
    const quint64 p = pixel;
    return ((p & 0xff000000u) << 24) | ((p & 0x00ff0000u) << 16) | ((p & 0x0000ff00u) << 8) | (p & 0x000000ffu);
}

inline QRgb packPixel(quint64 word)
{
    return QRgb(((word >> 24) & 0xff000000u) | ((word >> 16) & 0x00ff0000u) | ((word >> 8) & 0x0000ff00u)
        | (word & 0x000000ffu));
}

// Each lane divided by 16, rounded down.
inline quint64 divideLanesBy16(quint64 word)
{
    return (word >> 4) & 0x0fff0fff0fff0fffull;
}

// The 1 2 3 4 3 2 1 kernel along one line of `count` values; `at(i)` reads the
// value at i, clamped to the line (the nearest edge value stands in outside),
// and `put(i, word)` takes the result. The weighted sum moves on by its first
// difference, which moves on by the second difference of the input
// (q[i + 4] + q[i - 4] - 2 q[i]); each lane holds at most 16 * 255, and lane
// borrows of the signed differences cancel out in the sums.
template <typename Read, typename Write>
void blurLine(int count, Read at, Write put)
{
    quint64 sum = 0;
    for (int k = -3; k <= 3; ++k)
        sum += quint64(4 - std::abs(k)) * at(k);
    // difference(i) = sum(i + 1) - sum(i) = q[i+1..i+4] - q[i-3..i]
    quint64 difference = at(1) + at(2) + at(3) + at(4) - at(-3) - at(-2) - at(-1) - at(0);
    for (int i = 0; i < count; ++i) {
        put(i, divideLanesBy16(sum));
        sum += difference;
        difference += at(i + 5) + at(i - 3) - 2 * at(i + 1);
    }
}

} // namespace

QPixmap CropCenter(const QPixmap& pixmap)
{
    if (pixmap.width() == pixmap.height())
        return pixmap;
    const int side = std::min(pixmap.width(), pixmap.height());
    const QPoint centre = pixmap.rect().center();
    return pixmap.copy(std::max(0, centre.x() - side / 2), std::max(0, centre.y() - side / 2), side, side);
}

QPixmap Scale(const QPixmap& pixmap, const QSize& size)
{
    if (pixmap.isNull())
        return pixmap;
    const qreal ratio = pixmap.devicePixelRatio();
    QPixmap result = pixmap.scaled(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
        Qt::KeepAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(ratio);
    return result;
}

QPixmap ScaleDownTo(const QPixmap& pixmap, const QSize& size)
{
    if (size.width() >= pixmap.width() && size.height() >= pixmap.height())
        return pixmap;
    return Scale(pixmap, size);
}

QPixmap ScaleUpTo(const QPixmap& pixmap, const QSize& size)
{
    if (pixmap.width() >= size.width() && pixmap.height() >= size.height())
        return pixmap;
    return Scale(pixmap, size);
}

QPixmap RoundUserCorners(const QPixmap& pixmap)
{
    const int radius = int(pixmap.width() / pixmap.devicePixelRatio()) / 2;
    return clipToRoundedRect(pixmap, QRectF(0, 0, logicalWidth(pixmap), logicalHeight(pixmap)), radius);
}

QPixmap RoundGroupCorners(const QPixmap& pixmap)
{
    const int base = int(pixmap.width() / pixmap.devicePixelRatio());
    const int inset = base / 26;
    const int radius = base / 13;
    const QRectF rect(inset, inset, logicalWidth(pixmap) - 2 * inset, logicalHeight(pixmap) - 2 * inset);
    return clipToRoundedRect(pixmap, rect, radius);
}

QPixmap RoundCorners(const QPixmap& pixmap, int radius)
{
    return clipToRoundedRect(pixmap, QRectF(0, 0, logicalWidth(pixmap), logicalHeight(pixmap)), radius);
}

QPixmap CropUserAvatar(const QPixmap& pixmap, const QSize& size)
{
    return RoundUserCorners(Scale(CropCenter(pixmap), size));
}

QPixmap CropGroupAvatar(const QPixmap& pixmap, const QSize& size)
{
    return RoundGroupCorners(Scale(CropCenter(pixmap), size));
}

QPixmap Upscale(const QPixmap& pixmap)
{
    const qreal ratio = AppUtils::Image::devicePixelRatio();
    if (pixmap.devicePixelRatio() == ratio)
        return pixmap;
    QPixmap copy = pixmap;
    copy.setDevicePixelRatio(ratio);
    return Scale(copy, pixmap.size());
}

QPixmap UpscaleWithoutResize(const QPixmap& pixmap)
{
    QPixmap copy = pixmap;
    copy.setDevicePixelRatio(AppUtils::Image::devicePixelRatio());
    return copy;
}

QPixmap Downscale(const QPixmap& pixmap)
{
    if (qFuzzyCompare(pixmap.devicePixelRatio(), 1.0))
        return pixmap;
    const QSize logical(logicalWidth(pixmap), logicalHeight(pixmap));
    QPixmap copy = pixmap;
    copy.setDevicePixelRatio(1.0);
    return Scale(copy, logical);
}

QPixmap ApplyBlur(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage();
    if (image.isNull())
        return QPixmap();
    const qreal ratio = image.devicePixelRatio();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
    }
    const int width = image.width();
    const int height = image.height();
    if (width < 8 || height < 8)
        return QPixmap::fromImage(image);

    if (image.hasAlphaChannel()) {
        QImage shrunk(image.size(), image.format());
        {
            QPainter painter(&shrunk);
            painter.setRenderHints(
                QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(shrunk.rect(), Qt::transparent);
            image.setDevicePixelRatio(1.0);
            painter.drawImage(QRect(3, 3, width - 6, height - 6), image);
        }
        shrunk.setDevicePixelRatio(ratio);
        image = shrunk;
    }

    // Horizontal pass from the pixels into the buffer, one word per pixel, then
    // the vertical pass from the buffer back into the pixels.
    std::vector<quint64> buffer(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        quint64* out = &buffer[size_t(y) * width];
        blurLine(
            width, [&](int x) { return unpackPixel(line[std::clamp(x, 0, width - 1)]); },
            [&](int x, quint64 word) { out[x] = word; });
    }
    for (int x = 0; x < width; ++x) {
        const quint64* column = &buffer[size_t(x)];
        blurLine(
            height, [&](int y) { return column[size_t(std::clamp(y, 0, height - 1)) * width]; },
            [&](int y, quint64 word) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = packPixel(word); });
    }
    return QPixmap::fromImage(image);
}

} // namespace PixmapManipulation
