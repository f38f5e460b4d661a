#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

// Counts the pixels of a picture whose alpha exceeds the threshold.
inline int CountOpaquePixels(const QPixmap& pixmap, int alphaThreshold = 128)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > alphaThreshold)
                ++count;
    return count;
}

// The bounding rectangle of the pixels whose alpha exceeds the threshold.
inline QRect OpaqueBounds(const QImage& source, int alphaThreshold = 128)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > alphaThreshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
