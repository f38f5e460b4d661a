#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QPixmap>

// Holds one pixmap and applies the PixmapManipulation operations in a chain:
//   QPixmap avatar = PixmapManipulator(bytes).CropCenter().Scale({40, 40}).RoundUserCorners();
class PixmapManipulator
{
public:
    explicit PixmapManipulator(const QPixmap& pixmap);
    // Reads the file or the encoded bytes with EXIF orientation applied, then
    // Upscale(); unreadable input gives a null pixmap.
    explicit PixmapManipulator(const QString& fileName);
    explicit PixmapManipulator(const QByteArray& data);

    PixmapManipulator& CropCenter();
    PixmapManipulator& RoundUserCorners();
    PixmapManipulator& RoundGroupCorners();
    PixmapManipulator& RoundCorners(int radius);
    PixmapManipulator& Scale(const QSize& size);
    PixmapManipulator& ScaleDownTo(const QSize& size);
    PixmapManipulator& ScaleUpTo(const QSize& size);
    PixmapManipulator& Upscale();
    PixmapManipulator& ApplyBlur();

    QPixmap finish() const { return m_pixmap; }
    operator QPixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};
