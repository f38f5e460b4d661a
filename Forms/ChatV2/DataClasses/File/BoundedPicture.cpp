/*
 * Decodes a picture from memory or a file through one shared reader function that checks its size
 * first.
 */
#include "Forms/ChatV2/DataClasses/File/BoundedPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

std::optional<QImage> readBounded(QImageReader& reader)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A reader that cannot tell the size gives an invalid QSize, which is refused too.
    if (!BoundedPicture::isBounded(size)) {
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace

namespace BoundedPicture {

bool isBounded(const QSize& size)
{
    // The product is taken in 64 bits. 16384 x 4096 is exactly MaxPixels and passes; 16384 x 4097
    // does not.
    return size.isValid() && size.width() > 0 && size.height() > 0 && size.width() <= MaxSide
        && size.height() <= MaxSide && qint64(size.width()) * size.height() <= MaxPixels;
}

std::optional<QImage> fromData(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readBounded(reader);
}

std::optional<QImage> fromFile(const QString& path)
{
    QImageReader reader(path);
    return readBounded(reader);
}

} // namespace BoundedPicture
